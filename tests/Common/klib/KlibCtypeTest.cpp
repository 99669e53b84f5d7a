/*
 * Checks the klib character classes and case mappings against <cctype> in the C locale for EOF and
 * every unsigned char value, and checks that values outside ASCII fall in no class and keep their
 * case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>

#include "klib_ctype.h"

namespace {

TEST(KlibCtypeTest, AgreesWithCctypeInTheCLocale)
{
    // In the C locale the standard functions class only ASCII, so both sides classify the same
    // set.
    std::setlocale(LC_CTYPE, "C");
    struct Pair
    {
        const char* name;
        int (*ours)(int);
        int (*theirs)(int);
    } pairs[] = {
        {"isblank", klib_isblank, [](int c) { return std::isblank(c); }},
        {"isspace", klib_isspace, [](int c) { return std::isspace(c); }},
        {"isdigit", klib_isdigit, [](int c) { return std::isdigit(c); }},
        {"isxdigit", klib_isxdigit, [](int c) { return std::isxdigit(c); }},
        {"isupper", klib_isupper, [](int c) { return std::isupper(c); }},
        {"islower", klib_islower, [](int c) { return std::islower(c); }},
        {"isalpha", klib_isalpha, [](int c) { return std::isalpha(c); }},
        {"isalnum", klib_isalnum, [](int c) { return std::isalnum(c); }},
        {"iscntrl", klib_iscntrl, [](int c) { return std::iscntrl(c); }},
        {"isprint", klib_isprint, [](int c) { return std::isprint(c); }},
        {"isgraph", klib_isgraph, [](int c) { return std::isgraph(c); }},
        {"ispunct", klib_ispunct, [](int c) { return std::ispunct(c); }},
    };
    for (const auto& p : pairs) {
        for (int c = -1; c <= 255; ++c) { // EOF and every unsigned char
            // The standard functions may return any nonzero value for true, while the klib ones
            // are expected to return exactly 1.
            EXPECT_EQ(p.theirs(c) != 0 ? 1 : 0, p.ours(c)) << p.name << " " << c;
        }
    }
    for (int c = -1; c <= 255; ++c) {
        EXPECT_EQ(std::toupper(c), klib_toupper(c)) << c;
        EXPECT_EQ(std::tolower(c), klib_tolower(c)) << c;
    }
}

TEST(KlibCtypeTest, ValuesOutsideAsciiAreInNoClassAndUnchanged)
{
    // The list has negatives other than EOF, bytes above 0x7F and values above 0xFF whose low byte
    // is a letter, such as 0x141 with low byte 0x41, 'A', so the test shows the whole value is
    // classed and not just its low byte.
    for (int c : {-128, -2, 128, 0xE9, 0x141, 0x10000 + 'a', -'a'}) {
        EXPECT_EQ(0, klib_isalpha(c) | klib_isprint(c) | klib_iscntrl(c) | klib_isspace(c) | klib_ispunct(c))
            << c;
        EXPECT_EQ(c, klib_toupper(c));
        EXPECT_EQ(c, klib_tolower(c));
    }
}

} // namespace
