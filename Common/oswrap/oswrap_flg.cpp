// Event flags: a 32-bit pattern with AND and OR waits, one waiter at a time.
#include "oswrap_internal.h"

#include <string.h>

namespace {

bool validId(uint16_t id)
{
    return id >= 1 && id <= OSW_OBJ_MAX;
}

// Runs under the kernel lock taken by osw_createAt or osw_createAuto; the wake pipe is made first,
// so a failure leaves the slot uncreated. Bumping generation lets a waiter from an earlier flag in
// this slot see that the slot was reused.
OSW_ER createFlag(uint16_t id, const T_OSW_FLG_DEF* def)
{
    T_OSW_FLG_INFO& f = g_oswFlags[id];
    OSW_ER r = osw_wakeCreate(&f.wake);
    if (r != OSW_E_OK)
        return r;
    f.pattern = def->iflgptn;
    f.attribute = def->flgatr;
    osw_copyName(f.name, def->name);
    ++f.generation;
    f.created = 1;
    return OSW_E_OK;
}

// keep selects the operation: true ANDs, so bits names the bits kept, and false ORs them in. For
// example, pattern 0b1011 with ClrFlg bits 0b0011 gives 0b0011, and SetFlg bits 0b0100 gives
// 0b1111.
OSW_ER changeFlag(uint16_t id, uint32_t bits, bool keep)
{
    if (!validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_FLG_INFO& f = g_oswFlags[id];
    OSW_ER r = OSW_E_OK;
    if (!osw_tablesReady() || !f.created) {
        r = OSW_E_OBJ;
    } else {
        f.pattern = keep ? (f.pattern & bits) : (f.pattern | bits);
        // Clearing wakes as well, so that a waiter re-tests after every change.
        if (!osw_wakeSignal(&f.wake))
            r = OSW_E_SYS;
    }
    return r;
}

// Tests and, when it holds, takes the pattern; the kernel lock is held.
bool takeIfHolds(T_OSW_FLG_INFO& f, uint32_t waiptn, uint32_t mode, uint32_t* pattern)
{
    // With OSW_TA_CLR, a successful take zeroes the whole pattern, not just the waited bits, so a
    // second waiter then sees 0.
    if (_flg_comparePattern(f.pattern, waiptn, mode) != OSW_E_OK)
        return false;
    *pattern = f.pattern;
    if (f.attribute == OSW_TA_CLR)
        f.pattern = 0;
    return true;
}

} // namespace

void osw_flagClear(T_OSW_FLG_INFO* f)
{
    // The generation survives the wipe and moves on, so a waiter that captured it before deletion
    // sees a mismatch when it wakes.
    uint32_t generation = f->generation;
    memset(static_cast<void*>(f), 0, sizeof *f);
    f->generation = generation + 1;
}

void osw_flagsReset(bool closePipes)
{
    for (T_OSW_FLG_INFO& f : g_oswFlags) {
        // At oswrap_init closePipes is false and the slots are only zeroed; pipes are signalled
        // and released only at oswrap_exit.
        if (closePipes && f.created) {
            osw_wakeSignal(&f.wake); // a waiter wakes and finds the layer stopped
            osw_wakeDestroy(&f.wake);
        }
        osw_flagClear(&f);
    }
}

OSW_ER _flg_comparePattern(uint32_t pattern, uint32_t waiptn, uint32_t mode)
{
    // OR mode needs any waited bit and AND mode needs all of them. With pattern 0b0100 and waiptn
    // 0b0110, OR holds but AND gives OSW_E_TMOUT.
    const bool holds = (mode & OSW_TWF_ORW) != 0 ? (pattern & waiptn) != 0 : (pattern & waiptn) == waiptn;
    return holds ? OSW_E_OK : OSW_E_TMOUT;
}

OSW_ER oswrap_CreFlg(uint16_t id, const T_OSW_FLG_DEF* def)
{
    if (id < 1 || id > OSW_OBJ_EXPLICIT_MAX || def == nullptr)
        return OSW_E_PAR;
    return osw_createAt(g_oswFlags, id, [def](uint16_t at) { return createFlag(at, def); });
}

OSW_ER oswrap_AcreFlg(uint16_t* id, const T_OSW_FLG_DEF* def)
{
    if (id == nullptr || def == nullptr)
        return OSW_E_PAR;
    // Automatic ids come only from above OSW_OBJ_EXPLICIT_MAX, searched from the top down.
    return osw_createAuto(g_oswFlags, OSW_OBJ_EXPLICIT_MAX + 1, id,
                          [def](uint16_t at) { return createFlag(at, def); });
}

OSW_ER oswrap_DelFlg(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_FLG_INFO& f = g_oswFlags[id];
    OSW_ER r;
    if (!osw_tablesReady() || !f.created) {
        r = OSW_E_OBJ;
    } else {
        // The signal comes before the release, so a blocked waiter wakes on a pipe it still holds
        // and then finds created cleared.
        osw_wakeSignal(&f.wake); // a waiter wakes and finds the flag gone
        r = osw_wakeDestroy(&f.wake);
        osw_flagClear(&f);
    }
    return r;
}

OSW_ER oswrap_SetFlg(uint16_t id, uint32_t bits)
{
    return changeFlag(id, bits, false);
}

OSW_ER oswrap_ClrFlg(uint16_t id, uint32_t bits)
{
    return changeFlag(id, bits, true);
}

OSW_ER oswrap_SetFlgFromISR(uint16_t id, uint32_t)
{
    // Flags cannot be changed from an ISR here; only the id is checked.
    return validId(id) ? OSW_E_NOSPT : OSW_E_PAR;
}

OSW_ER oswrap_ClrFlgFromISR(uint16_t id, uint32_t)
{
    return validId(id) ? OSW_E_NOSPT : OSW_E_PAR;
}

OSW_ER oswrap_PolFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode)
{
    if (pattern == nullptr || !validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel;
    OSW_ER r = OSW_E_OBJ;
    if (osw_tablesReady()) {
        // No existence check: an empty slot has pattern 0.
        r = takeIfHolds(g_oswFlags[id], waiptn, mode, pattern) ? OSW_E_OK : OSW_E_TMOUT;
        if (r != OSW_E_OK)
            *pattern = 0;
    }
    return r;
}

OSW_ER oswrap_WaiFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode)
{
    return oswrap_TwaiFlg(pattern, id, waiptn, mode, OSW_TMO_FEVR);
}

OSW_ER oswrap_TwaiFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode, int32_t tmout)
{
    if (pattern == nullptr || !validId(id) || tmout < OSW_TMO_FEVR)
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_FLG_INFO& f = g_oswFlags[id];
    if (!osw_tablesReady() || !f.created) {
        *pattern = 0;
        return OSW_E_OBJ;
    }
    // Captured before the first block, so a flag deleted and re-created during the wait is seen as
    // a different object.
    const uint32_t generation = f.generation;
    // As for task flags, the termination bit joins the wait pattern.
    const uint32_t waitPattern = waiptn | OSW_TFL_TERMINATE;
    for (;;) {
        if (takeIfHolds(f, waitPattern, mode, pattern)) {
            return OSW_E_OK;
        }
        if (tmout == OSW_TMO_POL) {
            *pattern = 0;
            return OSW_E_TMOUT;
        }
        // Gives up the kernel lock while blocked; the slot may be changed or cleared before this
        // returns.
        OSW_ER r = osw_blockOnWake(&f.wake, tmout);
        if (!osw_tablesReady() || !f.created || f.generation != generation) {
            *pattern = 0;
            return OSW_E_OBJ; // deleted while waiting
        }
        if (r != OSW_E_OK) {
            *pattern = 0;
            return r;
        }
        // Removes the byte, so the next block waits for a fresh change instead of returning at
        // once.
        osw_wakeConsume(&f.wake);
    }
}

OSW_ER oswrap_VinqFlg(uint16_t* id, const char* name)
{
    // Takes the kernel lock only for reading.
    return osw_findByName(g_oswFlags, id, name, OSW_E_NONAME, false);
}
