/*
 * Tests klib's bounded string and memory routines against fixed cases and, for the comparisons,
 * against the C library. Each copy writes into a Guarded buffer. Its eight leading bytes, and
 * every byte past the count the call may write, must still hold the guard character, so any write
 * outside that range fails the test. Comparisons report 0 for equal, 1 for greater and 2 for less,
 * and the random test maps the C library's sign onto these same codes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "klib_string.h"

namespace {

// Guard bytes around a destination catch writes outside the promised range.
struct Guarded
{
    // Every byte starts as this character, so any byte that no longer holds it was written.
    static constexpr char kGuard = '#';
    // 32 bytes: 8 guard bytes before the destination and 24 bytes from at() onward.
    char bytes[32];
    Guarded() { std::memset(bytes, kGuard, sizeof bytes); }
    // The destination begins 8 bytes in, so a write just before its start lands in bytes[0..7].
    char* at() { return bytes + 8; }
    // offset is the number of bytes the call may write from at(). For example, copying "abc" with
    // its terminator allows offset 4.
    bool untouchedFrom(size_t offset) const
    {
        for (size_t i = 8 + offset; i < sizeof bytes; ++i) {
            if (bytes[i] != kGuard) {
                return false;
            }
        }
        // The bytes before the destination must be unchanged as well.
        for (size_t i = 0; i < 8; ++i) {
            if (bytes[i] != kGuard) {
                return false;
            }
        }
        return true;
    }
};

// limit counts characters, not buffer bytes, so up to limit + 1 bytes are written. "abcdef" with
// limit 3 writes "abc" plus a NUL (4 bytes) and reports KLIB_NOTE_LIMIT_REACHED. A source of
// exactly limit characters reports the same note.
TEST(KlibStringTest, StrncpyWritesLimitPlusOneBytesAtMost)
{
    struct Case
    {
        const char* source;
        int limit;
        int32_t status;
        const char* expected;
        size_t bytesWritten;
    } cases[] = {
        {"abc", 3, KLIB_NOTE_LIMIT_REACHED, "abc", 4}, // exactly limit characters
        {"ab", 3, KLIB_OK, "ab", 3},
        {"", 3, KLIB_OK, "", 1},
        {"abcdef", 3, KLIB_NOTE_LIMIT_REACHED, "abc", 4},
        {"a", 1, KLIB_NOTE_LIMIT_REACHED, "a", 2},
    };
    for (const auto& c : cases) {
        Guarded g;
        EXPECT_EQ(c.status, klib_strncpy(g.at(), c.source, c.limit)) << c.source;
        EXPECT_STREQ(c.expected, g.at());
        EXPECT_TRUE(g.untouchedFrom(c.bytesWritten)) << c.source;
    }
}

// Zero and negative limits return the same status as null pointers, and none of these calls may
// write a single byte.
TEST(KlibStringTest, StrncpyRefusesNullAndNonPositiveLimits)
{
    Guarded g;
    EXPECT_EQ(KLIB_E_NULL, klib_strncpy(g.at(), "abc", 0));
    EXPECT_EQ(KLIB_E_NULL, klib_strncpy(g.at(), "abc", -1));
    EXPECT_EQ(KLIB_E_NULL, klib_strncpy(nullptr, "abc", 3));
    EXPECT_EQ(KLIB_E_NULL, klib_strncpy(g.at(), nullptr, 3));
    EXPECT_TRUE(g.untouchedFrom(0));
}

// A limit of n still allows the terminator at index n. "abc" with limit 3 finds its NUL at index 3
// and succeeds, while "abcd" stops at index 3 with KLIB_E_NOT_FOUND and length 3.
TEST(KlibStringTest, StrnlenTreatsPositionLimitAsTerminatorPlace)
{
    struct Case
    {
        const char* text;
        uint32_t limit;
        int32_t status;
        uint32_t length;
    } cases[] = {
        {"abc", 3, KLIB_OK, 3},        {"abcd", 3, KLIB_E_NOT_FOUND, 3}, {"", 0, KLIB_OK, 0},
        {"a", 0, KLIB_E_NOT_FOUND, 0}, {"ab", 10, KLIB_OK, 2},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that each case actually writes the length, including the not-found
        // cases.
        uint32_t length = 99;
        EXPECT_EQ(c.status, klib_strnlen(c.text, c.limit, &length)) << c.text;
        EXPECT_EQ(c.length, length) << c.text;
    }
    uint32_t length = 99;
    EXPECT_EQ(KLIB_E_NULL, klib_strnlen(nullptr, 3, &length));
    // A null text still sets the length to 0.
    EXPECT_EQ(0u, length);
    EXPECT_EQ(KLIB_E_NULL, klib_strnlen("abc", 3, nullptr));
}

// Here the size is the buffer size, so the terminator must lie within the first size bytes. The
// four characters with no NUL give length 4 and KLIB_E_NOT_FOUND, and klib_strlen returns that
// same count.
TEST(KlibStringTest, SizeBoundedFunctionsStayInsideTheBuffer)
{
    // No terminator inside the buffer: the functions must not look further.
    std::vector<char> exact{'a', 'b', 'c', 'd'};
    uint32_t length = 0;
    EXPECT_EQ(KLIB_E_NOT_FOUND, klib_strnlen_s(exact.data(), 4, &length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(4u, klib_strlen(exact.data(), 4));
    EXPECT_EQ(KLIB_OK, klib_strnlen_s("ab", 4, &length));
    EXPECT_EQ(2u, length);
    EXPECT_EQ(0u, klib_strlen(nullptr, 4));
    // A null text or a size of 0 gives length 0.
    EXPECT_EQ(0u, klib_strlen("abc", 0));

    // size includes the terminator. "abcdef" into 4 bytes keeps "abc" plus a NUL and reports
    // KLIB_E_TRUNCATED, while size 1 holds only the terminator.
    struct Case
    {
        const char* source;
        uint32_t size;
        int32_t status;
        const char* expected;
    } cases[] = {
        {"abcdef", 4, KLIB_E_TRUNCATED, "abc"},
        {"abc", 4, KLIB_OK, "abc"},
        {"abc", 1, KLIB_E_TRUNCATED, ""},
        {"", 1, KLIB_OK, ""},
    };
    for (const auto& c : cases) {
        Guarded g;
        EXPECT_EQ(c.status, klib_strcpy(g.at(), c.size, c.source)) << c.source;
        EXPECT_STREQ(c.expected, g.at());
        EXPECT_TRUE(g.untouchedFrom(c.size));
        Guarded h;
        // klib_strcpy_s must give the same status and stay inside size bytes; its text is not
        // compared here.
        EXPECT_EQ(c.status, klib_strcpy_s(h.at(), c.size, c.source));
        EXPECT_TRUE(h.untouchedFrom(c.size));
    }
    Guarded g;
    EXPECT_EQ(KLIB_E_NULL, klib_strcpy(g.at(), 0, "abc"));
    EXPECT_TRUE(g.untouchedFrom(0));
}

// klib_strncmp compares as signed chars, so "\x80" is less than "A" (2), while klib_memncmp
// compares as unsigned bytes and returns 1. Limit 2 on "abc" and "abd" compares only "ab" and
// gives 0.
TEST(KlibStringTest, StrncmpComparesSignedAndMemncmpUnsigned)
{
    struct Case
    {
        const char* a;
        const char* b;
        int limit;
        int32_t expected;
    } cases[] = {
        {"ab", "abc", 5, 2},  {"abc", "ab", 5, 1}, {"abc", "abd", 2, 0},
        {"abc", "abc", 5, 0}, {"\x80", "A", 1, 2}, // 0x80 is negative as a signed character
        {"b", "a", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, klib_strncmp(c.a, c.b, c.limit)) << c.a << " vs " << c.b;
    }
    // A zero limit is refused here, whereas klib_memncmp returns 0 for a zero count.
    EXPECT_EQ(KLIB_E_NULL, klib_strncmp("a", "a", 0));
    EXPECT_EQ(KLIB_E_NULL, klib_strncmp(nullptr, "a", 1));

    EXPECT_EQ(1, klib_memncmp("\x80", "A", 1));
    EXPECT_EQ(2, klib_memncmp("A", "\x80", 1));
    EXPECT_EQ(0, klib_memncmp("A", "B", 0));
    EXPECT_EQ(KLIB_E_NULL, klib_memncmp(nullptr, "B", 1));
    EXPECT_EQ(1, klib_memcmp("\x80", "A", 1));
}

TEST(KlibStringTest, ComparisonsAgreeWithTheCLibraryOnAsciiText)
{
    // A fixed seed makes every failing case reproducible.
    std::mt19937 rng(7);
    // Letters a to d keep the text ASCII, so signed and unsigned comparison cannot differ.
    std::uniform_int_distribution<int> letter('a', 'd');
    std::uniform_int_distribution<int> len(0, 6);
    auto sign = [](int v) { return v == 0 ? 0 : (v > 0 ? 1 : 2); };
    for (int i = 0; i < 5000; ++i) {
        std::string a, b;
        for (int n = len(rng); n > 0; --n)
            a += char(letter(rng));
        for (int n = len(rng); n > 0; --n)
            b += char(letter(rng));
        // The limit ranges from 1 to 7, so it falls below, at and past both string lengths.
        const int limit = len(rng) + 1;
        EXPECT_EQ(sign(std::strncmp(a.c_str(), b.c_str(), limit)), klib_strncmp(a.c_str(), b.c_str(), limit))
            << a << " " << b << " " << limit;
        // The shorter length plus one ends the range at or before the shorter terminator, so
        // neither buffer is read past its end. "ab" and "abcd" give n = 3, which compares the NUL
        // with 'c'.
        const size_t n = std::min(a.size(), b.size()) + 1;
        EXPECT_EQ(sign(std::memcmp(a.c_str(), b.c_str(), n)),
                  klib_memncmp(a.c_str(), b.c_str(), uint32_t(n)));
    }
}

TEST(KlibStringTest, MemoryFillAndCopy)
{
    unsigned char buffer[8] = {};
    // 0x1AB fills the first four bytes with 0xAB and leaves byte 4 untouched.
    EXPECT_EQ(KLIB_OK, klib_memset(buffer, 0x1AB, 4)); // only the low 8 bits
    EXPECT_EQ(0xAB, buffer[3]);
    EXPECT_EQ(0x00, buffer[4]);
    // A zero count is refused by klib_memset, while klib_memncpy accepts it and copies nothing, as
    // buffer[0] shows.
    EXPECT_EQ(KLIB_E_NULL, klib_memset(buffer, 1, 0));
    EXPECT_EQ(KLIB_E_NULL, klib_memset(nullptr, 1, 4));

    const unsigned char source[4] = {1, 2, 3, 4};
    EXPECT_EQ(KLIB_OK, klib_memncpy(buffer, source, 0));
    EXPECT_EQ(0xAB, buffer[0]);
    EXPECT_EQ(KLIB_OK, klib_memncpy(buffer, source, 4));
    EXPECT_EQ(0, std::memcmp(buffer, source, 4));
    EXPECT_EQ(KLIB_OK, klib_memcpy(buffer + 4, source, 4));
    EXPECT_EQ(4, buffer[7]);
    // A null destination is refused even when the count is 0.
    EXPECT_EQ(KLIB_E_NULL, klib_memncpy(nullptr, source, 0));

    alignas(4) uint32_t words[3] = {};
    // The count is in bytes: 8 fills words[0] and words[1] and leaves words[2] at 0.
    EXPECT_EQ(KLIB_OK, klib_memsetlong(words, 0xDEADBEEF, 8));
    EXPECT_EQ(0xDEADBEEFu, words[1]);
    EXPECT_EQ(0u, words[2]);
    // 6 bytes is not a whole number of 32-bit words, the next call uses a pointer off 4-byte
    // alignment, and the last passes count 0; all three are refused.
    EXPECT_EQ(KLIB_E_NULL, klib_memsetlong(words, 1, 6));
    EXPECT_EQ(KLIB_E_NULL, klib_memsetlong(reinterpret_cast<char*>(words) + 1, 1, 4));
    EXPECT_EQ(KLIB_E_NULL, klib_memsetlong(words, 1, 0));
}

// The search includes the position at the limit. With limit 2, 'c' at index 2 is found, but with
// limit 1 it is not. Searching for 0 finds the terminator at index 6, and 0x162 is matched on its
// low 8 bits as 'b'.
TEST(KlibStringTest, StrnchrTestsThePositionWhereTheScanStopped)
{
    const char* text = "abcabc";
    struct Case
    {
        int character;
        uint32_t limit;
        int32_t status;
        long offset; // -1: null pointer
    } cases[] = {
        {'c', 6, KLIB_OK, 2},
        {'c', 2, KLIB_OK, 2}, // position limit is examined too
        {'c', 1, KLIB_E_NOT_FOUND, -1},
        {'z', 10, KLIB_E_NOT_FOUND, -1},
        {0, 10, KLIB_OK, 6}, // the terminator
        {0x100 + 'b', 6, KLIB_OK, 1}, // low 8 bits only
    };
    for (const auto& c : cases) {
        // found starts non-null, so the not-found cases show that the call clears it.
        const char* found = text;
        EXPECT_EQ(c.status, klib_strnchr(text, c.character, c.limit, &found)) << c.character;
        if (c.offset < 0) {
            EXPECT_EQ(nullptr, found);
        } else {
            EXPECT_EQ(text + c.offset, found);
        }
    }
    const char* found = text;
    // Limit 0 is refused and still clears found. A null output pointer is refused too.
    EXPECT_EQ(KLIB_E_NULL, klib_strnchr(text, 'a', 0, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(KLIB_E_NULL, klib_strnchr(text, 'a', 3, nullptr));
}

} // namespace
