// UTF-8 and UTF-16 steps shared by KLIB::KChar and KLIB::KUnicode. Each
// decoder is told the class's largest value and replacement; a decoded value
// above the largest becomes the replacement with KLIB_E_NOT_REPRESENTABLE.
#pragma once

#include <cstdint>

namespace KLIB {
namespace KCharCodec {

struct Limits
{
    uint32_t largest;
    uint32_t replacement;
};

int32_t fromUTF8(const Limits& limits, uint32_t& value, const void* bytes, unsigned int length,
                 unsigned int* count);
int32_t fromUTF16(const Limits& limits, bool bigEndian, uint32_t& value, const void* bytes,
                  unsigned int length, unsigned int* count);
int32_t fromWCharPair(const Limits& limits, uint32_t& value, wchar_t first, wchar_t second,
                      unsigned int* count);
int32_t toUTF8(uint32_t value, void* buffer, unsigned int size, unsigned int* count);
int32_t toUTF16(uint32_t value, bool bigEndian, void* buffer, unsigned int size, unsigned int* count);
// Takes value when it is at most the largest, else stores the replacement.
int32_t take(const Limits& limits, uint32_t& value, uint32_t candidate);

// Output side. toNarrow gives value when it is below bound (0x80 for ASCII,
// 0x100 for Latin-1), else the replacement with KLIB_E_NOT_ASCII.
int32_t toNarrow(uint32_t value, uint32_t bound, char* out, char replacement);
int32_t toMBCS(unsigned int* count);
int32_t toWChar(uint32_t value, wchar_t* out);
int32_t toWCharPair(uint32_t value, wchar_t* first, wchar_t* second, unsigned int* count);

// UTF-16 unit ranges.
bool isHighSurrogate(uint32_t unit);
bool isLowSurrogate(uint32_t unit);
bool isSurrogate(uint32_t unit);

} // namespace KCharCodec
} // namespace KLIB
