// Tasks: creation, start, the termination handshake, end and deletion.
//
// Task threads are joinable. A task counts as ended only once its thread has
// run its last frame: the bookkeeping that tells the owner runs from a
// thread-specific-data destructor, after oswrap_ExtTsk's pthread_exit has
// unwound the task's frames (or after the entry function returned), and
// oswrap_TerTsk joins the thread before it reports success. So an owner may
// free what the task used as soon as oswrap_TerTsk returns 0.
#include "oswrap_internal.h"

#include "klib_devicelog.h"

#include <new>
#include <string.h>
#include <time.h>

namespace {

struct TaskRun
{
    uint16_t id;
    uint32_t runGeneration;
    OSW_TASK_ENTRY entry;
    intptr_t arg;
    char name[OSW_NAME_LEN + 1];
};

pthread_once_t s_keyOnce = PTHREAD_ONCE_INIT;
pthread_key_t s_runKey;
// Read by threads that never went through pthread_once (any wait of a
// non-task thread), so it publishes s_runKey itself.
std::atomic<bool> s_keyOk{false};

const uint32_t kTerminateWaitMs = 5000;

bool validId(uint16_t id)
{
    return id >= 1 && id <= OSW_TSK_MAX;
}

// Marks the run as ended if the slot still holds it; the kernel lock is held.
void endRunLocked(uint16_t id, uint32_t runGeneration)
{
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    if (!osw_tablesReady() || !t.created || !t.hasThread || t.runGeneration != runGeneration ||
        !pthread_equal(t.thread, pthread_self()))
        return; // the slot was deleted or reused: nobody waits for this thread
    t.endedThread = t.thread;
    t.hasEndedThread = true;
    t.hasThread = false;
    t.state = OSW_TTS_DMT;
    t.terminateRequested = 0;
    // The request belonged to the run that ended; a restarted task starts clean.
    t.flag.pattern &= ~OSW_TFL_TERMINATE;
}

void endRun(uint16_t id, uint32_t runGeneration)
{
    OswKernelLock kernel;
    endRunLocked(id, runGeneration);
}

// Runs when a task thread exits, after its frames are gone.
void taskThreadEnded(void* p)
{
    TaskRun* run = static_cast<TaskRun*>(p);
    endRun(run->id, run->runGeneration);
    delete run;
}

void makeKey()
{
    s_keyOk.store(pthread_key_create(&s_runKey, taskThreadEnded) == 0, std::memory_order_release);
}

void setThreadName(const char* name)
{
#if defined(__APPLE__)
    pthread_setname_np(name);
#else
    pthread_setname_np(pthread_self(), name);
#endif
}

void clearTask(T_OSW_TSK_INFO& t)
{
    // Generations survive so that a stale thread never matches a new run.
    uint32_t runGeneration = t.runGeneration;
    uint32_t flagGeneration = t.flag.generation;
    memset(static_cast<void*>(&t), 0, sizeof t);
    t.runGeneration = runGeneration + 1;
    t.flag.generation = flagGeneration + 1;
}

OSW_ER createTask(uint16_t id, const T_OSW_TASK_DEF* def)
{
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    OSW_ER r = osw_wakeCreate(&t.flag.wake);
    if (r != OSW_E_OK)
        return r;
    t.flag.created = 1;
    t.flag.pattern = 0;
    t.flag.attribute = OSW_TA_CLR;
    t.flag.name[0] = '\0';
    t.atr = def->atr;
    t.exinf = def->exinf;
    t.task = def->task;
    t.priority = def->itskpri;
    t.stackSize = def->stksz;
    t.stack = def->stk;
    osw_copyName(t.name, def->name);
    t.namePtr = t.name;
    t.count1 = 0;
    t.count2 = 0;
    t.word = 0;
    t.state = OSW_TTS_DMT;
    t.startCode = 0;
    t.hasThread = false;
    t.hasEndedThread = false;
    t.terminateRequested = 0;
    t.created = 1;
    return OSW_E_OK;
}

} // namespace

void* _thread_wrapper(void* arg)
{
    TaskRun* run = static_cast<TaskRun*>(arg);
    setThreadName(run->name);
    const bool viaKey = pthread_setspecific(s_runKey, run) == 0;
    run->entry(run->arg);
    if (!viaKey) {
        endRun(run->id, run->runGeneration);
        delete run;
    }
    return nullptr;
}

// True on a thread started as a task, also after its slot was deleted.
bool osw_isTaskThread()
{
    return s_keyOk.load(std::memory_order_acquire) && pthread_getspecific(s_runKey) != nullptr;
}

void osw_tasksReset()
{
    for (T_OSW_TSK_INFO& t : g_oswTasks)
        clearTask(t);
}

OSW_ER oswrap_CreTsk(uint16_t id, const T_OSW_TASK_DEF* def)
{
    if (id < 1 || id > OSW_TSK_EXPLICIT_MAX || def == nullptr || def->task == nullptr)
        return OSW_E_PAR;
    return osw_createAt(g_oswTasks, id, [def](uint16_t at) { return createTask(at, def); });
}

OSW_ER oswrap_AcreTsk(uint16_t* id, const T_OSW_TASK_DEF* def)
{
    if (id == nullptr || def == nullptr || def->task == nullptr)
        return OSW_E_PAR;
    return osw_createAuto(g_oswTasks, OSW_TSK_EXPLICIT_MAX + 1, id,
                          [def](uint16_t at) { return createTask(at, def); });
}

OSW_ER oswrap_StaTsk(uint16_t id, intptr_t stacd)
{
    if (!validId(id))
        return OSW_E_PAR;
    pthread_once(&s_keyOnce, makeKey);
    if (!s_keyOk.load(std::memory_order_acquire))
        return OSW_E_SYS;
    OswKernelLock kernel;
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    for (;;) {
        if (!osw_tablesReady())
            return OSW_E_OBJ;
        if (!t.created)
            return OSW_E_NOEXS;
        if (t.state != OSW_TTS_DMT || t.hasThread)
            return OSW_E_OBJ;
        if (!t.hasEndedThread)
            break;
        // Reap the previous run before starting a new one.
        pthread_t previous = t.endedThread;
        t.hasEndedThread = false;
        kernel.unlock();
        pthread_join(previous, nullptr);
        kernel.lock();
    }
    TaskRun* run = new (std::nothrow) TaskRun;
    if (run == nullptr)
        return OSW_E_SYS;
    t.startCode = stacd;
    run->id = id;
    run->runGeneration = ++t.runGeneration;
    run->entry = t.task;
    run->arg = stacd != 0 ? stacd : t.exinf;
    memcpy(run->name, t.name, sizeof run->name);
    pthread_t thread;
    // The kernel lock is held until the handle is stored, so the new task's
    // first service call already finds itself.
    if (pthread_create(&thread, nullptr, _thread_wrapper, run) != 0) {
        delete run;
        return OSW_E_SYS;
    }
    t.thread = thread;
    t.hasThread = true;
    t.state = OSW_TTS_RUN;
    return OSW_E_OK;
}

OSW_ER oswrap_ExtTsk()
{
    _osw_module_rdlock();
    uint16_t id = 0;
    uint32_t runGeneration = 0;
    bool isTask = false;
    if (osw_tablesReady()) {
        _tskInfo_getId(&id);
        isTask = validId(id);
        if (isTask)
            runGeneration = g_oswTasks[id].runGeneration;
    }
    _osw_module_unlock();
    const bool taskThread = osw_isTaskThread();
    if (!isTask) {
        // A task whose slot was deleted under it still ends here.
        if (taskThread)
            pthread_exit(nullptr);
        return OSW_E_NOEXS;
    }
    // Normally the thread-specific destructor reports the end once the frames
    // are gone; without it, report now.
    if (!taskThread)
        endRun(id, runGeneration);
    pthread_exit(nullptr);
}

OSW_ER osw_lockCreatedTask(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    _osw_module_lock();
    const OSW_ER r = !osw_tablesReady() ? OSW_E_OBJ : !g_oswTasks[id].created ? OSW_E_NOEXS : OSW_E_OK;
    if (r != OSW_E_OK)
        _osw_module_unlock();
    return r;
}

OSW_ER oswrap_TerTsk(uint16_t id)
{
    const OSW_ER locked = osw_lockCreatedTask(id);
    if (locked != OSW_E_OK)
        return locked;
    OswKernelLock kernel(OswKernelLock::Adopt);
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    if (t.state == OSW_TTS_DMT || !t.hasThread)
        return OSW_E_OBJ;
    const uint32_t runGeneration = t.runGeneration;
    const uint32_t oldPattern = t.flag.pattern;
    t.terminateRequested = 1;
    t.flag.pattern |= OSW_TFL_TERMINATE;
    if (!osw_wakeSignal(&t.flag.wake)) {
        t.terminateRequested = 0;
        t.flag.pattern = oldPattern;
        return OSW_E_SYS;
    }
    T_OSW_TIMER timer = {};
    oswrap_svcStartOneshotTimerMs(&timer, kTerminateWaitMs);
    for (;;) {
        kernel.unlock();
        struct timespec zero = {0, 0};
        nanosleep(&zero, nullptr);
        kernel.lock();
        if (!t.created)
            return OSW_E_NOEXS; // deleted meanwhile by someone else
        if (t.runGeneration != runGeneration || !t.hasThread) {
            // Ended (and possibly restarted). Join the thread so that nothing
            // of it runs any more when the owner hears of the end.
            bool join = t.runGeneration == runGeneration && t.hasEndedThread;
            pthread_t thread = t.endedThread;
            if (join)
                t.hasEndedThread = false;
            kernel.unlock();
            if (join)
                pthread_join(thread, nullptr);
            return OSW_E_OK;
        }
        if (oswrap_svcCheckOneshotTimerMs(&timer) == OSW_R_EXPIRED)
            return OSW_E_TMOUT;
    }
}

OSW_ER oswrap_DelTsk(uint16_t id)
{
    OswKernelLock kernel(OswKernelLock::Unlocked);
    for (;;) {
        const OSW_ER locked = osw_lockCreatedTask(id);
        if (locked != OSW_E_OK)
            return locked;
        kernel.adopt();
        T_OSW_TSK_INFO& t = g_oswTasks[id];
        if (!t.hasThread)
            break;
        if (pthread_equal(t.thread, pthread_self())) {
            // A task deleting itself cannot wait for its own end: it is told
            // to end and let go, and knows itself what it still touches.
            t.terminateRequested = 1;
            t.flag.pattern |= OSW_TFL_TERMINATE;
            osw_wakeSignal(&t.flag.wake);
            pthread_detach(t.thread);
            t.hasThread = false;
            break;
        }
        // Still running (it ignored its termination): tell it again and wait
        // for its end as a termination does, so that nothing of it runs once
        // its slot and what it uses are freed. A task that still does not end
        // is not deleted.
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("task %u (%s) deleted while running: waiting for its end\n", (unsigned)id,
                               t.name);
        kernel.unlock();
        const OSW_ER r = oswrap_TerTsk(id);
        if (r == OSW_E_TMOUT || r == OSW_E_SYS)
            return r;
        // Ended, or deleted or ended by another caller meanwhile: look again.
    }
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    const bool join = t.hasEndedThread;
    const pthread_t thread = t.endedThread;
    OSW_ER r = osw_wakeDestroy(&t.flag.wake);
    clearTask(t);
    kernel.unlock();
    if (join)
        pthread_join(thread, nullptr);
    return r;
}

static OSW_ER checkExisting(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel(OswKernelLock::Read);
    return !osw_tablesReady() ? OSW_E_OBJ : g_oswTasks[id].created ? OSW_E_NOSPT : OSW_E_NOEXS;
}

OSW_ER oswrap_SusTsk(uint16_t id)
{
    return checkExisting(id);
}
OSW_ER oswrap_RsmTsk(uint16_t id)
{
    return checkExisting(id);
}
OSW_ER oswrap_RsmTskFromISR(uint16_t id)
{
    return checkExisting(id);
}

OSW_ER oswrap_RefTsk(T_OSW_TASK_REF* ref, uint16_t id)
{
    if (ref == nullptr || !validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel(OswKernelLock::Read);
    if (!osw_tablesReady())
        return OSW_E_OBJ;
    const T_OSW_TSK_INFO& t = g_oswTasks[id];
    if (!t.created) {
        kernel.unlock();
        memset(static_cast<void*>(ref), 0, sizeof *ref);
        return OSW_E_NOEXS;
    }
    char* nameBuffer = ref->name;
    ref->tskatr = t.atr;
    ref->actcnt = t.count1;
    ref->tskstat = t.state;
    ref->tskwait = t.word;
    ref->wupcnt = t.count2;
    ref->rsv1 = 0;
    ref->rsv2 = 0;
    ref->rsv3 = 0;
    ref->rsv4 = 0;
    ref->flgptn = t.flag.pattern;
    ref->task = t.task;
    ref->tskpri = (uint16_t)(t.priority & 0xFFFF);
    ref->tskpri_hi = (uint8_t)((t.priority >> 16) & 0xFF);
    ref->stksz = (uint32_t)t.stackSize;
    if (nameBuffer != nullptr && nameBuffer != reinterpret_cast<char*>(-1))
        memcpy(nameBuffer, t.name, sizeof t.name);
    return OSW_E_OK;
}

OSW_ER oswrap_VinqTsk(uint16_t* id, const char* name)
{
    return osw_findByName(g_oswTasks, id, name, OSW_E_NOEXS, false);
}
