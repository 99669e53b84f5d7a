/*
 * Checks the wire format that the remote command layer builds and parses, with no link involved.
 * The fixture initializes one global manager with only a lock, and helpers build a request with a
 * chosen sequence number, finalize it and copy out its encoded frame. Frames are compared with
 * stored vectors from an independent encoder. Further tests cover parameter padding and the
 * 4096-byte payload limit, command index and sequence number rules, byte-order conversion of
 * address and socket records, and the validity rules for received packets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "RemotePacket.h"
#include "vsock_remote_cmd.h"
#include "vsock_remote_manage.h"

using namespace remote_test;

namespace {

// Shared by all tests and initialized in SetUp with no link functions.
VSOCK_REMOTE_MANAGE g_manager;

class VsockRemotePacketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VSOCK_REMOTE_INIT init{};
        init.lock = managerTestLock;
        ASSERT_EQ(vsock_remoteManageInitialize(&g_manager, &init), 0);
    }

    // Builds a request of a command index with a given sequence number.
    static VSOCK_CMD_DATA* request(uint32_t index, uint32_t seq)
    {
        // A request takes the counter's current value and then advances it, so setting the counter
        // first fixes the frame's sequence number.
        g_manager.seq = seq;
        return vsock_getTxCmdData(&g_manager, index, nullptr, nullptr);
    }

    // Finalises onto the send queue and returns the encoded frame.
    static Bytes finish(VSOCK_CMD_DATA* b)
    {
        // Finalizing queues the buffer, so it is taken straight back off the send queue to copy
        // its frame and return it to the pool.
        EXPECT_EQ(vsock_remoteManageSetTxCmdData(&g_manager, b), 0);
        EXPECT_EQ(vsock_cmd_getStatus(b), VSOCK_CMD_QUEUED);
        EXPECT_EQ(vsock_cmdQueueTake(&g_manager.send), b);
        Bytes frame(b->frame, b->frame + b->length);
        vsock_remoteManageReleaseTxCmdData(&g_manager, b);
        return frame;
    }

    template <typename T, typename Fn> static void addRecord(VSOCK_CMD_DATA* b, T record, Fn hton)
    {
        // Converts the copy to network order and adds it as a type 0 parameter of its full size.
        hton(&record);
        ASSERT_EQ(vsock_cmd_addParam(b, &record, sizeof record, 0), 0);
    }

    static std::map<std::string, std::string> vectors()
    {
        std::map<std::string, std::string> v;
        // Each line holds a vector name and its expected frame in hex; a missing file gives an
        // empty map, which the size check then reports.
        std::ifstream in(std::string(VESK_TEST_DATA_DIR) + "/vsock/remote_packets.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name, hexText;
            fields >> name >> hexText;
            v[name] = hexText;
        }
        return v;
    }
};

netc_addr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t scope = 0)
{
    netc_addr r{};
    r.family = NETC_FAMILY_IPV4;
    r.addr[0] = a;
    r.addr[1] = b;
    r.addr[2] = c;
    r.addr[3] = d;
    r.scope = scope;
    return r;
}

// head fills the leading address bytes and last the final byte; every other byte stays zero.
netc_addr ipv6(std::initializer_list<uint8_t> head, uint8_t last, uint32_t scope)
{
    netc_addr r{};
    r.family = NETC_FAMILY_IPV6;
    std::copy(head.begin(), head.end(), r.addr);
    r.addr[15] = last;
    r.scope = scope;
    return r;
}

// The library's frames equal those of the independent Python encoder.
TEST_F(VsockRemotePacketTest, FramesMatchTheIndependentEncoder)
{
    const auto v = vectors();
    ASSERT_EQ(v.size(), 7u) << "tests/data/vsock/remote_packets.txt";
    std::map<std::string, Bytes> built;

    built["start"] = finish(request(0, 0));

    VSOCK_CMD_DATA* b = request(3, 5);
    vsock_cmd_addParamInt(b, 7);
    netc_sock_create create{};
    create.protocol = NETC_PROTO_UDP;
    create.port = 50000;
    create.local = ipv4(192, 168, 0, 10, 0x01020304);
    create.option = 0x11223344;
    addRecord(b, create, vsock_hton_VSOCK_SOCK_CREATE);
    netc_sock_opt opt{};
    opt.flags = 0x0000000100000040ull;
    opt.second = 0x0102030405060708ull;
    const uint64_t cb = 0x1122334455667788ull;
    std::memcpy(&opt.callback, &cb, sizeof cb);
    addRecord(b, opt, vsock_hton_VSOCK_SOCK_OPT);
    built["create"] = finish(b);

    // Uses the largest sequence number, and the payload includes byte values that the framing
    // itself uses.
    b = request(17, 0xFFFFFFFFu);
    vsock_cmd_addParamInt(b, 100);
    const uint8_t data[] = {0xC0, 0xC1, 0xDB, 'h', 'e', 'l', 'l'};
    vsock_cmd_addParam(b, data, sizeof data, 0);
    netc_endpoint ep{};
    ep.port = 4242;
    ep.addr = ipv6({0xFE, 0x80}, 1, 0);
    const uint8_t scope[4] = {0, 0, 0, 3}; // held in network order
    std::memcpy(&ep.addr.scope, scope, 4);
    addRecord(b, ep, vsock_hton_VSOCK_ENDPOINT);
    vsock_cmd_addParamInt(b, -1);
    built["sendudp_v6"] = finish(b);

    // Answers take no sequence number, so the number being answered is set by hand.
    b = vsock_getTxCmdData(&g_manager, VSOCK_CMDIDX_ANSWER_BASE + 15, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    b->seq = 0xDEADBEEF;
    vsock_cmd_addParamInt(b, VSOCK_ERR_PARAM);
    vsock_cmd_addParamInt(b, -1);
    built["arrived_answer"] = finish(b);

    b = request(19, 9);
    vsock_cmd_addParamInt(b, 2);
    netc_local_addr unit{};
    unit.addr = ipv6({0x20, 0x01, 0x0D, 0xB8}, 5, 7);
    unit.mask = 64;
    addRecord(b, unit, vsock_hton_VSOCK_ADDRUNIT);
    built["setlocal_v6"] = finish(b);

    b = request(10, 3);
    const uint16_t two = 0x1234;
    const uint8_t one = 0xAB;
    // With type 1, two-byte and one-byte values are accepted here; a three-byte value is refused
    // further down.
    EXPECT_EQ(vsock_cmd_addParam(b, &two, 2, 1), 0);
    EXPECT_EQ(vsock_cmd_addParam(b, &one, 1, 1), 0);
    EXPECT_EQ(vsock_cmd_addParam(b, "ABCDE", 5, 0), 0);
    built["small_ints"] = finish(b);

    b = request(24, 11);
    vsock_cmd_addParamInt(b, 1);
    addRecord(b, ipv4(239, 1, 2, 3, 0x0A0B0C0D), vsock_hton_VSOCK_ADDR);
    built["multicast_v4"] = finish(b);

    for (const auto& [name, hexText] : v) {
        ASSERT_TRUE(built.count(name)) << name;
        EXPECT_EQ(hex(built[name]), hexText) << name;
    }
}

TEST_F(VsockRemotePacketTest, ParameterSizesPaddingAndLimits)
{
    VSOCK_CMD_DATA* b = request(13, 0);
    ASSERT_NE(b, nullptr);
    uint8_t* payload = vsock_cmd_rawPacket(b) + VSOCK_PKT_HEADER_SIZE;
    std::memset(payload, 0xEE, 64); // stale bytes must not leak into padding
    EXPECT_EQ(vsock_cmd_addParam(b, "ABCDE", 5, 0), 0);
    // Five bytes take 12: a four-byte parameter header, the data, then three zero bytes of padding
    // to a multiple of four. The int then adds 8, for 20.
    EXPECT_EQ(b->length, 12u);
    EXPECT_EQ(Bytes(payload + 9, payload + 12), (Bytes{0, 0, 0}));
    EXPECT_EQ(vsock_cmd_addParamInt(b, 1), 0);
    EXPECT_EQ(b->length, 20u);
    // A three-byte value with type 1 is refused and is not counted.
    EXPECT_EQ(vsock_cmd_addParam(b, "x", 3, 1), VSOCK_ERR_PARAM);
    EXPECT_EQ(b->count, 2);

    // Exactly 4096 payload bytes fit; one more byte does not.
    static uint8_t big[4096];
    // After the 20 bytes used and a 4-byte header, 4072 data bytes remain; 4073 would pass the
    // limit, so it is refused and the length stays at 20.
    EXPECT_EQ(vsock_cmd_addParam(b, big, 4096 - 20 - 4 + 1, 0), VSOCK_ERR_RESOURCE);
    EXPECT_EQ(b->length, 20u);
    EXPECT_EQ(vsock_cmd_addParam(b, big, 4096 - 20 - 4, 0), 0);
    EXPECT_EQ(b->length, 4096u);
    const Bytes frame = finish(b);
    EXPECT_LE(frame.size(), VSOCK_FRAME_CAPACITY);

    // A finalised packet takes no more parameters and is not finalised twice.
    VSOCK_CMD_DATA* q = request(9, 1);
    ASSERT_EQ(vsock_remoteManageSetTxCmdData(&g_manager, q), 0);
    // After finalizing, both adding a parameter and finalizing again fail with VSOCK_ERR_STATE,
    // and the buffer sits on the send queue only once.
    EXPECT_EQ(vsock_cmd_addParamInt(q, 1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteManageSetTxCmdData(&g_manager, q), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteManageSetTxCmdData(&g_manager, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_cmdQueueTake(&g_manager.send), q);
    EXPECT_EQ(vsock_cmdQueueTake(&g_manager.send), nullptr);
}

TEST_F(VsockRemotePacketTest, CommandIndicesAndSequenceNumbers)
{
    // Index 26 is accepted below, while 27 and 55 are refused, as is a null manager.
    EXPECT_EQ(vsock_getTxCmdData(&g_manager, 27, nullptr, nullptr), nullptr);
    EXPECT_EQ(vsock_getTxCmdData(&g_manager, 55, nullptr, nullptr), nullptr);
    EXPECT_EQ(vsock_getTxCmdData(nullptr, 0, nullptr, nullptr), nullptr);

    g_manager.seq = 41;
    VSOCK_CMD_DATA* answer = vsock_getTxCmdData(&g_manager, VSOCK_CMDIDX_ANSWER_BASE + 5, nullptr, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->kind, 0x82);
    EXPECT_EQ(answer->command, 5);
    EXPECT_EQ(g_manager.seq, 41u); // answers take no number

    VSOCK_CMD_DATA* a = vsock_getTxCmdData(&g_manager, 3, nullptr, nullptr);
    // Reinitializing keeps the sequence counter: a got 41, and the next request gets 42.
    ASSERT_EQ(vsock_remoteManageReinitialize(&g_manager), 0);
    VSOCK_CMD_DATA* c = vsock_getTxCmdData(&g_manager, 26, nullptr, nullptr);
    EXPECT_EQ(a->seq, 41u);
    EXPECT_EQ(c->seq, 42u);
    // Index 26 maps to kind 2, command 19.
    EXPECT_EQ(c->kind, 2);
    EXPECT_EQ(c->command, 19);

    // The pool runs dry after 51 buffers.
    ASSERT_EQ(vsock_remoteManageReinitialize(&g_manager), 0);
    for (uint32_t i = 0; i < VSOCK_REMOTE_BUFFERS; ++i)
        ASSERT_NE(vsock_getTxCmdData(&g_manager, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(vsock_getTxCmdData(&g_manager, 0, nullptr, nullptr), nullptr);
    // A null buffer reports VSOCK_CMD_NO_BUFFER as its status.
    EXPECT_EQ(vsock_cmd_getStatus(nullptr), VSOCK_CMD_NO_BUFFER);
}

TEST_F(VsockRemotePacketTest, RecordConversionsRoundTrip)
{
    // Expected wire bytes of the family field (bytes 0 to 3) and of the scope field (bytes 20 to
    // 23) after conversion.
    struct Case
    {
        netc_addr addr;
        Bytes familyWire;
        Bytes scopeWire;
    } cases[] = {
        {ipv4(10, 0, 0, 1, 0x01020304), {0, 0, 0, 4}, {4, 3, 2, 1}},
        {ipv6({0xFE, 0x80}, 1, 0x01020304), {0, 0, 0, 6}, {1, 2, 3, 4}},
    };
    // The IPv6 scope is written most significant byte first. The IPv4 scope keeps host order, so
    // its expected bytes 4, 3, 2, 1 hold on a little-endian host.
    for (const Case& c : cases) {
        netc_addr r = c.addr;
        vsock_hton_VSOCK_ADDR(&r);
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        EXPECT_EQ(Bytes(p, p + 4), c.familyWire);
        EXPECT_EQ(Bytes(p + 20, p + 24), c.scopeWire);
        vsock_ntoh_VSOCK_ADDR(&r);
        EXPECT_EQ(std::memcmp(&r, &c.addr, sizeof r), 0);

        netc_local_addr u{c.addr, 24};
        const netc_local_addr u0 = u;
        vsock_hton_VSOCK_ADDRUNIT(&u);
        vsock_ntoh_VSOCK_ADDRUNIT(&u);
        EXPECT_EQ(std::memcmp(&u, &u0, sizeof u), 0);

        netc_endpoint e{};
        e.port = 0x1234;
        e.addr = c.addr;
        const netc_endpoint e0 = e;
        vsock_hton_VSOCK_ENDPOINT(&e);
        // The port leads the endpoint record and is written most significant byte first, so 0x1234
        // starts with 0x12.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&e)[0], 0x12);
        vsock_ntoh_VSOCK_ENDPOINT(&e);
        EXPECT_EQ(std::memcmp(&e, &e0, sizeof e), 0);

        netc_sock_create s{};
        s.protocol = 2;
        s.port = 80;
        s.local = c.addr;
        s.option = 9;
        const netc_sock_create s0 = s;
        vsock_hton_VSOCK_SOCK_CREATE(&s);
        vsock_ntoh_VSOCK_SOCK_CREATE(&s);
        EXPECT_EQ(std::memcmp(&s, &s0, sizeof s), 0);
    }
    // The option record also round-trips with a null callback.
    netc_sock_opt o{0x1234567800000040ull, 7, nullptr};
    const netc_sock_opt o0 = o;
    vsock_hton_VSOCK_SOCK_OPT(&o);
    vsock_ntoh_VSOCK_SOCK_OPT(&o);
    EXPECT_EQ(std::memcmp(&o, &o0, sizeof o), 0);
    // A null record is refused.
    EXPECT_EQ(vsock_hton_VSOCK_ADDR(nullptr), VSOCK_ERR_PARAM);
}

// Validity rules of a received packet.
TEST_F(VsockRemotePacketTest, ReceivedPacketValidity)
{
    Packet base;
    base.kind = 0x81;
    base.params = {be32(0), Bytes{1, 2, 3, 4, 5}};
    const Bytes good = buildPacket(base);
    // Copies the good packet with one byte changed.
    auto with = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // Eleven parameters, an empty last parameter and an empty first parameter probe the parameter
    // rules; only the empty first parameter is accepted.
    Packet eleven = base;
    eleven.params.assign(11, be32(1));
    Packet zeroLast = base;
    zeroLast.params = {be32(0), Bytes{}};
    Packet zeroFirst = base;
    zeroFirst.params = {Bytes{}, be32(0)};
    // By the offsets used, byte 0 holds the magic, byte 7 part of the length, byte 15 the
    // parameter count, and parameters start at 16. The overrun case changes a byte in the second
    // parameter's header at 16 + 8, which follows the first parameter's 4-byte header and 4 data
    // bytes.
    struct Case
    {
        const char* name;
        Bytes packet;
        bool valid;
    } cases[] = {
        {"good", good, true},
        {"empty header only", buildPacket(Packet{}), true},
        {"short", Bytes(good.begin(), good.begin() + 15), false},
        {"magic", with(0, 'X'), false},
        {"length field", with(7, static_cast<uint8_t>(good[7] + 4)), false},
        {"count too high", with(15, 3), false},
        {"count too low", with(15, 1), false},
        {"parameter overruns", with(16 + 8 + 1, 9), false},
        {"eleven parameters", buildPacket(eleven), false},
        {"zero-length last parameter", buildPacket(zeroLast), false},
        {"zero-length first parameter", buildPacket(zeroFirst), true},
    };
    for (const Case& c : cases) {
        VSOCK_PARAM_VIEW views[VSOCK_PKT_MAX_PARAMS];
        uint32_t count = 99;
        const int32_t rc =
            vsock_cmd_parsePacket(c.packet.data(), static_cast<uint32_t>(c.packet.size()), views, &count);
        // Every invalid packet must reset count from its initial 99 to 0.
        EXPECT_EQ(rc == 0, c.valid) << c.name;
        if (!c.valid) {
            EXPECT_EQ(count, 0u) << c.name;
        }
    }
    VSOCK_PARAM_VIEW views[VSOCK_PKT_MAX_PARAMS];
    uint32_t count = 0;
    ASSERT_EQ(vsock_cmd_parsePacket(good.data(), static_cast<uint32_t>(good.size()), views, &count), 0);
    EXPECT_EQ(count, 2u);
    // A five-byte parameter parses but is not an int. Views past the count are cleared, so
    // views[2] has no data.
    EXPECT_EQ(views[1].length, 5);
    EXPECT_EQ(views[1].type, 1);
    EXPECT_EQ(views[2].data, nullptr);
    int32_t v = 1;
    EXPECT_EQ(vsock_cmd_viewInt(&views[0], &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(vsock_cmd_viewInt(&views[1], &v), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_cmd_viewInt(&views[2], &v), VSOCK_ERR_PARAM);
}

} // namespace
