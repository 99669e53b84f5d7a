// Socket manager: elements, reservation, configuration, callbacks, creation,
// close and reset, multicast and event dispatch. The UDP ring and handlers are
// in vsock_sockUdp.cpp, the TCP requests and handlers in vsock_sockTcp.cpp.
#include "vsock_sockManage.h"

#include "vsock_sockInternal.h"
#include "vsock_wrap.h"

#include <cstddef>
#include <cstring>

// Acquire load paired with the release store in vsock_sock_setState: a thread that sees ACTIVE
// also sees every field written before that store, which lets vsock_sockManageGetFree and the
// state checks run without the lock.
int32_t vsock_sock_getState(const vsock_sock_elem* element)
{
    return __atomic_load_n(&element->state, __ATOMIC_ACQUIRE);
}

void vsock_sock_setState(vsock_sock_elem* element, int32_t state)
{
    __atomic_store_n(&element->state, state, __ATOMIC_RELEASE);
}

void vsock_sock_clearFromKind(vsock_sock_elem* element)
{
    // Zeroes every byte from kind to the end of the struct, so kind becomes VSOCK_KIND_NONE, every
    // request state idle, timers unarmed and ring indices 0. state, request, option, hostSlot and
    // userData lie before kind and keep their values, so a field added to the struct is cleared
    // only if it is declared after kind.
    const size_t from = offsetof(vsock_sock_elem, kind);
    std::memset(reinterpret_cast<char*>(element) + from, 0, sizeof(vsock_sock_elem) - from);
    // Zero is a valid element id and slot, so these two are set back to -1 after the memset.
    element->serverId = -1;
    element->acceptSlot = -1;
}

bool vsock_sock_reserve(vsock_sock_elem* element, int32_t from)
{
    // Strong compare-exchange: it fails only when the state really differs from from, so of
    // several threads reserving the same free element at most one gets true.
    int32_t expected = from;
    return __atomic_compare_exchange_n(&element->state, &expected, VSOCK_STATE_RESERVED, false,
                                       __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

int32_t vsock_sockManageInitialize(vsock_sock_manage* manager)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    // Runs once per record: after initialized is 1 a second call changes nothing, so it cannot
    // clear a record in use (vsock_sockManageReset does that).
    if (manager->initialized == 1)
        return VSOCK_OK;
    for (int32_t id = 0; id < manager->count; ++id) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
        if (e == nullptr)
            continue;
        // Zeroing the whole element makes its state VSOCK_STATE_FREE (0); this plain memset is not
        // atomic, so it has to run before any other thread uses the record.
        std::memset(static_cast<void*>(e), 0, sizeof(*e));
        e->hostSlot = -1;
        e->userData = nullptr;
        e->serverId = -1;
        e->acceptSlot = -1;
    }
    manager->initialized = 1;
    return VSOCK_OK;
}

int32_t vsock_sockManageLock(vsock_sock_manage* manager, uint16_t lockId, uint16_t take)
{
    // A record without a lock function runs unserialised; the lock's result is returned, but the
    // callers in this file ignore it.
    if (manager == nullptr || manager->lock == nullptr)
        return VSOCK_OK;
    return manager->lock(lockId, take);
}

vsock_sock_elem* vsock_sockManageGetSocket(vsock_sock_manage* manager, int32_t id)
{
    // Bounded both by the compile-time VSOCK_SOCKET_COUNT and by the record's count; an operations
    // table with getSocket takes precedence over the elements array.
    if (manager == nullptr || id < 0 || id >= VSOCK_SOCKET_COUNT || id >= manager->count)
        return nullptr;
    if (manager->ops != nullptr && manager->ops->getSocket != nullptr)
        return manager->ops->getSocket(manager, id);
    return manager->elements != nullptr ? &manager->elements[id] : nullptr;
}

int32_t vsock_sockManageToSelfId(vsock_sock_manage* manager, int32_t hostSlot)
{
    // Maps a wrap slot back to its element id by a linear scan; free elements are skipped, with
    // several matches the lowest id wins, and -1 means none.
    if (manager == nullptr || hostSlot < 0)
        return -1;
    for (int32_t id = 0; id < manager->count; ++id) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
        if (e != nullptr && vsock_sock_getState(e) != VSOCK_STATE_FREE && e->hostSlot == hostSlot)
            return id;
    }
    return -1;
}

int32_t vsock_sockManageGetFree(vsock_sock_manage* manager, int32_t* id)
{
    if (manager == nullptr || id == nullptr)
        return VSOCK_ERR_PARAM;
    *id = -1;
    if (manager->initialized != 1)
        return VSOCK_ERR_STATE;
    // Searches from id 0 upwards; the element found stays RESERVED until vsock_sock_core_create
    // activates it or returns it to free.
    for (int32_t i = 0; i < manager->count; ++i) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, i);
        if (e != nullptr && vsock_sock_reserve(e, VSOCK_STATE_FREE)) {
            *id = i;
            return VSOCK_OK;
        }
    }
    return VSOCK_ERR_RESOURCE;
}

int32_t vsock_sockManageSocketIsActive(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    return vsock_sock_getState(e) == VSOCK_STATE_ACTIVE ? VSOCK_OK : VSOCK_ERR_NOT_OPEN;
}

int32_t vsock_sockManageSocketIsFree(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    return vsock_sock_getState(e) == VSOCK_STATE_FREE ? VSOCK_OK : VSOCK_ERR_STATE;
}

int32_t vsock_sockManageSocketIsFreeForCreate(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    int32_t state = vsock_sock_getState(e);
    // RESERVED counts as free for creation because vsock_sock_core_create accepts an element
    // already reserved by vsock_sockManageGetFree.
    return state == VSOCK_STATE_FREE || state == VSOCK_STATE_RESERVED ? VSOCK_OK : VSOCK_ERR_STATE;
}

void vsock_sock_setConfig(vsock_sock_elem* element, const netc_sock_create* request,
                          const netc_sock_opt* option)
{
    if (element == nullptr)
        return;
    if (request != nullptr) {
        element->request = *request;
        // A protocol outside the three gives VSOCK_KIND_NONE, for which vsock_socketGetWaitEvent
        // asks for no events and processing runs no handler.
        switch (request->protocol) {
        case NETC_PROTO_UDP:
            element->kind = VSOCK_KIND_UDP;
            break;
        case NETC_PROTO_TCP_SERVER:
            element->kind = VSOCK_KIND_TCP_SERVER;
            break;
        case NETC_PROTO_TCP_CLIENT:
            element->kind = VSOCK_KIND_TCP_CLIENT;
            break;
        default:
            element->kind = VSOCK_KIND_NONE;
            break;
        }
    }
    if (option != nullptr)
        element->option = *option;
}

int32_t vsock_sock_setOption(vsock_sock_manage* manager, int32_t id, const netc_sock_opt* option)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || option == nullptr)
        return VSOCK_ERR_PARAM;
    // Replaces the whole option, callback included, and only on an active element; a reserved one
    // gets its option through creation.
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE)
        return VSOCK_ERR_NOT_OPEN;
    e->option = *option;
    return VSOCK_OK;
}

netc_sock_callback vsock_sock_getCallback(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || vsock_sock_getState(e) == VSOCK_STATE_FREE)
        return nullptr;
    // The callback is used only while the NETC_SOCK_OPT_CALLBACK flag is set, so a stored callback
    // pointer alone reports nothing.
    if ((e->option.flags & NETC_SOCK_OPT_CALLBACK) == 0)
        return nullptr;
    return e->option.callback;
}

void vsock_sock_report(vsock_sock_manage* manager, int32_t id, int32_t event, int32_t status)
{
    // The callback runs synchronously on the calling thread with whatever lock the caller holds;
    // prm lives in this stack frame and is valid only during the call.
    netc_sock_callback callback = vsock_sock_getCallback(manager, id);
    if (callback == nullptr)
        return;
    netc_sock_cb_prm prm;
    prm.event = event;
    prm.status = status;
    callback(id, &prm);
}

int32_t vsock_sock_create(vsock_sock_manage* manager, int32_t id, int32_t hostSlot)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    // Any state other than free is accepted and becomes active; unlike vsock_sock_core_create,
    // nothing is cleared and no lock is taken.
    if (vsock_sock_getState(e) == VSOCK_STATE_FREE)
        return VSOCK_ERR_STATE;
    e->hostSlot = hostSlot;
    vsock_sock_setState(e, VSOCK_STATE_ACTIVE);
    return VSOCK_OK;
}

int32_t vsock_sock_core_create(vsock_sock_manage* manager, int32_t id, const netc_sock_create* request,
                               const netc_sock_opt* option, void* userData)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || request == nullptr || option == nullptr)
        return VSOCK_ERR_PARAM;
    // A free id is reserved here, so the caller may pass either a free id or one reserved by
    // vsock_sockManageGetFree; a thread that loses the race between the load and the reservation
    // gets VSOCK_ERR_STATE.
    if (vsock_sock_getState(e) == VSOCK_STATE_FREE && !vsock_sock_reserve(e, VSOCK_STATE_FREE))
        return VSOCK_ERR_STATE;
    // An active element is refused, so an open socket is never overwritten.
    if (vsock_sock_getState(e) != VSOCK_STATE_RESERVED)
        return VSOCK_ERR_STATE;

    vsock_sockManageLock(manager, 0, 1);
    // Start from a clean element: nothing of an earlier socket (ring
    // contents, request states) may leak into this one.
    vsock_sock_clearFromKind(e);
    vsock_sock_setConfig(e, request, option);
    int32_t slot = -1;
    int32_t rc = vsock_wrapCreateSock(&slot, request, option);
    // On failure the element goes straight back to free, dropping any reservation the caller held;
    // the caller must ask for a new id.
    if (rc != VSOCK_OK) {
        e->hostSlot = -1;
        vsock_sock_clearFromKind(e);
        vsock_sock_setState(e, VSOCK_STATE_FREE);
        vsock_sockManageLock(manager, 0, 0);
        return rc;
    }
    // Tells the wrapper which record and id own the slot, so events on it reach this element.
    vsock_wrapSetOwnerSocketInfo(slot, manager, id);
    e->hostSlot = slot;
    e->userData = userData;
    // Initial request states: a UDP socket is armed to receive at once, while servers and clients
    // stay idle until an accept or connect is requested.
    switch (e->kind) {
    case VSOCK_KIND_UDP:
        e->udpRecvState = VSOCK_RECV_ARMED;
        e->sendState = VSOCK_SEND_IDLE;
        break;
    case VSOCK_KIND_TCP_SERVER:
        e->sendState = VSOCK_ACCEPT_IDLE;
        break;
    case VSOCK_KIND_TCP_CLIENT:
        e->connectState = VSOCK_CONNECT_IDLE;
        break;
    default:
        break;
    }
    // Published last with a release store, so a lock-free reader that sees ACTIVE also sees the
    // finished configuration.
    vsock_sock_setState(e, VSOCK_STATE_ACTIVE);
    vsock_sockManageLock(manager, 0, 0);
    // The new socket joins the poll set at once.
    vsock_socketApiWrapperSetEvent();
    return VSOCK_OK;
}

int32_t vsock_socketManageSocketClose(vsock_sock_manage* manager, int32_t id, int32_t forced)
{
    if (manager == nullptr || manager->ops == nullptr || manager->ops->close == nullptr)
        return VSOCK_ERR_PARAM;
    vsock_sockManageLock(manager, 0, 1);
    // The record's close operation decides what closing means; it runs with the lock held.
    int32_t rc = manager->ops->close(manager, id, forced);
    vsock_sockManageLock(manager, 0, 0);
    return rc;
}

int32_t vsock_sockManageReset(vsock_sock_manage* manager)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    vsock_sockManageLock(manager, 0, 1);
    // Host sockets of non-free elements are deleted and every element is freed without any
    // callback, so outstanding requests end unreported.
    for (int32_t id = manager->count - 1; id >= 0; --id) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
        if (e == nullptr)
            continue;
        if (vsock_sock_getState(e) != VSOCK_STATE_FREE && e->hostSlot >= 0)
            vsock_wrapDeleteSock(e->hostSlot);
        e->hostSlot = -1;
        e->userData = nullptr;
        vsock_sock_clearFromKind(e);
        vsock_sock_setState(e, VSOCK_STATE_FREE);
    }
    vsock_sockManageLock(manager, 0, 0);
    vsock_socketApiWrapperSetEvent();
    return VSOCK_OK;
}

static int32_t changeMulticast(vsock_sock_manage* manager, const netc_addr* group, bool join)
{
    if (manager == nullptr || group == nullptr)
        return VSOCK_ERR_PARAM;
    // rc ends as the result for the last active UDP socket visited, earlier results being
    // overwritten; with no such socket, join returns VSOCK_OK and leave VSOCK_ERR_STATE. Example:
    // three UDP sockets where the second fails and the third succeeds give VSOCK_OK.
    int32_t rc = join ? VSOCK_OK : VSOCK_ERR_STATE;
    vsock_sockManageLock(manager, 0, 1);
    for (int32_t id = 0; id < manager->count; ++id) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
        if (e == nullptr || vsock_sock_getState(e) != VSOCK_STATE_ACTIVE || e->kind != VSOCK_KIND_UDP ||
            e->hostSlot < 0)
            continue;
        rc = join ? vsock_wrapAddMulticast(e->hostSlot, &e->request.local, group)
                  : vsock_wrapDelMulticast(e->hostSlot, &e->request.local, group);
    }
    vsock_sockManageLock(manager, 0, 0);
    return rc;
}

int32_t vsock_sockMng_addMulticast(vsock_sock_manage* manager, int32_t index, const netc_addr* group)
{
    (void)index; // every active UDP socket joins through its own local address
    return changeMulticast(manager, group, true);
}

int32_t vsock_sockMng_delMulticast(vsock_sock_manage* manager, int32_t index, const netc_addr* group)
{
    (void)index;
    return changeMulticast(manager, group, false);
}

int32_t vsock_socketGetWaitEvent(const vsock_sock_elem* element, struct vsock_event* events)
{
    if (element == nullptr || events == nullptr)
        return VSOCK_ERR_PARAM;
    // Cleared first so that a caller gets no interest on any error return.
    events->readable = 0;
    events->writable = 0;
    events->exceptional = 0;
    if (vsock_sock_getState(element) != VSOCK_STATE_ACTIVE)
        return VSOCK_ERR_NOT_OPEN;
    // For a server sendState is the accept state, so sending is not used there.
    const bool sending =
        element->sendState == VSOCK_SEND_REQUESTED || element->sendState == VSOCK_SEND_HANDED;
    switch (element->kind) {
    case VSOCK_KIND_UDP:
        // Readable stays set while the socket is armed, so incoming datagrams are read even
        // without a receive request.
        events->readable = element->udpRecvState == VSOCK_RECV_ARMED;
        events->writable = sending;
        break;
    case VSOCK_KIND_TCP_CLIENT: {
        // A connect in progress asks for writable and exceptional together; the handler of either
        // one finishes it through finishConnect.
        const bool connecting = element->connectState == VSOCK_CONNECT_CONNECTING;
        events->readable = element->tcpRecvState == VSOCK_RECV_REQUESTED;
        events->writable = connecting || sending;
        events->exceptional = connecting;
        break;
    }
    case VSOCK_KIND_TCP_SERVER:
        // Connections are taken from the host only while an accept request waits.
        events->readable = element->sendState == VSOCK_ACCEPT_WAITING;
        break;
    case VSOCK_KIND_ACCEPTED:
        events->readable = element->tcpRecvState == VSOCK_RECV_REQUESTED;
        events->writable = sending;
        break;
    default:
        break;
    }
    return VSOCK_OK;
}

int32_t vsock_socketManageSocketProcessLocked(vsock_sock_manage* manager, int32_t id,
                                              const struct vsock_event* events)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || events == nullptr || manager->ops == nullptr)
        return VSOCK_ERR_PARAM;
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE)
        return VSOCK_ERR_STATE;
    const vsock_sock_ops* ops = manager->ops;
    auto run = [&](bool wanted, vsock_sock_handler_fn handler) {
        // A handler may close nothing, but an earlier one may have reported
        // a failure; the element stays active in every case.
        if (wanted && handler != nullptr && vsock_sock_getState(e) == VSOCK_STATE_ACTIVE)
            handler(manager, id);
    };
    // Handlers run in the order readable, writable, exceptional, each seeing the states the
    // earlier one left; for example, when a client's writable handler has finished the connect,
    // its exceptional handler finds it no longer connecting.
    switch (e->kind) {
    case VSOCK_KIND_UDP:
        run(events->readable, ops->udpReadable);
        run(events->writable, ops->udpWritable);
        break;
    case VSOCK_KIND_TCP_CLIENT:
        run(events->readable, ops->clientReadable);
        run(events->writable, ops->clientWritable);
        run(events->exceptional, ops->clientExceptional);
        break;
    case VSOCK_KIND_TCP_SERVER:
        run(events->readable, ops->serverReadable);
        break;
    case VSOCK_KIND_ACCEPTED:
        run(events->readable, ops->connectionReadable);
        run(events->writable, ops->connectionWritable);
        break;
    default:
        break;
    }
    return VSOCK_OK;
}

int32_t vsock_socketManageSocketProcess(vsock_sock_manage* manager, int32_t id,
                                        const struct vsock_event* events)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    vsock_sockManageLock(manager, 0, 1);
    int32_t rc = vsock_socketManageSocketProcessLocked(manager, id, events);
    vsock_sockManageLock(manager, 0, 0);
    return rc;
}

void vsock_sock_armTimer(int32_t* armed, T_OSW_TIMER* timer, int32_t timeoutMs)
{
    // Zero and negative time-outs arm nothing; a positive one starts a one-shot timer.
    if (timeoutMs <= 0) {
        *armed = 0;
        return;
    }
    oswrap_svcStartOneshotTimerMs(timer, static_cast<uint32_t>(timeoutMs));
    *armed = 1;
}

bool vsock_sock_timerExpired(int32_t armed, T_OSW_TIMER* timer, int32_t timeoutMs)
{
    // Without a timer, 0 expires at the first check and a negative time-out never does. Example:
    // an unfinished send with time-out 0 gets VSOCK_PENDING first and VSOCK_ERR_TIMEOUT on its
    // first repeat; with -1 it stays pending until a handler finishes it.
    if (armed)
        return oswrap_svcCheckOneshotTimerMs(timer) == OSW_R_EXPIRED;
    return timeoutMs == 0;
}

int32_t vsock_sock_repeatSend(vsock_sock_elem* e, int32_t timeoutMs)
{
    // Finished: the result goes to the caller once and the request becomes idle, so a next send
    // can start.
    if (e->sendState == VSOCK_SEND_FINISHED) {
        e->sendState = VSOCK_SEND_IDLE;
        return e->sendDone;
    }
    if (vsock_sock_timerExpired(e->requestTimerArmed, &e->requestTimer, timeoutMs)) {
        // The request is dropped on this side only; no host call is made.
        e->sendState = VSOCK_SEND_IDLE;
        e->requestTimerArmed = 0;
        return VSOCK_ERR_TIMEOUT;
    }
    return VSOCK_PENDING;
}

void vsock_sock_finishSend(vsock_sock_manage* manager, int32_t id, vsock_sock_elem* e, int32_t event,
                           int32_t status)
{
    // FINISHED while the callback runs, IDLE after it; the timer is disarmed first, so no later
    // repeat sees a time-out for a finished request.
    e->sendState = VSOCK_SEND_FINISHED;
    e->requestTimerArmed = 0;
    vsock_sock_report(manager, id, event, status);
    e->sendState = VSOCK_SEND_IDLE;
}
