/*
 * Checks vsock_ntop and vsock_pton, which turn a netc_addr into text and back. The v6 helper
 * builds an IPv6 address from 16-bit groups, and ntop wraps vsock_ntop with a large buffer,
 * recording a failure without stopping the test. The tables fix the text form: uppercase hex, and
 * "::" only for the first longest run of at least two zero groups. A ::FFFF: prefix gets a dotted
 * IPv4 tail. The last test feeds canonical text through pton and back through ntop.
 */
#include "vsock_addrText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writes each group high byte first, so 0x2001 becomes addr[0] = 0x20 and addr[1] = 0x01. Bytes
// past the given groups keep the values of netc_addr_any, and callers here always pass eight
// groups.
netc_addr v6(std::initializer_list<uint16_t> groups)
{
    netc_addr a = netc_addr_any;
    a.family = NETC_FAMILY_IPV6;
    int i = 0;
    for (uint16_t g : groups) {
        a.addr[2 * i] = static_cast<uint8_t>(g >> 8);
        a.addr[2 * i + 1] = static_cast<uint8_t>(g & 0xFF);
        ++i;
    }
    return a;
}

std::string ntop(const netc_addr& a)
{
    // 64 bytes is more than the 40 that the longest IPv6 text plus its NUL needs, so this buffer
    // never causes a failure.
    char buf[64];
    EXPECT_EQ(vsock_ntop(&a, buf, sizeof(buf)), VSOCK_OK);
    return buf;
}

} // namespace

// Ties go to the first run: 2001:DB8:0:0:1:0:0:1 has two runs of two and compresses the first. A
// longer later run wins, as in 1:0:0:0:2:3:0:0. A single zero group, as in 1:0:2:0:..., is never
// compressed.
TEST(VsockHostAddrText, Ipv6TextCompressesLongestFirstZeroRun)
{
    struct Case
    {
        netc_addr addr;
        const char* text;
    } cases[] = {
        {v6({0x2001, 0xDB8, 0, 0, 1, 0, 0, 1}), "2001:DB8::1:0:0:1"},
        {v6({0, 0, 0, 0, 0, 0xFFFF, 0xC0A8, 1}), "::FFFF:192.168.0.1"},
        {v6({1, 0, 2, 0, 3, 0, 4, 0}), "1:0:2:0:3:0:4:0"},
        {v6({1, 0, 0, 0, 2, 3, 0, 0}), "1::2:3:0:0"},
        {v6({1, 2, 3, 4, 5, 6, 7, 0}), "1:2:3:4:5:6:7:0"},
        {v6({0, 0, 0, 0, 0, 0, 0, 0}), "::"},
        {v6({0, 0, 0, 0, 0, 0, 0, 1}), "::1"},
        {v6({1, 0, 0, 0, 0, 0, 0, 0}), "1::"},
        {v6({0xFE80, 0, 0, 0, 0xABCD, 0xEF, 0, 0}), "FE80::ABCD:EF:0:0"},
        {v6({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
         "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ntop(c.addr), c.text);
}

TEST(VsockHostAddrText, NtopNeedsRoomForTextAndNulAndLeavesBufferOnFailure)
{
    netc_addr a = netc_addr_any;
    a.family = NETC_FAMILY_IPV4;
    a.addr[0] = 10;
    a.addr[3] = 1;
    char buf[16];
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(vsock_ntop(&a, buf, 8), VSOCK_ERR_FAIL);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(vsock_ntop(&a, buf, 9), VSOCK_OK);
    EXPECT_STREQ(buf, "10.0.0.1");

    char longest[40];
    netc_addr full = v6({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    EXPECT_EQ(vsock_ntop(&full, longest, 39), VSOCK_ERR_FAIL);
    EXPECT_EQ(vsock_ntop(&full, longest, 40), VSOCK_OK);

    netc_addr other = a;
    other.family = 5;
    EXPECT_EQ(vsock_ntop(&other, buf, sizeof(buf)), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_ntop(nullptr, buf, sizeof(buf)), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_ntop(&a, nullptr, sizeof(buf)), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_ntop(&a, buf, 0), VSOCK_ERR_PARAM);
}

TEST(VsockHostAddrText, PtonIpv4)
{
    struct Case
    {
        const char* text;
        int32_t result;
        uint8_t bytes[4];
    } cases[] = {
        {"192.168.0.1", VSOCK_OK, {0xC0, 0xA8, 0x00, 0x01}},
        {"0.0.0.0", VSOCK_OK, {0, 0, 0, 0}},
        {"255.255.255.255", VSOCK_OK, {255, 255, 255, 255}},
        {"1.2.3.4 ", VSOCK_OK, {1, 2, 3, 4}},
        {"01.2.3.4", VSOCK_ERR_FAIL, {}},
        {"256.1.1.1", VSOCK_ERR_FAIL, {}},
        {"1.2.3", VSOCK_ERR_FAIL, {}},
        {"1.2.3.", VSOCK_ERR_FAIL, {}},
        {"", VSOCK_ERR_FAIL, {}},
        {"a.1.1.1", VSOCK_ERR_FAIL, {}},
        {"1.2.3.0x", VSOCK_ERR_HOST, {}},
    };
    for (const Case& c : cases) {
        netc_addr out = netc_addr_any;
        // A marker scope value shows whether pton wrote to out: success must reset scope to 0, and
        // failure must leave it as 77.
        out.scope = 77;
        EXPECT_EQ(vsock_pton(NETC_FAMILY_IPV4, c.text, &out), c.result) << c.text;
        if (c.result == VSOCK_OK) {
            EXPECT_EQ(out.family, NETC_FAMILY_IPV4);
            EXPECT_EQ(0, std::memcmp(out.addr, c.bytes, 4)) << c.text;
            EXPECT_EQ(out.scope, 0u);
        } else {
            EXPECT_EQ(out.scope, 77u) << "written on failure: " << c.text;
        }
    }
}

// Unlike IPv4, a group with leading zeros ("0001") is accepted. A dotted tail is accepted only
// after an all-zero or ::ffff prefix. "::" is rejected when eight groups are already given or when
// it appears twice.
TEST(VsockHostAddrText, PtonIpv6)
{
    struct Case
    {
        const char* text;
        int32_t result;
        netc_addr expected;
    } cases[] = {
        {"::", VSOCK_OK, v6({0, 0, 0, 0, 0, 0, 0, 0})},
        {"fe80::1", VSOCK_OK, v6({0xFE80, 0, 0, 0, 0, 0, 0, 1})},
        {"::ffff:1.2.3.4", VSOCK_OK, v6({0, 0, 0, 0, 0, 0xFFFF, 0x0102, 0x0304})},
        {"::1.2.3.4", VSOCK_OK, v6({0, 0, 0, 0, 0, 0, 0x0102, 0x0304})},
        {"2001:DB8:0:0:1:0:0:1", VSOCK_OK, v6({0x2001, 0xDB8, 0, 0, 1, 0, 0, 1})},
        {"1::", VSOCK_OK, v6({1, 0, 0, 0, 0, 0, 0, 0})},
        {"0001:2::3", VSOCK_OK, v6({1, 2, 0, 0, 0, 0, 0, 3})},
        {"1::2::3", VSOCK_ERR_FAIL, {}},
        {":1::2", VSOCK_ERR_FAIL, {}},
        {"1:2:3:4:5:6:7:8:9", VSOCK_ERR_FAIL, {}},
        {"1:2:3:4:5:6:7", VSOCK_ERR_FAIL, {}},
        {"1:2:3:4::5:6:7:8", VSOCK_ERR_FAIL, {}},
        {"1:", VSOCK_ERR_FAIL, {}},
        {"10000::", VSOCK_ERR_FAIL, {}},
        {"1::g", VSOCK_ERR_FAIL, {}},
        {"1::1.2.3.4", VSOCK_ERR_FAIL, {}},
        {"::fffe:1.2.3.4", VSOCK_ERR_FAIL, {}},
        {"", VSOCK_ERR_FAIL, {}},
    };
    for (const Case& c : cases) {
        netc_addr out = netc_addr_any;
        EXPECT_EQ(vsock_pton(NETC_FAMILY_IPV6, c.text, &out), c.result) << c.text;
        if (c.result == VSOCK_OK) {
            // The whole struct is compared, so a successful parse must set every byte exactly as
            // v6 does, including bytes outside the groups.
            EXPECT_EQ(0, std::memcmp(&out, &c.expected, sizeof(out))) << c.text;
        }
    }
}

TEST(VsockHostAddrText, PtonRejectsBadArguments)
{
    netc_addr out;
    // Family 5 is neither IPv4 nor IPv6, and it is rejected with the same code as a null text or
    // output pointer.
    EXPECT_EQ(vsock_pton(5, "1.2.3.4", &out), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_pton(NETC_FAMILY_IPV4, nullptr, &out), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_pton(NETC_FAMILY_IPV4, "1.2.3.4", nullptr), VSOCK_ERR_PARAM);
}

TEST(VsockHostAddrText, TextRoundTripsThroughBothDirections)
{
    // Each text is already in ntop's canonical form, so the round trip must reproduce it byte for
    // byte. Lowercase input would come back uppercase.
    const char* texts[] = {
        "2001:DB8::1:0:0:1", "::FFFF:10.20.30.40", "FE80::1", "::", "1::", "A:B:C:D:E:F:1:2"};
    for (const char* t : texts) {
        netc_addr a;
        ASSERT_EQ(vsock_pton(NETC_FAMILY_IPV6, t, &a), VSOCK_OK) << t;
        EXPECT_EQ(ntop(a), t);
    }
}
