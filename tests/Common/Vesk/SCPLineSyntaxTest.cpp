// Cutting received SCP lines into tokens, escaping texts for sending, and the number forms.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SCPLineSyntax.h"

namespace {

using Tokens = std::vector<std::string>;

TEST(SCPLineSyntax, SplitsLines)
{
    // Only a space separates tokens. Runs of spaces count as one, trailing spaces add nothing, and
    // a leading space yields an empty first token. In quotes, \", \\, \n and \r are decoded, other
    // escapes are kept as written, and an unclosed quote runs to the end of the line.
    const struct
    {
        std::string line;
        Tokens tokens;
    } cases[] = {
        {R"(NOTIFY set Vesk:Current/Dev/Scene/Name 3 0 "Mix \"A\"")",
         {"NOTIFY", "set", "Vesk:Current/Dev/Scene/Name", "3", "0", "Mix \"A\""}},
        {"OK   get  abc ", {"OK", "get", "abc"}},
        {" ", {""}},
        {" OK set", {"", "OK", "set"}},
        {"   OK", {"", "OK"}},
        {R"("ab"cd)", {"ab", "cd"}},
        {R"("ab" cd)", {"ab", "cd"}},
        {R"(set a 0 0 "ab c)", {"set", "a", "0", "0", "ab c"}},
        {R"("")", {""}},
        {R"("" "")", {"", ""}},
        {R"(x ")", {"x", ""}},
        {R"("a\tb")", {"a\\tb"}},
        {R"("a\nb")", {"a\nb"}},
        {R"("a\rb")", {"a\rb"}},
        {R"("a\\b")", {"a\\b"}},
        {R"("a\\")", {"a\\"}},
        {R"("ab\)", {"ab\\"}},
        {R"("a\"")", {"a\""}},
        {R"("a\" b)", {"a\" b"}},
        {"", {}},
        {"a\tb c", {"a\tb", "c"}}, // only the space separates
        {R"(a"b c\"d)", {"a\"b", "c\\\"d"}}, // quotes and escapes mean nothing inside an unquoted token
        {std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}},
        {R"(set "a b" 1)", {"set", "a b", "1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitSCPLine(c.line), c.tokens) << c.line;
    }
}

// Each line sits in a heap block of exactly its length, so the address sanitizer catches a read of the byte
// after it.
TEST(SCPLineSyntax, NeverReadsPastTheLine)
{
    // Each of these ends in an open quote, a backslash or a space, the places where a splitter
    // might look one byte ahead.
    const char* lines[] = {"\"", "\"\\", "\"ab\\", "a ", "a  ", "\"a\" ", "\"a\"", " ", "\"\\\"", "x \""};
    for (const char* text : lines) {
        const std::size_t size = std::strlen(text);
        // The block has no terminating byte, so the pointer-and-length overload has to stop at
        // size by itself.
        std::unique_ptr<char[]> block(new char[size]);
        std::memcpy(block.get(), text, size);
        EXPECT_EQ(splitSCPLine(block.get(), size), splitSCPLine(std::string(text))) << text;
    }
}

TEST(SCPLineSyntax, EscapesTexts)
{
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a\\b\"c\n", R"(a\\b\"c\n)"},
        {"plain text 123", "plain text 123"},
        {"a\rb", R"(a\rb)"},
        {"\r\n", R"(\r\n)"},
        {"\\n", R"(\\n)"}, // a replaced byte is never looked at again
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getSCPEscapeString(c.text), c.escaped) << c.text;
    }
    // quoteSCPText escapes the text and then wraps it in quotes.
    EXPECT_EQ(quoteSCPText("Mix \"A\""), R"("Mix \"A\"")");
}

// Whatever bytes a label holds, the escaped text has no line end and no closing quote of its own, and the
// receiving side gets the label back unchanged as the last token of the line.
TEST(SCPLineSyntax, EscapeThenSplitRoundTrips)
{
    // A fixed seed makes every run check the same 5000 texts.
    std::mt19937 random(20261217);
    const char special[] = {'"', '\\', '\n', '\r', ' ', 'n', 'r', '\0', '\t'};
    for (int round = 0; round < 5000; ++round) {
        // Lengths range from 0 to 39, so the empty text is included.
        std::string text(random() % 40, '\0');
        for (char& c : text) {
            // About half of the bytes come from the special list, so quotes, backslashes and line
            // ends occur often.
            c = (random() % 2 == 0) ? special[random() % sizeof special] : static_cast<char>(random() % 256);
        }
        const std::string escaped = getSCPEscapeString(text);
        ASSERT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
        const std::string line = "set Vesk:Current/ChProc/Name 3 0 " + quoteSCPText(text);
        const Tokens tokens = splitSCPLine(line);
        ASSERT_EQ(tokens.size(), 5u) << escaped;
        EXPECT_EQ(tokens[4], text) << escaped;
        // The closing quote still ends the token when the text ends in a backslash, so a following
        // token comes out separately.
        EXPECT_EQ(splitSCPLine(quoteSCPText(text) + " tail"), (Tokens{text, "tail"})) << escaped;
    }
}

// Like atoi: leading whitespace is skipped, one sign is allowed, and digits are read up to the
// first non-digit. A value past the int range clamps to INT_MAX or INT_MIN, and a sign not
// directly followed by a digit yields 0.
TEST(SCPLineSyntax, ReadsDecimalLikeAtoiAndSaturates)
{
    const struct
    {
        std::string token;
        int value;
    } cases[] = {
        {"12ab", 12},
        {"ab", 0},
        {"", 0},
        {"-7", -7},
        {"+7", 7},
        {" \t\r\n\v\f42", 42},
        {"- 5", 0},
        {"--5", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999999", INT_MIN},
        {std::string("1\0"
                     "2",
                     3),
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSCPInt(c.token), c.value) << c.token;
    }
}

// Like scanf with %x: whitespace, a sign and a 0x prefix are accepted, and eight digits are read
// as 32 bits, so FFFFFFFF gives -1. Longer values give -1 even with a minus sign, while -FF is
// negated to -255.
TEST(SCPLineSyntax, ReadsHexLikeScanfAndSaturates)
{
    const struct
    {
        std::string token;
        int value;
    } cases[] = {
        {"ff", 255},
        {"FF", 255},
        {"000000FF", 255},
        {"FFFFFFFF", -1},
        {"80000000", INT_MIN},
        {"7fffffff", INT_MAX},
        {"0x1A", 26},
        {"0X1a", 26},
        {"0x", 0},
        {"0xg", 0},
        {"g", 0},
        {"", 0},
        {" 1F ", 31},
        {"-1", -1},
        {"-FF", -255},
        {"+10", 16},
        {"12zz", 18},
        {"100000000", -1},
        {"FFFFFFFFFFFFFFFFFFFF", -1},
        {"-100000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSCPHex(c.token), c.value) << c.token;
    }
}

TEST(SCPLineSyntax, FormatsNumbers)
{
    // Always eight uppercase digits of the 32-bit two's complement form.
    EXPECT_EQ(formatSCPHex(255), "000000FF");
    EXPECT_EQ(formatSCPHex(-1), "FFFFFFFF");
    EXPECT_EQ(formatSCPHex(0), "00000000");
    EXPECT_EQ(formatSCPHex(INT_MIN), "80000000");
    EXPECT_EQ(formatSCPHex(0xABCDEF), "00ABCDEF");
    EXPECT_EQ(formatSCPInt(0), "0");
    EXPECT_EQ(formatSCPInt(-42), "-42");
    EXPECT_EQ(formatSCPInt(INT_MIN), "-2147483648");
    // Each value survives formatting and reading back, in both hex and decimal.
    for (int v : {0, 1, -1, 255, INT_MAX, INT_MIN, 0x12345678}) {
        EXPECT_EQ(readSCPHex(formatSCPHex(v)), v);
        EXPECT_EQ(readSCPInt(formatSCPInt(v)), v);
    }
}

} // namespace
