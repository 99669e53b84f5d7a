// The datagram codec: every check in its order, field decoding, building, and
// the processor's payload of four texts.
#include "KsdpDatagram.h"
#include "KsdpTestSupport.h"
#include "ksdp_status.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each case changes one field of a default datagram, so the decode result names the first check
// that field fails.
struct CheckCase
{
    const char* what;
    DatagramSpec spec;
    size_t cut; // received length when not 0
    KsdpDatagramCheck expected;
};

// A default datagram with only the name replaced.
DatagramSpec withName(const std::string& name)
{
    DatagramSpec s;
    s.name = name;
    return s;
}

// Applies edit to a default spec, so each case changes only the fields it tests.
DatagramSpec spec(std::function<void(DatagramSpec&)> edit)
{
    DatagramSpec s;
    edit(s);
    return s;
}

// Scratch outputs are used when the caller does not need them, so decoding always has somewhere to
// write.
KsdpDatagramCheck decode(const Bytes& d, _KSDP_HOST_INFO* host = nullptr, uint8_t* flags = nullptr)
{
    _KSDP_HOST_INFO h{};
    uint8_t f = 0;
    return ksdp_decodeDatagram(d.data(), static_cast<uint32_t>(d.size()), host ? host : &h,
                               flags ? flags : &f);
}

TEST(KsdpDatagram, ChecksInOrder)
{
    // A one-byte name with no payload is the smallest datagram at 34 bytes. The largest, with a
    // 255-byte name and 1024-byte payload, is 1312 bytes, as EncodeRoundTripsAndLimits shows.
    // Length fields 27 and 1307 lie just outside the range the cases accept. "N 0" sets L to 28
    // and adds a trailer byte, so the earlier checks pass and the empty name is what gets
    // rejected.
    const std::vector<CheckCase> cases = {
        {"34 bytes, N 1, M 0", withName("a"), 0, KSDP_DGRAM_ACCEPTED},
        {"33 bytes", withName("a"), 33, KSDP_DGRAM_SHORT},
        {"empty", withName("a"), 1, KSDP_DGRAM_SHORT},
        {"L 27", spec([](DatagramSpec& s) { s.lengthField = 27; }), 0, KSDP_DGRAM_LENGTH_RANGE},
        {"L 1307 complete", spec([](DatagramSpec& s) {
             s.name = std::string(255, 'n');
             s.payload = Bytes(1024, 1);
             s.lengthField = 1307;
             s.trailer = {0};
         }),
         0, KSDP_DGRAM_LENGTH_RANGE},
        {"L beyond received", spec([](DatagramSpec& s) { s.lengthField = 27 + 8 + 1; }), 0,
         KSDP_DGRAM_TRUNCATED},
        {"N 0", spec([](DatagramSpec& s) {
             s.name = "";
             s.trailer = {0};
             s.lengthField = 28;
         }),
         0, KSDP_DGRAM_NO_NAME},
        {"name beyond L", spec([](DatagramSpec& s) {
             s.name = "abcdefgh";
             s.lengthField = 30;
         }),
         0, KSDP_DGRAM_NAME_OVERRUN},
        {"M 1025", spec([](DatagramSpec& s) { s.payloadField = 1025; }), 0, KSDP_DGRAM_PAYLOAD_RANGE},
        {"M short of L", spec([](DatagramSpec& s) {
             s.payload = {1, 2, 3};
             s.payloadField = 2;
         }),
         0, KSDP_DGRAM_LENGTH_MISMATCH},
        {"extra bytes after L + 6", spec([](DatagramSpec& s) {
             s.trailer = {9, 9, 9};
         }),
         0, KSDP_DGRAM_ACCEPTED},
        {"largest", spec([](DatagramSpec& s) {
             s.name = std::string(255, 'n');
             s.payload = Bytes(1024, 7);
         }),
         0, KSDP_DGRAM_ACCEPTED},
    };
    for (const CheckCase& c : cases) {
        Bytes d = buildDatagram(c.spec);
        if (c.cut != 0)
            d.resize(c.cut);
        // decode runs a second time only to print the text of the check it returned.
        EXPECT_EQ(c.expected, decode(d)) << c.what << ": " << ksdp_datagramCheckText(decode(d));
    }
    Bytes bad = buildDatagram(DatagramSpec{});
    // Changing a byte of the magic leaves every other field valid, so only the magic check can
    // reject it.
    bad[3] = 'X';
    EXPECT_EQ(KSDP_DGRAM_MAGIC, decode(bad));
}

TEST(KsdpDatagram, RejectionLeavesHostUntouched)
{
    // The 0xAB fill shows whether a rejected datagram wrote anything into the host.
    _KSDP_HOST_INFO host;
    std::memset(&host, 0xAB, sizeof(host));
    Bytes d = buildDatagram(spec([](DatagramSpec& s) { s.payloadField = 1025; }));
    EXPECT_NE(KSDP_DGRAM_ACCEPTED, decode(d, &host));
    EXPECT_EQ(0xAB, host.kind);
}

TEST(KsdpDatagram, DecodesFields)
{
    struct FamilyCase
    {
        uint8_t familyByte;
        int32_t family;
        int bytes;
    };
    // Family bytes 0, 4 and 5 all decode as family 4 with 4 address bytes; 6 decodes as family 6
    // with 16.
    for (const FamilyCase& fc :
         {FamilyCase{0, 4, 4}, FamilyCase{4, 4, 4}, FamilyCase{5, 4, 4}, FamilyCase{6, 6, 16}}) {
        DatagramSpec s;
        // 0xDC splits into the answer bit 0x80, reserved (0x50 >> 4) = 5 and status 0x0C = 12.
        s.flags = 0x80 | 0x50 | 0x0C; // answer, reserved 5, status 12
        s.family = fc.familyByte;
        for (int i = 0; i < 16; ++i)
            s.address[i] = static_cast<uint8_t>(i + 1);
        s.payload = devicePayload("Norval", "Vesk", "Studio A");
        _KSDP_HOST_INFO h{};
        uint8_t flags = 0;
        ASSERT_EQ(KSDP_DGRAM_ACCEPTED, decode(buildDatagram(s), &h, &flags));
        EXPECT_EQ(fc.family, h.address.family);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(i < fc.bytes ? i + 1 : 0, h.address.addr[i]) << "family byte " << int(fc.familyByte);
        EXPECT_EQ(0u, h.address.scope);
        EXPECT_EQ(KSDP_KIND_ANSWER, h.kind);
        EXPECT_EQ(5, h.reserved);
        EXPECT_EQ(12, h.status);
        EXPECT_EQ(0xDC, flags);
        EXPECT_EQ(0xDC, h.rawFlags);
        // The raw flags and family byte are kept exactly as received, alongside the decoded
        // values.
        EXPECT_EQ(fc.familyByte, h.rawFamily);
        EXPECT_EQ(0, std::memcmp(h.mac, s.mac, 6));
        EXPECT_EQ(8, h.nameLength);
        EXPECT_EQ(0, std::memcmp(h.name, "_kpa-scp", 8));
        EXPECT_EQ(0, h.name[8]);
        EXPECT_EQ(s.payload.size(), h.payloadLength);
        EXPECT_EQ(0, std::memcmp(h.payload, s.payload.data(), s.payload.size()));
        EXPECT_EQ(0, std::memcmp(h.magic, "KSDP", 4));
    }
    DatagramSpec q;
    // Without the top bit the datagram decodes as a query, and the low bits give status 3.
    q.flags = 0x03;
    _KSDP_HOST_INFO h{};
    ASSERT_EQ(KSDP_DGRAM_ACCEPTED, decode(buildDatagram(q), &h));
    EXPECT_EQ(KSDP_KIND_QUERY, h.kind);
    EXPECT_EQ(3, h.status);
}

TEST(KsdpDatagram, EncodeRoundTripsAndLimits)
{
    const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    const Bytes payload = devicePayload("a", "b", "c");
    uint8_t out[KSDP_DATAGRAM_MAX];
    uint32_t length = 0;
    const netc_addr a = ipv4(10, 0, 0, 2);
    ASSERT_EQ(KSDP_E_OK, ksdp_encodeDatagram(out, sizeof(out), 0x00, a, mac,
                                             reinterpret_cast<const uint8_t*>("_kpa-scp"), 8, payload.data(),
                                             static_cast<uint16_t>(payload.size()), &length));
    DatagramSpec s;
    s.flags = 0x00;
    // The builder's 16-byte address is cleared so that only the four IPv4 bytes are set, as in the
    // encoded datagram.
    std::memset(s.address, 0, 16);
    std::memcpy(s.address, a.addr, 4);
    std::memcpy(s.mac, mac, 6);
    s.payload = payload;
    // The encoder must produce exactly the bytes the test builder lays out for the same fields.
    EXPECT_EQ(buildDatagram(s), Bytes(out, out + length));

    // 255 + 1024 + 33 fits 1480; a caller's smaller buffer does not.
    const Bytes name(255, 'n'), big(1024, 1);
    EXPECT_EQ(KSDP_E_OK,
              ksdp_encodeDatagram(out, sizeof(out), 0, a, mac, name.data(), 255, big.data(), 1024, &length));
    EXPECT_EQ(1312u, length);
    EXPECT_EQ(KSDP_E_NORES,
              ksdp_encodeDatagram(out, 100, 0, a, mac, name.data(), 255, big.data(), 1024, &length));
    // A null name paired with a nonzero name length is refused.
    EXPECT_EQ(KSDP_E_PAR, ksdp_encodeDatagram(out, sizeof(out), 0, a, mac, nullptr, 3, nullptr, 0, &length));
}

// Each text is a length byte followed by that many bytes. A length that runs past the end makes
// that text and every later one empty. A zero length gives one empty text, and bytes after the
// fourth text are ignored.
TEST(KsdpDatagram, DevicePayloadTexts)
{
    struct PayloadCase
    {
        const char* what;
        Bytes payload;
        std::array<std::string, 4> texts;
    };
    const std::vector<PayloadCase> cases = {
        {"gap and short", {3, 'a', 'b', 'c', 0, 2, 'x', 'y'}, {"abc", "", "xy", ""}},
        {"first length beyond", {9, 'a', 'b'}, {"", "", "", ""}},
        {"empty", {}, {"", "", "", ""}},
        {"later length beyond", {1, 'a', 1, 'b', 5, 'c'}, {"a", "b", "", ""}},
        {"bytes after the fourth", {1, 'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e'}, {"a", "b", "c", "d"}},
        {"length byte as last byte", {1, 'a', 1}, {"a", "", "", ""}},
    };
    for (const PayloadCase& c : cases) {
        T_KSDP_DEVICE_TEXTS t;
        ksdp_parseDevicePayload(c.payload.data(), static_cast<uint32_t>(c.payload.size()), &t);
        for (int i = 0; i < KSDP_DEVICE_TEXT_COUNT; ++i) {
            EXPECT_EQ(c.texts[i], std::string(t.text[i], t.length[i])) << c.what << " text " << i;
            // Each text must be terminated at its length, even when it is empty.
            EXPECT_EQ('\0', t.text[i][t.length[i]]);
        }
    }
}

TEST(KsdpStatus, EveryCodeHasText)
{
    // Every listed status code must have its own text.
    for (int32_t code : {KSDP_E_OK, KSDP_E_NOROOM, KSDP_E_START, KSDP_E_PAR, KSDP_E_STATE, KSDP_E_NOINIT,
                         KSDP_E_BUSY, KSDP_E_NORES, KSDP_E_SOCKET, KSDP_R_STARTS_REMAIN})
        EXPECT_STRNE("unknown status", ksdp_statusText(code)) << std::hex << code;
    // A code outside the list falls back to "unknown status".
    EXPECT_STREQ("unknown status", ksdp_statusText(0x80000006));
}

} // namespace
