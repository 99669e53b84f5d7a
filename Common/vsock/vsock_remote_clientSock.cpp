// Socket operations of the remote client: each sends its command to the
// remote socket server and either waits for the answer or returns
// VSOCK_PENDING, the outcome then arriving as a callback event.
#include <cstring>

#include "klib_string.h"
#include "vsock_remote_client.h"
#include "vsock_remote_cmd.h"
#include "vsock_remote_internal.h"
#include "vsock_remote_manage.h"

namespace {

// Command indices.
enum : uint32_t {
    // Each value is the command index handed to vsock_remoteClientTakeBuffer; 0 to 2, 14 and 15
    // are not used by any function here.
    IDX_CREATE = 3,
    IDX_DELETE = 4,
    IDX_GET_OPTION = 5,
    IDX_SET_OPTION = 6,
    IDX_GET_STATUS = 7,
    IDX_ACCEPT = 8,
    IDX_CONNECT = 9,
    IDX_SHUTDOWN = 10,
    IDX_ABORT = 11,
    IDX_RECV_TCP = 12,
    IDX_SEND_TCP = 13,
    IDX_RECV_UDP_BUF = 16,
    IDX_SEND_UDP = 17,
    IDX_GET_LOCAL = 18,
    IDX_SET_LOCAL = 19,
    IDX_GET_DNS = 20,
    IDX_SET_DNS = 21,
    IDX_GET_GW = 22,
    IDX_SET_GW = 23,
    IDX_ADD_MCAST = 24,
    IDX_DEL_MCAST = 25,
    IDX_RESOLVE = 26
};

// Upper bound in bytes on the host name sent by vsock_remoteClientRslvHostAddr; longer names are
// cut to this length.
constexpr uint32_t kMaxHostName = 512;

// Fetches the client's socket management record on every call; all element lookups and lock calls
// below go through it.
vsock_sock_manage* record()
{
    vsock_sock_manage* r = nullptr;
    vsock_remoteClientGetSocketManage(&r);
    return r;
}

// An option is accepted only when the callback flag is set and a callback is present, because
// pending outcomes reach the caller through that callback.
bool validOption(const netc_sock_opt* option)
{
    return option != nullptr && (option->flags & NETC_SOCK_OPT_CALLBACK) != 0 && option->callback != nullptr;
}

// Readiness, then the element: none (PARAM) or not active (NOT_OPEN). The
// server's id of the socket is read under the record's lock.
int32_t checkSocket(int32_t id, int32_t* serverId)
{
    int32_t rc = vsock_remoteClientCheckReady();
    if (rc != VSOCK_OK)
        return rc;
    vsock_sock_manage* r = record();
    // The lock taken with (0, 1) and released with (0, 0) keeps the element from changing between
    // the activity check and the read of hostSlot.
    vsock_sockManageLock(r, 0, 1);
    rc = vsock_sockManageSocketIsActive(r, id);
    if (rc == VSOCK_OK && serverId != nullptr)
        *serverId = vsock_sockManageGetSocket(r, id)->hostSlot;
    vsock_sockManageLock(r, 0, 0);
    return rc;
}

// Appends the parameters in order; the first failure is the status.
struct Params
{
    // Command buffer that every append goes to; Params neither takes nor releases it.
    VSOCK_CMD_DATA* b;
    // Status of the first failing append, or VSOCK_OK while every append so far has succeeded.
    int32_t rc = VSOCK_OK;
    explicit Params(VSOCK_CMD_DATA* buffer)
        : b(buffer)
    {
    }
    Params& i32(int32_t v)
    {
        // Once rc holds an error, later appends are skipped. In i32(a).bytes(p, n), a failure of
        // i32 leaves bytes unappended and rc unchanged.
        if (rc == VSOCK_OK)
            rc = vsock_cmd_addParamInt(b, v);
        return *this;
    }
    Params& bytes(const void* p, uint32_t n)
    {
        if (rc == VSOCK_OK)
            rc = vsock_cmd_addParam(b, p, n, 0);
        return *this;
    }
    // Converts a copy with hton, so the caller's record stays in host order; the converter's
    // return value is not checked.
    template <typename T, typename Fn> Params& record(const T* r, Fn hton)
    {
        T copy = *r;
        hton(&copy);
        return bytes(&copy, sizeof copy);
    }
};

// Sends a built request: on a failed append nothing is sent.
int32_t sendBuilt(Params& p, VSOCK_REMOTE_WAIT* wait)
{
    // A failed build gives the buffer back through vsock_remoteClientDiscard and reports the
    // append's error instead of sending a partial packet.
    if (p.rc != VSOCK_OK) {
        vsock_remoteClientDiscard(p.b);
        return p.rc;
    }
    return vsock_remoteClientSend(p.b, wait);
}

// A request on a socket: the element's checks, a buffer (with wait, when
// given, as its completion), the socket's id and generation and the server
// id as first parameter; the status of sendBuilt.
template <typename Build>
int32_t socketRequest(int32_t id, uint32_t index, VSOCK_REMOTE_WAIT* wait, Build build)
{
    // Stays -1 unless checkSocket finds the socket active.
    int32_t serverId = -1;
    int32_t rc = checkSocket(id, &serverId);
    if (rc != VSOCK_OK)
        return rc;
    VSOCK_CMD_DATA* b = vsock_remoteClientTakeBuffer(index, wait);
    // Running out of buffers changes no state and reports VSOCK_ERR_RESOURCE.
    if (b == nullptr)
        return VSOCK_ERR_RESOURCE;
    VSOCK_REMOTE_REQ_ARGS* a = vsock_remoteClientArgs(b);
    a->socketId = id;
    // Stamps the request with the socket's current generation, read outside the record's lock.
    a->generation = vsock_remoteClientSocketGeneration(id);
    Params p(b);
    // The server id is always the first parameter, so whatever build appends follows it in the
    // packet.
    build(p.i32(serverId), a);
    return sendBuilt(p, wait);
}

// A request on a socket that waits for its answer: 0 or the error.
template <typename Build> int32_t socketCall(int32_t id, uint32_t index, Build build)
{
    VSOCK_REMOTE_WAIT wait;
    const int32_t rc = socketRequest(id, index, &wait, build);
    // Any non-negative status from the send becomes VSOCK_OK, so a positive value never reaches
    // the caller.
    return rc < 0 ? rc : VSOCK_OK;
}

// An asynchronous request on a socket: VSOCK_PENDING once it is queued.
template <typename Build> int32_t socketAsync(int32_t id, uint32_t index, Build build)
{
    const int32_t rc = socketRequest(id, index, nullptr, build);
    // Every non-negative status, whether 0 or 3, becomes VSOCK_PENDING; negative errors pass
    // through unchanged.
    return rc < 0 ? rc : VSOCK_PENDING;
}

// A request that concerns no socket; waits.
template <typename Build> int32_t plainCall(uint32_t index, Build build)
{
    int32_t rc = vsock_remoteClientCheckReady();
    if (rc != VSOCK_OK)
        return rc;
    VSOCK_REMOTE_WAIT wait;
    VSOCK_CMD_DATA* b = vsock_remoteClientTakeBuffer(index, &wait);
    if (b == nullptr)
        return VSOCK_ERR_RESOURCE;
    VSOCK_REMOTE_REQ_ARGS* a = vsock_remoteClientArgs(b);
    // socketId -1 marks a request bound to no socket; no generation is set for it.
    a->socketId = -1;
    Params p(b);
    build(p, a);
    rc = sendBuilt(p, &wait);
    // Same collapsing as socketCall: negative errors pass through, and anything else becomes
    // VSOCK_OK.
    return rc < 0 ? rc : VSOCK_OK;
}

} // namespace

int32_t vsock_remoteClientCreateSock(const netc_sock_create* request, const netc_sock_opt* option)
{
    // The protocol must lie between NETC_PROTO_UDP and NETC_PROTO_TCP_CLIENT inclusive, and the
    // local family must be IPv4 or IPv6. These checks run before readiness, so bad arguments give
    // VSOCK_ERR_PARAM even when the client is not ready.
    if (request == nullptr || option == nullptr || request->protocol < NETC_PROTO_UDP ||
        request->protocol > NETC_PROTO_TCP_CLIENT ||
        (request->local.family != NETC_FAMILY_IPV4 && request->local.family != NETC_FAMILY_IPV6) ||
        !validOption(option))
        return VSOCK_ERR_PARAM;
    int32_t rc = vsock_remoteClientCheckReady();
    if (rc != VSOCK_OK)
        return rc;

    vsock_sock_manage* r = record();
    int32_t id = -1;
    // Reserving the element is the first step that changes state; when no element is free the
    // function returns -1.
    if (vsock_sockManageGetFree(r, &id) != VSOCK_OK)
        return -1;
    vsock_sockManageLock(r, 0, 1);
    vsock_sock_elem* e = vsock_sockManageGetSocket(r, id);
    vsock_sock_setConfig(e, request, option);
    // hostSlot is set to -1 under the lock; while it keeps that value, checkSocket hands it to
    // later requests as the server id.
    e->hostSlot = -1;
    vsock_sockManageLock(r, 0, 0);

    VSOCK_REMOTE_WAIT wait;
    VSOCK_CMD_DATA* b = vsock_remoteClientTakeBuffer(IDX_CREATE, &wait);
    if (b == nullptr) {
        // Every exit after the reservation except the timeout closes the element again with
        // vsock_socketManageSocketClose(r, id, 1).
        vsock_socketManageSocketClose(r, id, 1);
        return VSOCK_ERR_RESOURCE;
    }
    VSOCK_REMOTE_REQ_ARGS* a = vsock_remoteClientArgs(b);
    const int32_t generation = vsock_remoteClientSocketGeneration(id);
    a->socketId = id;
    a->generation = generation;
    // The arguments keep host-order copies of both records, while the packet gets network-order
    // copies through Params::record.
    a->u.create.request = *request;
    a->u.create.option = *option;
    Params p(b);
    // Packet parameters, in order: the local id, the create record and the option record.
    p.i32(id).record(request, vsock_hton_VSOCK_SOCK_CREATE).record(option, vsock_hton_VSOCK_SOCK_OPT);
    if (p.rc != VSOCK_OK) {
        vsock_remoteClientDiscard(b);
        vsock_socketManageSocketClose(r, id, 1);
        return p.rc;
    }
    // The buffer is queued directly through the manager rather than through sendBuilt, so a
    // failure here can also close the element before returning.
    rc = vsock_remoteManageSetTxCmdData(vsock_remoteClientManager(), b);
    if (rc < 0) {
        vsock_remoteClientDiscard(b);
        vsock_socketManageSocketClose(r, id, 1);
        return rc;
    }
    rc = vsock_remoteClientWait(b, &wait);
    // Nobody learns the id of a creation given up: the reserved element is
    // released (the request has expired by then, and an answer that still
    // comes finds another generation). The buffer may serve another request
    // by now, so the generation is the one kept here.
    if (rc == VSOCK_ERR_TIMEOUT)
        return vsock_remoteClientCreateGivenUp(id, generation);
    // On success the result is the local element id reserved above; other non-negative statuses
    // are not passed on.
    return rc < 0 ? rc : id;
}

int32_t vsock_remoteClientDeleteSock(int32_t id)
{
    int32_t rc = checkSocket(id, nullptr);
    if (rc != VSOCK_OK)
        return rc;
    vsock_sock_manage* r = record();
    vsock_sockManageLock(r, 0, 1);
    // The kind is read under the lock before retiring, because it decides whether pending receive
    // requests are dropped.
    const int32_t kind = vsock_sockManageGetSocket(r, id)->kind;
    vsock_sockManageLock(r, 0, 0);
    // From here on no answer writes into the caller's buffers any more.
    vsock_remoteClientSocketRetire(id);
    // Only TCP client and accepted sockets have their receive requests removed from the manager
    // before the delete command is sent.
    if (kind == VSOCK_KIND_TCP_CLIENT || kind == VSOCK_KIND_ACCEPTED)
        vsock_remoteManageDeleteRecvRequest(vsock_remoteClientManager(), id);
    // The delete command carries nothing but the server id.
    return socketCall(id, IDX_DELETE, [](Params&, VSOCK_REMOTE_REQ_ARGS*) {});
}

int32_t vsock_remoteClientReleaseSock(int32_t id)
{
    int32_t rc = checkSocket(id, nullptr);
    if (rc != VSOCK_OK)
        return rc;
    vsock_remoteClientSocketRetire(id);
    // Closes the element locally; no command is sent to the server.
    return vsock_socketManageSocketClose(record(), id, 1);
}

int32_t vsock_remoteClientSetSockOption(int32_t id, const netc_sock_opt* option)
{
    if (!validOption(option))
        return VSOCK_ERR_PARAM;
    int32_t rc = checkSocket(id, nullptr);
    if (rc != VSOCK_OK)
        return rc;
    vsock_sock_manage* r = record();
    vsock_sockManageLock(r, 0, 1);
    // The local option is replaced before the server is asked, and nothing here restores it when
    // socketCall fails.
    vsock_sock_setOption(r, id, option);
    vsock_sockManageLock(r, 0, 0);
    // The request keeps a host-order copy of the option and sends a network-order one.
    return socketCall(id, IDX_SET_OPTION, [option](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.option = *option;
        p.record(option, vsock_hton_VSOCK_SOCK_OPT);
    });
}

int32_t vsock_remoteClientGetSockOption(int32_t id, netc_sock_opt* option)
{
    if (option == nullptr)
        return VSOCK_ERR_PARAM;
    // Only the destination pointer is stored in the arguments; the packet carries just the server
    // id.
    return socketCall(id, IDX_GET_OPTION,
                      [option](Params&, VSOCK_REMOTE_REQ_ARGS* a) { a->u.call.out = option; });
}

int32_t vsock_remoteClientGetSockStatus(int32_t id, int32_t* status)
{
    // Same shape as vsock_remoteClientGetSockOption: status is stored as the destination, and only
    // the server id is sent.
    return socketCall(id, IDX_GET_STATUS,
                      [status](Params&, VSOCK_REMOTE_REQ_ARGS* a) { a->u.call.out = status; });
}

int32_t vsock_remoteClientAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs)
{
    // Unlike in Connect, peer is not checked here; it is only kept as the destination, while the
    // timeout is both kept and sent.
    return socketAsync(id, IDX_ACCEPT, [peer, timeoutMs](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.out = peer;
        a->u.call.value = timeoutMs;
        p.i32(timeoutMs);
    });
}

int32_t vsock_remoteClientConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs)
{
    if (peer == nullptr)
        return VSOCK_ERR_PARAM;
    // The endpoint is copied by value into the arguments, so the caller's peer need not outlive
    // this call; the packet carries the endpoint in network order, then the timeout.
    return socketAsync(id, IDX_CONNECT, [peer, timeoutMs](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.connect.timeout = timeoutMs;
        a->u.connect.endpoint = *peer;
        p.record(peer, vsock_hton_VSOCK_ENDPOINT).i32(timeoutMs);
    });
}

int32_t vsock_remoteClientShutdown(int32_t id, int32_t kind)
{
    // The shutdown kind is kept in the arguments and sent after the server id.
    return socketCall(id, IDX_SHUTDOWN, [kind](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = kind;
        p.i32(kind);
    });
}

int32_t vsock_remoteClientAbort(int32_t id)
{
    // Carries only the server id and waits for the answer.
    return socketCall(id, IDX_ABORT, [](Params&, VSOCK_REMOTE_REQ_ARGS*) {});
}

int32_t vsock_remoteClientSendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs)
{
    // A zero length with null data is allowed; a negative length, or null data with bytes to send,
    // gives VSOCK_ERR_PARAM.
    if (length < 0 || (data == nullptr && length > 0))
        return VSOCK_ERR_PARAM;
    // The data bytes are copied into the packet while it is built, so the caller's buffer is no
    // longer read once this returns.
    return socketAsync(id, IDX_SEND_TCP, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = timeoutMs;
        // The cast is exact because length was checked to be non-negative above.
        p.bytes(data, static_cast<uint32_t>(length)).i32(timeoutMs);
    });
}

int32_t vsock_remoteClientRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs)
{
    if (size < 0 || (buffer == nullptr && size > 0))
        return VSOCK_ERR_PARAM;
    // The receive buffer is not copied: its pointer, size and timeout stay in the arguments, so
    // the buffer must stay valid while the request is outstanding.
    return socketAsync(id, IDX_RECV_TCP, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.out = buffer;
        a->u.call.value = size;
        a->u.call.value2 = timeoutMs;
        p.i32(size).i32(timeoutMs);
    });
}

int32_t vsock_remoteClientSendUdp(int32_t id, const void* data, int32_t length,
                                  const netc_endpoint* destination, int32_t timeoutMs)
{
    if (length < 0 || (data == nullptr && length > 0) || destination == nullptr)
        return VSOCK_ERR_PARAM;
    // Parameters after the server id: the payload bytes, the destination endpoint in network
    // order, then the timeout.
    return socketAsync(id, IDX_SEND_UDP, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = timeoutMs;
        p.bytes(data, static_cast<uint32_t>(length))
            .record(destination, vsock_hton_VSOCK_ENDPOINT)
            .i32(timeoutMs);
    });
}

int32_t vsock_remoteClientRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source)
{
    const int32_t rc = checkSocket(id, nullptr);
    if (rc != VSOCK_OK)
        return rc;
    // No command is sent: the datagram comes from what the manage record already holds for this
    // socket.
    return vsock_socketManageGetUdpRxPacket(record(), id, buffer, size, source);
}

int32_t vsock_remoteClientRecvUdpWithBuf(int32_t id, void* first, void* second, void* third)
{
    // No completion and no wait: the status of the finalisation.
    return socketRequest(id, IDX_RECV_UDP_BUF, nullptr, [=](Params&, VSOCK_REMOTE_REQ_ARGS* a) {
        // The three destinations are only stored; the packet carries the server id alone.
        a->u.call.out = first;
        a->u.call.out2 = second;
        a->u.call.out3 = third;
    });
}

int32_t vsock_remoteClientGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records, int32_t count)
{
    return plainCall(IDX_GET_LOCAL, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = index;
        a->u.call.value2 = family;
        a->u.call.out = records;
        // count travels in the pointer field out2 because value and value2 already hold index and
        // family.
        a->u.call.out2 = reinterpret_cast<void*>(static_cast<intptr_t>(count));
        p.i32(index).i32(family).i32(count);
    });
}

int32_t vsock_remoteClientSetLocalAddr(int32_t index, const netc_local_addr* address)
{
    if (address == nullptr)
        return VSOCK_ERR_PARAM;
    return plainCall(IDX_SET_LOCAL, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = index;
        // The address is kept by pointer in the arguments, and a network-order copy of it follows
        // the index in the packet.
        a->u.call.out = const_cast<netc_local_addr*>(address);
        p.i32(index).record(address, vsock_hton_VSOCK_ADDRUNIT);
    });
}

int32_t vsock_remoteClientGetDnsServAddr(int32_t first, netc_addr* records, int32_t count)
{
    return plainCall(IDX_GET_DNS, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = first;
        a->u.call.value2 = count;
        a->u.call.out = records;
        // first and count are sent; records stays local as the destination.
        p.i32(first).i32(count);
    });
}

int32_t vsock_remoteClientSetDnsServAddr(const netc_addr* records, int32_t count)
{
    return plainCall(IDX_SET_DNS, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = count;
        a->u.call.out = const_cast<netc_addr*>(records);
        // Only the count is sent; records is referenced through the arguments, not copied into the
        // packet.
        p.i32(count);
    });
}

int32_t vsock_remoteClientGetDefaultGwAddr(int32_t first, netc_addr* address)
{
    return plainCall(IDX_GET_GW, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = first;
        a->u.call.out = address;
        // Only first is sent; address is the destination.
        p.i32(first);
    });
}

int32_t vsock_remoteClientSetDefaultGwAddr(const netc_addr* address)
{
    if (address == nullptr)
        return VSOCK_ERR_PARAM;
    return plainCall(IDX_SET_GW, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        // The address is copied into the arguments by value and is the packet's only parameter.
        a->u.addr.addr = *address;
        p.record(address, vsock_hton_VSOCK_ADDR);
    });
}

int32_t vsock_remoteClientAddMulticastAddr(int32_t index, const netc_addr* group)
{
    if (group == nullptr)
        return VSOCK_ERR_PARAM;
    return plainCall(IDX_ADD_MCAST, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.addr.index = index;
        a->u.addr.addr = *group;
        // The index, then the group in network order; the group is also kept by value in the
        // arguments.
        p.i32(index).record(group, vsock_hton_VSOCK_ADDR);
    });
}

int32_t vsock_remoteClientDelMulticastAddr(int32_t index, const netc_addr* group)
{
    if (group == nullptr)
        return VSOCK_ERR_PARAM;
    return plainCall(IDX_DEL_MCAST, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.addr.index = index;
        a->u.addr.addr = *group;
        // Same layout as vsock_remoteClientAddMulticastAddr, under its own command index.
        p.i32(index).record(group, vsock_hton_VSOCK_ADDR);
    });
}

int32_t vsock_remoteClientRslvHostAddr(int32_t first, const char* name, netc_addr* address, int32_t last)
{
    if (name == nullptr)
        return VSOCK_ERR_PARAM;
    uint32_t length = 0;
    klib_strnlen(name, kMaxHostName, &length);
    // The length is capped at 512 whatever klib_strnlen reports, so for a 600-character name only
    // the first 512 bytes are sent.
    if (length > kMaxHostName)
        length = kMaxHostName;
    return plainCall(IDX_RESOLVE, [=](Params& p, VSOCK_REMOTE_REQ_ARGS* a) {
        a->u.call.value = first;
        a->u.call.value2 = last;
        a->u.call.out = address;
        a->u.call.out2 = const_cast<char*>(name);
        // Parameters: first, the name bytes of that length, then last; the name and address
        // pointers stay in the arguments.
        p.i32(first).bytes(name, length).i32(last);
    });
}
