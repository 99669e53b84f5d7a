/*
 * Validates received KSDP datagrams, decodes them into host records, encodes outgoing datagrams
 * and splits a device answer payload into its texts. Decoding runs the check table in order and
 * stops at the first failure, whose index is the KsdpDatagramCheck result. Fields read by a check
 * are kept in a Fields value for the checks after it and for copying out.
 */
#include "KsdpDatagram.h"

#include "ksdp_status.h"

#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'K', 'S', 'D', 'P'};

uint16_t readU16(const uint8_t* p)
{
    // Big-endian: bytes 0x01 0x2C read as 300.
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void writeU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// What a check sees: the received bytes and the fields read so far. Each
// field is read only after the checks before it guarantee it is inside.
struct Fields
{
    const uint8_t* data;
    uint32_t received;
    uint32_t L;
    uint32_t N;
    uint32_t M;
};

using Check = bool (*)(Fields& f); // true: the datagram fails this check

// Entry 0 stands for acceptance and is never called. The order matters: checking for 34 bytes
// first makes the magic, L and N bytes readable, and the truncation check must run before N and M
// are read from the body.
constexpr Check kChecks[KSDP_DGRAM_CHECK_COUNT] = {
    nullptr,
    [](Fields& f) { return f.received < KSDP_RECEIVED_MIN; },
    [](Fields& f) { return std::memcmp(f.data, kMagic, 4) != 0; },
    [](Fields& f) {
        f.L = readU16(f.data + KSDP_POS_LENGTH);
        return f.L < KSDP_LENGTH_MIN || f.L > KSDP_LENGTH_MAX;
    },
    [](Fields& f) { return f.L + 6 > f.received; },
    [](Fields& f) {
        f.N = f.data[KSDP_POS_NAME_LENGTH];
        return f.N == 0;
    },
    // 33 + N <= L + 6 also keeps the two M bytes at 31 + N inside the datagram.
    [](Fields& f) { return KSDP_FIXED_BYTES + f.N > f.L + 6; },
    [](Fields& f) {
        f.M = readU16(f.data + KSDP_POS_NAME + f.N);
        return f.M > KSDP_PAYLOAD_MAX;
    },
    [](Fields& f) { return KSDP_FIXED_BYTES + f.N + f.M != f.L + 6; },
};

constexpr const char* kCheckTexts[KSDP_DGRAM_CHECK_COUNT] = {
    "accepted",
    "shorter than 34 bytes",
    "magic is not KSDP",
    "length field outside 28..1306",
    "truncated",
    "empty service name",
    "service name beyond the datagram",
    "payload longer than 1024 bytes",
    "length field does not match name and payload",
};

} // namespace

const char* ksdp_datagramCheckText(KsdpDatagramCheck check)
{
    // Indexes outside the table give a fixed text instead of reading past it.
    if (check < 0 || check >= KSDP_DGRAM_CHECK_COUNT)
        return "unknown check";
    return kCheckTexts[check];
}

KsdpDatagramCheck ksdp_decodeDatagram(const uint8_t* data, uint32_t length, _KSDP_HOST_INFO* host,
                                      uint8_t* flags, KsdpDatagramLayout* layout)
{
    // A null argument is reported as KSDP_DGRAM_SHORT.
    if (data == nullptr || host == nullptr || flags == nullptr)
        return KSDP_DGRAM_SHORT;
    Fields f{data, length, 0, 0, 0};
    // Starts at 1 because entry 0 of kChecks is null.
    for (int i = 1; i < KSDP_DGRAM_CHECK_COUNT; ++i) {
        if (kChecks[i](f))
            return static_cast<KsdpDatagramCheck>(i);
    }
    const uint8_t flagByte = data[KSDP_POS_FLAGS];
    const uint8_t family = data[KSDP_POS_FAMILY];
    // host is cleared only after every check has passed, which is what leaves it unchanged on
    // rejection.
    std::memset(host, 0, sizeof(*host));
    host->kind = (flagByte & KSDP_FLAG_ANSWER) != 0 ? KSDP_KIND_ANSWER : KSDP_KIND_QUERY;
    // The flags byte is split into bits 6..4 as reserved and bits 3..0 as status. For example,
    // 0x35 gives reserved 3 and status 5.
    host->reserved = static_cast<uint8_t>((flagByte >> 4) & 0x07);
    host->status = static_cast<uint8_t>(flagByte & 0x0F);
    // Any family byte other than IPv6 is decoded as IPv4 and copies 4 address bytes.
    if (family == NETC_FAMILY_IPV6) {
        host->address.family = NETC_FAMILY_IPV6;
        std::memcpy(host->address.addr, data + KSDP_POS_ADDRESS, 16);
    } else {
        host->address.family = NETC_FAMILY_IPV4;
        std::memcpy(host->address.addr, data + KSDP_POS_ADDRESS, 4);
    }
    std::memcpy(host->mac, data + KSDP_POS_MAC, 6);
    host->nameLength = static_cast<uint8_t>(f.N);
    std::memcpy(host->name, data + KSDP_POS_NAME, f.N);
    host->payloadLength = static_cast<uint16_t>(f.M);
    // M is at most the payload limit after check 7, and the exact-fit check keeps the copy inside
    // the received bytes.
    std::memcpy(host->payload, data + KSDP_FIXED_BYTES + f.N, f.M);
    std::memcpy(host->magic, data, 4);
    host->rawFlags = flagByte;
    host->rawFamily = family;
    *flags = flagByte;
    if (layout != nullptr) {
        layout->flags = KSDP_POS_FLAGS;
        layout->family = KSDP_POS_FAMILY;
        layout->address = KSDP_POS_ADDRESS;
        layout->mac = KSDP_POS_MAC;
        layout->nameLength = KSDP_POS_NAME_LENGTH;
        layout->name = KSDP_POS_NAME;
        layout->payloadLength = KSDP_POS_NAME + f.N;
        layout->payload = KSDP_FIXED_BYTES + f.N;
    }
    return KSDP_DGRAM_ACCEPTED;
}

int32_t ksdp_encodeDatagram(uint8_t* out, uint32_t capacity, uint8_t flags, const netc_addr& address,
                            const uint8_t* mac, const uint8_t* name, uint8_t nameLength,
                            const uint8_t* payload, uint16_t payloadLength, uint32_t* length)
{
    if (out == nullptr || mac == nullptr || length == nullptr || (name == nullptr && nameLength > 0) ||
        (payload == nullptr && payloadLength > 0))
        return KSDP_E_PAR;
    // Example: a 5-byte name and a 10-byte payload give 48 bytes, written with L 42.
    const uint32_t total = KSDP_FIXED_BYTES + nameLength + payloadLength;
    if (total > KSDP_DATAGRAM_MAX || total > capacity)
        return KSDP_E_NORES;
    // Zeroing the whole output first leaves the 12 unused address bytes of an IPv4 address as
    // zeros.
    std::memset(out, 0, total);
    std::memcpy(out, kMagic, 4);
    writeU16(out + KSDP_POS_LENGTH, total - 6);
    out[KSDP_POS_FLAGS] = flags;
    // Any family other than IPv4 is written as IPv6 with all 16 bytes.
    if (address.family == NETC_FAMILY_IPV4) {
        out[KSDP_POS_FAMILY] = NETC_FAMILY_IPV4;
        std::memcpy(out + KSDP_POS_ADDRESS, address.addr, 4);
    } else {
        out[KSDP_POS_FAMILY] = NETC_FAMILY_IPV6;
        std::memcpy(out + KSDP_POS_ADDRESS, address.addr, 16);
    }
    std::memcpy(out + KSDP_POS_MAC, mac, 6);
    out[KSDP_POS_NAME_LENGTH] = nameLength;
    if (nameLength > 0)
        std::memcpy(out + KSDP_POS_NAME, name, nameLength);
    writeU16(out + KSDP_POS_NAME + nameLength, payloadLength);
    if (payloadLength > 0)
        std::memcpy(out + KSDP_FIXED_BYTES + nameLength, payload, payloadLength);
    *length = total;
    return KSDP_E_OK;
}

void ksdp_parseDevicePayload(const uint8_t* payload, uint32_t length, T_KSDP_DEVICE_TEXTS* texts)
{
    if (texts == nullptr)
        return;
    // texts is cleared first, so every text that is not reached stays empty and NUL-terminated.
    std::memset(texts, 0, sizeof(*texts));
    if (payload == nullptr)
        return;
    uint32_t pos = 0;
    for (int i = 0; i < KSDP_DEVICE_TEXT_COUNT; ++i) {
        if (pos >= length)
            return;
        const uint32_t n = payload[pos++];
        // Example: payload {3,'a','b','c',9,'x'} with length 6 gives the first text "abc". The
        // second length byte, 9, exceeds the 1 remaining byte, so parsing stops there.
        if (n > length - pos)
            return; // this text and every later one stay empty
        texts->length[i] = static_cast<uint8_t>(n);
        std::memcpy(texts->text[i], payload + pos, n);
        // n is at most 255, so the terminator always fits in the 256-byte text.
        texts->text[i][n] = '\0';
        pos += n;
    }
}
