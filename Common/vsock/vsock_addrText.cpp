/*
 * Converts network addresses between their 16-byte form and text. vsock_ntop formats into a local
 * 64-byte buffer and copies out only when the text and its NUL fit. vsock_pton parses into a
 * zeroed local array and copies it to the caller only on success. The IPv6 parser collects groups
 * before and after "::" separately and places them at the two ends of the eight groups, with a
 * dotted IPv4 tail filling the last two.
 */
#include "vsock_addrText.h"

#include <cstdio>
#include <cstring>

namespace {

size_t appendIpv4(char* out, const uint8_t* bytes)
{
    return static_cast<size_t>(std::snprintf(out, 16, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]));
}

size_t formatIpv6(char* out, const uint8_t* bytes)
{
    // Eight big-endian 16-bit groups from the 16 bytes; bytes 0x20 and 0x01 give the group 0x2001.
    uint16_t groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);

    // The mapped form needs groups 0..4 zero and group 5 equal to 0xFFFF; its last four bytes
    // print dotted, as in ::FFFF:192.0.2.1.
    bool mapped = groups[5] == 0xFFFF;
    for (int i = 0; i < 5; ++i)
        mapped = mapped && groups[i] == 0;
    if (mapped) {
        std::memcpy(out, "::FFFF:", 7);
        return 7 + appendIpv4(out + 7, bytes + 12);
    }

    // Longest run of at least two zero groups; the first one on a tie.
    int bestStart = -1;
    // Starting at 1 keeps a lone zero group from winning, so it prints as "0"; a bestStart of -1
    // means no "::" is written.
    int bestLength = 1;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        // Strictly greater keeps the first of equal runs: for 1:0:0:2:0:0:3:4 the gap covers
        // groups 1..2 and the text is 1::2:0:0:3:4.
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }

    size_t n = 0;
    for (int i = 0; i < 8; ++i) {
        if (i == bestStart) {
            out[n++] = ':';
            out[n++] = ':';
            // Skips the rest of the run; the group right after it gets no colon from the test
            // below, because the "::" already separates it.
            i += bestLength - 1;
            continue;
        }
        if (i > 0 && i != bestStart + bestLength)
            out[n++] = ':';
        // Size 5 leaves room for four hex digits and a NUL; %X drops leading zeros, so 0x00AB
        // prints as "AB".
        n += static_cast<size_t>(std::snprintf(out + n, 5, "%X", groups[i]));
    }
    out[n] = '\0';
    return n;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Four octets separated by "."; an octet is either "0" alone or a decimal
// number starting 1..9 of at most 255, inside which other characters are
// skipped (in the fourth octet also "."). Text ending before the fourth
// octet is malformed.
int32_t parseIpv4(const char* text, uint8_t* out)
{
    const char* p = text;
    for (int octet = 0; octet < 4; ++octet) {
        if (!isDigit(*p))
            return VSOCK_ERR_FAIL;
        // A leading 0 must be the whole octet: "0." goes on, "01." fails, and in the last octet
        // anything after the 0 gives VSOCK_ERR_HOST rather than VSOCK_ERR_FAIL.
        if (*p == '0') {
            ++p;
            if (octet == 3)
                return *p == '\0' ? (out[3] = 0, VSOCK_OK) : VSOCK_ERR_HOST;
            if (*p != '.')
                return VSOCK_ERR_FAIL;
            out[octet] = 0;
            ++p;
            continue;
        }
        unsigned value = 0;
        for (; *p != '\0'; ++p) {
            if (isDigit(*p)) {
                value = value * 10 + static_cast<unsigned>(*p - '0');
                // Checked after every digit, so "256" fails at its third digit and value never
                // grows past 2559.
                if (value > 255)
                    return VSOCK_ERR_FAIL;
            } else if (*p == '.' && octet < 3) {
                break;
            }
        }
        out[octet] = static_cast<uint8_t>(value);
        if (octet < 3) {
            if (*p != '.')
                return VSOCK_ERR_FAIL;
            ++p;
        }
    }
    return VSOCK_OK;
}

bool startsIpv4(const char* p)
{
    for (; *p != '\0' && *p != ':'; ++p) {
        if (*p == '.')
            return true;
    }
    return false;
}

// RFC 4291 section 2.2 text forms; "::" at most once; a dotted IPv4 tail only
// in the IPv4-compatible and IPv4-mapped forms.
int32_t parseIpv6(const char* text, uint8_t* out)
{
    uint16_t head[8];
    uint16_t tail[8];
    int headCount = 0;
    int tailCount = 0;
    bool gap = false;
    bool ipv4Tail = false;
    uint8_t ipv4[4] = {0, 0, 0, 0};
    const char* p = text;

    // A leading colon is accepted only as "::", so ":1::2" fails here.
    if (p[0] == ':') {
        if (p[1] != ':')
            return VSOCK_ERR_FAIL;
        gap = true;
        p += 2;
    }
    while (*p != '\0') {
        // Groups go to head until "::" is seen and to tail after it; count is a reference, so the
        // increment below updates the matching counter.
        int& count = gap ? tailCount : headCount;
        uint16_t* groups = gap ? tail : head;
        if (startsIpv4(p)) {
            // The dotted tail takes two group places and must fit beside the groups already read;
            // parseIpv4 reads to the end of the text, so the loop stops after it.
            if (headCount + tailCount + 2 > 8)
                return VSOCK_ERR_FAIL;
            int32_t rc = parseIpv4(p, ipv4);
            if (rc != VSOCK_OK)
                return rc;
            ipv4Tail = true;
            break;
        }
        if (hexValue(*p) < 0)
            return VSOCK_ERR_FAIL;
        unsigned value = 0;
        for (; hexValue(*p) >= 0; ++p) {
            value = value * 16 + static_cast<unsigned>(hexValue(*p));
            if (value > 0xFFFF)
                return VSOCK_ERR_FAIL;
        }
        // Keeps head and tail together within eight groups, the size of either array; the tighter
        // limit when a gap is present is checked after the loop.
        if (count + (gap ? headCount : 0) >= 8)
            return VSOCK_ERR_FAIL;
        groups[count++] = static_cast<uint16_t>(value);
        if (*p == '\0')
            break;
        if (*p != ':')
            return VSOCK_ERR_FAIL;
        ++p;
        // A colon right after a separator opens the gap; a second "::" fails.
        if (*p == ':') {
            if (gap)
                return VSOCK_ERR_FAIL;
            gap = true;
            ++p;
        } else if (*p == '\0') {
            return VSOCK_ERR_FAIL; // a single ":" at the end
        }
    }

    int given = headCount + tailCount + (ipv4Tail ? 2 : 0);
    // Without "::" exactly eight groups are needed, and with it at most seven, so the gap stands
    // for at least one zero group; "1::2" gives head 1, tail 1, given 2.
    if ((!gap && given != 8) || (gap && given > 7))
        return VSOCK_ERR_FAIL;

    uint16_t groups[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < headCount; ++i)
        groups[i] = head[i];
    // The tail ends at group 7, or at group 5 when the dotted tail takes groups 6 and 7; "1::2"
    // puts 2 in group 7 with groups 1..6 zero.
    int tailStart = 8 - tailCount - (ipv4Tail ? 2 : 0);
    for (int i = 0; i < tailCount; ++i)
        groups[tailStart + i] = tail[i];
    if (ipv4Tail) {
        for (int i = 0; i < 5; ++i) {
            if (groups[i] != 0)
                return VSOCK_ERR_FAIL;
        }
        if (groups[5] != 0 && groups[5] != 0xFFFF)
            return VSOCK_ERR_FAIL;
    }
    for (int i = 0; i < 8; ++i) {
        out[2 * i] = static_cast<uint8_t>(groups[i] >> 8);
        out[2 * i + 1] = static_cast<uint8_t>(groups[i] & 0xFF);
    }
    // The dotted octets fill bytes 12..15, which stay zero from the group copy above.
    if (ipv4Tail)
        std::memcpy(out + 12, ipv4, 4);
    return VSOCK_OK;
}

} // namespace

int32_t vsock_ntop(const netc_addr* address, char* buffer, size_t size)
{
    if (address == nullptr || buffer == nullptr || size == 0)
        return VSOCK_ERR_PARAM;
    char text[64];
    size_t length;
    if (address->family == NETC_FAMILY_IPV4)
        length = appendIpv4(text, address->addr);
    else if (address->family == NETC_FAMILY_IPV6)
        length = formatIpv6(text, address->addr);
    else
        return VSOCK_ERR_PARAM;
    if (length + 1 > size)
        return VSOCK_ERR_FAIL;
    std::memcpy(buffer, text, length + 1);
    return VSOCK_OK;
}

int32_t vsock_pton(int32_t family, const char* text, netc_addr* address)
{
    if (text == nullptr || address == nullptr)
        return VSOCK_ERR_PARAM;
    // The whole 16 bytes are copied below, so an IPv4 result reaches the caller with bytes 4..15
    // zero.
    uint8_t bytes[16] = {0};
    int32_t rc;
    if (family == NETC_FAMILY_IPV4)
        rc = parseIpv4(text, bytes);
    else if (family == NETC_FAMILY_IPV6)
        rc = parseIpv6(text, bytes);
    else
        return VSOCK_ERR_PARAM;
    if (rc != VSOCK_OK)
        return rc;
    address->family = family;
    std::memcpy(address->addr, bytes, sizeof(bytes));
    address->scope = 0;
    return VSOCK_OK;
}
