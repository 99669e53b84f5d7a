/*
 * Public entry points of the socket layer. They keep a module state (STOPPED, STARTING, READY)
 * guarded by an OS semaphore, start and stop the socket task, and pass socket requests on to the
 * socket manager. Each manager request first requires READY and otherwise returns VSOCK_ERR_STATE.
 * Requests that change a socket run through locked(), which holds the manager lock around the
 * call. Init must finish before requests succeed. End stops the task and deletes the manager lock
 * and the state semaphore, so a later init starts from scratch.
 */
#include "vsock_wrappedSocket.h"

#include "vsock_sockInternal.h"
#include "vsock_socketTsk.h"
#include "vsock_wrap.h"

#include "oswrap.h"

#include <atomic>
#include <mutex>

namespace {

constexpr int32_t kStepMs = 10;

std::atomic<int32_t> g_state{VSOCK_MODULE_STOPPED};
// Id of the semaphore guarding g_state. 0 means it has not been made yet; ensureIfSem creates it
// on first use.
std::atomic<uint16_t> g_ifSem{0};
// Serializes creation and deletion of g_ifSem, so concurrent first callers make at most one
// semaphore.
std::mutex g_ifCreate;
// Set to 1 by onTaskEnded once the socket task has terminated; EndModule polls it.
std::atomic<int32_t> g_ended{0};
std::atomic<vsock_state_callback> g_stateCallback{nullptr};

bool ensureIfSem()
{
    // The id is checked again with the mutex held, so a caller that lost the race reuses the
    // semaphore another caller just made.
    std::lock_guard<std::mutex> guard(g_ifCreate);
    if (g_ifSem.load() != 0)
        return true;
    const T_OSW_SEM_DEF def = {0, 0, 1, "VSWSIF"};
    uint16_t id = 0;
    if (oswrap_AcreSem(&id, &def) != OSW_E_OK)
        return false;
    g_ifSem.store(id);
    return true;
}

int32_t readState()
{
    // Before the semaphore exists the module cannot have started, so STOPPED is reported without
    // waiting.
    uint16_t sem = g_ifSem.load();
    if (sem == 0)
        return VSOCK_MODULE_STOPPED;
    oswrap_WaiSem(sem);
    int32_t state = g_state.load();
    oswrap_SigSem(sem);
    return state;
}

void setState(int32_t state)
{
    uint16_t sem = g_ifSem.load();
    oswrap_WaiSem(sem);
    g_state.store(state);
    oswrap_SigSem(sem);
}

bool ready()
{
    return readState() == VSOCK_MODULE_READY;
}

vsock_sock_manage* manager()
{
    vsock_sock_manage* m = nullptr;
    vsock_wrappedSocketGetSocketManage(&m);
    return m;
}

bool validOption(const netc_sock_opt* option)
{
    // An option is accepted only with NETC_SOCK_OPT_CALLBACK set and a non-null callback.
    return option != nullptr && (option->flags & NETC_SOCK_OPT_CALLBACK) != 0 && option->callback != nullptr;
}

// Runs one request with the manager lock held.
template <typename F> int32_t locked(F request)
{
    vsock_sock_manage* m = manager();
    vsock_sockManageLock(m, 0, 1);
    int32_t rc = request(m);
    vsock_sockManageLock(m, 0, 0);
    return rc;
}

void onTaskEnded()
{
    g_ended.store(1);
}

} // namespace

int32_t vsock_wrappedSocketInitModule(void)
{
    if (!ensureIfSem())
        return VSOCK_ERR_FAIL;
    const uint16_t sem = g_ifSem.load();
    oswrap_WaiSem(sem);
    // An init arriving while STARTING or READY returns VSOCK_OK at once, without waiting for the
    // other start to finish.
    if (g_state.load() != VSOCK_MODULE_STOPPED) {
        oswrap_SigSem(sem);
        return VSOCK_OK;
    }
    // STARTING is stored before the semaphore is released, so a concurrent init does not start a
    // second task and requests get VSOCK_ERR_STATE until READY.
    g_state.store(VSOCK_MODULE_STARTING);
    oswrap_SigSem(sem);

    vsock_sock_manage* m = nullptr;
    if (vsock_wrappedSocketGetSocketManage(&m) != VSOCK_OK) {
        setState(VSOCK_MODULE_STOPPED);
        return VSOCK_ERR_FAIL;
    }
    // The elements are emptied before the task can look at them.
    vsock_sockManageInitialize(m);
    if (vsock_socketTsk_startup() != VSOCK_OK) {
        setState(VSOCK_MODULE_STOPPED);
        return VSOCK_ERR_FAIL;
    }
    // Polls every kStepMs until the task reports ready, then checks whether it failed. The wait
    // has no timeout.
    while (vsock_socketTsk_IsReady() == 0)
        oswrap_WaiTsk(kStepMs);
    if (vsock_socketTsk_Failed() != 0) {
        setState(VSOCK_MODULE_STOPPED);
        return VSOCK_ERR_FAIL;
    }
    setState(VSOCK_MODULE_READY);
    return VSOCK_OK;
}

int32_t vsock_wrappedSocketEndModule(void)
{
    const uint16_t sem = g_ifSem.load();
    if (sem == 0) {
        // Never started, but the manager may have been used: its lock goes too.
        vsock_host_deleteManageLock();
        return VSOCK_OK;
    }
    oswrap_WaiSem(sem);
    // Only a READY module is torn down; STOPPED or STARTING returns VSOCK_OK and does nothing.
    if (g_state.load() != VSOCK_MODULE_READY) {
        oswrap_SigSem(sem);
        return VSOCK_OK;
    }
    // STARTING serves as the transition state during teardown, so new requests get VSOCK_ERR_STATE
    // while the task stops.
    g_state.store(VSOCK_MODULE_STARTING);
    oswrap_SigSem(sem);
    g_ended.store(0);
    // g_ended is cleared before terminate is requested, so a 1 left from an earlier end cannot cut
    // this wait short.
    vsock_socketTsk_terminate(onTaskEnded);
    while (g_ended.load() == 0)
        oswrap_WaiTsk(kStepMs);
    // The end undoes the start: the next start empties the elements again and
    // makes both semaphores anew (the task layer may have been restarted
    // meanwhile, and a kept id could then name another owner's semaphore).
    vsock_sock_manage* m = manager();
    if (m != nullptr)
        m->initialized = 0;
    vsock_host_deleteManageLock();
    setState(VSOCK_MODULE_STOPPED);
    {
        std::lock_guard<std::mutex> guard(g_ifCreate);
        // exchange(0) happens before the delete, so a readState call from then on reports STOPPED
        // instead of waiting on a deleted semaphore.
        const uint16_t old = g_ifSem.exchange(0);
        if (old != 0)
            oswrap_DelSem(old);
    }
    return VSOCK_OK;
}

int32_t vsock_wrappedSocketSetStateCallback(vsock_state_callback callback)
{
    // Kept only; nothing in the layer calls it.
    g_stateCallback.store(callback);
    return VSOCK_OK;
}

int32_t vsock_wrappedSocketCreateSock(const netc_sock_create* request, const netc_sock_opt* option)
{
    // Arguments are checked before the state, so bad arguments give VSOCK_ERR_PARAM even when the
    // module is not ready. The protocol must lie between NETC_PROTO_UDP and NETC_PROTO_TCP_CLIENT.
    if (request == nullptr || !validOption(option) || request->protocol < NETC_PROTO_UDP ||
        request->protocol > NETC_PROTO_TCP_CLIENT ||
        (request->local.family != NETC_FAMILY_IPV4 && request->local.family != NETC_FAMILY_IPV6))
        return VSOCK_ERR_PARAM;
    if (!ready())
        return VSOCK_ERR_STATE;
    vsock_sock_manage* m = manager();
    int32_t id = -1;
    int32_t rc = vsock_sockManageGetFree(m, &id);
    if (rc != VSOCK_OK)
        return rc;
    rc = vsock_sock_core_create(m, id, request, option, nullptr);
    // On success the element id itself is returned, so callers tell ids from codes by sign.
    return rc == VSOCK_OK ? id : rc;
}

int32_t vsock_wrappedSocketDeleteSock(int32_t id)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    vsock_sock_manage* m = manager();
    // Close is attempted only on an active element; otherwise the code from the activity check is
    // returned.
    int32_t rc = vsock_sockManageSocketIsActive(m, id);
    if (rc != VSOCK_OK)
        return rc;
    return vsock_socketManageSocketClose(m, id, 0);
}

int32_t vsock_wrappedSocketSetSockOption(int32_t id, const netc_sock_opt* option)
{
    if (!validOption(option))
        return VSOCK_ERR_PARAM;
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked([&](vsock_sock_manage* m) { return vsock_sock_setOption(m, id, option); });
}

int32_t vsock_wrappedSocketGetSockOption(int32_t id, netc_sock_opt* option)
{
    if (option == nullptr)
        return VSOCK_ERR_PARAM;
    if (!ready())
        return VSOCK_ERR_STATE;
    return vsock_sockManageSocketIsActive(manager(), id);
}

int32_t vsock_wrappedSocketGetSockStatus(int32_t id, int32_t* status)
{
    (void)status;
    if (!ready())
        return VSOCK_ERR_STATE;
    return vsock_sockManageSocketIsActive(manager(), id);
}

int32_t vsock_wrappedSocketShutdown(int32_t id, int32_t kind)
{
    (void)kind;
    return vsock_wrappedSocketGetSockStatus(id);
}

int32_t vsock_wrappedSocketAbort(int32_t id)
{
    return vsock_wrappedSocketGetSockStatus(id);
}

int32_t vsock_wrappedSocketRecvUdpWithBuf(int32_t id, void* first, void* second, void* third)
{
    (void)first;
    (void)second;
    (void)third;
    return vsock_wrappedSocketGetSockStatus(id);
}

int32_t vsock_wrappedSocketAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked([&](vsock_sock_manage* m) { return vsock_sock_core_accept(m, id, peer, timeoutMs, peer); });
}

int32_t vsock_wrappedSocketConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked(
        [&](vsock_sock_manage* m) { return vsock_sock_core_connect(m, id, peer, timeoutMs, peer); });
}

int32_t vsock_wrappedSocketSendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked(
        [&](vsock_sock_manage* m) { return vsock_sock_core_sendTcp(m, id, data, length, timeoutMs, data); });
}

int32_t vsock_wrappedSocketRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked([&](vsock_sock_manage* m) {
        return vsock_sock_core_recvTcp(m, id, buffer, size, timeoutMs, buffer);
    });
}

int32_t vsock_wrappedSocketSendUdp(int32_t id, const void* data, int32_t length,
                                   const netc_endpoint* destination, int32_t timeoutMs)
{
    // Null data or destination gives VSOCK_ERR_PARAM before the state is checked.
    if (data == nullptr || destination == nullptr)
        return VSOCK_ERR_PARAM;
    if (!ready())
        return VSOCK_ERR_STATE;
    return locked([&](vsock_sock_manage* m) {
        return vsock_wrappedSocketSocketSendUdp(m, id, data, length, destination, timeoutMs);
    });
}

int32_t vsock_wrappedSocketRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    // Unlike UDP send, this goes to the manager without locked().
    return vsock_socketManageGetUdpRxPacket(manager(), id, buffer, size, source);
}

int32_t vsock_wrappedSocketGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records,
                                        int32_t count)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    // Interface listing reads host state directly, so only the READY check applies and the manager
    // lock is not taken.
    return vsock_wrapGetLocalAddr(index, family, records, count);
}

int32_t vsock_wrappedSocketAddMulticastAddr(int32_t index, const netc_addr* group)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return vsock_sockMng_addMulticast(manager(), index, group);
}

int32_t vsock_wrappedSocketDelMulticastAddr(int32_t index, const netc_addr* group)
{
    if (!ready())
        return VSOCK_ERR_STATE;
    return vsock_sockMng_delMulticast(manager(), index, group);
}

int32_t vsock_wrappedSocketSetLocalAddr(int32_t, const netc_local_addr*)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_wrappedSocketGetDnsServAddr(int32_t, netc_addr*, int32_t)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_wrappedSocketSetDnsServAddr(const netc_addr*, int32_t)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_wrappedSocketGetDefaultGwAddr(int32_t, netc_addr*)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_wrappedSocketSetDefaultGwAddr(const netc_addr*)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_wrappedSocketRslvHostAddr(int32_t, const char*, netc_addr*, int32_t)
{
    return ready() ? VSOCK_OK : VSOCK_ERR_STATE;
}
