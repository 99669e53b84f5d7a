/*
 * Checks KUnicode, a code point up to 0x10FFFF. Table-driven cases cover decoding UTF-8 and UTF-16
 * in both byte orders, and further tests cover the encoders' room and null-buffer checks, the
 * setters and the classes. Each decode starts from the value 0x1234 and a count of 99, so the test
 * can tell whether a call overwrote either one. The last test encodes and decodes every
 * non-surrogate code point, hashes each plane's encoded stream with MD5 and compares the result
 * with digests read from a data file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KUnicode.h"
#include "klib_md5.h"
#include "klib_status.h"

using KLIB::KUnicode;

namespace {

// One decode case: the input bytes, the status expected, the value the object must hold afterwards
// and the number of bytes the call must report as consumed.
struct Decode
{
    std::vector<uint8_t> bytes;
    int32_t status;
    uint32_t value;
    unsigned int count;
};

TEST(KUnicodeTest, FromUTF8)
{
    // Failures mostly leave 0xFFFD, with a count of 1 for a bad lead or second byte and 0 for a
    // sequence cut short. Traces: 0xF4 0x90 0x80 0x80 gives (4 << 18) | (0x10 << 12) = 0x110000,
    // one past the top, so it is refused with all four bytes consumed; 0xC3 0x41 gives (3 << 6) |
    // (0x41 & 0x3F) = 0xC1.
    const Decode cases[] = {
        {{0xE2, 0x82, 0xAC}, KLIB_OK, 0x20AC, 3},
        {{0x41, 0x80}, KLIB_OK, 0x41, 1},
        {{0x00}, KLIB_OK, 0, 1},
        {{0xC3}, KLIB_E_TOO_SHORT, 0xFFFD, 0},
        {{0xC3, 0x00}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xF4, 0x90, 0x80, 0x80}, KLIB_E_NOT_REPRESENTABLE, 0xFFFD, 4},
        {{0xF4, 0x8F, 0xBF, 0xBF}, KLIB_OK, 0x10FFFF, 4},
        {{0x80}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xC1, 0x81}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xFE}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xC0 | 0x01, 0xBF}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xE0, 0x80, 0x80}, KLIB_OK, 0, 3}, // overlong forms are accepted
        {{0xED, 0xA0, 0x80}, KLIB_OK, 0xD800, 3}, // so are encoded surrogates
        {{0xF8, 0x80, 0x80, 0x80, 0x80}, KLIB_OK, 0, 5},
        {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, KLIB_E_NOT_REPRESENTABLE, 0xFFFD, 6},
        {{0xC3, 0x41}, KLIB_OK, 0xC1, 2}, // continuation bytes are not tested
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so no result carries over from the case before.
        KUnicode u(static_cast<unsigned int>(0x1234));
        unsigned int count = 99;
        EXPECT_EQ(c.status, u.fromUTF8(c.bytes.data(), unsigned(c.bytes.size()), &count))
            << std::hex << c.value;
        EXPECT_EQ(c.value, u.get());
        EXPECT_EQ(c.count, count) << std::hex << c.value;
    }
    KUnicode u(static_cast<unsigned int>(0x1234));
    unsigned int count = 99;
    // A null buffer leaves the value untouched and zeroes the count, while the zero-length buffer
    // below is too short and does set 0xFFFD, even with no count pointer.
    EXPECT_EQ(KLIB_E_INVALID_ARG, u.fromUTF8(nullptr, 3, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0x1234u, u.get());
    const uint8_t a = 'a';
    EXPECT_EQ(KLIB_E_TOO_SHORT, u.fromUTF8(&a, 0, nullptr));
    EXPECT_EQ(0xFFFDu, u.get());
}

TEST(KUnicodeTest, FromUTF16)
{
    // Bytes are given in big-endian order. Trace of the first case: 0xD83D 0xDE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and the last case gives 0x10000 + 0xF400 + 0x41 = 0x1F441.
    struct Case
    {
        std::vector<uint8_t> be;
        int32_t status;
        uint32_t value;
        unsigned int count;
    } cases[] = {
        {{0xD8, 0x3D, 0xDE, 0x00}, KLIB_OK, 0x1F600, 4},
        {{0x00, 0x41}, KLIB_OK, 0x41, 2},
        {{0xDC, 0x00}, KLIB_E_BAD_ENCODING, 0xFFFD, 1},
        {{0xD8, 0x3D}, KLIB_E_TOO_SHORT, 0x1234, 0}, // value unchanged
        {{0xD8}, KLIB_E_TOO_SHORT, 0x1234, 0},
        {{0xD8, 0x3D, 0x00, 0x41}, KLIB_OK, 0x1F441, 4}, // second unit not tested
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> le(c.be);
        // Swaps each complete two-byte unit; the lone byte of the one-byte case stays where it is.
        for (size_t i = 0; i + 1 < le.size(); i += 2)
            std::swap(le[i], le[i + 1]);
        // Runs every case in both byte orders against the same expectations.
        for (bool bigEndian : {true, false}) {
            KUnicode u(static_cast<unsigned int>(0x1234));
            unsigned int count = 99;
            const auto& bytes = bigEndian ? c.be : le;
            const int32_t status = bigEndian ? u.fromUTF16BE(bytes.data(), unsigned(bytes.size()), &count)
                                             : u.fromUTF16LE(bytes.data(), unsigned(bytes.size()), &count);
            EXPECT_EQ(c.status, status) << std::hex << c.value << " be " << bigEndian;
            EXPECT_EQ(c.value, u.get());
            EXPECT_EQ(c.count, count);
        }
    }
    KUnicode u;
    EXPECT_EQ(KLIB_E_INVALID_ARG, u.fromUTF16BE(nullptr, 2, nullptr));
}

TEST(KUnicodeTest, EncodersNeedRoomAndWriteNoTerminator)
{
    const KUnicode smile(static_cast<unsigned int>(0x1F600));
    // The 0xEE filler shows any byte written by a refused call or past the encoded length.
    uint8_t buffer[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    unsigned int count = 99;
    // U+1F600 needs four UTF-8 bytes, so a three-byte buffer is refused without touching it.
    EXPECT_EQ(KLIB_E_NO_ROOM, smile.toUTF8(buffer, 3, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0xEE, buffer[0]);
    EXPECT_EQ(KLIB_OK, smile.toUTF8(buffer, 4, &count));
    EXPECT_EQ(4u, count);
    const uint8_t utf8[] = {0xF0, 0x9F, 0x98, 0x80, 0xEE};
    // Five bytes are compared, so the untouched 0xEE after the four encoded bytes shows that
    // nothing follows them.
    EXPECT_EQ(0, std::memcmp(utf8, buffer, 5));
    EXPECT_EQ(KLIB_OK, smile.toUTF16BE(buffer, 4, &count));
    const uint8_t be[] = {0xD8, 0x3D, 0xDE, 0x00};
    EXPECT_EQ(0, std::memcmp(be, buffer, 4));
    EXPECT_EQ(KLIB_OK, smile.toUTF16LE(buffer, 4, &count));
    const uint8_t le[] = {0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(0, std::memcmp(le, buffer, 4));
    EXPECT_EQ(KLIB_E_NO_ROOM, smile.toUTF16LE(buffer, 3, &count));
    EXPECT_EQ(KLIB_E_INVALID_ARG, smile.toUTF8(nullptr, 4, &count));
    EXPECT_EQ(KLIB_E_INVALID_ARG, smile.toUTF16BE(nullptr, 4, &count));

    wchar_t first = 0, second = 7;
    // The whole code point is expected in the first wchar_t, with the second cleared and a count
    // of one unit, which needs a wchar_t wider than 16 bits.
    EXPECT_EQ(KLIB_OK, smile.toWChar(&first, &second, &count));
    EXPECT_EQ(0x1F600, first);
    EXPECT_EQ(0, second);
    EXPECT_EQ(1u, count);
    EXPECT_EQ(KLIB_E_NOT_SUPPORTED, smile.toMBCS(buffer, 6, &count));
    EXPECT_EQ(0u, count);
}

TEST(KUnicodeTest, ConstructionSetAndWideValues)
{
    // 0x110000 is one past the largest code point and becomes 0xFFFD.
    EXPECT_EQ(0xFFFDu, KUnicode(static_cast<unsigned int>(0x110000)).get());
    KUnicode u;
    EXPECT_TRUE(u.isNull());
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, u.set(0x110000));
    EXPECT_EQ(0xFFFDu, u.get());
    EXPECT_EQ(KLIB_OK, u.set(0x10FFFF));
    // A wchar_t made from -1 falls outside 0 to 0x10FFFF and is refused.
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, u.fromWChar(static_cast<wchar_t>(-1)));
    EXPECT_EQ(0xFFFDu, u.get());

    unsigned int count = 0;
    EXPECT_EQ(KLIB_NOTE_SURROGATE_PAIR, u.fromWChar(L'\xD83D', L'\xDE00', &count));
    EXPECT_EQ(0x1F600u, u.get());
    EXPECT_EQ(2u, count);
    // A high surrogate followed by 'A' is not a pair: the high surrogate is stored alone with a
    // count of 1, as the class checks below confirm.
    EXPECT_EQ(KLIB_OK, u.fromWChar(L'\xD83D', L'A', &count)); // no pair: first alone
    EXPECT_EQ(0xD83Du, u.get());
    EXPECT_EQ(1u, count);
    EXPECT_TRUE(u.isHighSurrogate());
    EXPECT_TRUE(u.isSurrogate());
    EXPECT_FALSE(u.isLowSurrogate());

    EXPECT_EQ(0xFFFDu, KUnicode('\xE9').get()); // bit 7 set is not Latin-1 here
    EXPECT_EQ(KLIB_E_NOT_REPRESENTABLE, u.fromLatin1('\xE9'));
    EXPECT_EQ(KLIB_E_NOT_ASCII, u.fromAscii('\x80'));
    EXPECT_EQ(KLIB_OK, u.fromAscii('z'));
    EXPECT_EQ(KLIB_E_NOT_SUPPORTED, u.fromMBCS("a", 1));
    // The refused fromMBCS call keeps the 'z' set by fromAscii.
    EXPECT_EQ('z', u.get());

    EXPECT_TRUE(KUnicode::isHighSurrogate(static_cast<unsigned short>(0xDBFF)));
    EXPECT_TRUE(KUnicode::isLowSurrogate(static_cast<unsigned short>(0xDC00)));
    EXPECT_FALSE(KUnicode::isSurrogate(static_cast<unsigned short>(0xE000)));
}

TEST(KUnicodeTest, ClassesCaseAndNarrowing)
{
    KUnicode a('a');
    EXPECT_EQ(KLIB_OK, a.toUpper());
    EXPECT_EQ(uint32_t('A'), a.get());
    EXPECT_EQ(uint32_t('a'), a.getLowerChar());
    KUnicode e(static_cast<unsigned int>(0xE9));
    // toUpper leaves 0xE9 as it is.
    e.toUpper();
    EXPECT_EQ(0xE9u, e.get());
    EXPECT_TRUE(e.isPrint());
    EXPECT_FALSE(e.isAlphabet());
    EXPECT_TRUE(KUnicode(' ').isBlank());
    EXPECT_TRUE(KUnicode('\n').isSpace());
    EXPECT_TRUE(KUnicode('!').isPunct());
    EXPECT_TRUE(KUnicode('f').isHexDigit());
    EXPECT_FALSE(KUnicode('\x7F').isPrint());

    char c = 0;
    EXPECT_EQ(KLIB_OK, e.toLatin1(&c, '?'));
    EXPECT_EQ('\xE9', c);
    EXPECT_EQ(KLIB_E_NOT_ASCII, e.toAscii(&c, '?'));
    EXPECT_EQ('?', c);
    // 0x100 does not fit Latin-1, and this reports the not-ASCII status while the fallback is
    // still written.
    EXPECT_EQ(KLIB_E_NOT_ASCII, KUnicode(static_cast<unsigned int>(0x100)).toLatin1(&c, '?'));
    EXPECT_EQ('?', c);

    EXPECT_TRUE(KUnicode('a') < KUnicode('b'));
    EXPECT_TRUE(KUnicode(static_cast<unsigned int>(0x10000)) > KUnicode('b'));
    EXPECT_TRUE(KUnicode('a') == KUnicode(L'a'));
    EXPECT_TRUE(KUnicode('a') != KUnicode('b'));
}

// Reads "plane encoding digest" lines, skipping empty lines and lines that start with '#', into a
// map keyed by "plane encoding". A later line with the same key replaces an earlier one, and a
// missing file gives an empty map, which the size check in the test catches.
std::map<std::string, std::string> readDigests()
{
    std::map<std::string, std::string> digests;
    std::ifstream in(VESK_TEST_DATA_DIR "/klib/unicode_digests.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string plane, encoding, digest;
        fields >> plane >> encoding >> digest;
        digests[plane + " " + encoding] = digest;
    }
    return digests;
}

// Returns the 16-byte MD5 digest as 32 lowercase hex characters, high nibble first for each byte.
std::string md5(const std::vector<uint8_t>& data)
{
    klib_MD5Context context;
    klib_MD5Init(&context);
    klib_MD5Update(&context, data.data(), uint32_t(data.size()));
    uint8_t digest[16];
    klib_MD5Final(digest, &context);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// Every non-surrogate code point encodes as Python's codecs encode it, and
// decodes back to itself with the encoded length as its count.
TEST(KUnicodeTest, RoundTripsEveryCodePointLikePythonsCodecs)
{
    const auto digests = readDigests();
    // 17 planes times 3 encodings gives 51 keys.
    ASSERT_EQ(51u, digests.size());
    using Encoder = int32_t (KUnicode::*)(void*, unsigned int, unsigned int*) const;
    using Decoder = int32_t (KUnicode::*)(const void*, unsigned int, unsigned int*);
    // The forms are held as member-function pointers, so one loop runs all three encodings.
    const struct
    {
        const char* name;
        Encoder encode;
        Decoder decode;
    } forms[] = {
        {"utf8", &KUnicode::toUTF8, &KUnicode::fromUTF8},
        {"utf16be", &KUnicode::toUTF16BE, &KUnicode::fromUTF16BE},
        {"utf16le", &KUnicode::toUTF16LE, &KUnicode::fromUTF16LE},
    };
    for (const auto& form : forms) {
        for (uint32_t plane = 0; plane <= 16; ++plane) {
            std::vector<uint8_t> stream;
            // 65,536 code points at no more than four bytes each gives 0x40000 bytes.
            stream.reserve(0x40000);
            // Plane p covers p << 16 up to ((p + 1) << 16) - 1; for example, plane 1 covers
            // 0x10000 to 0x1FFFF.
            for (uint32_t point = plane << 16; point < ((plane + 1) << 16); ++point) {
                // Surrogate code points lie only in plane 0 and are left out of both the round
                // trip and the stream.
                if (point >= 0xD800 && point <= 0xDFFF)
                    continue;
                const KUnicode u(point);
                uint8_t bytes[4];
                unsigned int count = 0;
                ASSERT_EQ(KLIB_OK, (u.*form.encode)(bytes, sizeof bytes, &count)) << point;
                KUnicode back;
                unsigned int consumed = 0;
                ASSERT_EQ(KLIB_OK, (back.*form.decode)(bytes, count, &consumed)) << form.name << " " << point;
                ASSERT_EQ(point, back.get()) << form.name;
                ASSERT_EQ(count, consumed) << form.name << " " << point;
                // Only the count bytes actually written go into the stream that is hashed.
                stream.insert(stream.end(), bytes, bytes + count);
            }
            const std::string key = std::to_string(plane) + " " + form.name;
            // map::at throws if the data file lacks this key, so a missing digest fails the test
            // instead of comparing with an empty string.
            EXPECT_EQ(digests.at(key), md5(stream)) << key;
        }
    }
}

} // namespace
