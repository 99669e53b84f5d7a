/*
 * Holds one Unicode code point in a 32-bit m_value and converts it to and from narrow, wide, UTF-8
 * and UTF-16 forms. Decoders hand m_value directly to the shared KCharCodec routines with kLimits,
 * so any result above 0x10FFFF becomes 0xFFFD with KLIB_E_NOT_REPRESENTABLE. Encoders pass m_value
 * to the codec unchanged. Character classes and case changes call the klib ctype functions on the
 * value as an int.
 */
#include "KUnicode.h"

#include "KCharCodec.h"
#include "klib_ctype.h"
#include "klib_status.h"

namespace KLIB {

namespace {

constexpr KCharCodec::Limits kLimits{KUnicode::kLargest, KUnicode::kReplacement};

// A byte with bit 7 set is not taken as Latin-1: it becomes the replacement.
bool takeSevenBit(uint32_t& value, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The return lets fromLatin1 and fromAscii report different error codes for the same rejected
    // byte.
    value = byte < 0x80 ? byte : KUnicode::kReplacement;
    return byte < 0x80;
}

} // namespace

KUnicode::KUnicode(char c)
{
    // The status is dropped; a byte at or above 0x80 leaves 0xFFFD.
    takeSevenBit(m_value, c);
}

KUnicode::KUnicode(wchar_t c)
{
    fromWChar(c);
}

KUnicode::KUnicode(unsigned int value)
{
    set(value);
}

int32_t KUnicode::fromLatin1(char c)
{
    return takeSevenBit(m_value, c) ? KLIB_OK : KLIB_E_NOT_REPRESENTABLE;
}

int32_t KUnicode::fromAscii(char c)
{
    return takeSevenBit(m_value, c) ? KLIB_OK : KLIB_E_NOT_ASCII;
}

int32_t KUnicode::fromWChar(wchar_t c)
{
    // Example: wchar_t 0x00E9 is stored as 0xE9; there is no surrogate check, so a lone 0xD800 is
    // also stored.
    return KCharCodec::take(kLimits, m_value, static_cast<uint32_t>(c));
}

int32_t KUnicode::fromWChar(wchar_t first, wchar_t second, unsigned int* count)
{
    // Example: 0xD83D and 0xDE00 store 0x1F600 with count 2; 0x0041 followed by anything stores
    // 0x41 with count 1.
    return KCharCodec::fromWCharPair(kLimits, m_value, first, second, count);
}

int32_t KUnicode::set(unsigned int value)
{
    // Example: 0x110000 is above kLargest, so m_value becomes 0xFFFD with
    // KLIB_E_NOT_REPRESENTABLE.
    return KCharCodec::take(kLimits, m_value, value);
}

int32_t KUnicode::fromMBCS(const void* /*bytes*/, unsigned int /*length*/)
{
    return KLIB_E_NOT_SUPPORTED;
}

int32_t KUnicode::fromUTF8(const void* bytes, unsigned int length, unsigned int* count)
{
    // Every failure after the null check leaves 0xFFFD in m_value. Example: bytes 0xF0 0x9F 0x98
    // 0x80 give 0x1F600 with count 4.
    return KCharCodec::fromUTF8(kLimits, m_value, bytes, length, count);
}

int32_t KUnicode::fromUTF16BE(const void* bytes, unsigned int length, unsigned int* count)
{
    return KCharCodec::fromUTF16(kLimits, true, m_value, bytes, length, count);
}

int32_t KUnicode::fromUTF16LE(const void* bytes, unsigned int length, unsigned int* count)
{
    return KCharCodec::fromUTF16(kLimits, false, m_value, bytes, length, count);
}

// The ASCII classes see the code point as an int; values above 127 are in none.
bool KUnicode::isNull() const
{
    return m_value == 0;
}
bool KUnicode::isBlank() const
{
    return klib_isblank(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isSpace() const
{
    return klib_isspace(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isPunct() const
{
    return klib_ispunct(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isDigit() const
{
    return klib_isdigit(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isHexDigit() const
{
    return klib_isxdigit(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isAlNum() const
{
    return klib_isalnum(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isAlphabet() const
{
    return klib_isalpha(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isUpper() const
{
    return klib_isupper(static_cast<int>(m_value)) != 0;
}
bool KUnicode::isLower() const
{
    return klib_islower(static_cast<int>(m_value)) != 0;
}

bool KUnicode::isPrint() const
{
    // Unlike the other classes, every code point above 127 counts as printable.
    return m_value > 127 || klib_isprint(static_cast<int>(m_value)) != 0;
}

int32_t KUnicode::toUpper()
{
    // The result of klib_toupper is stored without passing through take, so no limit check applies
    // here.
    m_value = getUpperChar();
    return KLIB_OK;
}

int32_t KUnicode::toLower()
{
    m_value = getLowerChar();
    return KLIB_OK;
}

uint32_t KUnicode::get() const
{
    return m_value;
}

uint32_t KUnicode::getUpperChar() const
{
    return static_cast<uint32_t>(klib_toupper(static_cast<int>(m_value)));
}

uint32_t KUnicode::getLowerChar() const
{
    return static_cast<uint32_t>(klib_tolower(static_cast<int>(m_value)));
}

int32_t KUnicode::toAscii(char* out, char replacement) const
{
    return KCharCodec::toNarrow(m_value, 0x80, out, replacement);
}

int32_t KUnicode::toLatin1(char* out, char replacement) const
{
    // Example: U+00E9 gives the byte 0xE9, while U+20AC gives replacement with KLIB_E_NOT_ASCII.
    return KCharCodec::toNarrow(m_value, 0x100, out, replacement);
}

int32_t KUnicode::toMBCS(void* /*buffer*/, unsigned int /*size*/, unsigned int* count) const
{
    return KCharCodec::toMBCS(count);
}

int32_t KUnicode::toWChar(wchar_t* out) const
{
    return KCharCodec::toWChar(m_value, out);
}

int32_t KUnicode::toWChar(wchar_t* first, wchar_t* second, unsigned int* count) const
{
    return KCharCodec::toWCharPair(m_value, first, second, count);
}

int32_t KUnicode::toUTF8(void* buffer, unsigned int size, unsigned int* count) const
{
    // A buffer of 4 bytes is enough for any value up to 0x10FFFF.
    return KCharCodec::toUTF8(m_value, buffer, size, count);
}

int32_t KUnicode::toUTF16BE(void* buffer, unsigned int size, unsigned int* count) const
{
    return KCharCodec::toUTF16(m_value, true, buffer, size, count);
}

int32_t KUnicode::toUTF16LE(void* buffer, unsigned int size, unsigned int* count) const
{
    return KCharCodec::toUTF16(m_value, false, buffer, size, count);
}

bool KUnicode::isHighSurrogate(unsigned short unit)
{
    return KCharCodec::isHighSurrogate(unit);
}
bool KUnicode::isLowSurrogate(unsigned short unit)
{
    return KCharCodec::isLowSurrogate(unit);
}
bool KUnicode::isSurrogate(unsigned short unit)
{
    return KCharCodec::isSurrogate(unit);
}
bool KUnicode::isHighSurrogate() const
{
    // Unlike KChar, these test the stored value, which can lie in the surrogate range because take
    // checks only the upper bound.
    return KCharCodec::isHighSurrogate(m_value);
}
bool KUnicode::isLowSurrogate() const
{
    return KCharCodec::isLowSurrogate(m_value);
}
bool KUnicode::isSurrogate() const
{
    return KCharCodec::isSurrogate(m_value);
}

} // namespace KLIB
