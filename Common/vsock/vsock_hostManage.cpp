// The host back end's socket manager record: 64 elements, the "VSWSINT" lock
// and the operations table over the host handlers.
#include "vsock_sockInternal.h"
#include "vsock_wrap.h"
#include "vsock_wrappedSocket.h"

#include "oswrap.h"

#include <atomic>
#include <mutex>

namespace {

// Storage behind the manager record; hostGetSocket hands out pointers into it for indexes
// 0..VSOCK_SOCKET_COUNT-1 and null for any other index.
vsock_sock_elem g_elements[VSOCK_SOCKET_COUNT];
// Id of the manager lock semaphore, 0 while none exists; atomic so hostLock reads it without
// taking g_lockCreate.
std::atomic<uint16_t> g_lockSem{0};
std::mutex g_lockCreate;

// Only lock id 0 exists; with no semaphore it returns VSOCK_ERR_STATE instead of waiting. A
// nonzero take waits and a zero take signals.
int32_t hostLock(uint16_t lockId, uint16_t take)
{
    if (lockId != 0)
        return VSOCK_ERR_PARAM;
    uint16_t sem = g_lockSem.load();
    if (sem == 0)
        return VSOCK_ERR_STATE;
    return take ? oswrap_WaiSem(sem) : oswrap_SigSem(sem);
}

vsock_sock_elem* hostGetSocket(vsock_sock_manage* manager, int32_t index)
{
    (void)manager;
    if (index < 0 || index >= VSOCK_SOCKET_COUNT)
        return nullptr;
    return &g_elements[index];
}

const vsock_sock_ops kHostOps = {
    hostGetSocket,
    vsock_host_close,
    vsock_host_udpReadable,
    vsock_host_udpWritable,
    vsock_host_serverReadable,
    vsock_host_connectionReadable,
    vsock_host_connectionWritable,
    vsock_host_connectionReadable, // client readable
    vsock_host_clientWritable,
    vsock_host_clientExceptional,
    {nullptr, nullptr},
};

vsock_sock_manage g_manager = {0, VSOCK_SOCKET_COUNT, g_elements, hostLock, &kHostOps, nullptr};

} // namespace

int32_t vsock_wrappedSocketGetSocketManage(vsock_sock_manage** manager)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    {
        std::lock_guard<std::mutex> guard(g_lockCreate);
        // Checked again under g_lockCreate so that two first callers make only one semaphore; a
        // failed creation leaves 0 and the next call tries again.
        if (g_lockSem.load() == 0) {
            const T_OSW_SEM_DEF def = {0, 0, 1, "VSWSINT"};
            uint16_t id = 0;
            if (oswrap_AcreSem(&id, &def) == OSW_E_OK)
                g_lockSem.store(id);
        }
    }
    *manager = &g_manager;
    // The record pointer is given out even on failure; the status tells whether its lock can be
    // used.
    return g_lockSem.load() != 0 ? VSOCK_OK : VSOCK_ERR_FAIL;
}

void vsock_host_deleteManageLock(void)
{
    std::lock_guard<std::mutex> guard(g_lockCreate);
    // The id is cleared before the semaphore is deleted, so hostLock calls made after this see 0
    // and fail.
    const uint16_t sem = g_lockSem.exchange(0);
    if (sem != 0)
        oswrap_DelSem(sem);
}

int32_t vsock_host_close(vsock_sock_manage* manager, int32_t id, int32_t forced)
{
    (void)forced;
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE)
        return VSOCK_ERR_NOT_OPEN;
    // Only kinds from UDP to ACCEPTED can be closed here.
    if (e->kind < VSOCK_KIND_UDP || e->kind > VSOCK_KIND_ACCEPTED)
        return VSOCK_ERR_STATE;
    if (vsock_host_closeTcpCheck(manager, id) != VSOCK_OK)
        return VSOCK_ERR_STATE;

    // The host frees the descriptor even when close reports an error, and so
    // does the wrap slot: the element is freed with it, so that it never
    // points at a slot that another socket may take next.
    const int32_t rc = e->hostSlot >= 0 ? vsock_wrapDeleteSock(e->hostSlot) : VSOCK_OK;
    if (e->kind == VSOCK_KIND_UDP) {
        // A pending UDP send (states 1..VSOCK_SEND_HANDED) and an armed receive each get an event
        // carrying VSOCK_ERR_NOT_OPEN.
        if (e->sendState >= 1 && e->sendState <= VSOCK_SEND_HANDED) {
            vsock_sock_report(manager, id, NETC_EVENT_UDP_SENT, VSOCK_ERR_NOT_OPEN);
            e->sendState = VSOCK_SEND_IDLE;
        }
        if (e->udpRecvState == VSOCK_RECV_ARMED)
            vsock_sock_report(manager, id, NETC_EVENT_UDP_RECV, VSOCK_ERR_NOT_OPEN);
    } else {
        vsock_host_closeTcpReport(manager, id);
    }
    // The element is emptied and marked free before the wrapper event is set; the caller receives
    // the wrap delete status, not the result of these steps.
    e->hostSlot = -1;
    vsock_sock_clearFromKind(e);
    vsock_sock_setState(e, VSOCK_STATE_FREE);
    vsock_socketApiWrapperSetEvent();
    return rc;
}
