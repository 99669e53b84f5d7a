// Kernel: start and stop, the kernel lock, thread identity and the services
// that need no object.
#include "oswrap_internal.h"

#include "klib_devicelog.h"
#include "klib_string.h"

#include <errno.h>
#include <sched.h>
#include <string.h>
#include <time.h>

T_OSW_TSK_INFO g_oswTasks[OSW_TSK_MAX + 1];
T_OSW_SEM_INFO g_oswSems[OSW_SEM_MAX + 1];
T_OSW_FLG_INFO g_oswFlags[OSW_OBJ_MAX + 1];
T_OSW_MBX_INFO g_oswMailboxes[OSW_OBJ_MAX + 1];

namespace {

enum : uint32_t { kLockNone = 0, kLockBusy = 1, kLockReady = 2 };

// The lock object itself is static and never really destroyed: a task thread
// that outlived oswrap_exit (it ignored its termination) may still take it on
// its way out, and must find a valid lock that tells it the tables are gone.
pthread_rwlock_t s_kernelLock = PTHREAD_RWLOCK_INITIALIZER;
std::atomic<uint32_t> s_lockState{kLockNone};
std::atomic<bool> s_started{false};
std::atomic<bool> s_tablesReady{false};

// Threads that are no task get a stable identity from this table. A claimed
// record is never freed.
struct ForeignThread
{
    std::atomic<uint32_t> claimed;
    std::atomic<pthread_t> handle;
};
ForeignThread s_foreign[OSW_FOREIGN_MAX];

// Platform hooks around start and stop; nothing to do on this platform.
OSW_ER platformPrepare()
{
    return 0;
}
OSW_ER platformEnterCritical()
{
    return 0;
}
OSW_ER platformLeaveCritical()
{
    return 0;
}

} // namespace

void _osw_module_lock()
{
    pthread_rwlock_wrlock(&s_kernelLock);
}
void _osw_module_rdlock()
{
    pthread_rwlock_rdlock(&s_kernelLock);
}
void _osw_module_unlock()
{
    pthread_rwlock_unlock(&s_kernelLock);
}

bool osw_tablesReady()
{
    return s_tablesReady.load(std::memory_order_acquire);
}

void osw_copyName(char* dst, const char* name)
{
    memset(dst, 0, OSW_NAME_LEN + 1);
    if (name != nullptr)
        klib_strncpy(dst, name, OSW_NAME_LEN);
}

bool osw_nameEquals(const char* stored, const char* name)
{
    return strncmp(stored, name, OSW_NAME_LEN) == 0;
}

OSW_ER oswrap_init(const void* /*argument*/)
{
    platformPrepare();
    platformEnterCritical();
    if (s_started.load()) {
        platformLeaveCritical();
        return OSW_E_OBJ;
    }
    uint32_t expected = kLockNone;
    if (!s_lockState.compare_exchange_strong(expected, kLockBusy)) {
        platformLeaveCritical();
        return OSW_E_OBJ;
    }
    s_lockState.store(kLockReady);
    s_started.store(true);
    platformLeaveCritical();

    _osw_module_lock();
    osw_semsInit();
    osw_flagsReset(false);
    osw_mailboxesReset(false);
    osw_tasksReset();
    s_tablesReady.store(true, std::memory_order_release);
    _osw_module_unlock();
    return OSW_E_OK;
}

OSW_ER oswrap_exit()
{
    _osw_module_rdlock();
    bool ready = s_started.load() && s_tablesReady.load();
    _osw_module_unlock();
    if (!ready)
        return OSW_E_OBJ;

    // Automatic ids first (the program's own tasks), then the explicit ones.
    uint16_t order[OSW_TSK_MAX];
    int n = 0;
    for (int id = OSW_TSK_EXPLICIT_MAX + 1; id <= OSW_TSK_MAX; ++id)
        order[n++] = (uint16_t)id;
    for (int id = OSW_TSK_EXPLICIT_MAX; id >= 1; --id)
        order[n++] = (uint16_t)id;
    OSW_ER stuck = OSW_E_OK;
    for (uint16_t id : order) {
        _osw_module_rdlock();
        bool created = g_oswTasks[id].created != 0;
        _osw_module_unlock();
        if (!created)
            continue;
        oswrap_TerTsk(id); // a task that does not end in time is deleted all the same
        _osw_module_rdlock();
        created = g_oswTasks[id].created != 0;
        _osw_module_unlock();
        if (!created)
            continue;
        const OSW_ER r = oswrap_DelTsk(id);
        if (r == OSW_E_TMOUT || r == OSW_E_SYS)
            stuck = r;
    }
    // A task that would not end still uses the objects and tables: the layer
    // stays up rather than freeing them under it.
    if (stuck != OSW_E_OK) {
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("task layer not stopped: a task did not end\n");
        return stuck;
    }

    _osw_module_lock();
    s_tablesReady.store(false, std::memory_order_release);
    osw_semsDestroy();
    osw_flagsReset(true);
    osw_mailboxesReset(true);
    osw_tasksReset();
    _osw_module_unlock();

    platformEnterCritical();
    uint32_t expected = kLockReady;
    if (s_lockState.compare_exchange_strong(expected, kLockBusy))
        s_lockState.store(kLockNone);
    s_started.store(false);
    platformLeaveCritical();
    return OSW_E_OK;
}

OSW_ER oswrap_os_start()
{
    return OSW_E_NOSPT;
}

OSW_ER _tskInfo_getId(uint16_t* id)
{
    pthread_t self = pthread_self();
    for (int i = 1; i <= OSW_TSK_MAX; ++i) {
        const T_OSW_TSK_INFO& t = g_oswTasks[i];
        if (t.created && t.hasThread && pthread_equal(t.thread, self)) {
            *id = (uint16_t)i;
            return OSW_E_OK;
        }
    }
    for (int k = 0; k < OSW_FOREIGN_MAX; ++k) {
        ForeignThread& f = s_foreign[k];
        if (f.claimed.load(std::memory_order_acquire) == 0) {
            uint32_t expected = 0;
            if (f.claimed.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
                f.handle.store(self, std::memory_order_release);
                *id = (uint16_t)(OSW_FOREIGN_ID_BASE + k);
                return OSW_E_OK;
            }
        }
        // Claimed records form a prefix and the caller stored its own handle
        // itself, so its record is found before any free one.
        if (pthread_equal(f.handle.load(std::memory_order_acquire), self)) {
            *id = (uint16_t)(OSW_FOREIGN_ID_BASE + k);
            return OSW_E_OK;
        }
    }
    *id = 0;
    return OSW_R_NOID;
}

OSW_ER oswrap_GetTskId(uint16_t* id)
{
    if (id == nullptr)
        return OSW_E_PAR;
    _osw_module_rdlock();
    OSW_ER r = osw_tablesReady() ? _tskInfo_getId(id) : OSW_E_OBJ;
    _osw_module_unlock();
    return r;
}

OSW_ER oswrap_WaiTsk(int32_t ms)
{
    if (ms <= 0) {
        sched_yield();
        return OSW_E_OK;
    }
    struct timespec req;
    req.tv_sec = ms / 1000;
    req.tv_nsec = (long)(ms % 1000) * 1000000L;
    struct timespec rem;
    while (nanosleep(&req, &rem) != 0 && errno == EINTR)
        req = rem;
    return OSW_E_OK;
}

OSW_ER oswrap_yield()
{
    sched_yield();
    return OSW_E_OK;
}

OSW_ER oswrap_RotRdq()
{
    return OSW_E_OK;
}
OSW_ER oswrap_VsysClk()
{
    return OSW_E_NOSPT;
}
OSW_ER oswrap_RefSys()
{
    return OSW_E_NOSPT;
}

// The system clock counts milliseconds.
int32_t oswrap_CnvSysClk(int32_t value)
{
    return value;
}
int32_t oswrap_CnvSysClkToMsec(int32_t value)
{
    return value;
}
