#include "SCPLineSyntax.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a quoted token whose opening quote is at pos; returns the position of the closing quote, or size
// when the quote is not terminated.
std::size_t readQuoted(const char* data, std::size_t size, std::size_t pos, std::string& token)
{
    std::size_t i = pos + 1;
    while (i < size && data[i] != '"') {
        if (data[i] == '\\' && i + 1 < size) {
            const char next = data[i + 1];
            switch (next) {
            case '"':
            case '\\':
                token += next;
                break;
            case 'n':
                token += '\n';
                break;
            case 'r': // the sending side escapes a carriage return like a line feed
                token += '\r';
                break;
            default:
                token += '\\';
                token += next;
                break;
            }
            i += 2;
        } else {
            token += data[i];
            ++i;
        }
    }
    return i;
}

} // namespace

std::vector<std::string> splitSCPLine(const char* data, std::size_t size)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < size) {
        std::string token;
        std::size_t end;
        if (data[pos] == '"') {
            end = readQuoted(data, size, pos, token);
        } else {
            end = pos;
            while (end < size && data[end] != ' ') {
                ++end;
            }
            token.assign(data + pos, end - pos);
        }
        tokens.push_back(std::move(token));
        // Past the space or closing quote that ended the token, then past any further spaces.
        pos = end < size ? end + 1 : size;
        while (pos < size && data[pos] == ' ') {
            ++pos;
        }
    }
    return tokens;
}

std::vector<std::string> splitSCPLine(const std::string& line)
{
    return splitSCPLine(line.data(), line.size());
}

std::string getSCPEscapeString(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            // A carriage return ends a line just as a line feed does, on either side.
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string quoteSCPText(const std::string& text)
{
    return '"' + getSCPEscapeString(text) + '"';
}

int readSCPInt(const std::string& token)
{
    std::size_t i = 0;
    while (i < token.size() && isBlank(token[i])) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // Accumulate the magnitude up to one past INT_MAX, enough for INT_MIN; beyond that it saturates.
    const std::int64_t limit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    if (negative) {
        return static_cast<int>(-magnitude);
    }
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

int readSCPHex(const std::string& token)
{
    std::size_t i = 0;
    while (i < token.size() && isBlank(token[i])) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // The 0x prefix counts only with a digit after it; "0x" alone reads as the 0 it starts with.
    if (i + 2 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X') &&
        hexDigit(token[i + 2]) >= 0) {
        i += 2;
    }
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < token.size() && hexDigit(token[i]) >= 0; ++i) {
        magnitude = magnitude * 16 + static_cast<std::uint64_t>(hexDigit(token[i]));
        if (magnitude > 0xFFFFFFFFu) {
            overflow = true;
            magnitude = 0xFFFFFFFFu;
        }
    }
    std::uint32_t bits = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(magnitude);
    if (negative && !overflow) {
        bits = 0u - bits;
    }
    return static_cast<int>(static_cast<std::int32_t>(bits));
}

std::string formatSCPInt(int value)
{
    return std::to_string(value);
}

std::string formatSCPHex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}
