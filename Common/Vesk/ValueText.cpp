/*
 * Locale-independent readers and writers for value text. Both parsers skip leading C-locale
 * whitespace and take an optional sign before the digits. Formatting goes through std::to_chars,
 * so the decimal point never depends on the locale.
 */
#include "ValueText.h"

#include <charconv>
#include <climits>
#include <limits>

namespace {
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}
} // namespace

namespace ValueText {

bool parseInt(const std::string& text, int& out)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i])) {
        return false;
    }
    long long v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" still reads; the same magnitude with no
        // minus sign is refused below.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool parseNumber(const std::string& text, double& out, std::size_t* end)
{
    out = 0;
    std::size_t i = skipBlanks(text);
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
    const bool digitFirst = i < text.size() && isDigit(text[i]);
    // A leading point needs a digit after it: ".5" reads as 0.5, while "." and "-.e5" are refused.
    const bool pointFirst = i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
    if (!digitFirst && !pointFirst) {
        return false;
    }
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over before the call.
    if (text[start] == '+') {
        ++start;
    }
    double v = 0;
    auto r = std::from_chars(text.data() + start, text.data() + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        return false;
    }
    // Out of range: from_chars leaves v untouched; take the largest magnitude the conversion means.
    if (r.ec == std::errc::result_out_of_range) {
        // A minus right after the exponent marker means the value underflowed: "1e-400" gives 0,
        // while "1e400" gives infinity.
        const bool tiny = [&] {
            for (const char* p = text.data() + start; p < r.ptr; ++p) {
                if (*p == 'e' || *p == 'E') {
                    return p + 1 < r.ptr && p[1] == '-';
                }
            }
            return false;
        }();
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (text[start] == '-') {
            v = -v;
        }
    }
    out = v;
    if (end != nullptr) {
        *end = static_cast<std::size_t>(r.ptr - text.data());
    }
    return true;
}

std::string fixed(double v, int decimals)
{
    // DBL_MAX alone has 309 integer digits; when the digits plus decimals do not fit in 400 chars,
    // to_chars fails and the empty string is returned.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        return std::string();
    }
    return std::string(buf, r.ptr);
}

std::string lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace ValueText
