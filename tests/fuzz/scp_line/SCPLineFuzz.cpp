// Feeds arbitrary bytes to the SCP tokenizer as one received line, held in a block of exactly that size so
// any read past the line is caught, and checks the properties every line must keep: tokens never outnumber
// the bytes, a line without quotes splits exactly on spaces, every token reads as a number without
// overflow, and the line itself, escaped and quoted, comes back as one token.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Tokens of a line with no double quote: the pieces between spaces, empty pieces dropped except a leading
// one.
std::vector<std::string> splitOnSpaces(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    bool first = true;
    while (pos < line.size()) {
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos || first) {
            out.push_back(line.substr(pos, end - pos));
        }
        first = false;
        pos = end + 1;
    }
    return out;
}

// atoi with the long long result clamped to int: what readSCPInt promises.
int referenceInt(const std::string& token)
{
    const std::string text(token.c_str()); // strtoll stops at the first zero byte anyway
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) {
        return 0;
    }
    std::unique_ptr<char[]> block(new char[size == 0 ? 1 : size]);
    if (size != 0) {
        std::memcpy(block.get(), data, size);
    }
    const std::vector<std::string> tokens = splitSCPLine(block.get(), size);
    const std::string line(block.get(), size);
    check(tokens.size() <= size);
    check(size == 0 || !tokens.empty());
    std::size_t bytes = 0;
    for (const std::string& t : tokens) {
        bytes += t.size();
        check(referenceInt(t) == readSCPInt(t));
        readSCPHex(t);
        scp::statusFieldOf(t);
        g_scpAddressMap.findText(t);
    }
    check(bytes <= size);
    if (line.find('"') == std::string::npos) {
        check(tokens == splitOnSpaces(line));
    }

    const std::string escaped = getSCPEscapeString(line);
    check(escaped.find_first_of("\r\n") == std::string::npos);
    check(splitSCPLine(quoteSCPText(line)) == std::vector<std::string>{line});
    return 0;
}
