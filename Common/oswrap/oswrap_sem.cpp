// Semaphores: non-recursive locks, held by one thread at a time and released
// by the thread that took it. The lock of every slot exists from oswrap_init
// to oswrap_exit, so taking and giving need neither the kernel lock nor the
// created mark: a take is one mutex lock.
#include "oswrap_internal.h"

#include <string.h>

namespace {

bool validId(uint16_t id)
{
    return id >= 1 && id <= OSW_SEM_MAX;
}

OSW_ER createSem(uint16_t id, const T_OSW_SEM_DEF* def)
{
    T_OSW_SEM_INFO& s = g_oswSems[id];
    s.count = def->maxsem;
    s.count2 = 0;
    osw_copyName(s.name, def->name);
    s.created = 1;
    return OSW_E_OK;
}

} // namespace

void osw_semsInit()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Taking a held lock again or releasing a lock one does not hold fails
    // with a code instead of hanging or corrupting the lock.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
    for (T_OSW_SEM_INFO& s : g_oswSems) {
        s.created = 0;
        s.count = 0;
        s.count2 = 0;
        memset(s.name, 0, sizeof s.name);
        pthread_mutex_init(&s.lock, &attr);
    }
    pthread_mutexattr_destroy(&attr);
}

void osw_semsDestroy()
{
    for (T_OSW_SEM_INFO& s : g_oswSems) {
        s.created = 0;
        s.count = 0;
        s.count2 = 0;
        memset(s.name, 0, sizeof s.name);
        pthread_mutex_destroy(&s.lock);
    }
}

OSW_ER oswrap_CreSem(uint16_t id, const T_OSW_SEM_DEF* def)
{
    if (id < 1 || id > OSW_OBJ_EXPLICIT_MAX || def == nullptr)
        return OSW_E_PAR;
    return osw_createAt(g_oswSems, id, [def](uint16_t at) { return createSem(at, def); });
}

OSW_ER oswrap_AcreSem(uint16_t* id, const T_OSW_SEM_DEF* def)
{
    if (id == nullptr || def == nullptr)
        return OSW_E_PAR;
    return osw_createAuto(g_oswSems, OSW_OBJ_EXPLICIT_MAX + 1, id,
                          [def](uint16_t at) { return createSem(at, def); });
}

OSW_ER oswrap_DelSem(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_SEM_INFO& s = g_oswSems[id];
    OSW_ER r = OSW_E_OK;
    if (!osw_tablesReady() || !s.created) {
        r = OSW_E_OBJ;
    } else {
        s.created = 0;
        s.count = 0;
        s.count2 = 0;
        memset(s.name, 0, sizeof s.name);
    }
    return r;
}

OSW_ER oswrap_WaiSem(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    if (!osw_tablesReady())
        return OSW_E_OBJ;
    return pthread_mutex_lock(&g_oswSems[id].lock) == 0 ? OSW_E_OK : OSW_E_OBJ;
}

OSW_ER oswrap_SigSem(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    if (!osw_tablesReady())
        return OSW_E_OBJ;
    return pthread_mutex_unlock(&g_oswSems[id].lock) == 0 ? OSW_E_OK : OSW_E_OBJ;
}

OSW_ER oswrap_TwaiSem(uint16_t id)
{
    return validId(id) ? OSW_E_NOSPT : OSW_E_PAR;
}

OSW_ER oswrap_SigSemFromISR(uint16_t id)
{
    return validId(id) ? OSW_E_NOSPT : OSW_E_PAR;
}

// Unlike the other look-ups, this one takes the kernel lock for writing.
OSW_ER oswrap_VinqSem(uint16_t* id, const char* name)
{
    return osw_findByName(g_oswSems, id, name, OSW_E_NONAME, true);
}
