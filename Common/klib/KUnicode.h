// One Unicode code point, always 0..0x10FFFF; anything it cannot hold becomes
// U+FFFD. Operations that can fail return a KLIB status instead of throwing;
// counts of the UTF operations are in bytes and every out count is optional.
#pragma once

#include <cstdint>

namespace KLIB {

class KUnicode
{
public:
    static constexpr uint32_t kLargest = 0x10FFFF;
    static constexpr uint32_t kReplacement = 0xFFFD;

    KUnicode() = default;
    KUnicode(char c);
    KUnicode(wchar_t c);
    KUnicode(unsigned int value);

    int32_t fromLatin1(char c);
    int32_t fromAscii(char c);
    int32_t fromWChar(wchar_t c);
    // Consumes a surrogate pair (count 2, KLIB_NOTE_SURROGATE_PAIR) or first alone.
    int32_t fromWChar(wchar_t first, wchar_t second, unsigned int* count);
    int32_t set(unsigned int value);
    int32_t fromMBCS(const void* bytes, unsigned int length);
    int32_t fromUTF8(const void* bytes, unsigned int length, unsigned int* count);
    int32_t fromUTF16BE(const void* bytes, unsigned int length, unsigned int* count);
    int32_t fromUTF16LE(const void* bytes, unsigned int length, unsigned int* count);

    bool isNull() const;
    bool isBlank() const;
    bool isSpace() const;
    bool isPunct() const;
    bool isDigit() const;
    bool isHexDigit() const;
    bool isAlNum() const;
    bool isAlphabet() const;
    bool isUpper() const;
    bool isLower() const;
    bool isPrint() const;
    int32_t toUpper();
    int32_t toLower();

    uint32_t get() const;
    uint32_t getUpperChar() const;
    uint32_t getLowerChar() const;
    int32_t toAscii(char* out, char replacement) const;
    int32_t toLatin1(char* out, char replacement) const;
    int32_t toMBCS(void* buffer, unsigned int size, unsigned int* count) const;
    int32_t toWChar(wchar_t* out) const;
    // Never produces a pair: first = the value, second = 0, count 1.
    int32_t toWChar(wchar_t* first, wchar_t* second, unsigned int* count) const;
    int32_t toUTF8(void* buffer, unsigned int size, unsigned int* count) const;
    int32_t toUTF16BE(void* buffer, unsigned int size, unsigned int* count) const;
    int32_t toUTF16LE(void* buffer, unsigned int size, unsigned int* count) const;

    static bool isHighSurrogate(unsigned short unit);
    static bool isLowSurrogate(unsigned short unit);
    static bool isSurrogate(unsigned short unit);
    bool isHighSurrogate() const;
    bool isLowSurrogate() const;
    bool isSurrogate() const;

    bool operator==(const KUnicode& other) const { return m_value == other.m_value; }
    bool operator!=(const KUnicode& other) const { return m_value != other.m_value; }
    bool operator<(const KUnicode& other) const { return m_value < other.m_value; }
    bool operator>(const KUnicode& other) const { return m_value > other.m_value; }

private:
    uint32_t m_value = 0;
};

} // namespace KLIB
