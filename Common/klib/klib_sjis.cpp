/*
 * Converts between Shift-JIS codes and Unicode through the two generated tables. Each valid lead
 * byte maps to a row and each valid trail byte to a column of the 60 by 188 decoding table.
 */
#include "klib_sjis.h"

#include "klib_sjisTables.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

int rowOf(uint32_t lead)
{
    if (lead >= 0x81 && lead <= 0x9F) {
        return static_cast<int>(lead - 0x81);
    }
    if (lead >= 0xE0 && lead <= 0xFC) {
        return static_cast<int>(lead - 0xE0 + 31);
    }
    return -1;
}

int columnOf(uint32_t trail)
{
    if (trail >= 0x40 && trail <= 0x7E) {
        return static_cast<int>(trail - 0x40);
    }
    if (trail >= 0x80 && trail <= 0xFC) {
        // Trail bytes skip 0x7F, so 0x80 follows 0x7E as column 63; for example, code 0x889F gives
        // row 7 and column 94.
        return static_cast<int>(trail - 0x80 + 63);
    }
    return -1;
}

} // namespace

uint32_t klib_sjis2unicode(uint32_t code)
{
    if (code < 0x80) {
        return code;
    }
    if (code > 0xFFFF) {
        return kReplacement;
    }
    const int row = rowOf(code >> 8);
    const int column = columnOf(code & 0xFF);
    if (row < 0 || column < 0) {
        return kReplacement;
    }
    return klib_sjisToUnicodeTable[row][column];
}

uint32_t klib_unicode2sjis(uint32_t codePoint)
{
    return codePoint <= 0xFFFF ? klib_unicodeToSjisTable[codePoint] : 0;
}
