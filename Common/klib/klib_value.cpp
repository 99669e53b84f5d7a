/*
 * Parses numbers from length-limited text. klib_strntol and klib_strntoul share a scanner for
 * blanks, sign and automatic base, plus a digit loop that clamps on overflow; klib_strntod reads a
 * plain decimal fraction. klib_str2value classifies a whole literal: it picks octal, hexadecimal
 * or decimal from the leading characters and cuts f, u, l or ul suffixes off the end. It then
 * hands the remaining span to parseOctal, parseHex or parseDecimal, and only parseDecimal can
 * report a negative or float kind.
 */
#include "klib_value.h"

#include <cmath>
#include <limits>

#include "klib_ctype.h"

namespace {

// Value of an alphanumeric digit, or 36 for anything else.
int digitValue(char c)
{
    const int lower = klib_tolower(static_cast<unsigned char>(c));
    if (lower >= '0' && lower <= '9') {
        return lower - '0';
    }
    if (lower >= 'a' && lower <= 'z') {
        return lower - 'a' + 10;
    }
    // 36 is at least as large as every accepted base, so any non-alphanumeric character ends a
    // digit run.
    return 36;
}

// Shared front end of the integer parsers: blanks, sign, automatic base.
// Returns the position of the first digit candidate.
uint32_t scanPrefix(const char* text, uint32_t limit, int& base, bool& negative)
{
    uint32_t i = 0;
    while (i < limit && klib_isblank(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    negative = false;
    if (i < limit && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Automatic base: "0x" selects 16 and skips both characters, a 0 followed by a digit selects 8
    // and skips the 0, and anything else stays 10.
    if (base == 0) {
        base = 10;
        if (limit - i >= 2 && text[i] == '0') {
            if (text[i + 1] == 'x' || text[i + 1] == 'X') {
                base = 16;
                i += 2;
            } else if (klib_isdigit(static_cast<unsigned char>(text[i + 1]))) {
                base = 8;
                i += 1;
            }
        }
    }
    return i;
}

bool validBase(int base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

// Consumes the digits from position i on. step(digit) accumulates one digit
// and returns false once the value is clamped; the remaining digits are then
// still consumed. Returns the position of the first character not consumed.
template <typename Step>
uint32_t consumeDigits(const char* text, uint32_t i, uint32_t limit, int base, Step step)
{
    bool clamped = false;
    for (; i < limit; ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base) {
            break;
        }
        // After clamping, later digits are still consumed so that end lands past the whole digit
        // run, but they no longer change the value.
        if (!clamped) {
            clamped = !step(digit);
        }
    }
    return i;
}

} // namespace

int32_t klib_strntol(int32_t* value, const char* text, const char** end, int base, uint32_t limit)
{
    if (value == nullptr || text == nullptr || !validBase(base)) {
        return KLIB_E_INVALID_ARG;
    }
    bool negative = false;
    uint32_t i = scanPrefix(text, limit, base, negative);
    int32_t status = KLIB_OK;
    int64_t acc = 0;
    i = consumeDigits(text, i, limit, base, [&](int digit) {
        // Accumulating negatively reaches INT32_MIN exactly.
        acc = negative ? acc * base - digit : acc * base + digit;
        // acc was within int32 before this step and base is at most 36, so the int64 product
        // cannot overflow before this check.
        if (acc > std::numeric_limits<int32_t>::max()) {
            acc = std::numeric_limits<int32_t>::max();
            status = KLIB_E_OVERFLOW;
        } else if (acc < std::numeric_limits<int32_t>::min()) {
            acc = std::numeric_limits<int32_t>::min();
            status = KLIB_E_NEGATIVE_OVERFLOW;
        }
        return status == KLIB_OK;
    });
    // end is optional and points at the first character not consumed, which is after the blanks,
    // sign and prefix when no digit followed.
    if (end != nullptr) {
        *end = text + i;
    }
    *value = static_cast<int32_t>(acc);
    return status;
}

int32_t klib_strntoul(uint32_t* value, const char* text, const char** end, int base, uint32_t limit)
{
    if (value == nullptr || text == nullptr || !validBase(base)) {
        return KLIB_E_INVALID_ARG;
    }
    bool negative = false;
    uint32_t i = scanPrefix(text, limit, base, negative);
    int32_t status = KLIB_OK;
    uint64_t acc = 0;
    i = consumeDigits(text, i, limit, base, [&](int digit) {
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (acc > std::numeric_limits<uint32_t>::max()) {
            acc = std::numeric_limits<uint32_t>::max();
            status = KLIB_E_OVERFLOW;
        }
        return status == KLIB_OK;
    });
    if (end != nullptr) {
        *end = text + i;
    }
    // A leading minus negates modulo 2^32, so "-1" yields 0xFFFFFFFF.
    const auto magnitude = static_cast<uint32_t>(acc);
    *value = negative ? 0u - magnitude : magnitude;
    return status;
}

int32_t klib_strntod(double* value, const char* text, const char** end, uint32_t limit)
{
    if (value == nullptr || text == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    uint32_t i = 0;
    while (i < limit && klib_isblank(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < limit && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double result = 0.0;
    double scale = 1.0;
    bool fraction = false;
    // Integer digits accumulate as result * 10 + d, and fraction digits add d times a shrinking
    // scale, so "2.5" gives 2 + 5 * 0.1. There is no exponent, and the first other character ends
    // the number.
    for (; i < limit; ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true; // a second point changes nothing
        } else if (klib_isdigit(static_cast<unsigned char>(c))) {
            const int d = c - '0';
            if (fraction) {
                scale /= 10.0;
                result += d * scale;
            } else {
                result = result * 10.0 + d;
            }
        } else {
            break;
        }
    }
    if (end != nullptr) {
        *end = text + i;
    }
    *value = negative ? -result : result;
    // Succeeds whenever the pointers are valid; text without digits yields 0.
    return KLIB_OK;
}

namespace {

enum class Radix { Octal, Hexadecimal, Decimal };

// Digits run to stop or to a NUL; any character outside 0 to 7 fails the whole literal instead of
// ending it.
int32_t parseOctal(const char* text, uint32_t begin, uint32_t stop, uint32_t& out)
{
    if (begin >= stop) {
        return KLIB_E_MALFORMED;
    }
    uint32_t acc = 0;
    for (uint32_t i = begin; i < stop && text[i] != '\0'; ++i) {
        if (text[i] < '0' || text[i] > '7') {
            return KLIB_E_MALFORMED;
        }
        acc = acc * 8u + static_cast<uint32_t>(text[i] - '0');
    }
    out = acc;
    return KLIB_OK;
}

int32_t parseHex(const char* text, uint32_t begin, uint32_t stop, uint32_t& out)
{
    // An empty digit span, as in "0x" alone, is malformed.
    if (begin >= stop || text[begin] == '\0') {
        return KLIB_E_MALFORMED;
    }
    uint32_t acc = 0;
    for (uint32_t i = begin; i < stop && text[i] != '\0'; ++i) {
        if (!klib_isxdigit(static_cast<unsigned char>(text[i]))) {
            return KLIB_E_MALFORMED;
        }
        acc = acc * 16u + static_cast<uint32_t>(digitValue(text[i]));
    }
    out = acc;
    return KLIB_OK;
}

struct DecimalResult
{
    int32_t kind;
    klib_value32 value;
};

// A state machine records whether a sign, integer digits or a point were seen; integer and
// fraction digits both go into one mantissa.
int32_t parseDecimal(const char* text, uint32_t stop, DecimalResult& out)
{
    enum class State { Start, Sign, Integer, Fraction };
    State state = State::Start;
    bool negative = false;
    uint32_t mantissa = 0;
    float divisor = 1.0f;
    bool hasExponent = false;
    bool negativeExponent = false;
    uint32_t exponent = 0;

    for (uint32_t i = 0; i < stop; ++i) {
        const char c = text[i];
        if (c == '\0') {
            if (state == State::Start || state == State::Sign) {
                return KLIB_E_MALFORMED;
            }
            break;
        }
        if (c == '+' || c == '-') {
            if (state != State::Start) {
                return KLIB_E_MALFORMED;
            }
            negative = c == '-';
            state = State::Sign;
        } else if (c == '.') {
            if (state == State::Fraction) {
                return KLIB_E_MALFORMED;
            }
            state = State::Fraction;
        } else if (klib_isdigit(static_cast<unsigned char>(c))) {
            // Fraction digits also enter mantissa while divisor grows by 10 for each, so "1.25"
            // ends with mantissa 125 and divisor 100, giving 1.25f.
            mantissa = mantissa * 10u + static_cast<uint32_t>(c - '0');
            if (state == State::Fraction) {
                divisor *= 10.0f;
            } else {
                state = State::Integer;
            }
        } else if (c == 'e' || c == 'E') {
            // An exponent needs a digit or point before it and at least one character after it;
            // its digits run to stop or NUL and end the scan.
            if ((state != State::Integer && state != State::Fraction) || i + 1 >= stop) {
                return KLIB_E_MALFORMED;
            }
            uint32_t j = i + 1;
            if (text[j] == '+' || text[j] == '-') {
                negativeExponent = text[j] == '-';
                ++j;
            }
            for (; j < stop && text[j] != '\0'; ++j) {
                if (!klib_isdigit(static_cast<unsigned char>(text[j]))) {
                    return KLIB_E_MALFORMED;
                }
                exponent = exponent * 10u + static_cast<uint32_t>(text[j] - '0');
            }
            hasExponent = true;
            break;
        } else {
            return KLIB_E_MALFORMED;
        }
    }

    float asFloat;
    // Only fraction digits make a float; otherwise a sign makes the result negative and the rest
    // stays unsigned, so "3." is unsigned 3.
    if (divisor > 1.0f) {
        float f = static_cast<float>(mantissa);
        if (negative) {
            f = -f;
        }
        asFloat = f / divisor;
        out.kind = KLIB_VALUE_FLOAT;
        out.value.f32 = asFloat;
    } else if (negative) {
        out.kind = KLIB_VALUE_NEGATIVE;
        out.value.s32 = static_cast<int32_t>(0u - mantissa);
        asFloat = static_cast<float>(out.value.s32);
    } else {
        out.kind = KLIB_VALUE_UNSIGNED;
        out.value.u32 = mantissa;
        asFloat = static_cast<float>(mantissa);
    }
    // A nonzero exponent always turns the result into a float by scaling the value above, so "2e3"
    // gives 2000.0f while "5e0" stays unsigned 5.
    if (hasExponent && exponent != 0) {
        // 10^e is exact as a double far beyond the 32-bit range; very large
        // exponents saturate to infinity or zero.
        const double power = std::pow(10.0, static_cast<double>(exponent));
        const double scaled = negativeExponent ? asFloat / power : asFloat * power;
        out.kind = KLIB_VALUE_FLOAT;
        out.value.f32 = static_cast<float>(scaled);
    }
    return KLIB_OK;
}

} // namespace

int32_t klib_str2value(klib_value32* value, int32_t* kind, const char* text, uint32_t limit)
{
    if (kind == nullptr || text == nullptr || limit == 0) {
        return KLIB_E_INVALID_ARG;
    }

    Radix radix = Radix::Decimal;
    uint32_t digitsBegin = 0;
    // A leading x means hexadecimal from position 1. Zeros followed by 1 to 9 mean octal from that
    // digit, so "017" parses as 15. Zeros followed by x mean hexadecimal after the x, and anything
    // else, such as "0.5", is decimal.
    if (text[0] == 'x' || text[0] == 'X') {
        radix = Radix::Hexadecimal;
        digitsBegin = 1;
    } else if (text[0] == '0') {
        uint32_t i = 0;
        while (i < limit && text[i] == '0') {
            ++i;
        }
        if (i < limit && text[i] >= '1' && text[i] <= '9') {
            radix = Radix::Octal;
            digitsBegin = i;
        } else if (i < limit && (text[i] == 'x' || text[i] == 'X')) {
            radix = Radix::Hexadecimal;
            digitsBegin = i + 1;
        }
    }

    uint32_t extent = 0;
    while (extent < limit && text[extent] != '\0') {
        ++extent;
    }
    // success is 1 when no NUL occurs within limit and 0 otherwise; it is returned only if parsing
    // succeeds.
    const int32_t success = extent < limit ? 0 : 1;

    // Suffixes on the extent's last character; the number then ends before them.
    uint32_t stop = limit;
    // f is stripped only in decimal, where it cannot be a hex digit. "10UL" loses L and then U,
    // leaving "10".
    if (extent > 0) {
        const char last = text[extent - 1];
        if ((last == 'f' || last == 'F') && radix == Radix::Decimal) {
            stop = extent - 1;
        } else if (last == 'u' || last == 'U') {
            stop = extent - 1;
        } else if (last == 'l' || last == 'L') {
            stop = extent - 1;
            if (stop > 0 && (text[stop - 1] == 'u' || text[stop - 1] == 'U')) {
                --stop;
            }
        }
    }

    DecimalResult result{};
    int32_t status;
    switch (radix) {
    case Radix::Octal:
        // Octal and hexadecimal literals are always unsigned, and their parsers fill only the
        // number.
        result.kind = KLIB_VALUE_UNSIGNED;
        status = parseOctal(text, digitsBegin, stop, result.value.u32);
        break;
    case Radix::Hexadecimal:
        result.kind = KLIB_VALUE_UNSIGNED;
        status = parseHex(text, digitsBegin, stop, result.value.u32);
        break;
    default:
        status = parseDecimal(text, stop, result);
        break;
    }
    // On failure neither kind nor value is written; value may be null when only the kind is
    // wanted.
    if (status != KLIB_OK) {
        return status;
    }
    *kind = result.kind;
    if (value != nullptr) {
        *value = result.value;
    }
    return success;
}
