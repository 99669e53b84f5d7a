/*
 * Implements the UTF-8, UTF-16 and wide-character steps shared by KChar and KUnicode, all working
 * on a 32-bit value. Decoders read one character from a byte buffer, report the bytes used through
 * the optional count, and finish through take, which applies the caller's Limits. Encoders check
 * the buffer size, write the value and apply no limits. setCount, readUnit and writeUnit handle
 * the optional count and byte order.
 */
#include "KCharCodec.h"

#include "klib_status.h"

namespace KLIB {
namespace KCharCodec {

namespace {

void setCount(unsigned int* count, unsigned int n)
{
    if (count != nullptr) {
        *count = n;
    }
}

uint32_t readUnit(const uint8_t* p, bool bigEndian)
{
    // Example: bytes 0x12 0x34 read as 0x1234 big-endian and as 0x3412 little-endian.
    return bigEndian ? (uint32_t(p[0]) << 8) | p[1] : (uint32_t(p[1]) << 8) | p[0];
}

void writeUnit(uint8_t* p, uint32_t unit, bool bigEndian)
{
    const auto high = uint8_t(unit >> 8);
    const auto low = uint8_t(unit);
    p[bigEndian ? 0 : 1] = high;
    p[bigEndian ? 1 : 0] = low;
}

} // namespace

int32_t take(const Limits& limits, uint32_t& value, uint32_t candidate)
{
    // Only the upper bound is checked, so a surrogate value below the limit is stored as is.
    if (candidate > limits.largest) {
        value = limits.replacement;
        return KLIB_E_NOT_REPRESENTABLE;
    }
    value = candidate;
    return KLIB_OK;
}

int32_t fromUTF8(const Limits& limits, uint32_t& value, const void* bytes, unsigned int length,
                 unsigned int* count)
{
    if (bytes == nullptr) {
        setCount(count, 0);
        return KLIB_E_INVALID_ARG;
    }
    // Set before any decoding, so every later failure leaves the replacement in value; the
    // null-pointer case above leaves value untouched.
    value = limits.replacement;
    if (length == 0) {
        setCount(count, 0);
        return KLIB_E_TOO_SHORT;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    const uint8_t first = p[0];
    if (first < 0x80) {
        value = first;
        setCount(count, 1);
        return KLIB_OK;
    }
    // 0x80..0xBF are continuation bytes and 0xC0 and 0xC1 could only start overlong forms; these
    // and 0xFE and 0xFF report a count of one byte.
    if (first <= 0xC1 || first >= 0xFE) {
        setCount(count, 1);
        return KLIB_E_BAD_ENCODING;
    }
    unsigned int n;
    uint32_t decoded;
    // The lead byte fixes the sequence length and its payload bits. Example: 0xC3 0xA9 gives n = 2
    // and decoded = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if (first <= 0xDF) {
        n = 2;
        decoded = first & 0x1F;
    } else if (first <= 0xEF) {
        n = 3;
        decoded = first & 0x0F;
    } else if (first <= 0xF7) {
        n = 4;
        decoded = first & 0x07;
    } else if (first <= 0xFB) {
        n = 5;
        decoded = first & 0x03;
    } else {
        n = 6;
        decoded = first & 0x01;
    }
    // A truncated sequence consumes nothing: count is 0 and value holds the replacement.
    if (n > length) {
        setCount(count, 0);
        return KLIB_E_TOO_SHORT;
    }
    // Continuation bytes are not checked beyond a NUL: overlong forms and
    // encoded surrogates are accepted.
    for (unsigned int i = 1; i < n; ++i) {
        if (p[i] == 0) {
            setCount(count, 1);
            return KLIB_E_BAD_ENCODING;
        }
        decoded = (decoded << 6) | (p[i] & 0x3Fu);
    }
    setCount(count, n);
    return take(limits, value, decoded);
}

int32_t fromUTF16(const Limits& limits, bool bigEndian, uint32_t& value, const void* bytes,
                  unsigned int length, unsigned int* count)
{
    if (bytes == nullptr) {
        setCount(count, 0);
        return KLIB_E_INVALID_ARG;
    }
    // Too-short input leaves value unchanged, unlike fromUTF8, and reports count 0.
    if (length < 2) {
        setCount(count, 0);
        return KLIB_E_TOO_SHORT;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    const uint32_t unit = readUnit(p, bigEndian);
    // A low surrogate cannot start a character, so it yields the replacement with
    // KLIB_E_BAD_ENCODING.
    if (isLowSurrogate(unit)) {
        value = limits.replacement;
        setCount(count, 1);
        return KLIB_E_BAD_ENCODING;
    }
    if (isHighSurrogate(unit)) {
        if (length < 4) {
            setCount(count, 0);
            return KLIB_E_TOO_SHORT;
        }
        const uint32_t second = readUnit(p + 2, bigEndian);
        setCount(count, 4);
        // Example: units 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, using 4
        // bytes.
        return take(limits, value, 0x10000 + ((unit & 0x3FF) << 10) + (second & 0x3FF));
    }
    setCount(count, 2);
    return take(limits, value, unit);
}

int32_t fromWCharPair(const Limits& limits, uint32_t& value, wchar_t first, wchar_t second,
                      unsigned int* count)
{
    const auto a = static_cast<uint32_t>(first);
    const auto b = static_cast<uint32_t>(second);
    // Both units must fall in their own surrogate halves to form a pair; otherwise only first is
    // taken and count is 1.
    if ((a & 0xFC00) == 0xD800 && (b & 0xFC00) == 0xDC00) {
        setCount(count, 2);
        take(limits, value, 0x10000 + ((a & 0x3FF) << 10) + (b & 0x3FF));
        return KLIB_NOTE_SURROGATE_PAIR;
    }
    setCount(count, 1);
    return take(limits, value, a);
}

int32_t toUTF8(uint32_t value, void* buffer, unsigned int size, unsigned int* count)
{
    if (buffer == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    // Bytes needed: one below 0x80, two below 0x800, three below 0x10000, else four; kLead[n] is
    // the lead-byte prefix for each length.
    const unsigned int n = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    if (size < n) {
        setCount(count, 0);
        return KLIB_E_NO_ROOM;
    }
    auto* p = static_cast<uint8_t*>(buffer);
    static const uint8_t kLead[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    // Continuation bytes are filled from the end, six bits each. Example: 0xE9 gives p[1] = 0x80 |
    // 0x29 = 0xA9, leaving 0x03, so p[0] = 0xC0 | 0x03 = 0xC3.
    for (unsigned int i = n - 1; i > 0; --i) {
        p[i] = uint8_t(0x80 | (value & 0x3F));
        value >>= 6;
    }
    p[0] = uint8_t(kLead[n] | value);
    setCount(count, n);
    return KLIB_OK;
}

int32_t toUTF16(uint32_t value, bool bigEndian, void* buffer, unsigned int size, unsigned int* count)
{
    if (buffer == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    const unsigned int n = value > 0xFFFF ? 4 : 2;
    if (size < n) {
        setCount(count, 0);
        return KLIB_E_NO_ROOM;
    }
    auto* p = static_cast<uint8_t*>(buffer);
    // Example: 0x1F600 - 0x10000 = 0xF600, and 0xF600 >> 10 = 0x3D gives 0xD83D; 0x1F600 & 0x3FF =
    // 0x200 gives 0xDE00.
    if (n == 4) {
        writeUnit(p, 0xD800 + ((value - 0x10000) >> 10), bigEndian);
        writeUnit(p + 2, 0xDC00 + (value & 0x3FF), bigEndian);
    } else {
        writeUnit(p, value, bigEndian);
    }
    setCount(count, n);
    return KLIB_OK;
}

int32_t toNarrow(uint32_t value, uint32_t bound, char* out, char replacement)
{
    if (out == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    if (value < bound) {
        *out = static_cast<char>(value);
        return KLIB_OK;
    }
    *out = replacement;
    return KLIB_E_NOT_ASCII;
}

int32_t toMBCS(unsigned int* count)
{
    setCount(count, 0);
    return KLIB_E_NOT_SUPPORTED;
}

int32_t toWChar(uint32_t value, wchar_t* out)
{
    if (out == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    *out = static_cast<wchar_t>(value);
    return KLIB_OK;
}

int32_t toWCharPair(uint32_t value, wchar_t* first, wchar_t* second, unsigned int* count)
{
    if (first == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    *first = static_cast<wchar_t>(value);
    if (second != nullptr) {
        *second = 0;
    }
    setCount(count, 1);
    return KLIB_OK;
}

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool isSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace KCharCodec
} // namespace KLIB
