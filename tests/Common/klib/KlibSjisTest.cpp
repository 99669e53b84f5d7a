/*
 * Checks the CP932 tables behind klib_sjis2unicode and klib_unicode2sjis. Every well-formed
 * double-byte code is compared with glibc's iconv decoder and with the data file the table was
 * generated from. The reverse table is compared with glibc's encoder and must round-trip. A list
 * of known codes pins single bytes, malformed codes and points outside the table.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "klib_sjis.h"

namespace {

bool isLead(uint32_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrail(uint32_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Decodes one code with glibc's CP932 converter; 0 when it has no mapping.
class Cp932
{
public:
    // iconv_open returns (iconv_t)-1 on failure, which ok() tests and the destructor must not
    // close.
    Cp932()
        : m_cd(iconv_open("UTF-32LE", "CP932"))
    {
    }
    ~Cp932()
    {
        if (ok()) {
            iconv_close(m_cd);
        }
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    uint32_t decode(uint32_t code)
    {
        // The code's high byte is sent first, as it appears in a byte stream.
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
        uint32_t out[2] = {0, 0};
        char* inPtr = in;
        size_t inLeft = 2;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        // Resets the converter's shift state so that one code's failure cannot affect the next.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Exactly one 4-byte code point must come out; an error or any other output counts as no
        // mapping.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) {
            return 0;
        }
        return out[0];
    }

private:
    iconv_t m_cd;
};

TEST(KlibSjisTest, EveryDoubleByteCodeMatchesGlibcCp932)
{
    Cp932 cp932;
    ASSERT_TRUE(cp932.ok()) << "glibc has no CP932 converter";
    int assigned = 0;
    for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
        for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isLead(lead) || !isTrail(trail)) {
                continue;
            }
            const uint32_t code = (lead << 8) | trail;
            const uint32_t expected = cp932.decode(code);
            ASSERT_EQ(expected, klib_sjis2unicode(code)) << std::hex << code;
            assigned += expected != 0 ? 1 : 0;
        }
    }
    // 9604 of the 11280 well-formed codes (60 lead bytes times 188 trail bytes) have a mapping.
    EXPECT_EQ(9604, assigned);
}

// The generated source must still match the data file it was made from.
TEST(KlibSjisTest, GeneratedTableMatchesItsDataFile)
{
    std::ifstream data(VESK_TEST_DATA_DIR "/../../Common/klib/gen/cp932_dbcs.txt");
    ASSERT_TRUE(data.is_open());
    std::map<uint32_t, uint32_t> listed;
    std::string line;
    while (std::getline(data, line)) {
        // Each line holds a hex code and a hex code point; blank lines and '#' lines are skipped.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        uint32_t code = 0;
        uint32_t point = 0;
        fields >> std::hex >> code >> point;
        listed[code] = point;
    }
    ASSERT_EQ(9604u, listed.size());
    for (uint32_t code = 0x8100; code <= 0xFCFF; ++code) {
        if (isLead(code >> 8) && isTrail(code & 0xFF)) {
            const auto it = listed.find(code);
            // A well-formed code missing from the file must decode to 0, not to a replacement
            // character.
            ASSERT_EQ(it == listed.end() ? 0 : it->second, klib_sjis2unicode(code)) << std::hex << code;
        }
    }
}

// Encodes one code point with glibc's CP932 converter; 0 when it has none.
uint32_t cp932Encode(uint32_t point)
{
    // Opening a fresh converter for each call keeps no state between points.
    const iconv_t cd = iconv_open("CP932", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return 0;
    }
    uint32_t in = point;
    unsigned char out[4] = {0, 0, 0, 0};
    char* inPtr = reinterpret_cast<char*>(&in);
    size_t inLeft = sizeof in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        return 0;
    }
    const size_t n = sizeof out - outLeft;
    // Two output bytes form the code high byte first, one byte is returned as it is, and any other
    // length counts as none.
    return n == 2 ? (uint32_t(out[0]) << 8) | out[1] : n == 1 ? out[0] : 0;
}

TEST(KlibSjisTest, ReverseTableIsTheForwardTableInverted)
{
    // Every character of the forward table is encoded as glibc's CP932
    // encoder does, which also decides between the codes a character has.
    ASSERT_NE(0u, cp932Encode(0x3042)) << "glibc has no CP932 encoder";
    std::map<uint32_t, std::set<uint32_t>> codes;
    for (uint32_t code = 0x8100; code <= 0xFCFF; ++code) {
        if (isLead(code >> 8) && isTrail(code & 0xFF)) {
            if (const uint32_t point = klib_sjis2unicode(code)) {
                codes[point].insert(code);
            }
        }
    }
    int duplicates = 0;
    // When a point has several codes, the library must choose the one glibc's encoder chooses; 398
    // codes beyond the first per point exist.
    for (const auto& [point, set] : codes) {
        ASSERT_EQ(cp932Encode(point), klib_unicode2sjis(point)) << std::hex << point;
        duplicates += int(set.size()) - 1;
    }
    EXPECT_EQ(398, duplicates);

    int nonZero = 0;
    for (uint32_t point = 0; point <= 0xFFFF; ++point) {
        const uint32_t code = klib_unicode2sjis(point);
        if (code == 0) {
            continue;
        }
        ++nonZero;
        if (point < 0x80) {
            EXPECT_EQ(point, code);
        } else if (point >= 0xFF61 && point <= 0xFF9F) {
            EXPECT_EQ(point - 0xFF61 + 0xA1, code);
        } else {
            EXPECT_EQ(point, klib_sjis2unicode(code)) << std::hex << point; // round trip
        }
    }
    // 9604 codes minus 398 duplicates leave 9206 points. Adding 127 ASCII points (point 0 gives
    // code 0 and is skipped) and the 63 half-width katakana from U+FF61 to U+FF9F makes 9396.
    EXPECT_EQ(9396, nonZero);
}

TEST(KlibSjisTest, KnownCodes)
{
    struct Case
    {
        uint32_t code;
        uint32_t point;
    } toUnicode[] = {
        {0x82A0, 0x3042}, {0x8140, 0x3000},  {0x815F, 0xFF3C},  {0x8740, 0x2460}, {0xF040, 0xE000},
        {0xF9FC, 0xE757}, {0x41, 0x41},      {0x00, 0x00},      {0xB1, 0xFFFD},   {0x80, 0xFFFD},
        {0x817F, 0xFFFD}, {0x81FD, 0xFFFD},  {0x813F, 0xFFFD},  {0xA040, 0xFFFD}, {0xFD40, 0xFFFD},
        {0xFC4C, 0},      {0x10000, 0xFFFD}, {0x1829F, 0xFFFD},
    };
    for (const auto& c : toUnicode) {
        // Malformed bytes and values beyond two bytes decode to U+FFFD, while the well-formed but
        // unassigned 0xFC4C decodes to 0.
        EXPECT_EQ(c.point, klib_sjis2unicode(c.code)) << std::hex << c.code;
    }
    struct Reverse
    {
        uint32_t point;
        uint32_t code;
    } toSjis[] = {
        {0x3042, 0x82A0}, {0xFF71, 0xB1},   {0x00A5, 0},      {0x10000, 0},     {0x2252, 0x81E0},
        {0x2160, 0x8754}, {0x2170, 0xFA40}, {0x7E8A, 0xFA5C}, {0xFFE2, 0x81CA}, {0x005C, 0x5C},
        {0xFF3C, 0x815F}, {0xE000, 0xF040}, {0xFFFD, 0},      {0xFFFFFFFF, 0},
    };
    for (const auto& c : toSjis) {
        // Points with no code, such as U+00A5, U+FFFD and anything above U+FFFF, encode to 0.
        EXPECT_EQ(c.code, klib_unicode2sjis(c.point)) << std::hex << c.point;
    }
}

} // namespace
