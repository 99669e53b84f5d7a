/*
 * Stores one character as a single byte and converts it to and from narrow, wide, UTF-8 and UTF-16
 * forms. Each decoding step runs the shared KCharCodec routine on a 32-bit copy through onWide,
 * using KChar's own largest value and replacement from kLimits, and then narrows the result back
 * into m_value. Encoding steps pass m_value straight to the codec. Character classes and case
 * changes call the klib ctype functions on the byte as an int, and fromMBCS and toMBCS never
 * succeed.
 */
#include "KChar.h"

#include "KCharCodec.h"
#include "klib_ctype.h"
#include "klib_status.h"

namespace KLIB {

namespace {

// Built once from the class constants and passed by every decoder in this file, so an out-of-range
// result becomes KChar::kReplacement.
constexpr KCharCodec::Limits kLimits{KChar::kLargest, KChar::kReplacement};

// A byte with bit 7 set is not taken as Latin-1: it becomes the replacement.
bool takeSevenBit(unsigned char& value, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    value = byte < 0x80 ? byte : static_cast<unsigned char>(KChar::kReplacement);
    // The return tells callers whether the byte was kept, so each caller can pick its own error
    // code for the same rejected byte.
    return byte < 0x80;
}

// Runs a shared codec step on a 32-bit copy of the byte.
template <typename Step> int32_t onWide(unsigned char& value, Step step)
{
    // The codec works on uint32_t, so the byte is widened here and the result is cast back,
    // keeping only its low 8 bits.
    uint32_t wide = value;
    const int32_t status = step(wide);
    value = static_cast<unsigned char>(wide);
    return status;
}

} // namespace

KChar::KChar(char c)
{
    // A constructor cannot return a status, so a byte at or above 0x80 silently becomes the
    // replacement.
    takeSevenBit(m_value, c);
}

KChar::KChar(wchar_t c)
{
    // The status from fromWChar is dropped; an out-of-range wchar_t leaves the narrowed
    // replacement in m_value.
    fromWChar(c);
}

KChar::KChar(unsigned int value)
{
    set(value);
}

int32_t KChar::fromLatin1(char c)
{
    return takeSevenBit(m_value, c) ? KLIB_OK : KLIB_E_NOT_REPRESENTABLE;
}

int32_t KChar::fromAscii(char c)
{
    return takeSevenBit(m_value, c) ? KLIB_OK : KLIB_E_NOT_ASCII;
}

int32_t KChar::fromWChar(wchar_t c)
{
    // take compares the whole wchar_t against the limit before onWide casts it to a byte, so a
    // value above kLargest is replaced rather than truncated.
    return onWide(m_value,
                  [&](uint32_t& v) { return KCharCodec::take(kLimits, v, static_cast<uint32_t>(c)); });
}

int32_t KChar::fromWChar(wchar_t first, wchar_t second, unsigned int* count)
{
    return onWide(m_value,
                  [&](uint32_t& v) { return KCharCodec::fromWCharPair(kLimits, v, first, second, count); });
}

int32_t KChar::set(unsigned int value)
{
    return onWide(m_value, [&](uint32_t& v) { return KCharCodec::take(kLimits, v, value); });
}

int32_t KChar::fromMBCS(const void* /*bytes*/, unsigned int /*length*/)
{
    // Nothing is decoded and m_value is left unchanged, whatever the input.
    return KLIB_E_NOT_SUPPORTED;
}

int32_t KChar::fromUTF8(const void* bytes, unsigned int length, unsigned int* count)
{
    return onWide(m_value,
                  [&](uint32_t& v) { return KCharCodec::fromUTF8(kLimits, v, bytes, length, count); });
}

int32_t KChar::fromUTF16BE(const void* bytes, unsigned int length, unsigned int* count)
{
    return onWide(m_value,
                  [&](uint32_t& v) { return KCharCodec::fromUTF16(kLimits, true, v, bytes, length, count); });
}

int32_t KChar::fromUTF16LE(const void* bytes, unsigned int length, unsigned int* count)
{
    return onWide(
        m_value, [&](uint32_t& v) { return KCharCodec::fromUTF16(kLimits, false, v, bytes, length, count); });
}

// The ASCII classes see the byte as an int; values above 127 are in none.
bool KChar::isNull() const
{
    return m_value == 0;
}
bool KChar::isBlank() const
{
    return klib_isblank(static_cast<int>(m_value)) != 0;
}
bool KChar::isSpace() const
{
    return klib_isspace(static_cast<int>(m_value)) != 0;
}
bool KChar::isPunct() const
{
    return klib_ispunct(static_cast<int>(m_value)) != 0;
}
bool KChar::isDigit() const
{
    return klib_isdigit(static_cast<int>(m_value)) != 0;
}
bool KChar::isHexDigit() const
{
    return klib_isxdigit(static_cast<int>(m_value)) != 0;
}
bool KChar::isAlNum() const
{
    return klib_isalnum(static_cast<int>(m_value)) != 0;
}
bool KChar::isAlphabet() const
{
    return klib_isalpha(static_cast<int>(m_value)) != 0;
}
bool KChar::isUpper() const
{
    return klib_isupper(static_cast<int>(m_value)) != 0;
}
bool KChar::isLower() const
{
    return klib_islower(static_cast<int>(m_value)) != 0;
}

// Unlike the classes above, any byte above 127 is reported printable without asking klib_isprint.
bool KChar::isPrint() const
{
    return m_value > 127 || klib_isprint(static_cast<int>(m_value)) != 0;
}

int32_t KChar::toUpper()
{
    m_value = getUpperChar();
    return KLIB_OK;
}

int32_t KChar::toLower()
{
    m_value = getLowerChar();
    return KLIB_OK;
}

unsigned char KChar::get() const
{
    return m_value;
}

unsigned char KChar::getUpperChar() const
{
    return static_cast<unsigned char>(klib_toupper(static_cast<int>(m_value)));
}

unsigned char KChar::getLowerChar() const
{
    return static_cast<unsigned char>(klib_tolower(static_cast<int>(m_value)));
}

int32_t KChar::toAscii(char* out, char replacement) const
{
    // Example: a stored byte of 0xE9 is not below 0x80, so out receives replacement and the status
    // is KLIB_E_NOT_ASCII.
    return KCharCodec::toNarrow(m_value, 0x80, out, replacement);
}

int32_t KChar::toLatin1(char* out, char replacement) const
{
    // Every byte is below the bound: the replacement is never used.
    return KCharCodec::toNarrow(m_value, 0x100, out, replacement);
}

int32_t KChar::toMBCS(void* /*buffer*/, unsigned int /*size*/, unsigned int* count) const
{
    // The buffer is ignored; the codec only clears count and reports KLIB_E_NOT_SUPPORTED.
    return KCharCodec::toMBCS(count);
}

int32_t KChar::toWChar(wchar_t* out) const
{
    return KCharCodec::toWChar(m_value, out);
}

int32_t KChar::toWChar(wchar_t* first, wchar_t* second, unsigned int* count) const
{
    // No pair is ever produced from a byte: second, when given, is set to 0 and count to 1.
    return KCharCodec::toWCharPair(m_value, first, second, count);
}

int32_t KChar::toUTF8(void* buffer, unsigned int size, unsigned int* count) const
{
    return KCharCodec::toUTF8(m_value, buffer, size, count);
}

int32_t KChar::toUTF16BE(void* buffer, unsigned int size, unsigned int* count) const
{
    return KCharCodec::toUTF16(m_value, true, buffer, size, count);
}

int32_t KChar::toUTF16LE(void* buffer, unsigned int size, unsigned int* count) const
{
    return KCharCodec::toUTF16(m_value, false, buffer, size, count);
}

bool KChar::isHighSurrogate(unsigned short unit)
{
    return KCharCodec::isHighSurrogate(unit);
}
bool KChar::isLowSurrogate(unsigned short unit)
{
    return KCharCodec::isLowSurrogate(unit);
}
bool KChar::isSurrogate(unsigned short unit)
{
    return KCharCodec::isSurrogate(unit);
}
// A byte value is always below 0xD800, so the instance forms return false, while the static forms
// test the UTF-16 unit they are given.
bool KChar::isHighSurrogate() const
{
    return false;
}
bool KChar::isLowSurrogate() const
{
    return false;
}
bool KChar::isSurrogate() const
{
    return false;
}

} // namespace KLIB
