// Handlers of the remote client's category table, the client's socket
// manager record (64 elements standing for the server's sockets) and its lock.
// All handlers run on "VSRCMAIN" inside the manager's passes; callbacks are
// called without the record's lock held.
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "klib_devicelog.h"
#include "vsock_remote_client.h"
#include "vsock_remote_cmd.h"
#include "vsock_remote_internal.h"

namespace {

// Storage of the record: element n is the local socket with id n, and getElement gives out
// pointers into this array only.
vsock_sock_elem g_elements[VSOCK_SOCKET_COUNT];
// Per-id counter that each answer and time-out handler compares with the generation saved in its
// request arguments; vsock_remoteClientCreateGivenUp and vsock_remoteClientSocketRetire advance it
// under the record's lock, and releaseElement leaves it alone.
std::atomic<int32_t> g_generation[VSOCK_SOCKET_COUNT];
// Semaphore id of the record's lock; 0 means not created, and vsock_remoteClientSocketLock then
// refuses with VSOCK_ERR_PARAM.
std::atomic<uint16_t> g_socketSem{0};
// Serialises creation and deletion of the semaphore so two concurrent creators cannot both create
// one.
std::mutex g_socketSemCreate;

// The record argument is ignored; any id outside 0..VSOCK_SOCKET_COUNT-1 gives null, e.g. -1 (an
// unset serverId) or 64.
vsock_sock_elem* getElement(vsock_sock_manage*, int32_t index)
{
    return index >= 0 && index < VSOCK_SOCKET_COUNT ? &g_elements[index] : nullptr;
}

// Zeroes every member from kind to the end and keeps the members declared before it; the three
// link ids become -1 rather than 0 because 0 is a valid element index.
void releaseElement(vsock_sock_elem* e)
{
    const size_t from = offsetof(vsock_sock_elem, kind);
    std::memset(reinterpret_cast<char*>(e) + from, 0, sizeof(vsock_sock_elem) - from);
    e->serverId = -1;
    e->acceptSlot = -1;
    e->hostSlot = -1;
    vsock_sock_setState(e, VSOCK_STATE_FREE);
}

// Close operation (lock held): releases the element by its kind.
int32_t closeElement(vsock_sock_manage*, int32_t index, int32_t forced)
{
    vsock_sock_elem* e = getElement(nullptr, index);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    switch (e->kind) {
    case VSOCK_KIND_UDP:
    case VSOCK_KIND_TCP_CLIENT:
        break;
    // An accepted connection lowers its listening server's count; a missing server (serverId -1)
    // is skipped, and the count never goes below zero.
    case VSOCK_KIND_ACCEPTED: {
        vsock_sock_elem* server = getElement(nullptr, e->serverId);
        if (server != nullptr && server->openConnections > 0)
            --server->openConnections;
        break;
    }
    // Unforced close of a server that still has accepted connections is refused and the element
    // kept; a forced close releases it regardless of the count.
    case VSOCK_KIND_TCP_SERVER:
        if (!forced && e->openConnections != 0)
            return VSOCK_ERR_STATE;
        break;
    // Any other kind is refused with the element left as it is.
    default:
        return VSOCK_ERR_STATE;
    }
    releaseElement(e);
    return VSOCK_OK;
}

// The remote elements never take part in the socket task's poll rounds.
int32_t noEvent(vsock_sock_manage*, int32_t)
{
    return VSOCK_OK;
}

// Only the element lookup and close do work; every event slot answers VSOCK_OK and the trailing
// pair is empty.
const vsock_sock_ops g_ops = {getElement, closeElement, noEvent, noEvent, noEvent,           noEvent,
                              noEvent,    noEvent,      noEvent, noEvent, {nullptr, nullptr}};

// Uses g_elements as storage and vsock_remoteClientSocketLock as its lock function, which refuses
// every call until vsock_remoteClientSocketLockCreate has made the semaphore.
vsock_sock_manage g_record = {0,      VSOCK_SOCKET_COUNT, g_elements, vsock_remoteClientSocketLock, &g_ops,
                              nullptr};

void lockRecord()
{
    // The lock's return value is ignored, so a failed take still lets the caller go on.
    vsock_sockManageLock(&g_record, 0, 1);
}

void unlockRecord()
{
    vsock_sockManageLock(&g_record, 0, 0);
}

const VSOCK_REMOTE_REQ_ARGS* argsOf(void* requestArgs)
{
    // The void* a handler receives is the waiting request buffer's param area, filled by the
    // client call that built the request.
    return static_cast<const VSOCK_REMOTE_REQ_ARGS*>(requestArgs);
}

int32_t viewInt(const VSOCK_PARAM_VIEW* views, int n)
{
    int32_t v = 0;
    // v starts at 0 and the return code is dropped; the check functions have confirmed the
    // parameter before any answer handler reads it.
    vsock_cmd_viewInt(&views[n], &v);
    return v;
}

bool hasInt(const VSOCK_PARAM_VIEW* views, uint32_t count, uint32_t n)
{
    // The count is tested first so views[n] is never read past the parsed parameters; the null
    // output makes the call a pure test.
    return count > n && vsock_cmd_viewInt(&views[n], nullptr) == VSOCK_OK;
}

// Event to a socket's callback; the callback is read under the lock and
// called without it.
void report(int32_t id, int32_t event, int32_t status)
{
    lockRecord();
    netc_sock_callback cb = vsock_sock_getCallback(&g_record, id);
    unlockRecord();
    if (cb != nullptr) {
        netc_sock_cb_prm prm{event, status};
        cb(id, &prm);
    }
}

// A server id other than the one the client knows only breaks into the
// debugger hook.
void checkServerId(const VSOCK_PARAM_VIEW* views, int32_t id)
{
    lockRecord();
    const vsock_sock_elem* e = getElement(nullptr, id);
    // A missing element gives -1, so it matches only an answer whose parameter 1 is also -1.
    const int32_t known = e != nullptr ? e->hostSlot : -1;
    unlockRecord();
    if (viewInt(views, 1) != known)
        klib_cfg_dbgbrk(__FILE__, __LINE__);
}

bool sameGeneration(const VSOCK_REMOTE_REQ_ARGS* a)
{
    // Out-of-range ids never match. Callers that then touch the element or a caller's buffer hold
    // the record's lock, and retirement takes the same lock, so the generation cannot change
    // between the test and the use.
    return a->socketId >= 0 && a->socketId < VSOCK_SOCKET_COUNT &&
           g_generation[a->socketId].load() == a->generation;
}

// Completeness checks: what each answer handler reads must be there.
int32_t needResult(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    return hasInt(views, count, 0) ? VSOCK_OK : VSOCK_ERR_PARAM;
}

int32_t needResultAndId(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    return hasInt(views, count, 0) && hasInt(views, count, 1) ? VSOCK_OK : VSOCK_ERR_PARAM;
}

int32_t needCreate(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    // Parameter 0 is the result; a negative result needs nothing else, a success also needs
    // parameter 1 (the server's socket id): {5} is refused, {-3} and {5, 12} pass.
    if (!hasInt(views, count, 0))
        return VSOCK_ERR_PARAM;
    return viewInt(views, 0) < 0 || hasInt(views, count, 1) ? VSOCK_OK : VSOCK_ERR_PARAM;
}

int32_t needAccept(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    if (!hasInt(views, count, 0))
        return VSOCK_ERR_PARAM;
    // A failed accept needs only its result; a success needs parameter 2 to hold at least a whole
    // endpoint, which ansAccept copies without checking.
    if (viewInt(views, 0) < 0)
        return VSOCK_OK;
    return count > 2 && views[2].length >= sizeof(VSOCK_ENDPOINT) ? VSOCK_OK : VSOCK_ERR_PARAM;
}

int32_t needRecvTcp(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    if (needResultAndId(views, count) != VSOCK_OK)
        return VSOCK_ERR_PARAM;
    // A successful receive needs a third parameter (the data); its length is not checked here
    // because ansRecvTcp clamps the copy to it.
    return viewInt(views, 0) < 0 || count > 2 ? VSOCK_OK : VSOCK_ERR_PARAM;
}

// Answer handlers.
int32_t ansResult(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void*, void*)
{
    *state = VSOCK_CMD_RX_FINISHED;
    // The server's result becomes the waiting call's result unchanged.
    return viewInt(views, 0);
}

int32_t ansCreate(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    const int32_t result = viewInt(views, 0);
    const int32_t id = argsOf(args)->socketId;
    lockRecord();
    // A creation given up by its caller has released the element already.
    if (sameGeneration(argsOf(args))) {
        if (result < 0)
            g_ops.close(&g_record, id, 0);
        else
            vsock_sock_create(&g_record, id, viewInt(views, 1));
    }
    unlockRecord();
    *state = VSOCK_CMD_RX_FINISHED;
    return result;
}

int32_t ansDelete(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    lockRecord();
    if (sameGeneration(argsOf(args)))
        g_ops.close(&g_record, argsOf(args)->socketId, 0);
    unlockRecord();
    *state = VSOCK_CMD_RX_FINISHED;
    return viewInt(views, 0);
}

int32_t ansReleaseOnFailure(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    const int32_t result = viewInt(views, 0);
    if (result < 0) {
        // Only the socket the request was made for: a successor with the
        // same id stays open.
        lockRecord();
        if (sameGeneration(argsOf(args)))
            g_ops.close(&g_record, argsOf(args)->socketId, 0);
        unlockRecord();
    }
    *state = VSOCK_CMD_RX_FINISHED;
    return result;
}

int32_t ansAccept(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    const VSOCK_REMOTE_REQ_ARGS* a = argsOf(args);
    const int32_t listenId = a->socketId;
    int32_t status = viewInt(views, 0);
    if (status >= 0) {
        VSOCK_ENDPOINT peer;
        std::memcpy(&peer, views[2].data, sizeof peer);
        vsock_ntoh_VSOCK_ENDPOINT(&peer);
        // On success the server's result is its own id for the new connection, stored with the
        // local element created for it.
        const int32_t serverConnection = status;
        lockRecord();
        int32_t newId = -1;
        if (!sameGeneration(a)) {
            status = VSOCK_ERR_NOT_OPEN; // the listening socket is gone
        } else if (vsock_sockManageGetFreeAccept(&g_record, &newId) != VSOCK_OK) {
            status = VSOCK_ERR_RESOURCE;
        } else {
            vsock_sock_createAccept(&g_record, newId, &peer, serverConnection, listenId);
            // Balanced by the decrement in closeElement's accepted case.
            ++g_elements[listenId].openConnections;
            // The peer is written into the caller's endpoint under the lock, after the generation
            // test, so a retired listener's caller gets nothing written.
            if (a->u.call.out != nullptr)
                *static_cast<netc_endpoint*>(a->u.call.out) = peer;
            // The call's result and the accept event both carry the new local id, e.g. 7, instead
            // of the server's connection id.
            status = newId;
        }
        unlockRecord();
    }
    // Tested again outside the lock; the event carries the new id, VSOCK_ERR_NOT_OPEN,
    // VSOCK_ERR_RESOURCE or the server's own negative result.
    if (sameGeneration(a))
        report(listenId, NETC_EVENT_ACCEPT, status);
    *state = VSOCK_CMD_RX_FINISHED;
    return status;
}

int32_t ansEvent(const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, int32_t event)
{
    const VSOCK_REMOTE_REQ_ARGS* a = argsOf(args);
    const int32_t result = viewInt(views, 0);
    // A socket deleted meanwhile gets no event; its id may belong to another
    // socket by now.
    if (sameGeneration(a)) {
        // Parameter 1 is present because these answers pass needResultAndId.
        checkServerId(views, a->socketId);
        report(a->socketId, event, result);
    }
    *state = VSOCK_CMD_RX_FINISHED;
    return result;
}

int32_t ansConnect(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    return ansEvent(views, state, args, NETC_EVENT_CONNECT);
}

int32_t ansSendTcp(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    return ansEvent(views, state, args, NETC_EVENT_TCP_SENT);
}

int32_t ansSendUdp(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    return ansEvent(views, state, args, NETC_EVENT_UDP_SENT);
}

int32_t ansRecvTcp(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void* args, void*)
{
    const VSOCK_REMOTE_REQ_ARGS* a = argsOf(args);
    // Unlike ansEvent, the server id is compared before the generation test, so a retired socket's
    // answer can still reach the debugger hook.
    checkServerId(views, a->socketId);
    int32_t status = viewInt(views, 0);
    bool current = true;
    if (status >= 0) {
        // A negative requested size counts as 0, so nothing is copied.
        const int32_t size = a->u.call.value > 0 ? a->u.call.value : 0;
        // Copies the smaller of the requested size and the data that arrived: size 100 with 40
        // bytes gives 40; size 16 with 40 bytes gives 16 and the rest is dropped.
        const int32_t n = size < views[2].length ? size : views[2].length;
        // The copy happens under the record's lock, so a deletion that has
        // retired the socket is never followed by a write into its buffer.
        lockRecord();
        current = sameGeneration(a);
        if (current && n > 0 && a->u.call.out != nullptr)
            std::memcpy(a->u.call.out, views[2].data, static_cast<size_t>(n));
        unlockRecord();
        // The reported and returned status is the number of bytes copied, not the server's own
        // result.
        status = n;
    } else {
        current = sameGeneration(a);
    }
    if (current)
        report(a->socketId, NETC_EVENT_TCP_RECV, status);
    *state = VSOCK_CMD_RX_FINISHED;
    return status;
}

int32_t ansZeroOpen(uint8_t*, const VSOCK_PARAM_VIEW*, int32_t*, void*, void*)
{
    // Leaves the state untouched, so the received packet is not finished by this call.
    return 0;
}

int32_t ansZeroFinished(uint8_t*, const VSOCK_PARAM_VIEW*, int32_t* state, void*, void*)
{
    *state = VSOCK_CMD_RX_FINISHED;
    return 0;
}

// Time-out handlers: the request ran out of time.
int32_t timeoutEvent(VSOCK_CMD_DATA* request, int32_t event)
{
    VSOCK_REMOTE_REQ_ARGS a;
    // A local copy of the arguments; requestTimedOut releases the buffer right after this handler
    // returns.
    std::memcpy(&a, request->param, sizeof a);
    // Only a socket that is still current gets VSOCK_ERR_TIMEOUT; a retired id may already belong
    // to another socket.
    if (sameGeneration(&a))
        report(a.socketId, event, VSOCK_ERR_TIMEOUT);
    return VSOCK_OK;
}

int32_t tmoAccept(VSOCK_CMD_DATA* r, void*)
{
    return timeoutEvent(r, NETC_EVENT_ACCEPT);
}
int32_t tmoConnect(VSOCK_CMD_DATA* r, void*)
{
    return timeoutEvent(r, NETC_EVENT_CONNECT);
}
int32_t tmoSendTcp(VSOCK_CMD_DATA* r, void*)
{
    return timeoutEvent(r, NETC_EVENT_TCP_SENT);
}
int32_t tmoRecvTcp(VSOCK_CMD_DATA* r, void*)
{
    return timeoutEvent(r, NETC_EVENT_TCP_RECV);
}
int32_t tmoSendUdp(VSOCK_CMD_DATA* r, void*)
{
    return timeoutEvent(r, NETC_EVENT_UDP_SENT);
}
int32_t tmoNothing(VSOCK_CMD_DATA*, void*)
{
    // The time-out of a UDP get reports no event.
    return VSOCK_OK;
}

// The server's arrived-datagram request (code 12, kind 4).
int32_t reqArrivedUdp(uint8_t* packet, const VSOCK_PARAM_VIEW* views, VSOCK_CMD_DATA* answer,
                      int32_t* packetState, VSOCK_REMOTE_MANAGE*, VSOCK_CMD_QUEUE* sendQueue)
{
    // Byte 15 of the header is the parameter count.
    const uint32_t count = packet[15];
    int32_t serverId = -1;
    int32_t result = VSOCK_OK;
    // Parameter 0 is the server's socket id; when it cannot be read the answer carries -1.
    const bool goodId = vsock_cmd_viewInt(&views[0], &serverId) == VSOCK_OK;
    if (!goodId) {
        serverId = -1;
        result = VSOCK_ERR_PARAM;
    }
    // Fewer than three parameters, or no readable id, is refused; with exactly two and a good id
    // the first four data bytes are logged, zero-filled when shorter.
    if (count < 3 || !goodId) {
        result = VSOCK_ERR_PARAM;
        if (count == 2 && goodId) {
            uint8_t b[4] = {0, 0, 0, 0};
            if (views[1].length >= 4)
                std::memcpy(b, views[1].data, 4);
            klib_cfg_devicelog_head(__FILE__, __LINE__);
            klib_cfg_devicelog_msg("!!!!!!!!!!!!!!!!!! arrivedUdp Data (%02X%02X%02X%02X...)\n", b[0], b[1],
                                   b[2], b[3]);
        }
    } else if (views[2].length < sizeof(VSOCK_ENDPOINT)) {
        result = VSOCK_ERR_PARAM;
    } else {
        VSOCK_ENDPOINT from;
        std::memcpy(&from, views[2].data, sizeof from);
        vsock_ntoh_VSOCK_ENDPOINT(&from);
        lockRecord();
        // Maps the server's id to the local id under the lock; the datagram is handed on without
        // the lock held.
        const int32_t id = vsock_sockManageToSelfId(&g_record, serverId);
        unlockRecord();
        result = id < 0 ? VSOCK_ERR_PARAM
                        : vsock_sock_host_recvUdp(&g_record, id, views[1].data, views[1].length, &from);
    }

    uint32_t seq;
    // handleAccepted has already turned the header fields into host order.
    std::memcpy(&seq, packet + 8, 4); // header fields are in host order here
    // The answer echoes kind (with the answer bit), category, command and sequence number so the
    // server can match it to its request.
    answer->kind = static_cast<uint8_t>(packet[12] | VSOCK_KIND_ANSWER);
    answer->category = packet[13];
    answer->command = packet[14];
    answer->seq = seq;
    vsock_cmd_initParam(answer);
    vsock_cmd_addParamInt(answer, result);
    // Parameters are the result and the server id as read (-1 when unreadable).
    vsock_cmd_addParamInt(answer, serverId);
    // Only a finalised answer finishes the packet; otherwise handleServerRequest gives the answer
    // buffer back and the request is retried in a later pass.
    if (vsock_cmd_finalize(sendQueue, answer) == VSOCK_OK)
        *packetState = VSOCK_CMD_RX_FINISHED;
    return result;
}

// Members in order: request handler, answer handler, time-out handler, completeness check.
const VSOCK_CMD_HANDLER hResult = {nullptr, ansResult, nullptr, needResult};
const VSOCK_CMD_HANDLER hCreate = {nullptr, ansCreate, nullptr, needCreate};
const VSOCK_CMD_HANDLER hDelete = {nullptr, ansDelete, nullptr, needResult};
const VSOCK_CMD_HANDLER hOption = {nullptr, ansReleaseOnFailure, nullptr, needResult};
const VSOCK_CMD_HANDLER hAccept = {nullptr, ansAccept, tmoAccept, needAccept};
const VSOCK_CMD_HANDLER hConnect = {nullptr, ansConnect, tmoConnect, needResultAndId};
const VSOCK_CMD_HANDLER hAbort = {nullptr, ansZeroOpen, nullptr, nullptr};
const VSOCK_CMD_HANDLER hSendTcp = {nullptr, ansSendTcp, tmoSendTcp, needResultAndId};
const VSOCK_CMD_HANDLER hRecvTcp = {nullptr, ansRecvTcp, tmoRecvTcp, needRecvTcp};
const VSOCK_CMD_HANDLER hSendUdp = {nullptr, ansSendUdp, tmoSendUdp, needResultAndId};
const VSOCK_CMD_HANDLER hUdpGet = {nullptr, ansResult, tmoNothing, needResult};
const VSOCK_CMD_HANDLER hArrived = {reqArrivedUdp, nullptr, nullptr, nullptr};
const VSOCK_CMD_HANDLER hZeroOpen = {nullptr, ansZeroOpen, nullptr, nullptr};
const VSOCK_CMD_HANDLER hZeroFinished = {nullptr, ansZeroFinished, nullptr, nullptr};

// Indexed by command number, so entry n must hold code n; the three handler columns serve SET, GET
// and NOTIFY kinds in that order. Command 13 has none: its server requests go unanswered and its
// answers complete the waiter with 0.
const VSOCK_CMD_ENTRY g_entries[20] = {
    {0, &hResult, nullptr, nullptr},        {1, &hResult, nullptr, nullptr},
    {2, &hResult, nullptr, nullptr},        {3, &hCreate, nullptr, nullptr},
    {4, &hDelete, nullptr, nullptr},        {5, &hOption, &hOption, nullptr},
    {6, nullptr, &hOption, nullptr},        {7, &hAccept, nullptr, nullptr},
    {8, &hConnect, nullptr, nullptr},       {9, &hResult, nullptr, nullptr},
    {10, &hAbort, nullptr, nullptr},        {11, &hSendTcp, &hRecvTcp, nullptr},
    {12, &hSendUdp, &hUdpGet, &hArrived},   {13, nullptr, nullptr, nullptr},
    {14, &hZeroOpen, &hZeroOpen, nullptr},  {15, &hZeroOpen, &hZeroOpen, nullptr},
    {16, &hZeroOpen, &hZeroOpen, nullptr},  {17, &hZeroFinished, nullptr, nullptr},
    {18, &hZeroFinished, nullptr, nullptr}, {19, &hZeroOpen, nullptr, nullptr},
};

const VSOCK_CATEGORY g_categories[1] = {{g_entries, 20}};

} // namespace

int32_t vsock_remoteClientGetCatTable(int32_t index, const VSOCK_CATEGORY** table, uint16_t* count)
{
    // Only category table 0 exists.
    if (index != 0 || table == nullptr || count == nullptr)
        return VSOCK_ERR_PARAM;
    *table = g_categories;
    *count = 1;
    return VSOCK_OK;
}

int32_t vsock_remoteClientGetSocketManage(vsock_sock_manage** record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    *record = &g_record;
    return VSOCK_OK;
}

int32_t vsock_remoteClientSocketLockCreate(void)
{
    std::lock_guard<std::mutex> guard(g_socketSemCreate);
    // Repeated calls return VSOCK_OK without making a second semaphore.
    if (g_socketSem.load() != 0)
        return VSOCK_OK;
    const T_OSW_SEM_DEF def = {0, 0, 1, "VSRCSOCK"};
    uint16_t id = 0;
    const OSW_ER rc = oswrap_AcreSem(&id, &def);
    // The wrapper's negative code is returned and the id stays 0.
    if (rc < 0)
        return rc;
    g_socketSem.store(id);
    return VSOCK_OK;
}

void vsock_remoteClientSocketLockDelete(void)
{
    std::lock_guard<std::mutex> guard(g_socketSemCreate);
    // The id becomes 0 before the semaphore is deleted, so later lock calls refuse rather than use
    // it.
    const uint16_t sem = g_socketSem.exchange(0);
    if (sem != 0)
        oswrap_DelSem(sem);
}

int32_t vsock_remoteClientSocketLock(uint16_t lockId, uint16_t take)
{
    const uint16_t sem = g_socketSem.load();
    // Only lock id 0 exists; a nonzero take waits, zero signals.
    if (lockId != 0 || sem == 0)
        return VSOCK_ERR_PARAM;
    return take ? oswrap_WaiSem(sem) : oswrap_SigSem(sem);
}

int32_t vsock_remoteServerSocketLock(uint16_t, uint16_t)
{
    // No socket lock is provided for the server side; every call is refused.
    return VSOCK_ERR_PARAM;
}

int32_t vsock_remoteClientSocketGeneration(int32_t id)
{
    // -1 for an id out of range.
    return id >= 0 && id < VSOCK_SOCKET_COUNT ? g_generation[id].load() : -1;
}

int32_t vsock_remoteClientCreateGivenUp(int32_t id, int32_t generation)
{
    if (id < 0 || id >= VSOCK_SOCKET_COUNT)
        return VSOCK_ERR_TIMEOUT;
    int32_t rc = VSOCK_ERR_TIMEOUT;
    lockRecord();
    // A generation that moved on means the socket was retired already: VSOCK_ERR_TIMEOUT with
    // nothing changed.
    if (g_generation[id].load() == generation) {
        if (vsock_sock_getState(&g_elements[id]) == VSOCK_STATE_ACTIVE) {
            rc = id; // answered just after the wait ended
        } else {
            // The generation is advanced before the release so a late ansCreate fails
            // sameGeneration: saved 3, now 4, the answer leaves the element alone.
            g_generation[id].fetch_add(1);
            releaseElement(&g_elements[id]);
        }
    }
    unlockRecord();
    return rc;
}

// Only advances the generation; the element itself stays until the delete answer or another close
// releases it.
void vsock_remoteClientSocketRetire(int32_t id)
{
    if (id < 0 || id >= VSOCK_SOCKET_COUNT)
        return;
    lockRecord();
    // Taken under the lock so an answer handler testing the generation under the same lock sees it
    // either before or after, never during its copy.
    g_generation[id].fetch_add(1);
    unlockRecord();
}
