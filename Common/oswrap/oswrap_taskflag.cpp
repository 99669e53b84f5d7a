// Task flags: one event-flag word per task with the termination bit 0x10000.
#include "oswrap_internal.h"

namespace {

bool validId(uint16_t id)
{
    return id >= 1 && id <= OSW_TSK_MAX;
}

// Sets (or, with keep, masks) the pattern of a task's flag and wakes the task.
OSW_ER changeTaskFlag(uint16_t id, uint32_t bits, bool keep)
{
    OSW_ER r = osw_lockCreatedTask(id);
    if (r != OSW_E_OK)
        return r;
    OswKernelLock kernel(OswKernelLock::Adopt);
    T_OSW_FLG_INFO& flag = g_oswTasks[id].flag;
    const uint32_t old = flag.pattern;
    flag.pattern = keep ? (old & bits) : (old | bits);
    if (!osw_wakeSignal(&flag.wake)) {
        flag.pattern = old;
        r = OSW_E_WAKE;
    }
    return r;
}

} // namespace

OSW_ER oswrap_VsetTfl(uint16_t id, uint32_t bits)
{
    return changeTaskFlag(id, bits, false);
}

OSW_ER oswrap_VclrTfl(uint16_t id, uint32_t bits)
{
    return changeTaskFlag(id, bits, true);
}

OSW_ER oswrap_VtwaiTfl(uint32_t* bits, uint32_t mask, int32_t tmout)
{
    if (bits == nullptr || tmout < OSW_TMO_FEVR)
        return OSW_E_PAR;
    OswKernelLock kernel;
    if (!osw_tablesReady()) {
        if (osw_isTaskThread()) {
            *bits = 0;
            return OSW_E_TERMINATE; // a task that outlived oswrap_exit is to end
        }
        return OSW_E_OBJ;
    }
    uint16_t id = 0;
    _tskInfo_getId(&id);
    if (!validId(id)) {
        if (osw_isTaskThread()) {
            *bits = 0;
            return OSW_E_TERMINATE; // its slot was deleted: the task is to end
        }
        return OSW_E_NOEXS;
    }
    T_OSW_TSK_INFO& t = g_oswTasks[id];
    const uint32_t runGeneration = t.runGeneration;
    const uint32_t waitMask = mask | OSW_TFL_TERMINATE;
    for (;;) {
        const uint32_t pattern = t.flag.pattern;
        if ((pattern & waitMask) != 0) {
            // Taking the pattern clears all of it, also bits outside the mask.
            t.flag.pattern = 0;
            *bits = pattern & ~OSW_TFL_TERMINATE;
            return (pattern & OSW_TFL_TERMINATE) != 0 ? OSW_E_TERMINATE : OSW_E_OK;
        }
        if (tmout == OSW_TMO_POL) {
            *bits = 0;
            return OSW_E_TMOUT;
        }
        OSW_ER r = osw_blockOnWake(&t.flag.wake, tmout);
        if (!t.created || !t.hasThread || t.runGeneration != runGeneration) {
            *bits = 0;
            return OSW_E_TERMINATE;
        }
        if (r != OSW_E_OK) {
            *bits = 0;
            return r;
        }
        // Consumed under the kernel lock: a signal after this writes a new byte.
        osw_wakeConsume(&t.flag.wake);
    }
}

OSW_ER oswrap_CheckReqTerminate()
{
    OswKernelLock kernel(OswKernelLock::Read);
    if (!osw_tablesReady()) {
        return osw_isTaskThread() ? OSW_E_OK : OSW_E_OBJ;
    }
    uint16_t id = 0;
    _tskInfo_getId(&id);
    OSW_ER r;
    if (id == 0)
        r = OSW_E_NOTSKID;
    else if (!validId(id))
        r = osw_isTaskThread() ? OSW_E_OK : OSW_E_NOEXS;
    else
        r = g_oswTasks[id].terminateRequested ? OSW_E_OK : OSW_E_OBJ;
    return r;
}
