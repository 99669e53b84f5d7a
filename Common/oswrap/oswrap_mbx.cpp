// Mailboxes: first-in first-out queues of caller-owned messages linked through
// their first word. The wake byte stays in the pipe while messages remain, so
// a receive returns at once as long as the queue is not empty.
#include "oswrap_internal.h"

#include <string.h>

namespace {

bool validId(uint16_t id)
{
    return id >= 1 && id <= OSW_OBJ_MAX;
}

void clearMailbox(T_OSW_MBX_INFO& m)
{
    m.created = 0;
    m.head.store(nullptr, std::memory_order_release);
    m.tail = nullptr;
    m.wake.pipe = nullptr;
    memset(m.name, 0, sizeof m.name);
    ++m.generation;
}

OSW_ER createMailbox(uint16_t id, const T_OSW_MBX_DEF* def)
{
    T_OSW_MBX_INFO& m = g_oswMailboxes[id];
    OSW_ER r = osw_wakeCreate(&m.wake);
    if (r != OSW_E_OK)
        return r;
    m.head.store(nullptr, std::memory_order_release);
    m.tail = nullptr;
    osw_copyName(m.name, def->name);
    ++m.generation;
    m.created = 1;
    return OSW_E_OK;
}

// Unlinks the head; the kernel lock is held and the queue is not empty.
T_OSW_MSG* popHead(T_OSW_MBX_INFO& m)
{
    T_OSW_MSG* msg = m.head.load(std::memory_order_relaxed);
    m.head.store(msg->next, std::memory_order_release);
    if (msg->next == nullptr)
        m.tail = nullptr;
    msg->next = nullptr;
    return msg;
}

} // namespace

void osw_mailboxesReset(bool closePipes)
{
    for (T_OSW_MBX_INFO& m : g_oswMailboxes) {
        if (closePipes && m.created) {
            osw_wakeSignal(&m.wake); // a waiter wakes and finds the layer stopped
            osw_wakeDestroy(&m.wake);
        }
        clearMailbox(m);
    }
}

OSW_ER oswrap_CreMbx(uint16_t id, const T_OSW_MBX_DEF* def)
{
    if (id < 1 || id > OSW_OBJ_EXPLICIT_MAX || def == nullptr)
        return OSW_E_PAR;
    return osw_createAt(g_oswMailboxes, id, [def](uint16_t at) { return createMailbox(at, def); });
}

OSW_ER oswrap_AcreMbx(uint16_t* id, const T_OSW_MBX_DEF* def)
{
    if (id == nullptr || def == nullptr)
        return OSW_E_PAR;
    return osw_createAuto(g_oswMailboxes, OSW_OBJ_EXPLICIT_MAX + 1, id,
                          [def](uint16_t at) { return createMailbox(at, def); });
}

OSW_ER oswrap_DelMbx(uint16_t id)
{
    if (!validId(id))
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_MBX_INFO& m = g_oswMailboxes[id];
    OSW_ER r;
    if (!osw_tablesReady()) {
        r = OSW_E_OBJ;
    } else if (!m.created) {
        r = OSW_E_NOEXS;
    } else {
        osw_wakeSignal(&m.wake); // a waiting receiver wakes and finds the mailbox gone
        r = osw_wakeDestroy(&m.wake);
        clearMailbox(m); // queued messages are forgotten, not freed
    }
    return r;
}

OSW_ER oswrap_SndMsg(uint16_t id, T_OSW_MSG* msg)
{
    if (!validId(id))
        return OSW_E_MBXID;
    if (msg == nullptr)
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_MBX_INFO& m = g_oswMailboxes[id];
    OSW_ER r = OSW_E_OK;
    if (!osw_tablesReady() || !m.created) {
        r = OSW_E_NOEXS;
    } else {
        msg->next = nullptr;
        if (m.tail == nullptr)
            m.head.store(msg, std::memory_order_release);
        else
            m.tail->next = msg;
        m.tail = msg;
        if (!osw_wakeSignal(&m.wake))
            r = OSW_E_WAKE; // the message stays queued
    }
    return r;
}

OSW_ER oswrap_SndMsgFromISR(uint16_t id)
{
    if (!validId(id))
        return OSW_E_MBXID;
    OswKernelLock kernel(OswKernelLock::Read);
    OSW_ER r = osw_tablesReady() && g_oswMailboxes[id].created ? OSW_E_NOSPT : OSW_E_NOEXS;
    return r;
}

OSW_ER oswrap_RcvMsg(T_OSW_MSG** msg, uint16_t id)
{
    return oswrap_TrcvMsg(msg, id, OSW_TMO_FEVR);
}

OSW_ER oswrap_TrcvMsg(T_OSW_MSG** msg, uint16_t id, int32_t tmout)
{
    if (!validId(id))
        return OSW_E_MBXID;
    if (msg == nullptr || tmout < OSW_TMO_FEVR)
        return OSW_E_PAR;
    OswKernelLock kernel;
    T_OSW_MBX_INFO& m = g_oswMailboxes[id];
    if (!osw_tablesReady() || !m.created) {
        return OSW_E_NOEXS;
    }
    if (tmout == OSW_TMO_POL) {
        // The wake byte is left in the pipe; a later waiting receive that
        // finds the queue empty consumes it.
        OSW_ER r = OSW_E_TMOUT;
        *msg = nullptr;
        if (m.head.load(std::memory_order_relaxed) != nullptr) {
            *msg = popHead(m);
            r = OSW_E_OK;
        }
        return r;
    }
    const uint32_t generation = m.generation;
    OSW_ER r = osw_blockOnWake(&m.wake, tmout);
    if (!osw_tablesReady() || !m.created || m.generation != generation) {
        return OSW_E_NOEXS; // deleted while waiting
    }
    if (r != OSW_E_OK) {
        return r;
    }
    if (m.head.load(std::memory_order_relaxed) == nullptr) {
        // A byte left behind by a message that a poll took.
        osw_wakeConsume(&m.wake);
        *msg = nullptr;
        return OSW_E_TMOUT;
    }
    *msg = popHead(m);
    if (m.head.load(std::memory_order_relaxed) == nullptr)
        osw_wakeConsume(&m.wake);
    return OSW_E_OK;
}

OSW_ER oswrap_VinqMbx(uint16_t* id, const char* name)
{
    return osw_findByName(g_oswMailboxes, id, name, OSW_E_NONAME, false);
}

// Without the kernel lock: only the head word is read, atomically.
OSW_ER oswrap_IsMsgBoxEmpty(uint16_t id)
{
    if (!validId(id))
        return OSW_E_OBJ;
    return g_oswMailboxes[id].head.load(std::memory_order_acquire) == nullptr ? OSW_E_OK : OSW_E_OBJ;
}
