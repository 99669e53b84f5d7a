/*
 * Checks KChar, a value that holds one byte, through its constructors and setters, through
 * decoding UTF-8 and UTF-16 into a single byte and encoding back, and through its character
 * classes and conversions. A refused or unrepresentable input reports a status code and leaves the
 * value at a space.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KChar.h"
#include "klib_status.h"

using KLIB::KChar;

namespace {

TEST(KCharTest, ConstructionKeepsOnlyWhatAByteHolds)
{
    // An unsigned int up to 0xFF is kept as it is, while 0x100 and above fall back to a space, and
    // so does the wide euro sign below.
    EXPECT_EQ(0xE9, KChar(static_cast<unsigned int>(0xE9)).get());
    EXPECT_EQ(' ', KChar('\xE9').get()); // a char with bit 7 set is not taken as Latin-1
    EXPECT_EQ(' ', KChar(static_cast<unsigned int>(0x100)).get());
    EXPECT_EQ('a', KChar(L'a').get());
    EXPECT_EQ(' ', KChar(L'\x20AC').get());
    EXPECT_TRUE(KChar().isNull());

    KChar c;
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.fromLatin1('\xE9'));
    EXPECT_EQ(' ', c.get());
    EXPECT_EQ(KLIB_E_NOT_ASCII, c.fromAscii('\xE9'));
    EXPECT_EQ(KLIB_OK, c.set(0xFF));
    EXPECT_EQ(0xFF, c.get());
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.set(0x100));
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.fromWChar(static_cast<wchar_t>(0x100)));

    unsigned int count = 0;
    // A valid high and low surrogate pair is reported as a pair that uses two units, but its code
    // point U+1F600 does not fit a byte, so the value still becomes a space.
    EXPECT_EQ(KLIB_NOTE_SURROGATE_PAIR, c.fromWChar(L'\xD83D', L'\xDE00', &count));
    EXPECT_EQ(' ', c.get());
    EXPECT_EQ(2u, count);
}

TEST(KCharTest, DecodesUtfIntoOneByte)
{
    KChar c;
    unsigned int count = 0;
    const uint8_t eAcute[] = {0xC3, 0xA9};
    // 0xC3 0xA9 decodes as (0x03 << 6) | 0x29 = 0xE9, which fits, so that byte is stored; the euro
    // sequence below decodes to 0x20AC and is refused, yet all three bytes still count as
    // consumed.
    EXPECT_EQ(KLIB_OK, c.fromUTF8(eAcute, 2, &count));
    EXPECT_EQ(0xE9, c.get());
    EXPECT_EQ(2u, count);
    const uint8_t euro[] = {0xE2, 0x82, 0xAC};
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.fromUTF8(euro, 3, &count));
    EXPECT_EQ(' ', c.get());
    EXPECT_EQ(3u, count);

    const uint8_t be[] = {0x00, 0xE9};
    EXPECT_EQ(KLIB_OK, c.fromUTF16BE(be, 2, &count));
    EXPECT_EQ(0xE9, c.get());
    const uint8_t wide[] = {0xAC, 0x20};
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.fromUTF16LE(wide, 2, &count));
    EXPECT_EQ(' ', c.get());
    EXPECT_EQ(2u, count);
    const uint8_t pair[] = {0xD8, 0x3D, 0xDE, 0x00};
    // The pair is consumed whole, four bytes, before its code point is refused.
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, c.fromUTF16BE(pair, 4, &count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ(KLIB_E_NOT_SUPPORTED, c.fromMBCS("a", 1));
}

TEST(KCharTest, EncodesEveryByteAndDecodesItBack)
{
    // Covers all 256 byte values: UTF-8 takes one byte below 0x80 and two from 0x80 up, and UTF-16
    // puts the byte in the low half of a single unit in both byte orders.
    for (unsigned int v = 0; v <= 0xFF; ++v) {
        const KChar c(v);
        uint8_t utf8[4];
        unsigned int n = 0;
        ASSERT_EQ(KLIB_OK, c.toUTF8(utf8, sizeof utf8, &n));
        ASSERT_EQ(v < 0x80 ? 1u : 2u, n);
        KChar back;
        unsigned int consumed = 0;
        if (v != 0) { // a NUL continuation would stop decoding, but 0 encodes as one byte
            ASSERT_EQ(KLIB_OK, back.fromUTF8(utf8, n, &consumed));
            ASSERT_EQ(v, back.get());
        }
        uint8_t be[2], le[2];
        ASSERT_EQ(KLIB_OK, c.toUTF16BE(be, 2, &n));
        ASSERT_EQ(KLIB_OK, c.toUTF16LE(le, 2, &n));
        EXPECT_EQ(0, be[0]);
        EXPECT_EQ(v, be[1]);
        EXPECT_EQ(v, le[0]);
        EXPECT_EQ(0, le[1]);
    }
    uint8_t one[1];
    unsigned int n = 5;
    // 0xE9 needs two UTF-8 bytes, so a one-byte buffer is refused and the count is reset to zero
    // rather than left at 5.
    EXPECT_EQ(KLIB_E_NO_ROOM, KChar(static_cast<unsigned int>(0xE9)).toUTF8(one, 1, &n));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(KLIB_E_NO_ROOM, KChar('a').toUTF16BE(one, 1, &n));
}

TEST(KCharTest, ClassesAndConversions)
{
    const KChar e(static_cast<unsigned int>(0xE9));
    EXPECT_TRUE(e.isPrint());
    // 0xE9 is expected to count as printable but not as a letter.
    EXPECT_FALSE(e.isAlphabet());
    EXPECT_FALSE(e.isSurrogate());
    EXPECT_FALSE(e.isHighSurrogate());
    EXPECT_TRUE(KChar::isLowSurrogate(static_cast<unsigned short>(0xDFFF)));
    char c = 0;
    EXPECT_EQ(KLIB_OK, e.toLatin1(&c, '?'));
    EXPECT_EQ('\xE9', c);
    EXPECT_EQ(KLIB_E_NOT_ASCII, e.toAscii(&c, '?'));
    EXPECT_EQ('?', c);
    KChar q('q');
    EXPECT_EQ(KLIB_OK, q.toUpper());
    EXPECT_EQ('Q', q.get());
    EXPECT_EQ('q', q.getLowerChar());
    EXPECT_TRUE(KChar('7').isDigit());
    EXPECT_TRUE(KChar('Q').isAlNum());
    EXPECT_TRUE(KChar('a') < KChar(static_cast<unsigned int>(0xE9))); // unsigned comparison
    wchar_t w = 0;
    EXPECT_EQ(KLIB_OK, e.toWChar(&w));
    EXPECT_EQ(0xE9, w);
}

} // namespace
