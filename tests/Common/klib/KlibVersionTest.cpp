/*
 * Tests klib's version words. klib_encodeVersion packs a kind, a major number, two decimal digits
 * and a letter into one 32-bit word. klib_makeVersionString formats that word as text, and
 * klib_decodeVersion unpacks it. Each valid case goes through all three and must match both its
 * expected word and its expected text. Invalid inputs and invalid words must be refused with
 * KLIB_E_GENERAL.
 */
#include <gtest/gtest.h>

#include <string>

#include "klib_version.h"

namespace {

// Letter 'a' prints no suffix, and 'Z' comes back as 'z', because the letter is compared in
// lowercase.
TEST(KlibVersionTest, EncodeFormatAndDecode)
{
    struct Case
    {
        uint32_t kind;
        uint32_t major;
        uint32_t tens;
        uint32_t units;
        char letter;
        uint32_t word;
        const char* text;
    } cases[] = {
        {1, 2, 0, 5, 'b', 0x56020501, "V2.05b"}, {1, 2, 0, 5, 'a', 0x56020500, "V2.05"},
        {0, 2, 0, 5, 'b', 0x52020501, "R2.05b"}, {1, 255, 9, 9, 'Z', 0x56FF6319, "V255.99z"},
        {0, 0, 0, 0, 'A', 0x52000000, "R0.00"},
    };
    for (const auto& c : cases) {
        uint32_t word = 0;
        ASSERT_EQ(KLIB_OK, klib_encodeVersion(&word, c.kind, c.major, c.tens, c.units, c.letter)) << c.text;
        EXPECT_EQ(c.word, word) << c.text;
        char text[16];
        EXPECT_EQ(KLIB_OK, klib_makeVersionString(text, sizeof text, word));
        EXPECT_STREQ(c.text, text);
        // Preset outputs show that decoding writes each of them.
        uint32_t kind = 9, major = 9, tens = 9, units = 9;
        char letter = 0;
        ASSERT_EQ(KLIB_OK, klib_decodeVersion(&kind, &major, &tens, &units, &letter, word));
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.major, major);
        EXPECT_EQ(c.tens, tens);
        EXPECT_EQ(c.units, units);
        EXPECT_EQ(c.letter | 0x20, letter);
        // Every output may be null, so the call then only checks the word.
        EXPECT_EQ(KLIB_OK, klib_decodeVersion(nullptr, nullptr, nullptr, nullptr, nullptr, word));
    }
}

TEST(KlibVersionTest, InvalidArgumentsAndWords)
{
    struct Bad
    {
        uint32_t kind;
        uint32_t major;
        uint32_t tens;
        uint32_t units;
        char letter;
    } bad[] = {{2, 1, 0, 0, 'a'},  {1, 256, 0, 0, 'a'}, {1, 1, 10, 0, 'a'},
               {1, 1, 0, 10, 'a'}, {1, 1, 0, 0, '1'},   {1, 1, 0, 0, '{'}};
    for (const auto& b : bad) {
        uint32_t word = 0xFFFFFFFF;
        EXPECT_EQ(KLIB_E_GENERAL, klib_encodeVersion(&word, b.kind, b.major, b.tens, b.units, b.letter));
        // A refused encode clears the output word.
        EXPECT_EQ(0u, word);
    }
    EXPECT_EQ(KLIB_E_GENERAL, klib_encodeVersion(nullptr, 1, 1, 0, 0, 'a'));

    for (uint32_t word : {0x41020501u, 0x56026400u, 0x5602051Au, 0u}) {
        EXPECT_EQ(KLIB_E_GENERAL, klib_decodeVersion(nullptr, nullptr, nullptr, nullptr, nullptr, word))
            << word;
        char text[16];
        EXPECT_EQ(KLIB_E_GENERAL, klib_makeVersionString(text, sizeof text, word));
        // A word that cannot be decoded still formats the fixed placeholder text.
        EXPECT_STREQ("V?.???", text);
    }
    char small[4];
    // A buffer of 4 bytes keeps the first 3 characters plus a terminator and still returns
    // KLIB_OK.
    EXPECT_EQ(KLIB_OK, klib_makeVersionString(small, sizeof small, 0x56020501));
    EXPECT_STREQ("V2.", small);
}

} // namespace
