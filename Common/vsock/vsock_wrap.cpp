/*
 * Maps host sockets onto a fixed table of slots, opening nonblocking IPv4 UDP, TCP server and TCP
 * client sockets, and translates host errors through vsock_wrapMapErrno and addresses between netc
 * endpoints and sockaddr. A single socket task polls every slot's descriptor plus one wake socket:
 * it resets the poll set, adds the wanted events per slot, waits, then reads each slot's events.
 * Other threads cut the wait short by writing a datagram to the wake pair. Each slot has a
 * generation that rises whenever its socket changes, and each poll entry records the generation it
 * was armed with, so events are reported only for the socket that was polled. vsock_wrap_startup
 * must run first, because it resets the slots and creates the wake pair.
 */
#include "vsock_wrap.h"

#include "vsock_wrapErrno.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The wake entry sits after the last slot, so slot i always uses g_poll[i].
constexpr int kWakeEntry = VSOCK_WRAP_SLOT_COUNT;
constexpr int kPollCount = VSOCK_WRAP_SLOT_COUNT + 1;
constexpr char kWakeText[] = "VSOCK";
constexpr size_t kWakeLength = 4;
// Each recv on the datagram pair takes one wake datagram, so when several are pending, the next
// poll returns at once until they are gone.
constexpr size_t kWakeDrainSize = 1500;

// inUse marks a claimed slot; sock is -1 while the slot has no descriptor.
vsock_wrap_slot g_slots[VSOCK_WRAP_SLOT_COUNT];
// Bumped whenever a slot's socket changes, so that events polled for a socket
// that was closed meanwhile are never handed to its successor.
uint32_t g_slotGeneration[VSOCK_WRAP_SLOT_COUNT];

// Socket task only.
pollfd g_poll[kPollCount];
// The slot generation at the time each poll entry was armed; GetEvent compares it with
// g_slotGeneration.
uint32_t g_pollGeneration[VSOCK_WRAP_SLOT_COUNT];

// Atomic because vsock_socketApiWrapperSetEvent reads the write end from other threads while
// startup may replace it.
std::atomic<int> g_wakeRead{-1};
std::atomic<int> g_wakeWrite{-1};

// Bumping the generation makes any poll result armed for the old socket stale.
void freeSlot(int32_t slot)
{
    g_slots[slot].inUse = 0;
    g_slots[slot].sock = -1;
    g_slots[slot].owner = nullptr;
    g_slots[slot].ownerIndex = -1;
    g_slots[slot].local = netc_addr_any;
    ++g_slotGeneration[slot];
}

// Returns the lowest free slot and marks it in use at once; callers free it again on any failure.
int32_t takeFreeSlot()
{
    for (int32_t i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i) {
        if (g_slots[i].inUse == 0) {
            g_slots[i].inUse = 1;
            return i;
        }
    }
    return -1;
}

int32_t setNonBlocking(int fd)
{
    // The existing file flags are kept, and O_NONBLOCK is added to them.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_FCNTL, errno);
    return VSOCK_OK;
}

int32_t setIntOption(int fd, int level, int name, int value)
{
    if (setsockopt(fd, level, name, &value, sizeof(value)) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SOCKOPT, errno);
    return VSOCK_OK;
}

// Linux has no SO_NOSIGPIPE; every send there passes MSG_NOSIGNAL instead.
int32_t suppressSigpipe(int fd)
{
#ifdef SO_NOSIGPIPE
    return setIntOption(fd, SOL_SOCKET, SO_NOSIGPIPE, 1);
#else
    (void)fd;
    return VSOCK_OK;
#endif
}

#ifdef MSG_NOSIGNAL
// Passed to every send on the sockets and on the wake pair, so a closed peer yields EPIPE rather
// than a signal.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

bool validSlot(int32_t slot)
{
    return slot >= 0 && slot < VSOCK_WRAP_SLOT_COUNT;
}

int32_t bindTo(int fd, uint16_t port, const netc_addr* address)
{
    // Value-initialised, so a null address leaves all four address bytes zero, which is the IPv4
    // wildcard. The port is in host order and is converted by vsock_wrapToSockaddr.
    netc_endpoint ep{};
    ep.port = port;
    ep.addr.family = NETC_FAMILY_IPV4;
    if (address != nullptr)
        std::memcpy(ep.addr.addr, address->addr, 4);
    sockaddr_storage sa{};
    socklen_t len = vsock_wrapToSockaddr(&ep, &sa);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), len) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_BIND, errno);
    return VSOCK_OK;
}

int32_t openUdp(int fd, const netc_sock_create* request)
{
    int32_t rc = setNonBlocking(fd);
    if (rc == VSOCK_OK)
        rc = suppressSigpipe(fd);
    // The local address is not bound: the socket listens on the wildcard
    // address and each datagram names its source through packet info.
    if (rc == VSOCK_OK && request->port != 0)
        rc = bindTo(fd, request->port, nullptr);
    if (rc == VSOCK_OK)
        rc = setIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
    if (rc == VSOCK_OK)
        rc = setIntOption(fd, IPPROTO_IP, IP_PKTINFO, 1);
    return rc;
}

int32_t openServer(int fd, const netc_sock_create* request)
{
    int32_t rc = setNonBlocking(fd);
    if (rc == VSOCK_OK)
        rc = suppressSigpipe(fd);
    if (rc == VSOCK_OK)
        rc = setIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    if (rc == VSOCK_OK)
        rc = bindTo(fd, request->port, &request->local);
    if (rc == VSOCK_OK && listen(fd, 0) < 0)
        rc = vsock_wrapMapErrno(VSOCK_HOST_LISTEN, errno);
    return rc;
}

int32_t openClient(int fd)
{
    int32_t rc = setNonBlocking(fd);
    if (rc == VSOCK_OK)
        rc = setIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    if (rc == VSOCK_OK)
        rc = suppressSigpipe(fd);
    return rc;
}

} // namespace

// storage128 must hold at least 128 bytes, all of which are zeroed. For IPv4 port 80 the result is
// sin_port htons(80) and length sizeof(sockaddr_in). An unknown family yields 128 zero bytes and
// length 128. The scope is kept in network order in netc_addr, hence ntohl.
uint32_t vsock_wrapToSockaddr(const netc_endpoint* endpoint, void* storage128)
{
    std::memset(storage128, 0, 128);
    if (endpoint->addr.family == NETC_FAMILY_IPV4) {
        auto* sin = static_cast<sockaddr_in*>(storage128);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(endpoint->port);
        std::memcpy(&sin->sin_addr, endpoint->addr.addr, 4);
        return sizeof(sockaddr_in);
    }
    if (endpoint->addr.family == NETC_FAMILY_IPV6) {
        auto* sin6 = static_cast<sockaddr_in6*>(storage128);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = htons(endpoint->port);
        std::memcpy(&sin6->sin6_addr, endpoint->addr.addr, 16);
        sin6->sin6_scope_id = ntohl(endpoint->addr.scope);
        return sizeof(sockaddr_in6);
    }
    return 128;
}

void vsock_wrapFromSockaddr(const void* sockaddr, netc_endpoint* endpoint)
{
    sa_family_t family;
    // The family is copied out with memcpy, so the buffer needs no sockaddr alignment.
    std::memcpy(&family, static_cast<const char*>(sockaddr) + offsetof(struct sockaddr, sa_family),
                sizeof(family));
    // For a family that is neither IPv4 nor IPv6, the endpoint is left untouched.
    if (family == AF_INET) {
        sockaddr_in sin;
        std::memcpy(&sin, sockaddr, sizeof(sin));
        std::memset(endpoint, 0, sizeof(*endpoint));
        endpoint->port = ntohs(sin.sin_port);
        endpoint->addr.family = NETC_FAMILY_IPV4;
        std::memcpy(endpoint->addr.addr, &sin.sin_addr, 4);
    } else if (family == AF_INET6) {
        sockaddr_in6 sin6;
        std::memcpy(&sin6, sockaddr, sizeof(sin6));
        std::memset(endpoint, 0, sizeof(*endpoint));
        endpoint->port = ntohs(sin6.sin6_port);
        endpoint->addr.family = NETC_FAMILY_IPV6;
        std::memcpy(endpoint->addr.addr, &sin6.sin6_addr, 16);
        endpoint->addr.scope = htonl(sin6.sin6_scope_id);
    }
}

int32_t vsock_wrap_startup(void)
{
    for (int32_t i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i) {
        // freeSlot also bumps every generation, so no poll result from an earlier run can match.
        freeSlot(i);
        g_poll[i].fd = -1;
        g_poll[i].events = 0;
        g_poll[i].revents = 0;
    }
    // A restart replaces the wake pair of the earlier run.
    int oldRead = g_wakeRead.exchange(-1);
    int oldWrite = g_wakeWrite.exchange(-1);
    if (oldRead >= 0)
        close(oldRead);
    if (oldWrite >= 0)
        close(oldWrite);

    int pair[2];
    // A datagram pair keeps each wake as a separate message that can be drained with one recv.
    if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SOCKET, errno);
    // A full wake queue already means a wake is pending: the write end never
    // blocks, so a caller holding the manager lock can always wake the task.
    setNonBlocking(pair[0]);
    setNonBlocking(pair[1]);
    // The wake read end stays armed for POLLIN; vsock_socketApiWrapperResetWaitEvent clears slot
    // entries only.
    g_poll[kWakeEntry].fd = pair[0];
    g_poll[kWakeEntry].events = POLLIN;
    g_poll[kWakeEntry].revents = 0;
    g_wakeRead.store(pair[0]);
    g_wakeWrite.store(pair[1]);
    return VSOCK_OK;
}

int32_t vsock_wrap_cleanup(void)
{
    return VSOCK_OK;
}

int32_t vsock_wrapCreateSock(int32_t* slot, const netc_sock_create* request, const netc_sock_opt* option)
{
    (void)option;
    if (slot == nullptr)
        return VSOCK_ERR_PARAM;
    *slot = -1;
    if (request == nullptr)
        return VSOCK_ERR_PARAM;
    // The slot is claimed before the socket is made, and every failure below closes the descriptor
    // and frees the slot again.
    int32_t index = takeFreeSlot();
    if (index < 0)
        return VSOCK_ERR_RESOURCE;

    int32_t rc = VSOCK_OK;
    int fd = -1;
    switch (request->protocol) {
    case NETC_PROTO_UDP:
    case NETC_PROTO_TCP_SERVER:
        // Only the UDP and server paths use request->local, so only they require IPv4.
        if (request->local.family != NETC_FAMILY_IPV4) {
            rc = VSOCK_ERR_PARAM;
            break;
        }
        fd = socket(AF_INET, request->protocol == NETC_PROTO_UDP ? SOCK_DGRAM : SOCK_STREAM, 0);
        if (fd < 0)
            rc = vsock_wrapMapErrno(VSOCK_HOST_SOCKET, errno);
        else
            rc = request->protocol == NETC_PROTO_UDP ? openUdp(fd, request) : openServer(fd, request);
        break;
    case NETC_PROTO_TCP_CLIENT:
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            rc = vsock_wrapMapErrno(VSOCK_HOST_SOCKET, errno);
        else
            rc = openClient(fd);
        break;
    default:
        rc = VSOCK_ERR_PARAM;
        break;
    }
    if (rc != VSOCK_OK) {
        if (fd >= 0)
            close(fd);
        freeSlot(index);
        return rc;
    }
    g_slots[index].sock = fd;
    // The local address is kept as the source for UDP sends.
    g_slots[index].local = request->local;
    // The generation is bumped after the descriptor is stored, so a poll entry armed earlier for
    // this slot is stale.
    ++g_slotGeneration[index];
    *slot = index;
    return VSOCK_OK;
}

int32_t vsock_wrapDeleteSock(int32_t slot)
{
    if (!validSlot(slot))
        return VSOCK_ERR_PARAM;
    int32_t rc = VSOCK_OK;
    // The slot is freed even when close fails, and the close error is returned.
    if (g_slots[slot].sock >= 0 && close(g_slots[slot].sock) < 0)
        rc = vsock_wrapMapErrno(VSOCK_HOST_CLOSE, errno);
    freeSlot(slot);
    return rc;
}

int32_t vsock_wrapAccept(int32_t listenSlot, netc_endpoint* peer, int32_t* newSlot)
{
    if (newSlot == nullptr || peer == nullptr || !validSlot(listenSlot))
        return VSOCK_ERR_PARAM;
    *newSlot = -1;
    sockaddr_storage sa{};
    // 128 matches the size vsock_wrapToSockaddr assumes for storage.
    socklen_t len = 128;
    int fd = accept(g_slots[listenSlot].sock, reinterpret_cast<sockaddr*>(&sa), &len);
    if (fd < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_ACCEPT, errno);
    int32_t rc = suppressSigpipe(fd);
    int32_t index = -1;
    if (rc == VSOCK_OK) {
        index = takeFreeSlot();
        if (index < 0)
            rc = VSOCK_ERR_RESOURCE;
    }
    if (rc == VSOCK_OK)
        rc = setNonBlocking(fd);
    if (rc == VSOCK_OK)
        rc = setIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    if (rc != VSOCK_OK) {
        close(fd);
        if (index >= 0)
            freeSlot(index);
        return rc;
    }
    // peer is written only on success; an accepted connection has no local address of its own.
    vsock_wrapFromSockaddr(&sa, peer);
    g_slots[index].sock = fd;
    g_slots[index].local = netc_addr_any;
    ++g_slotGeneration[index];
    *newSlot = index;
    return VSOCK_OK;
}

int32_t vsock_wrapConnect(int32_t slot, const netc_endpoint* peer)
{
    if (!validSlot(slot) || peer == nullptr)
        return VSOCK_ERR_PARAM;
    sockaddr_storage sa;
    socklen_t len = vsock_wrapToSockaddr(peer, &sa);
    // On a nonblocking socket, connect usually fails with EINPROGRESS, which goes through
    // vsock_wrapMapErrno like any other error. The outcome is read later with
    // vsock_wrapGetConnectResult.
    if (connect(g_slots[slot].sock, reinterpret_cast<sockaddr*>(&sa), len) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_CONNECT, errno);
    return VSOCK_OK;
}

int32_t vsock_wrapGetConnectResult(int32_t slot)
{
    if (!validSlot(slot))
        return VSOCK_ERR_PARAM;
    int error = 0;
    socklen_t len = sizeof(error);
    // SO_ERROR returns the pending error of the socket and clears it.
    if (getsockopt(g_slots[slot].sock, SOL_SOCKET, SO_ERROR, &error, &len) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SOCKOPT, errno);
    return error == 0 ? VSOCK_OK : vsock_wrapMapErrno(VSOCK_HOST_CONNECT, error);
}

int32_t vsock_wrapSendTcp(int32_t slot, const void* data, int32_t length, int32_t* sent)
{
    if (sent == nullptr || !validSlot(slot) || length < 0 || (data == nullptr && length > 0))
        return VSOCK_ERR_PARAM;
    *sent = 0;
    // send may take fewer bytes than length; *sent reports how many it took.
    ssize_t n = send(g_slots[slot].sock, data, static_cast<size_t>(length), kSendFlags);
    if (n < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SEND, errno);
    *sent = static_cast<int32_t>(n);
    return VSOCK_OK;
}

int32_t vsock_wrapRecvTcp(int32_t slot, void* buffer, int32_t size, int32_t* received)
{
    if (received == nullptr || !validSlot(slot) || buffer == nullptr || size < 0)
        return VSOCK_ERR_PARAM;
    *received = 0;
    // OK with *received 0 means the peer closed its side.
    ssize_t n = recv(g_slots[slot].sock, buffer, static_cast<size_t>(size), 0);
    if (n < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_RECV, errno);
    *received = static_cast<int32_t>(n);
    return VSOCK_OK;
}

int32_t vsock_wrapSendUdp(int32_t slot, const void* data, int32_t length, const netc_endpoint* destination)
{
    if (!validSlot(slot) || destination == nullptr || length < 0 || (data == nullptr && length > 0))
        return VSOCK_ERR_PARAM;
    sockaddr_storage sa;
    socklen_t saLen = vsock_wrapToSockaddr(destination, &sa);
    iovec iov;
    iov.iov_base = const_cast<void*>(data);
    iov.iov_len = static_cast<size_t>(length);

    // The source address of every datagram is the slot's local address,
    // although the socket itself is bound to the wildcard address.
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))];
    std::memset(control, 0, sizeof(control));
    msghdr msg{};
    msg.msg_name = &sa;
    msg.msg_namelen = saLen;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    cmsghdr* cm = CMSG_FIRSTHDR(&msg);
    cm->cmsg_level = IPPROTO_IP;
    cm->cmsg_type = IP_PKTINFO;
    cm->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // Interface 0 leaves the interface choice to the routing table; a wildcard local address lets
    // the host choose the source.
    info.ipi_ifindex = 0;
    std::memcpy(&info.ipi_spec_dst, g_slots[slot].local.addr, 4);
    info.ipi_addr.s_addr = 0;
    std::memcpy(CMSG_DATA(cm), &info, sizeof(info));

    ssize_t n = sendmsg(g_slots[slot].sock, &msg, kSendFlags);
    if (n < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SEND, errno);
    // On success, the byte count is returned rather than VSOCK_OK.
    return static_cast<int32_t>(n);
}

int32_t vsock_wrapRecvUdp(int32_t slot, void* buffer, int32_t size, netc_endpoint* source, int32_t* length)
{
    // The outputs are cleared before validation, so they are defined even on error.
    if (length != nullptr)
        *length = 0;
    if (source != nullptr)
        std::memset(source, 0, sizeof(*source));
    if (!validSlot(slot) || buffer == nullptr || size < 0 || source == nullptr || length == nullptr)
        return VSOCK_ERR_PARAM;
    sockaddr_storage sa{};
    socklen_t saLen = 128;
    // MSG_TRUNC makes the host report the datagram's real length.
    ssize_t n = recvfrom(g_slots[slot].sock, buffer, static_cast<size_t>(size), MSG_TRUNC,
                         reinterpret_cast<sockaddr*>(&sa), &saLen);
    if (n < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_RECV, errno);
    // With MSG_TRUNC, n is the full datagram length, and the datagram is consumed either way. For
    // example, 2000 bytes into a 1500-byte buffer copies 1500 bytes and returns
    // VSOCK_ERR_RESOURCE.
    if (n > size)
        return VSOCK_ERR_RESOURCE;
    vsock_wrapFromSockaddr(&sa, source);
    *length = static_cast<int32_t>(n);
    return VSOCK_OK;
}

int32_t vsock_wrap_shutdown(int32_t slot, int32_t kind)
{
    if (!validSlot(slot))
        return VSOCK_ERR_PARAM;
    int how;
    // Kind 1 shuts the write side and kind 2 both sides; any other kind, including read-only, is
    // rejected.
    if (kind == 1)
        how = SHUT_WR;
    else if (kind == 2)
        how = SHUT_RDWR;
    else
        return VSOCK_ERR_PARAM;
    if (shutdown(g_slots[slot].sock, how) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SHUTDOWN, errno);
    return VSOCK_OK;
}

static int32_t changeMembership(int32_t slot, int option, const netc_addr* local, const netc_addr* group)
{
    if (!validSlot(slot) || local == nullptr || group == nullptr)
        return VSOCK_ERR_PARAM;
    // Non-IPv4 addresses are accepted without any host call.
    if (local->family != NETC_FAMILY_IPV4 || group->family != NETC_FAMILY_IPV4)
        return VSOCK_OK;
    ip_mreq mreq{};
    std::memcpy(&mreq.imr_multiaddr, group->addr, 4);
    // Leaving names the interface of the join: with the wildcard the host
    // looks the group up on the interface of its route, and a membership made
    // through another interface would never be dropped.
    std::memcpy(&mreq.imr_interface, local->addr, 4);
    if (setsockopt(g_slots[slot].sock, IPPROTO_IP, option, &mreq, sizeof(mreq)) < 0)
        return vsock_wrapMapErrno(VSOCK_HOST_SOCKOPT, errno);
    return VSOCK_OK;
}

int32_t vsock_wrapAddMulticast(int32_t slot, const netc_addr* local, const netc_addr* group)
{
    return changeMembership(slot, IP_ADD_MEMBERSHIP, local, group);
}

int32_t vsock_wrapDelMulticast(int32_t slot, const netc_addr* local, const netc_addr* group)
{
    return changeMembership(slot, IP_DROP_MEMBERSHIP, local, group);
}

int32_t vsock_wrapSetOwnerSocketInfo(int32_t slot, struct vsock_sock_manage* manager, int32_t index)
{
    // Index -1 is refused because freeSlot uses it for no owner.
    if (!validSlot(slot) || manager == nullptr || index == -1)
        return VSOCK_ERR_PARAM;
    g_slots[slot].owner = manager;
    g_slots[slot].ownerIndex = index;
    return VSOCK_OK;
}

int32_t vsock_wrapGetOwnerSocketInfo(int32_t slot, struct vsock_sock_manage** manager, int32_t* index)
{
    if (!validSlot(slot) || manager == nullptr || index == nullptr)
        return VSOCK_ERR_PARAM;
    *manager = g_slots[slot].owner;
    *index = g_slots[slot].ownerIndex;
    return VSOCK_OK;
}

const vsock_wrap_slot* vsock_wrapGetSlot(int32_t slot)
{
    // Points into the live table, so the slot's later changes show through it.
    return validSlot(slot) ? &g_slots[slot] : nullptr;
}

int32_t vsock_socketApiWrapperResetWaitEvent(int32_t* flag)
{
    if (flag == nullptr)
        return VSOCK_ERR_PARAM;
    for (int i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i) {
        g_poll[i].fd = -1;
        g_poll[i].events = 0;
        g_poll[i].revents = 0;
    }
    *flag = 1;
    return VSOCK_OK;
}

int32_t vsock_socketApiWrapperAddWaitEvent(int32_t slot, const vsock_event* events)
{
    if (slot < 0 || slot >= VSOCK_WRAP_SLOT_COUNT || events == nullptr)
        return VSOCK_ERR_PARAM;
    int fd = g_slots[slot].sock;
    if (fd < 0)
        return VSOCK_OK;
    short wanted = 0;
    if (events->readable)
        wanted |= POLLIN;
    if (events->writable)
        wanted |= POLLOUT;
    if (events->exceptional)
        wanted |= POLLPRI;
    // Events are added to those armed since the last reset, so several calls for one slot combine.
    g_poll[slot].events = static_cast<short>(g_poll[slot].events | wanted);
    // A negative descriptor makes poll skip the entry.
    g_poll[slot].fd = g_poll[slot].events != 0 ? fd : -fd - 1;
    g_poll[slot].revents = 0;
    g_pollGeneration[slot] = g_slotGeneration[slot];
    return VSOCK_OK;
}

int32_t vsock_socketApiWrapperWaitEvent(int32_t timeoutMs)
{
    // n also counts the wake entry, so a wake alone returns VSOCK_OK with no slot events.
    int n = poll(g_poll, kPollCount, timeoutMs);
    if (n < 0)
        return VSOCK_ERR_HOST;
    if (n == 0)
        return VSOCK_ERR_TIMEOUT;
    if (g_poll[kWakeEntry].revents & POLLIN) {
        char drain[kWakeDrainSize];
        // Only one wake datagram is drained per wait.
        ssize_t ignored = recv(g_poll[kWakeEntry].fd, drain, sizeof(drain), MSG_DONTWAIT);
        (void)ignored;
    }
    return VSOCK_OK;
}

int32_t vsock_socketApiWrapperGetEvent(int32_t slot, vsock_event* events)
{
    if (slot < 0 || slot >= VSOCK_WRAP_SLOT_COUNT || events == nullptr)
        return VSOCK_ERR_PARAM;
    events->readable = 0;
    events->writable = 0;
    events->exceptional = 0;
    const pollfd& p = g_poll[slot];
    // Nothing is reported when the slot has no socket, was not armed, now holds another
    // descriptor, or changed generation since it was armed.
    if (g_slots[slot].sock < 0 || p.fd < 0 || p.fd != g_slots[slot].sock ||
        g_pollGeneration[slot] != g_slotGeneration[slot])
        return VSOCK_OK;
    // Errors and hang-ups wake whoever waits, so that the call reports them.
    const short trouble = POLLERR | POLLHUP | POLLNVAL;
    // Error bits wake only the directions that were asked for.
    if (p.revents & (POLLIN | trouble))
        events->readable = (p.events & POLLIN) ? 1 : 0;
    if (p.revents & (POLLOUT | trouble))
        events->writable = (p.events & POLLOUT) ? 1 : 0;
    if (p.revents & (POLLPRI | trouble))
        events->exceptional = (p.events & POLLPRI) ? 1 : 0;
    return VSOCK_OK;
}

int32_t vsock_socketApiWrapperSetEvent(void)
{
    int fd = g_wakeWrite.load();
    if (fd >= 0) {
        // When the wake queue is full, send fails and the failure is ignored, since a wake is
        // already pending. Before startup, fd is -1 and no wake is sent.
        ssize_t ignored = send(fd, kWakeText, kWakeLength, MSG_DONTWAIT | kSendFlags);
        (void)ignored;
    }
    return VSOCK_OK;
}
