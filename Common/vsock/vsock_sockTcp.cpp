// TCP side of the socket manager: clients that connect, servers that accept,
// accepted connections; one outstanding request of each kind per socket.
// Requests are recorded by API callers holding the manager lock; handlers run
// on the socket task with the lock held.
#include "vsock_sockInternal.h"
#include "vsock_wrap.h"

namespace {

bool isConnection(const vsock_sock_elem* e)
{
    // Clients and accepted connections share the send and receive requests and their handlers.
    return e->kind == VSOCK_KIND_TCP_CLIENT || e->kind == VSOCK_KIND_ACCEPTED;
}

bool sendPending(const vsock_sock_elem* e)
{
    // Every send state from 1 through VSOCK_SEND_HANDED counts as outstanding, so a close reports
    // it; FINISHED (4) is already being reported.
    return e->sendState >= 1 && e->sendState <= VSOCK_SEND_HANDED;
}

// Element checks shared by the four requests.
int32_t checkRequest(vsock_sock_manage* manager, int32_t id, bool (*kindOk)(const vsock_sock_elem*),
                     vsock_sock_elem** element)
{
    // Checks in order: unknown id gives VSOCK_ERR_PARAM, not active or without a host slot
    // VSOCK_ERR_NOT_OPEN, wrong kind VSOCK_ERR_STATE; *element is written only on success.
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE || e->hostSlot < 0)
        return VSOCK_ERR_NOT_OPEN;
    if (!kindOk(e))
        return VSOCK_ERR_STATE;
    *element = e;
    return VSOCK_OK;
}

bool isClient(const vsock_sock_elem* e)
{
    return e->kind == VSOCK_KIND_TCP_CLIENT;
}
bool isServer(const vsock_sock_elem* e)
{
    return e->kind == VSOCK_KIND_TCP_SERVER;
}

// Outcome of a finished connect: stored and reported; a failure returns the
// client to idle so that it can try again.
void finishConnect(vsock_sock_manage* manager, int32_t id, vsock_sock_elem* e)
{
    // The state is CONNECTED or FAILED while the callback runs; a failed client then returns to
    // idle, so its next vsock_sock_core_connect call starts a new host connect. Example: a refused
    // connect is reported with the wrap's error as status, after which connectState is 0 again.
    const int32_t result = vsock_wrapGetConnectResult(e->hostSlot);
    e->connectResult = result;
    e->connectState = result == VSOCK_OK ? VSOCK_CONNECT_CONNECTED : VSOCK_CONNECT_FAILED;
    e->requestTimerArmed = 0;
    vsock_sock_report(manager, id, NETC_EVENT_CONNECT, result);
    if (result != VSOCK_OK)
        e->connectState = VSOCK_CONNECT_IDLE;
}

} // namespace

int32_t vsock_sockManageGetFreeAccept(vsock_sock_manage* manager, int32_t* id)
{
    if (manager == nullptr || id == nullptr)
        return VSOCK_ERR_PARAM;
    *id = -1;
    if (manager->initialized != 1)
        return VSOCK_ERR_STATE;
    // Searches from the highest id down, while vsock_sockManageGetFree searches upwards, so
    // accepted connections and API sockets fill the table from opposite ends.
    for (int32_t i = manager->count - 1; i >= 0; --i) {
        vsock_sock_elem* e = vsock_sockManageGetSocket(manager, i);
        if (e == nullptr || !vsock_sock_reserve(e, VSOCK_STATE_FREE))
            continue;
        vsock_sock_clearFromKind(e);
        e->hostSlot = -1;
        e->kind = VSOCK_KIND_ACCEPTED;
        // Active at once but with hostSlot -1, so checkRequest refuses requests on it until
        // vsock_sock_createAccept sets the slot.
        vsock_sock_setState(e, VSOCK_STATE_ACTIVE);
        *id = i;
        return VSOCK_OK;
    }
    return VSOCK_ERR_RESOURCE;
}

int32_t vsock_sock_createAccept(vsock_sock_manage* manager, int32_t id, const netc_endpoint* peer,
                                int32_t hostSlot, int32_t serverId)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    // The server is looked up before the checks; an unknown serverId only leaves the option as it
    // is.
    vsock_sock_elem* server = vsock_sockManageGetSocket(manager, serverId);
    if (e == nullptr || peer == nullptr)
        return VSOCK_ERR_PARAM;
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE || e->kind != VSOCK_KIND_ACCEPTED)
        return VSOCK_ERR_STATE;
    // The connection is described as a TCP client request with default fields, but its kind stays
    // ACCEPTED.
    e->request = netc_sock_create{};
    e->request.protocol = NETC_PROTO_TCP_CLIENT;
    e->peer = *peer;
    e->hostSlot = hostSlot;
    e->serverId = serverId;
    // Copying the server's option makes the connection report through the server's callback and
    // flags.
    if (server != nullptr)
        e->option = server->option;
    e->sendState = VSOCK_SEND_IDLE;
    e->tcpRecvState = VSOCK_RECV_IDLE;
    e->connectState = VSOCK_CONNECT_IDLE;
    return VSOCK_OK;
}

int32_t vsock_sock_core_connect(vsock_sock_manage* manager, int32_t id, const netc_endpoint* peer,
                                int32_t timeoutMs, const void* context)
{
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkRequest(manager, id, isClient, &e);
    if (rc != VSOCK_OK)
        return rc;
    // connectState drives repeated calls: idle starts a connect, connecting polls the time-out,
    // connected answers VSOCK_OK on every call; FAILED exists only while finishConnect reports,
    // and gives VSOCK_ERR_STATE.
    switch (e->connectState) {
    case VSOCK_CONNECT_IDLE:
        if (peer == nullptr)
            return VSOCK_ERR_PARAM;
        e->requestContext = context;
        rc = vsock_wrapConnect(e->hostSlot, peer);
        // A connect that finishes at once gets no callback; only a pending one is reported, by
        // finishConnect.
        if (rc == VSOCK_OK) {
            e->connectState = VSOCK_CONNECT_CONNECTED;
            e->connectResult = VSOCK_OK;
            return VSOCK_OK;
        }
        if (rc == VSOCK_PENDING) {
            e->connectState = VSOCK_CONNECT_CONNECTING;
            // Wakes the socket task so the new writable and exceptional interest is polled.
            vsock_socketApiWrapperSetEvent();
            vsock_sock_armTimer(&e->requestTimerArmed, &e->requestTimer, timeoutMs);
            return VSOCK_PENDING;
        }
        // Other host errors return directly and leave the client idle.
        return rc;
    case VSOCK_CONNECT_CONNECTING:
        // Any caller may poll here; unlike accept and receive, the context is not compared.
        if (vsock_sock_timerExpired(e->requestTimerArmed, &e->requestTimer, timeoutMs)) {
            e->connectState = VSOCK_CONNECT_IDLE;
            e->requestTimerArmed = 0;
            return VSOCK_ERR_TIMEOUT;
        }
        return VSOCK_PENDING;
    case VSOCK_CONNECT_CONNECTED:
        return VSOCK_OK;
    default:
        return VSOCK_ERR_STATE;
    }
}

int32_t vsock_sock_core_accept(vsock_sock_manage* manager, int32_t id, netc_endpoint* peer, int32_t timeoutMs,
                               const void* context)
{
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkRequest(manager, id, isServer, &e);
    if (rc != VSOCK_OK)
        return rc;
    // peer is written later by vsock_host_serverReadable, so it must stay valid until the accept
    // is reported or timed out; the new connection's id arrives as the callback status.
    if (e->sendState == VSOCK_ACCEPT_IDLE) {
        e->acceptContext = context;
        e->acceptOut = peer;
        vsock_sock_armTimer(&e->acceptTimerArmed, &e->acceptTimer, timeoutMs);
        e->sendState = VSOCK_ACCEPT_WAITING;
        vsock_socketApiWrapperSetEvent();
        return VSOCK_PENDING;
    }
    // Only the caller that started the accept can time it out; other callers, and calls while an
    // accepted connection is being set up, get VSOCK_PENDING.
    if (e->sendState == VSOCK_ACCEPT_WAITING && e->acceptContext == context &&
        vsock_sock_timerExpired(e->acceptTimerArmed, &e->acceptTimer, timeoutMs)) {
        e->sendState = VSOCK_ACCEPT_IDLE;
        e->acceptTimerArmed = 0;
        e->acceptOut = nullptr;
        return VSOCK_ERR_TIMEOUT;
    }
    return VSOCK_PENDING;
}

int32_t vsock_sock_core_sendTcp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                int32_t timeoutMs, const void* context)
{
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkRequest(manager, id, isConnection, &e);
    if (rc != VSOCK_OK)
        return rc;
    if (e->sendState == VSOCK_SEND_IDLE) {
        if (length < 0 || (data == nullptr && length > 0))
            return VSOCK_ERR_PARAM;
        int32_t sent = 0;
        // The first attempt is made at once; a failure returns here with nothing recorded.
        rc = vsock_wrapSendTcp(e->hostSlot, data, length, &sent);
        if (rc != VSOCK_OK && rc != VSOCK_PENDING)
            return rc; // nothing is outstanding: the caller has the failure now
        e->requestContext = context;
        // Only the pointer is kept: the unsent rest is read from data later, so the caller's
        // buffer must stay valid until completion. Example: 1000 bytes with 600 taken now give
        // REQUESTED and sendDone 600; a writable round sends the 400 from data + 600 and sets
        // HANDED, and the next round reports 1000. Length 0 goes straight to HANDED.
        e->sendData = static_cast<const uint8_t*>(data);
        e->sendLength = length;
        e->sendDone = sent;
        // Unsent bytes stay with the request and go out as the socket becomes
        // writable; completion is reported only once all of them are sent.
        e->sendState = e->sendDone < e->sendLength ? VSOCK_SEND_REQUESTED : VSOCK_SEND_HANDED;
        vsock_socketApiWrapperSetEvent();
        vsock_sock_armTimer(&e->requestTimerArmed, &e->requestTimer, timeoutMs);
        return VSOCK_PENDING;
    }
    // Another caller's repeat leaves the outstanding send untouched.
    if (e->requestContext != context)
        return VSOCK_PENDING;
    return vsock_sock_repeatSend(e, timeoutMs);
}

int32_t vsock_sock_core_recvTcp(vsock_sock_manage* manager, int32_t id, void* buffer, int32_t size,
                                int32_t timeoutMs, const void* context)
{
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkRequest(manager, id, isConnection, &e);
    if (rc != VSOCK_OK)
        return rc;
    // Nothing is read here: the readable handler later reads into buffer and reports the count
    // through the callback, so repeated calls only return VSOCK_PENDING or VSOCK_ERR_TIMEOUT, and
    // buffer must stay valid until then.
    if (e->tcpRecvState == VSOCK_RECV_IDLE) {
        if (buffer == nullptr || size <= 0)
            return VSOCK_ERR_PARAM;
        e->recvContext = context;
        e->tcpRecvDest = static_cast<uint8_t*>(buffer);
        e->tcpRecvSize = size;
        e->tcpRecvLength = 0;
        e->tcpRecvState = VSOCK_RECV_REQUESTED;
        vsock_socketApiWrapperSetEvent();
        vsock_sock_armTimer(&e->recvTimerArmed, &e->recvTimer, timeoutMs);
        return VSOCK_PENDING;
    }
    if (e->recvContext == context && vsock_sock_timerExpired(e->recvTimerArmed, &e->recvTimer, timeoutMs)) {
        e->tcpRecvState = VSOCK_RECV_IDLE;
        e->recvTimerArmed = 0;
        return VSOCK_ERR_TIMEOUT;
    }
    return VSOCK_PENDING;
}

uint8_t* vsock_sock_core_getRxBuf(vsock_sock_manage* manager, int32_t id, int32_t* size)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (size != nullptr)
        *size = 0;
    if (e == nullptr || vsock_sock_getState(e) != VSOCK_STATE_ACTIVE || !isConnection(e))
        return nullptr;
    if (size != nullptr)
        *size = VSOCK_RX_BUFFER_SIZE;
    // The element's fixed area of VSOCK_RX_BUFFER_SIZE bytes; null with size 0 for anything but an
    // active connection.
    return e->tcpRecvBuffer;
}

int32_t vsock_host_serverReadable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    // Works only while an accept request waits; readiness at other times stays for a later
    // request.
    if (e == nullptr || e->sendState != VSOCK_ACCEPT_WAITING)
        return VSOCK_OK;
    int32_t slot = -1;
    int32_t rc = vsock_wrapAccept(e->hostSlot, &e->acceptPeer, &slot);
    if (rc == VSOCK_PENDING)
        return VSOCK_OK; // the connection went away before it was accepted; keep waiting
    if (rc != VSOCK_OK) {
        e->sendState = VSOCK_ACCEPT_IDLE;
        vsock_sock_report(manager, id, NETC_EVENT_ACCEPT, rc);
        return VSOCK_OK;
    }
    // The connection is counted before an element is found, so the failure path below undoes the
    // count, deletes the host socket and reports the error to the accept request.
    e->sendState = VSOCK_ACCEPT_ACCEPTED;
    e->acceptSlot = slot;
    ++e->openConnections;
    int32_t newId = -1;
    rc = vsock_sockManageGetFreeAccept(manager, &newId);
    if (rc != VSOCK_OK) {
        vsock_wrapDeleteSock(slot);
        --e->openConnections;
        e->acceptSlot = -1;
        e->sendState = VSOCK_ACCEPT_IDLE;
        vsock_sock_report(manager, id, NETC_EVENT_ACCEPT, rc);
        return VSOCK_OK;
    }
    vsock_sock_createAccept(manager, newId, &e->acceptPeer, slot, id);
    // The owner info moves to the new element so the slot's events reach the connection, not the
    // server.
    vsock_wrapSetOwnerSocketInfo(slot, manager, newId);
    if (e->acceptOut != nullptr)
        *e->acceptOut = e->acceptPeer;
    e->acceptOut = nullptr;
    e->acceptSlot = -1;
    e->acceptTimerArmed = 0;
    e->sendState = VSOCK_ACCEPT_IDLE;
    // The status is the new element id. Example: with a server at id 0 and no other element in
    // use, the first connection gets id count - 1.
    vsock_sock_report(manager, id, NETC_EVENT_ACCEPT, newId);
    return VSOCK_OK;
}

int32_t vsock_host_connectionReadable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || e->tcpRecvState != VSOCK_RECV_REQUESTED)
        return VSOCK_OK;
    // The outcome of a connect in progress belongs to the connect request: a
    // receive must not consume the socket's pending error first.
    if (e->kind == VSOCK_KIND_TCP_CLIENT && e->connectState == VSOCK_CONNECT_CONNECTING)
        return VSOCK_OK;
    int32_t received = 0;
    // One host read into the caller's buffer of tcpRecvSize bytes; the request ends with the first
    // data, however short.
    int32_t rc = vsock_wrapRecvTcp(e->hostSlot, e->tcpRecvDest, e->tcpRecvSize, &received);
    if (rc == VSOCK_PENDING)
        return VSOCK_OK; // readiness without data
    e->tcpRecvLength = received;
    e->tcpRecvState = VSOCK_RECV_IDLE;
    e->recvTimerArmed = 0;
    // The status is the byte count on success, a count of 0 included, else the wrap's error.
    vsock_sock_report(manager, id, NETC_EVENT_TCP_RECV, rc == VSOCK_OK ? received : rc);
    return VSOCK_OK;
}

int32_t vsock_host_connectionWritable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_OK;
    if (e->sendState == VSOCK_SEND_REQUESTED) {
        int32_t sent = 0;
        // Sends the rest from sendDone onwards; a short send advances sendDone and waits for the
        // next writable round.
        int32_t rc =
            vsock_wrapSendTcp(e->hostSlot, e->sendData + e->sendDone, e->sendLength - e->sendDone, &sent);
        if (rc == VSOCK_PENDING)
            return VSOCK_OK;
        if (rc == VSOCK_OK) {
            e->sendDone += sent;
            // Once everything is sent, completion is reported in the next writable round, since
            // vsock_socketGetWaitEvent still asks for writable while HANDED.
            if (e->sendDone >= e->sendLength)
                e->sendState = VSOCK_SEND_HANDED;
            return VSOCK_OK;
        }
        // A host error ends the request with the error as status.
        vsock_sock_finishSend(manager, id, e, NETC_EVENT_TCP_SENT, rc);
        return VSOCK_OK;
    }
    if (e->sendState == VSOCK_SEND_HANDED) {
        vsock_sock_finishSend(manager, id, e, NETC_EVENT_TCP_SENT, e->sendDone);
    }
    return VSOCK_OK;
}

int32_t vsock_host_clientWritable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_OK;
    // Writable while connecting means the connect has ended either way; finishConnect reads which.
    if (e->connectState == VSOCK_CONNECT_CONNECTING) {
        finishConnect(manager, id, e);
        return VSOCK_OK;
    }
    // Connected: the send goes on. After a failed connect a send recorded
    // while connecting meets the host's error here and is reported, instead
    // of staying pending on a socket that polls writable in every round.
    return vsock_host_connectionWritable(manager, id);
}

int32_t vsock_host_clientExceptional(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    // Same completion as on the writable path; whichever handler runs first finishes the connect,
    // and the other finds it no longer connecting.
    if (e != nullptr && e->connectState == VSOCK_CONNECT_CONNECTING)
        finishConnect(manager, id, e);
    return VSOCK_OK;
}

int32_t vsock_host_closeTcpCheck(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    // A server with open accepted connections cannot close; each connection's close lowers the
    // count.
    if (e != nullptr && e->kind == VSOCK_KIND_TCP_SERVER && e->openConnections > 0)
        return VSOCK_ERR_STATE;
    return VSOCK_OK;
}

void vsock_host_closeTcpReport(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return;
    if (e->kind == VSOCK_KIND_TCP_SERVER) {
        // Every accepted request gets one callback, also when its socket goes first.
        if (e->sendState == VSOCK_ACCEPT_WAITING)
            vsock_sock_report(manager, id, NETC_EVENT_ACCEPT, VSOCK_ERR_NOT_OPEN);
        e->sendState = VSOCK_ACCEPT_IDLE;
        return;
    }
    // Each outstanding connect, send and receive of a connection gets one callback with
    // VSOCK_ERR_NOT_OPEN before its state is cleared.
    if (e->kind == VSOCK_KIND_TCP_CLIENT && e->connectState == VSOCK_CONNECT_CONNECTING)
        vsock_sock_report(manager, id, NETC_EVENT_CONNECT, VSOCK_ERR_NOT_OPEN);
    if (sendPending(e))
        vsock_sock_report(manager, id, NETC_EVENT_TCP_SENT, VSOCK_ERR_NOT_OPEN);
    if (e->tcpRecvState == 1 || e->tcpRecvState == VSOCK_RECV_REQUESTED)
        vsock_sock_report(manager, id, NETC_EVENT_TCP_RECV, VSOCK_ERR_NOT_OPEN);
    e->sendState = VSOCK_SEND_IDLE;
    e->tcpRecvState = VSOCK_RECV_IDLE;
    e->connectState = VSOCK_CONNECT_IDLE;
    // Closing an accepted connection lowers its server's count, so the server can close after its
    // last connection; the count never drops below 0.
    if (e->kind == VSOCK_KIND_ACCEPTED) {
        vsock_sock_elem* server = vsock_sockManageGetSocket(manager, e->serverId);
        if (server != nullptr && server->openConnections > 0)
            --server->openConnections;
    }
}
