/*
 * Checks klib_vsnprintf and its wrappers, which fill a sized buffer with a terminator and report
 * the characters stored through written. Fixed cases pin the engine's own rules for flags,
 * truncation and odd formats, and bad arguments must leave the buffer and written unchanged. The
 * wide edition must format the same way, and a random sweep compares common conversions with
 * std::snprintf.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>
#include <string>

#include "klib_printf.h"

namespace {

// Every size passed is at most 64, so buffer[size] is never part of the output and must still hold
// '#'; the result is read up to the terminator the engine stores.
std::string format(int size, int* written, const char* fmt, ...)
{
    char buffer[65]; // one guard byte after the largest size used
    std::memset(buffer, '#', sizeof buffer);
    va_list args;
    va_start(args, fmt);
    const int32_t status = klib_vsnprintf(buffer, size, written, fmt, args);
    va_end(args);
    EXPECT_EQ(KLIB_OK, status);
    EXPECT_EQ('#', buffer[size]) << "wrote past the size";
    return buffer;
}

TEST(KlibPrintfTest, ConversionsAndFlags)
{
    struct Case
    {
        std::string expected;
        std::string actual;
    } cases[] = {
        {"-0042", format(64, nullptr, "%05d", -42)},
        {"  -42", format(64, nullptr, "%5d", -42)},
        {"-42  ", format(64, nullptr, "%-5d", -42)},
        {"+7", format(64, nullptr, "%+d", 7)},
        {"0", format(64, nullptr, "%+d", 0)},
        {"-7", format(64, nullptr, "%+d", -7)},
        {"00003", format(64, nullptr, "%-05d", 3)}, // "0" wins over "-"
        {"00003", format(64, nullptr, "%0-5d", 3)},
        {"-2147483648", format(64, nullptr, "%d", INT_MIN)},
        {"4294967295", format(64, nullptr, "%u", 4294967295u)},
        {"abcdef", format(64, nullptr, "%x", 0xabcdefu)},
        {"ABCDEF", format(64, nullptr, "%X", 0xabcdefu)},
        {"000000FF", format(64, nullptr, "%08X", 255u)},
        {"ffffffff", format(64, nullptr, "%x", 0xFFFFFFFFu)},
        {"   ab", format(64, nullptr, "%5s", "ab")},
        {"ab   ", format(64, nullptr, "%-5s", "ab")},
        {"   ab", format(64, nullptr, "%05s", "ab")}, // no zeros for texts
        {"[]", format(64, nullptr, "[%s]", static_cast<const char*>(nullptr))},
        {"x", format(64, nullptr, "%5c", 0x100 + 'x')}, // no padding, low 8 bits
        {"100%", format(64, nullptr, "100%%")},
        {"ld", format(64, nullptr, "%ld", 5)},
        {"q", format(64, nullptr, "%q")},
        {"7", format(64, nullptr, "%5%d", 7)}, // a new conversion starts at the second "%"
        {"a7b", format(64, nullptr, "a%db", 7)},
        {"end", format(64, nullptr, "end%")},
        {"1 2 x", format(64, nullptr, "%d %u %s", 1, 2u, "x")},
    };
    // Beyond the noted rules, these cases show several more: "+" prints no sign on zero, and %c
    // ignores its width and keeps the low 8 bits. An unknown letter after "%" (as in %ld or %q) is
    // printed as itself, and a lone "%" at the end prints nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.actual);
    }
}

TEST(KlibPrintfTest, OutputIsCutToTheSizeButArgumentsAreStillConsumed)
{
    int written = -1;
    // Size 4 leaves room for 3 characters and the terminator; written counts what was stored, not
    // the full length of 5.
    EXPECT_EQ("123", format(4, &written, "%d", 12345));
    EXPECT_EQ(3, written);
    EXPECT_EQ("", format(1, &written, "%d", 12345));
    EXPECT_EQ(0, written);
    EXPECT_EQ("  ", format(3, &written, "%5d", -1)); // the sign falls outside the room
    // Zero padding puts the sign first, so "-0001" cut to two characters is "-0".
    EXPECT_EQ("-0", format(3, &written, "%05d", -1));
    // "abc" is cut to "ab", yet 1 and "def" are still read so that the argument list stays in
    // step.
    EXPECT_EQ("ab", format(3, &written, "%s%d%s", "abc", 1, "def"));
    EXPECT_EQ(2, written);
    EXPECT_EQ("x  ", format(4, &written, "%-1000000000s", "x")); // huge widths are cheap
}

TEST(KlibPrintfTest, BadArgumentsWriteNothing)
{
    char buffer[4] = {'#', '#', '#', '#'};
    int written = 99;
    // Zero or negative sizes, a null buffer and a null format each return KLIB_E_GENERAL before
    // anything is written.
    EXPECT_EQ(KLIB_E_GENERAL, klib_snprintf(buffer, 0, &written, "x"));
    EXPECT_EQ(KLIB_E_GENERAL, klib_snprintf(buffer, -1, &written, "x"));
    EXPECT_EQ(KLIB_E_GENERAL, klib_snprintf(nullptr, 4, &written, "x"));
    EXPECT_EQ(KLIB_E_GENERAL, klib_snprintf(buffer, 4, &written, nullptr));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_EQ(99, written);
    EXPECT_EQ(KLIB_OK, klib_snprintf(buffer, 4, nullptr, "abcdef"));
    EXPECT_STREQ("abc", buffer);
}

TEST(KlibPrintfTest, WideEditionMatchesTheNarrowOne)
{
    wchar_t buffer[32];
    int written = -1;
    // Here %s takes a wide string, and %c receives the code point 0x1F600 as an unsigned int.
    EXPECT_EQ(KLIB_OK, klib_wsnprintf(buffer, 32, &written, L"%05d|%-4s|%X|%c|%u%%", -42, L"ab", 0xBEEFu,
                                      static_cast<unsigned int>(0x1F600), 7u));
    EXPECT_EQ(std::wstring(L"-0042|ab  |BEEF|\U0001F600|7%"), std::wstring(buffer));
    EXPECT_EQ(int(std::wcslen(buffer)), written);
    EXPECT_EQ(KLIB_OK, klib_wsnprintf(buffer, 3, &written, L"%s", L"wide"));
    EXPECT_EQ(std::wstring(L"wi"), std::wstring(buffer));
    EXPECT_EQ(KLIB_OK, klib_wsnprintf(buffer, 32, nullptr, L"[%s]", static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(std::wstring(L"[]"), std::wstring(buffer));
    EXPECT_EQ(KLIB_E_GENERAL, klib_wsnprintf(buffer, 0, nullptr, L"x"));
}

// Outside the documented differences ("0" with "-", "+" on zero, "0" on
// texts) the engine prints what the C library prints.
TEST(KlibPrintfTest, AgreesWithSnprintfOnCommonConversions)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<int> small(0, 14);
    const char conversions[] = "duxXs";
    for (int i = 0; i < 50000; ++i) {
        const char conversion = conversions[i % 5];
        std::string spec = "%";
        // Each spec carries at most one flag, so "0" never meets "-". "0" is left off for %s, "+"
        // is used only with %d, and %+d of zero is skipped below; this keeps the documented
        // differences out of the comparison.
        const int flags = small(rng) % 4;
        if (flags == 1)
            spec += '-';
        if (flags == 2 && conversion != 's')
            spec += '0';
        if (flags == 3 && conversion == 'd')
            spec += '+';
        if (small(rng) % 2)
            spec += std::to_string(small(rng) + 1);
        spec += conversion;
        const std::string fmt = "<" + spec + ">";
        // Odd sizes from 1 to 29 always fit the 40-byte buffers, so both sides cut at the same
        // point.
        const int size = 1 + small(rng) * 2;
        // One value in three spans the full 32-bit range, so %d also sees negatives after the cast
        // to int; the rest stay below 1000.
        const uint32_t value = (i % 3 == 0) ? any(rng) : any(rng) % 1000;
        char ours[40];
        char theirs[40];
        const std::string text = std::to_string(value % 100000);
        int32_t status;
        if (conversion == 's') {
            status = klib_snprintf(ours, size, nullptr, fmt.c_str(), text.c_str());
            std::snprintf(theirs, size_t(size), fmt.c_str(), text.c_str());
        } else if (conversion == 'd') {
            const int v = static_cast<int>(value);
            if (v == 0 && flags == 3)
                continue;
            status = klib_snprintf(ours, size, nullptr, fmt.c_str(), v);
            std::snprintf(theirs, size_t(size), fmt.c_str(), v);
        } else {
            status = klib_snprintf(ours, size, nullptr, fmt.c_str(), value);
            std::snprintf(theirs, size_t(size), fmt.c_str(), value);
        }
        ASSERT_EQ(KLIB_OK, status);
        EXPECT_STREQ(theirs, ours) << fmt << " value " << value << " size " << size;
    }
}

} // namespace
