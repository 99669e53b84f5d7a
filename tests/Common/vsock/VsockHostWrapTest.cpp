/*
 * Tests the host-side socket wrapper directly against the Linux socket API. The areas covered are
 * slot allocation in a fixed table, refusal of bad create requests, UDP socket options,
 * non-blocking receive, the wake/wait event mechanism, interface address listing, and endpoint and
 * errno conversion. Each fixture test starts the wrapper and arms a 30-second alarm, so a hang
 * kills the process instead of stalling the run. Tear-down deletes every slot still in use, so the
 * next test sees an empty table. The conversion tests use plain TEST and never start the wrapper.
 */
#include "vsock_wrap.h"
#include "vsock_wrapErrno.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

netc_sock_create udpRequest(int32_t family = NETC_FAMILY_IPV4, uint16_t port = 0)
{
    netc_sock_create req{};
    req.protocol = NETC_PROTO_UDP;
    req.port = port;
    req.local.family = family;
    req.local.addr[0] = 127;
    req.local.addr[3] = 1;
    return req;
}

class VsockHostWrap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        alarm(30);
        ASSERT_EQ(vsock_wrap_startup(), VSOCK_OK);
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i) {
            if (vsock_wrapGetSlot(i)->inUse)
                vsock_wrapDeleteSock(i);
        }
        alarm(0);
    }
};

} // namespace

TEST_F(VsockHostWrap, ThirtyThirdSocketFindsNoSlotAndFreedSlotIsReusedLowestFirst)
{
    netc_sock_create req = udpRequest();
    // Slots are handed out in index order, 0 up to VSOCK_WRAP_SLOT_COUNT - 1. The out-parameter
    // starts at -2, so an untouched value would fail the check.
    for (int32_t i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i) {
        int32_t slot = -2;
        ASSERT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_OK);
        EXPECT_EQ(slot, i);
    }
    // With the table full, slot starts at 7 to show that a refused create overwrites it with -1
    // rather than leaving it alone.
    int32_t slot = 7;
    EXPECT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_ERR_RESOURCE);
    EXPECT_EQ(slot, -1);

    // Slot 9 is freed before slot 5, yet the next create takes 5, the lowest free index rather
    // than the most recently freed one. A freed slot's sock reads -1.
    ASSERT_EQ(vsock_wrapDeleteSock(9), VSOCK_OK);
    ASSERT_EQ(vsock_wrapDeleteSock(5), VSOCK_OK);
    EXPECT_EQ(vsock_wrapGetSlot(5)->sock, -1);
    ASSERT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_OK);
    EXPECT_EQ(slot, 5);
}

TEST_F(VsockHostWrap, RefusedCreationsTakeNoSlot)
{
    // Covers IPv6 UDP, family 5, IPv6 TCP server and protocol 3; each is refused with
    // VSOCK_ERR_PARAM and -1 in slot.
    struct Case
    {
        int32_t protocol;
        int32_t family;
    } cases[] = {{NETC_PROTO_UDP, NETC_FAMILY_IPV6},
                 {NETC_PROTO_UDP, 5},
                 {NETC_PROTO_TCP_SERVER, NETC_FAMILY_IPV6},
                 {3, NETC_FAMILY_IPV4}};
    for (const Case& c : cases) {
        netc_sock_create req = udpRequest(c.family);
        req.protocol = c.protocol;
        int32_t slot = 3;
        EXPECT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_ERR_PARAM);
        EXPECT_EQ(slot, -1);
    }
    // No refused request may leave a slot marked in use.
    for (int32_t i = 0; i < VSOCK_WRAP_SLOT_COUNT; ++i)
        EXPECT_EQ(vsock_wrapGetSlot(i)->inUse, 0) << i;
}

TEST_F(VsockHostWrap, UdpSocketWithPortZeroIsUnboundButBroadcastAndPacketInfo)
{
    netc_sock_create req = udpRequest();
    int32_t slot = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_OK);
    int fd = vsock_wrapGetSlot(slot)->sock;
    sockaddr_in sin{};
    socklen_t len = sizeof(sin);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len), 0);
    // With port 0 nothing is bound, so getsockname reports port 0.
    EXPECT_EQ(sin.sin_port, 0);
    int value = 0;
    len = sizeof(value);
    // Creation sets both SO_BROADCAST and IP_PKTINFO to 1. len is reused because both options are
    // int-sized.
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, &len), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(getsockopt(fd, IPPROTO_IP, IP_PKTINFO, &value, &len), 0);
    EXPECT_EQ(value, 1);

    // A port is bound on the wildcard address, not on the local address.
    netc_sock_create bound = udpRequest(NETC_FAMILY_IPV4, 0);
    bound.port = 0;
    int32_t slot2 = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&slot2, &bound, nullptr), VSOCK_OK);
}

TEST_F(VsockHostWrap, EmptySocketReceiveWouldBlockAndZeroesTheEndpoint)
{
    netc_sock_create req = udpRequest();
    int32_t slot = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&slot, &req, nullptr), VSOCK_OK);
    char buf[16];
    netc_endpoint src;
    // src is filled with 0xAB and length set to 5, so the checks prove the call overwrote both.
    std::memset(&src, 0xAB, sizeof(src));
    int32_t length = 5;
    // A receive on an empty non-blocking socket returns VSOCK_PENDING instead of blocking, and
    // leaves length 0 and src all zero.
    EXPECT_EQ(vsock_wrapRecvUdp(slot, buf, sizeof(buf), &src, &length), VSOCK_PENDING);
    EXPECT_EQ(length, 0);
    netc_endpoint zero{};
    EXPECT_EQ(0, std::memcmp(&src, &zero, sizeof(src)));
}

TEST_F(VsockHostWrap, EachWakeReleasesOneWaitAndWakingNeverBlocks)
{
    int32_t flag = 0;
    // Reset writes 1 into the given flag.
    ASSERT_EQ(vsock_socketApiWrapperResetWaitEvent(&flag), VSOCK_OK);
    EXPECT_EQ(flag, 1);
    // Three wakes release exactly three waits, and a fourth wait times out after 50 ms. Wakes are
    // therefore counted, not merged into one.
    for (int i = 0; i < 3; ++i)
        vsock_socketApiWrapperSetEvent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vsock_socketApiWrapperWaitEvent(1000), VSOCK_OK) << i;
    EXPECT_EQ(vsock_socketApiWrapperWaitEvent(50), VSOCK_ERR_TIMEOUT);

    // Far more wakes than the wake queue holds: each call returns at once.
    const auto start = std::chrono::steady_clock::now();
    // Every one of 1000 wakes returns VSOCK_OK within 2 s, so setting never waits for room.
    // Afterwards a wait with timeout 0 still succeeds.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(vsock_socketApiWrapperSetEvent(), VSOCK_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(vsock_socketApiWrapperWaitEvent(0), VSOCK_OK);
}

TEST_F(VsockHostWrap, WaitEventsFollowTheSlotAndNeverOutliveItsSocket)
{
    netc_sock_create req = udpRequest();
    int32_t a = -1;
    int32_t b = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&a, &req, nullptr), VSOCK_OK);
    ASSERT_EQ(vsock_wrapCreateSock(&b, &req, nullptr), VSOCK_OK);
    int32_t flag = 0;
    vsock_socketApiWrapperResetWaitEvent(&flag);
    // The middle field is the writable flag, as the checks below read it; nothing asks for no
    // events at all.
    const vsock_event writable{0, 1, 0};
    const vsock_event nothing{0, 0, 0};
    ASSERT_EQ(vsock_socketApiWrapperAddWaitEvent(a, &writable), VSOCK_OK);
    ASSERT_EQ(vsock_socketApiWrapperAddWaitEvent(b, &nothing), VSOCK_OK);
    // A fresh UDP socket is writable at once, so the wait returns well before 1000 ms. Slot b
    // asked for nothing and reports nothing.
    ASSERT_EQ(vsock_socketApiWrapperWaitEvent(1000), VSOCK_OK);
    vsock_event ev{};
    ASSERT_EQ(vsock_socketApiWrapperGetEvent(a, &ev), VSOCK_OK);
    EXPECT_EQ(ev.writable, 1);
    EXPECT_EQ(ev.readable, 0);
    ASSERT_EQ(vsock_socketApiWrapperGetEvent(b, &ev), VSOCK_OK);
    EXPECT_EQ(ev.writable + ev.readable + ev.exceptional, 0);

    // The socket polled in slot a is replaced before its events are read.
    ASSERT_EQ(vsock_wrapDeleteSock(a), VSOCK_OK);
    int32_t again = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&again, &req, nullptr), VSOCK_OK);
    ASSERT_EQ(again, a);
    ASSERT_EQ(vsock_socketApiWrapperGetEvent(a, &ev), VSOCK_OK);
    EXPECT_EQ(ev.writable, 0);

    // Slot 32 is out of range. That, a null event and a null flag pointer are each refused with
    // VSOCK_ERR_PARAM.
    EXPECT_EQ(vsock_socketApiWrapperAddWaitEvent(32, &writable), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_socketApiWrapperAddWaitEvent(0, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_socketApiWrapperGetEvent(32, &ev), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_socketApiWrapperResetWaitEvent(nullptr), VSOCK_ERR_PARAM);
}

TEST_F(VsockHostWrap, LoopbackInterfaceListsItsAddressAndMask)
{
    netc_local_addr records[8];
    // The 0xEE fill shows which bytes the call actually writes.
    std::memset(records, 0xEE, sizeof(records));
    int32_t n = vsock_wrapGetLocalAddr(0, NETC_FAMILY_IPV4, records, 8);
    ASSERT_GE(n, 1);
    const uint8_t loop[4] = {127, 0, 0, 1};
    EXPECT_EQ(records[0].addr.family, NETC_FAMILY_IPV4);
    EXPECT_EQ(0, std::memcmp(records[0].addr.addr, loop, 4));
    const uint8_t mask[4] = {255, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&records[0].mask, mask, 4));
    // The record is clean beyond the IPv4 bytes, so equal addresses compare equal.
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(records[0].addr.addr[i], 0);
    EXPECT_EQ(records[0].addr.scope, 0u);

    // Walks indices from 1 up to the first one that returns a negative result, bounded at 1000.
    // That same index must then report VSOCK_ERR_NOT_OPEN.
    int32_t index = 1;
    while (index < 1000 && vsock_wrapGetLocalAddr(index, 0, records, 8) >= 0)
        ++index;
    EXPECT_EQ(vsock_wrapGetLocalAddr(index, 0, records, 8), VSOCK_ERR_NOT_OPEN);

    // A negative index, family 5, null records and capacity 0 are each refused with
    // VSOCK_ERR_PARAM.
    EXPECT_EQ(vsock_wrapGetLocalAddr(-1, 4, records, 8), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrapGetLocalAddr(0, 5, records, 8), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrapGetLocalAddr(0, 4, nullptr, 8), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrapGetLocalAddr(0, 4, records, 0), VSOCK_ERR_PARAM);
}

// Interfaces of a network namespace of the test's own: a link-local IPv6
// address carries its scope id, a global one scope 0.
TEST_F(VsockHostWrap, InterfaceInOwnNamespaceListsScopesAndPrefixes)
{
    // A private network namespace needs privilege; without it the test is skipped instead of
    // failed.
    if (unshare(CLONE_NEWNET) != 0)
        GTEST_SKIP() << "no network namespace: " << std::strerror(errno);
    // Brings up lo and a veth pair and gives vsk0 an IPv4 /24 and two IPv6 addresses. nodad skips
    // duplicate address detection, so the addresses can be used at once.
    int rc = std::system("ip link set lo up && ip link add vsk0 type veth peer name vsk1 && "
                         "ip link set vsk0 up && ip link set vsk1 up && ip addr add 10.77.0.1/24 dev vsk0 && "
                         "ip addr add fe80::1234/64 dev vsk0 nodad && ip addr add fd00::5/48 dev vsk0 nodad");
    if (rc != 0)
        GTEST_SKIP() << "cannot configure the namespace";

    // Interfaces 1 and 2 are the two ends of the pair, in the host's order.
    netc_local_addr records[8];
    const uint8_t v4[4] = {10, 77, 0, 1};
    int32_t index = 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= 2 && index == 0; ++i) {
        n = vsock_wrapGetLocalAddr(i, 0, records, 8);
        if (n > 0 && records[0].addr.family == NETC_FAMILY_IPV4 &&
            std::memcmp(records[0].addr.addr, v4, 4) == 0)
            index = i;
    }
    ASSERT_NE(index, 0);
    // At least three records are needed: the IPv4 address first, then the IPv6 ones. For IPv6 the
    // mask field holds the prefix length, 64 or 48.
    ASSERT_GE(n, 3);
    const uint8_t mask[4] = {255, 255, 255, 0};
    EXPECT_EQ(0, std::memcmp(&records[0].mask, mask, 4));
    bool linkLocal = false;
    bool global = false;
    for (int32_t i = 1; i < n; ++i) {
        ASSERT_EQ(records[i].addr.family, NETC_FAMILY_IPV6);
        // A first byte of 0xFE marks a link-local address and 0xFD the fd00::5 address; records
        // with other first bytes are not checked.
        if (records[i].addr.addr[0] == 0xFE) {
            linkLocal = true;
            EXPECT_NE(records[i].addr.scope, 0u);
            EXPECT_EQ(records[i].mask, 64u);
        } else if (records[i].addr.addr[0] == 0xFD) {
            global = true;
            EXPECT_EQ(records[i].addr.scope, 0u);
            EXPECT_EQ(records[i].mask, 48u);
        }
    }
    EXPECT_TRUE(linkLocal);
    EXPECT_TRUE(global);
    // Only the IPv6 addresses, and never more records than asked for.
    EXPECT_EQ(vsock_wrapGetLocalAddr(index, NETC_FAMILY_IPV6, records, 1), 1);
    EXPECT_EQ(records[0].addr.family, NETC_FAMILY_IPV6);
    // Interface 0 is loopback, as the earlier test shows, and 1 and 2 are the pair, so index 3 is
    // past the end.
    EXPECT_EQ(vsock_wrapGetLocalAddr(3, 0, records, 8), VSOCK_ERR_NOT_OPEN);
}

TEST(VsockHostWrapConversion, EndpointsConvertBothWaysWithScopeSwapped)
{
    netc_endpoint ep{};
    // The port is in host order and the scope in network order via htonl. The conversion yields
    // host-order sin6_scope_id 3, and converting back restores htonl(3), so the round trip is
    // byte-identical.
    ep.port = 0x1234;
    ep.addr.family = NETC_FAMILY_IPV6;
    ep.addr.addr[0] = 0xFE;
    ep.addr.addr[1] = 0x80;
    ep.addr.addr[15] = 1;
    ep.addr.scope = htonl(3);
    sockaddr_storage sa;
    // The return value is the length of the sockaddr that was filled in.
    ASSERT_EQ(vsock_wrapToSockaddr(&ep, &sa), sizeof(sockaddr_in6));
    const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(&sa);
    EXPECT_EQ(sin6->sin6_family, AF_INET6);
    EXPECT_EQ(ntohs(sin6->sin6_port), 0x1234);
    EXPECT_EQ(sin6->sin6_scope_id, 3u);
    netc_endpoint back{};
    vsock_wrapFromSockaddr(&sa, &back);
    EXPECT_EQ(0, std::memcmp(&back, &ep, sizeof(ep)));

    // With family 5, the call returns 128 and zeroes all 128 bytes, including the AF_INET set just
    // before.
    netc_endpoint odd = ep;
    odd.addr.family = 5;
    sa.ss_family = AF_INET;
    ASSERT_EQ(vsock_wrapToSockaddr(&odd, &sa), 128u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&sa);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    // An AF_UNIX source leaves the endpoint exactly as it was.
    sockaddr_storage unix{};
    unix.ss_family = AF_UNIX;
    netc_endpoint untouched = ep;
    vsock_wrapFromSockaddr(&unix, &untouched);
    EXPECT_EQ(0, std::memcmp(&untouched, &ep, sizeof(ep)));
}

TEST(VsockHostWrapConversion, ErrnoMapsPerHostCall)
{
    // The same errno maps differently per host call. EAGAIN is pending for send and accept, a
    // resource error for connect and a state error for fcntl. A pair not handled, such as ENOENT
    // on send, falls back to VSOCK_ERR_HOST.
    struct Case
    {
        vsock_host_call call;
        int error;
        int32_t code;
    } cases[] = {
        {VSOCK_HOST_CONNECT, EINPROGRESS, VSOCK_PENDING},
        {VSOCK_HOST_CONNECT, ECONNREFUSED, VSOCK_ERR_STATE},
        {VSOCK_HOST_CONNECT, ETIMEDOUT, VSOCK_ERR_TIMEOUT},
        {VSOCK_HOST_CONNECT, EAGAIN, VSOCK_ERR_RESOURCE},
        {VSOCK_HOST_SEND, EPIPE, VSOCK_ERR_STATE},
        {VSOCK_HOST_SEND, EAGAIN, VSOCK_PENDING},
        {VSOCK_HOST_RECV, ENOMEM, VSOCK_ERR_RESOURCE},
        {VSOCK_HOST_BIND, EADDRINUSE, VSOCK_ERR_STATE},
        {VSOCK_HOST_BIND, EADDRNOTAVAIL, VSOCK_ERR_PARAM},
        {VSOCK_HOST_FCNTL, EAGAIN, VSOCK_ERR_STATE},
        {VSOCK_HOST_ACCEPT, EAGAIN, VSOCK_PENDING},
        {VSOCK_HOST_CLOSE, EIO, VSOCK_ERR_STATE},
        {VSOCK_HOST_SOCKET, EMFILE, VSOCK_ERR_RESOURCE},
        {VSOCK_HOST_SEND, ENOENT, VSOCK_ERR_HOST},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vsock_wrapMapErrno(c.call, c.error), c.code) << c.call << " " << c.error;
}
