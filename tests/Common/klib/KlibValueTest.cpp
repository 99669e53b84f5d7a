/*
 * Tests klib's bounded number parsers: klib_strntol and klib_strntoul for 32-bit integers,
 * klib_strntod for plain decimals, and klib_str2value, which sorts a C-style literal into an
 * unsigned, negative or float value. Fixed cases pin down overflow, base prefixes, blanks and how
 * many characters are consumed. Random cases compare the results with strtoll, strtoull and strtod
 * wherever the two are meant to agree. exactCopy places the text in a heap block with no
 * terminator, so AddressSanitizer reports any read past the limit. The limit test also appends
 * characters that would change the answer if they were read.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "klib_value.h"

namespace {

// The text in a heap block of exactly limit bytes (no terminator), so that
// AddressSanitizer sees any read beyond the limit.
std::unique_ptr<char[]> exactCopy(const std::string& text)
{
    // Empty text still gets a 1-byte block, so the pointer handed to the parser is never null.
    std::unique_ptr<char[]> copy(new char[text.size() ? text.size() : 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// On overflow the value is clamped to INT32_MAX or INT32_MIN, and the end still lies after every
// digit: "99999999999x" consumes 11 digits and stops at the x. Base 0 picks hexadecimal for "0X"
// and octal for a leading 0, so "09" ends after the 0. "zz" in base 36 is 35 * 36 + 35 = 1295.
// With no digit, the value is 0, the status is success and the end passes the blanks or the sign,
// unlike strtol.
TEST(KlibValueTest, StrntolEdgeCases)
{
    struct Case
    {
        const char* text;
        int base;
        uint32_t limit;
        int32_t status;
        int32_t value;
        long consumed;
    } cases[] = {
        {" -2147483648", 10, 12, KLIB_OK, INT32_MIN, 12},
        {" 2147483648", 10, 12, KLIB_E_OVERFLOW, INT32_MAX, 11},
        {" -2147483649", 10, 12, KLIB_E_NEGATIVE_OVERFLOW, INT32_MIN, 12},
        {"99999999999x", 10, 12, KLIB_E_OVERFLOW, INT32_MAX, 11}, // digits still consumed
        {"0X1f", 0, 12, KLIB_OK, 31, 4},
        {"017", 0, 12, KLIB_OK, 15, 3},
        {"09", 0, 12, KLIB_OK, 0, 1}, // octal: ends at the 9
        {"0", 0, 12, KLIB_OK, 0, 1},
        {"12345", 10, 3, KLIB_OK, 123, 3},
        {"\t +42", 10, 12, KLIB_OK, 42, 5},
        {"zz", 36, 2, KLIB_OK, 35 * 36 + 35, 2},
        {"-101", 2, 12, KLIB_OK, -5, 4},
        {"  ", 10, 12, KLIB_OK, 0, 2}, // no digit: value 0, still success
        {"-", 10, 12, KLIB_OK, 0, 1},
    };
    for (const auto& c : cases) {
        // Starting at 7 shows that each case writes the value, including the overflow and no-digit
        // cases.
        int32_t value = 7;
        const char* end = nullptr;
        EXPECT_EQ(c.status, klib_strntol(&value, c.text, &end, c.base, c.limit)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.text + c.consumed, end) << c.text;
    }
    int32_t value = 0;
    // Bases 1 and 37 fall outside 2..36, and base 0 is accepted above. A null value or null text
    // is refused. A null end pointer is accepted.
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntol(&value, "1", nullptr, 1, 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntol(&value, "1", nullptr, 37, 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntol(nullptr, "1", nullptr, 10, 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntol(&value, nullptr, nullptr, 10, 1));
}

// Like strtoul, "-1" wraps to 4294967295 and succeeds, while 4294967296 is clamped to that same
// value with KLIB_E_OVERFLOW. A limit of 20 exceeds every text here, so the terminator ends each
// parse.
TEST(KlibValueTest, StrntoulEdgeCases)
{
    struct Case
    {
        const char* text;
        int base;
        int32_t status;
        uint32_t value;
    } cases[] = {
        {"-1", 10, KLIB_OK, 4294967295u},
        {"4294967295", 10, KLIB_OK, 4294967295u},
        {"4294967296", 10, KLIB_E_OVERFLOW, 4294967295u},
        {"0xffffffff", 0, KLIB_OK, 0xFFFFFFFFu},
        {"ff", 16, KLIB_OK, 255u},
    };
    for (const auto& c : cases) {
        uint32_t value = 7;
        EXPECT_EQ(c.status, klib_strntoul(&value, c.text, nullptr, c.base, 20)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

// Random texts of digits, letters, blanks and signs, compared wherever the
// C library does not differ by design (overflow, "no number", "0x" handling).
TEST(KlibValueTest, IntegerParsersAgreeWithTheCLibrary)
{
    // A fixed seed makes failures reproducible.
    std::mt19937 rng(11);
    // The letters are digits in higher bases, and x and X can form a "0x" prefix.
    const char alphabet[] = "0123456789abcdefxyzXZ +-\t";
    // sizeof alphabet - 2 is the last real character, so the terminator is never picked.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> baseDist(2, 36);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (int n = length(rng); n > 0; --n)
            text += alphabet[pick(rng)];
        // The bases cycle through 0, 10, 16 and a random base from 2 to 36.
        const int base = (i % 4 == 0) ? 0 : (i % 4 == 1 ? 10 : (i % 4 == 2 ? 16 : baseDist(rng)));
        // errno is cleared first so that only an overflow from this strtoll call is seen.
        errno = 0;
        char* theirEnd = nullptr;
        const long long theirs = std::strtoll(text.c_str(), &theirEnd, base);
        if (errno != 0 || theirs < INT32_MIN || theirs > INT32_MAX || theirEnd == text.c_str()) {
            continue; // overflow and "no number" are reported differently
        }
        // Documented differences: the C library also takes a "0x" prefix in
        // base 16, and falls back to "0" when "0x" has no hexadecimal digit.
        const size_t first = text.find_first_not_of("\t ");
        size_t digits = first;
        if (digits != std::string::npos && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        const bool hexPrefix = digits != std::string::npos && digits + 1 < text.size() &&
                               text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X');
        const bool hexDigitFollows = hexPrefix && digits + 2 < text.size() && std::isxdigit(text[digits + 2]);
        // These are the two prefix cases the parsers treat differently, so they are skipped.
        if (hexPrefix && (base == 16 || (base == 0 && !hexDigitFollows)))
            continue;
        auto exact = exactCopy(text);
        int32_t ours = 0;
        const char* ourEnd = nullptr;
        // The limit is the text length and the copy has no terminator, so the parser must stop at
        // the limit on its own.
        ASSERT_EQ(KLIB_OK, klib_strntol(&ours, exact.get(), &ourEnd, base, uint32_t(text.size()))) << text;
        EXPECT_EQ(theirs, ours) << "'" << text << "' base " << base;
        // The two texts live in different buffers, so their ends are compared as offsets from each
        // start.
        EXPECT_EQ(theirEnd - text.c_str(), ourEnd - exact.get()) << "'" << text << "' base " << base;

        // strtoull's 64-bit result is cut to 32 bits for the comparison; for example, "-1" gives
        // 2^64 - 1, which becomes 4294967295.
        const unsigned long long theirsU = std::strtoull(text.c_str(), nullptr, base);
        uint32_t oursU = 0;
        ASSERT_EQ(KLIB_OK, klib_strntoul(&oursU, exact.get(), nullptr, base, uint32_t(text.size())));
        EXPECT_EQ(static_cast<uint32_t>(theirsU), oursU) << "'" << text << "' base " << base;
        ++compared;
    }
    // This makes sure the filters above leave enough of the 200000 texts actually compared.
    EXPECT_GT(compared, 20000);
}

// Parsing stops at the first character that is not a digit or point, so "1e5" stops at the e, and
// limit 0 reads nothing and gives 0. Digits after a second point still extend the fraction:
// "1.2.3" reads as 1.23 and consumes all 5 characters.
TEST(KlibValueTest, StrntodReadsDigitsAndOneFraction)
{
    struct Case
    {
        const char* text;
        uint32_t limit;
        double value;
        long consumed;
    } cases[] = {
        {"  -12.5x", 8, -12.5, 7}, {"1.2.3", 5, 1.23, 5}, // a second point changes nothing
        {"  ", 2, 0.0, 2},         {"5", 0, 0.0, 0},        {"1e5", 3, 1.0, 1}, // no exponent
        {"+.5", 3, 0.5, 3},        {"123456", 3, 123.0, 3},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that an empty parse writes 0.
        double value = 99.0;
        const char* end = nullptr;
        EXPECT_EQ(KLIB_OK, klib_strntod(&value, c.text, &end, c.limit)) << c.text;
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.text + c.consumed, end) << c.text;
    }
    double value = 0;
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntod(nullptr, "1", nullptr, 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_strntod(&value, nullptr, nullptr, 1));
}

// Each text is an optional minus, 1 to 9 integer digits, a point and 0 to 5 fraction digits. len %
// 6 maps 1..9 onto 0..5.
TEST(KlibValueTest, StrntodAgreesWithStrtodOnPlainDecimals)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> len(1, 9);
    for (int i = 0; i < 20000; ++i) {
        std::string text = (i % 2) ? "-" : "";
        for (int n = len(rng); n > 0; --n)
            text += char('0' + digit(rng));
        text += '.';
        for (int n = len(rng) % 6; n > 0; --n)
            text += char('0' + digit(rng));
        double ours = 0;
        const char* end = nullptr;
        auto exact = exactCopy(text);
        ASSERT_EQ(KLIB_OK, klib_strntod(&ours, exact.get(), &end, uint32_t(text.size())));
        const double theirs = std::strtod(text.c_str(), nullptr);
        // The tolerance is relative to the size of the number, plus a small absolute part for
        // results of 0.
        EXPECT_NEAR(theirs, ours, std::fabs(theirs) * 1e-14 + 1e-15) << text;
        // The whole text, including a trailing point, must be consumed.
        EXPECT_EQ(exact.get() + text.size(), end);
    }
}

// One klib_str2value case, with the value read as u32, s32 or f32 according to kind.
struct Literal
{
    const char* text;
    uint32_t limit;
    // 0 when a NUL lies within the limit, and 1 when the limit ends the text first. The kind and
    // value are still reported in the second case.
    int32_t status;
    int32_t kind;
    double value; // compared by kind
};

// Both "0x" and a bare "x" mark hexadecimal, and any leading 0 marks octal, so "00017" is 15. The
// suffixes f, u, l and ul are accepted. An exponent makes the result a float unless it is 0.
// "4294967296" wraps to 0. Cutting "12" at limit 1 yields 1 with status 1.
TEST(KlibValueTest, Str2valueClassifiesLiterals)
{
    const Literal cases[] = {
        {"123", 4, 0, KLIB_VALUE_UNSIGNED, 123},
        {"123", 3, 1, KLIB_VALUE_UNSIGNED, 123}, // no NUL within the limit
        {"-7", 3, 0, KLIB_VALUE_NEGATIVE, -7},
        {"1.25", 5, 0, KLIB_VALUE_FLOAT, 1.25},
        {"0x1F", 5, 0, KLIB_VALUE_UNSIGNED, 31},
        {"x1F", 4, 0, KLIB_VALUE_UNSIGNED, 31},
        {"017", 4, 0, KLIB_VALUE_UNSIGNED, 15},
        {"00017", 6, 0, KLIB_VALUE_UNSIGNED, 15},
        {"1.5f", 5, 0, KLIB_VALUE_FLOAT, 1.5},
        {"10ul", 5, 0, KLIB_VALUE_UNSIGNED, 10},
        {"10u", 4, 0, KLIB_VALUE_UNSIGNED, 10},
        {"10L", 4, 0, KLIB_VALUE_UNSIGNED, 10},
        {"0x1Fu", 6, 0, KLIB_VALUE_UNSIGNED, 31},
        {"0xff", 5, 0, KLIB_VALUE_UNSIGNED, 255}, // f is a hexadecimal digit
        {"2e3", 4, 0, KLIB_VALUE_FLOAT, 2000},
        {"-2e3", 5, 0, KLIB_VALUE_FLOAT, -2000},
        {"25e-2", 6, 0, KLIB_VALUE_FLOAT, 0.25},
        {"1.5e1", 6, 0, KLIB_VALUE_FLOAT, 15},
        {"7e0", 4, 0, KLIB_VALUE_UNSIGNED, 7}, // exponent 0 keeps the integer
        {"-", 1, 1, KLIB_VALUE_NEGATIVE, 0}, // end of limit ends the number
        {"0", 2, 0, KLIB_VALUE_UNSIGNED, 0},
        {"0.5", 4, 0, KLIB_VALUE_FLOAT, 0.5},
        {"4294967296", 11, 0, KLIB_VALUE_UNSIGNED, 0}, // modulo 2^32
        {"12", 1, 1, KLIB_VALUE_UNSIGNED, 1},
    };
    for (const auto& c : cases) {
        klib_value32 value{};
        int32_t kind = -1;
        EXPECT_EQ(c.status, klib_str2value(&value, &kind, c.text, c.limit)) << c.text;
        EXPECT_EQ(c.kind, kind) << c.text;
        // The reported kind decides which member of the value holds the result.
        if (kind == KLIB_VALUE_UNSIGNED) {
            EXPECT_EQ(uint32_t(c.value), value.u32) << c.text;
        } else if (kind == KLIB_VALUE_NEGATIVE) {
            EXPECT_EQ(int32_t(c.value), value.s32) << c.text;
        } else {
            EXPECT_FLOAT_EQ(float(c.value), value.f32) << c.text;
        }
        // The value pointer is optional: the kind alone is then reported.
        int32_t kindOnly = -1;
        // With a null value pointer, the status and kind must match the full call.
        EXPECT_EQ(c.status, klib_str2value(nullptr, &kindOnly, c.text, c.limit));
        EXPECT_EQ(c.kind, kindOnly);
    }
}

// The limit includes each text's terminator. Every malformed text must leave kind and value at
// their preset contents.
TEST(KlibValueTest, Str2valueRejectsMalformedLiterals)
{
    for (const char* text :
         {"+-1", "1.2.3", "08", "0x", "x", "0xg", "e5", "1e5x", "12a", "", "-", "+", "01.5", "1-", "0x1.5"}) {
        klib_value32 value{};
        value.u32 = 0xA5A5A5A5;
        int32_t kind = 77;
        EXPECT_EQ(KLIB_E_MALFORMED, klib_str2value(&value, &kind, text, uint32_t(std::strlen(text) + 1)))
            << text;
        EXPECT_EQ(77, kind) << text;
        EXPECT_EQ(0xA5A5A5A5u, value.u32) << text;
    }
    int32_t kind = 0;
    // An exponent with no digit is malformed even when the limit cuts the text, unlike "-" at
    // limit 1 above.
    EXPECT_EQ(KLIB_E_MALFORMED, klib_str2value(nullptr, &kind, "1e", 2)); // nothing after the "e"
    // A null kind pointer is refused, unlike a null value pointer. A null text and a zero limit
    // are refused as well.
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_str2value(nullptr, nullptr, "1", 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_str2value(nullptr, &kind, nullptr, 1));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_str2value(nullptr, &kind, "1", 0));
}

TEST(KlibValueTest, Str2valueNeverReadsPastTheLimit)
{
    // Three copies of each prefix: in a block of exactly limit bytes (AddressSanitizer reports a read past
    // it), and followed by digits or by letters that would change the result if they were read. All three
    // must give the same answer, so the test bites without AddressSanitizer too.
    struct Result
    {
        int32_t status;
        int32_t kind;
        uint32_t bits;
        bool operator==(const Result& o) const
        {
            return status == o.status && kind == o.kind && bits == o.bits;
        }
    };
    // The value starts at a fixed pattern, and its bits are recorded only when the status is not
    // negative.
    auto parse = [](const char* text, uint32_t limit) {
        klib_value32 value{};
        value.u32 = 0xA5A5A5A5u;
        int32_t kind = -1;
        const int32_t status = klib_str2value(&value, &kind, text, limit);
        return Result{status, kind, status >= 0 ? value.u32 : 0u};
    };
    for (const std::string text : {"0x1F", "017", "-12.5e+3", "0000", "10ul", "1e", "x", "7"}) {
        // Each prefix length from 1 to the full text is tried.
        for (uint32_t limit = 1; limit <= text.size(); ++limit) {
            SCOPED_TRACE(text + " limit " + std::to_string(limit));
            const std::string prefix = text.substr(0, limit);
            const Result exact = parse(exactCopy(prefix).get(), limit);
            // "987" would extend the number and "zq." would spoil it, so either gives a different
            // result if bytes past the limit are read.
            EXPECT_EQ(exact, parse((prefix + "987").c_str(), limit));
            EXPECT_EQ(exact, parse((prefix + "zq.").c_str(), limit));
            // No prefix includes a terminator, so the status can never be the NUL-found 0.
            EXPECT_NE(exact.status, 0) << "no NUL lies within the limit";
        }
    }
}

} // namespace
