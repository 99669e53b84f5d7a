/*
 * Tests VeskStream, a byte buffer with separate read and write positions. Scalars are written
 * little-endian at their in-memory width, strings as fixed 32-byte fields, padding aligns to 4
 * bytes from the stream start, and size and checksum words can be back-patched at a given offset.
 * The helpers copy the whole content out with getData, read 32-bit words from it, and use zlib's
 * crc32 as the reference checksum. A short read throws std::ios_base::failure and leaves the
 * stream failed until setData is called again.
 */
#include "VeskStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// If getData fails, size stays 0 and the returned vector is empty, so a failed stream shows up as
// both a failed expectation and empty content.
std::vector<unsigned char> contentOf(VeskStream& s)
{
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    EXPECT_TRUE(s.getData(data, size));
    return std::vector<unsigned char>(data.get(), data.get() + size);
}

// Reads the word in host byte order through memcpy, so no alignment is needed; the caller must
// keep at + 4 within the vector. It matches the stream's little-endian words only on a
// little-endian host.
std::uint32_t u32At(const std::vector<unsigned char>& b, size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::uint32_t zlibCrc(const unsigned char* p, size_t n)
{
    // crc32(0, Z_NULL, 0) yields zlib's initial value, from which the CRC of the n bytes is
    // computed; n is narrowed to uInt.
    return static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

} // namespace

TEST(VeskStreamTest, ScalarsHaveTheirWidthLittleEndianAndRoundTrip)
{
    VeskStream s;
    s << true << 'A' << static_cast<unsigned char>(0xFE) << static_cast<short>(-2)
      << static_cast<unsigned short>(0x1234) << -5 << 0xA1B2C3D4u << -7L << 0x0102030405060708UL << -9LL
      << 0xFFFFFFFF00000001ULL << 1.5f << -2.25 << 3.0L;
    const std::vector<unsigned char> b = contentOf(s);
    // 75 bytes in all: long, unsigned long, long long and unsigned long long take 8 bytes each
    // here, and long double takes 16.
    ASSERT_EQ(b.size(), 1u + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8 + 4 + 8 + 16);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 'A');
    EXPECT_EQ(b[2], 0xFE);
    // The unsigned short starts at offset 1 + 1 + 1 + 2 = 5, so its low byte 0x34 comes first.
    EXPECT_EQ(b[5], 0x34); // little-endian 16-bit
    EXPECT_EQ(b[6], 0x12);
    // The int fills offsets 7 to 10, so the unsigned value starts at 11.
    EXPECT_EQ(u32At(b, 11), 0xA1B2C3D4u);
    // The long fills offsets 15 to 22; byte 23 is the lowest byte of the unsigned long, which is
    // 0x08.
    EXPECT_EQ(b[23], 0x08);
    // The last 6 bytes of a long double carry nothing and are written as zeros.
    for (size_t i = b.size() - 6; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << i;

    VeskStream r;
    ASSERT_TRUE(r.setData(b.data(), static_cast<unsigned>(b.size())));
    bool bo = false;
    char c = 0;
    unsigned char uc = 0;
    short sh = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    float f = 0;
    double d = 0;
    long double ld = 0;
    // Reading back in the same order must consume exactly the 75 bytes, which atEnd confirms.
    r >> bo >> c >> uc >> sh >> us >> i >> ui >> l >> ul >> ll >> ull >> f >> d >> ld;
    EXPECT_TRUE(bo);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 0xFE);
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(ui, 0xA1B2C3D4u);
    EXPECT_EQ(l, -7L);
    EXPECT_EQ(ul, 0x0102030405060708UL);
    EXPECT_EQ(ll, -9LL);
    EXPECT_EQ(ull, 0xFFFFFFFF00000001ULL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(ld, 3.0L);
    EXPECT_TRUE(r.atEnd());
}

TEST(VeskStreamTest, StringFieldIsAlways32Bytes)
{
    const struct
    {
        std::string written;
        std::string read;
        size_t zeros; // trailing zero bytes in the field
    } cases[] = {
        {"", "", 32},
        {"Scene 1", "Scene 1", 25},
        {std::string(31, 'x'), std::string(31, 'x'), 1},
        {std::string(32, 'y'), std::string(32, 'y'), 0},
        {std::string(40, 'z'), std::string(32, 'z'), 0},
        {std::string("ab\0cd", 5), "ab", 30}, // the text ends at the first zero byte
    };
    for (const auto& c : cases) {
        VeskStream s;
        s << c.written;
        std::vector<unsigned char> b = contentOf(s);
        ASSERT_EQ(b.size(), 32u) << c.written;
        // The leading bytes are the text copied as is, embedded zero included, cut at 32.
        EXPECT_EQ(std::memcmp(b.data(), c.written.data(), std::min<size_t>(c.written.size(), 32)), 0);
        size_t zeros = 0;
        // Counts zero bytes backwards from byte 31; for "Scene 1" that gives 32 - 7 = 25.
        while (zeros < 32 && b[31 - zeros] == 0)
            ++zeros;
        // The trailing-zero count is checked only for text without an embedded zero byte.
        if (c.written.find('\0') == std::string::npos) {
            EXPECT_EQ(zeros, c.zeros) << c.written;
        }

        VeskStream r;
        ASSERT_TRUE(r.setData(b.data(), 32));
        std::string back;
        r >> back;
        EXPECT_EQ(back, c.read);
        // The whole 32-byte field is consumed even when the text inside is shorter.
        EXPECT_EQ(r.tellg(), 32);
    }
}

TEST(VeskStreamTest, PaddingAlignsToTheStartOfTheStream)
{
    const struct
    {
        size_t written;
        size_t padded;
    } cases[] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {41, 44}, {44, 44}};
    for (const auto& c : cases) {
        VeskStream s;
        for (size_t i = 0; i < c.written; ++i)
            s << static_cast<unsigned char>(0xAA);
        s.padding();
        const std::vector<unsigned char> b = contentOf(s);
        ASSERT_EQ(b.size(), c.padded) << c.written;
        for (size_t i = c.written; i < c.padded; ++i)
            EXPECT_EQ(b[i], 0);
    }
}

TEST(VeskStreamTest, Crc32MatchesTheCheckValueAndZlib)
{
    const unsigned char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0xCBF43926 is the standard CRC-32 check value for the ASCII digits 1 to 9; an empty range
    // gives 0.
    EXPECT_EQ(VeskStream::crc32Of(digits, sizeof digits), 0xCBF43926u);
    EXPECT_EQ(VeskStream::crc32Of(digits, 0), 0u);

    // A fixed seed keeps the random bytes the same on every run; the lengths cover odd sizes and a
    // buffer over 4096 bytes.
    std::mt19937 rng(5);
    for (size_t n : {1u, 2u, 3u, 4u, 7u, 255u, 256u, 4097u}) {
        std::vector<unsigned char> v(n);
        for (auto& byte : v)
            byte = static_cast<unsigned char>(rng());
        EXPECT_EQ(VeskStream::crc32Of(v.data(), n), zlibCrc(v.data(), n)) << n;
    }
}

TEST(VeskStreamTest, BackPatchingWritesWhereTheRecordsNeedIt)
{
    // A 32-bit 0 at position 0 and 12 further bytes.
    VeskStream s;
    s << 0u;
    for (unsigned char i = 1; i <= 12; ++i)
        s << i;

    // setDataSize(pos) overwrites the word at pos with the current content length, 4 + 12 = 16,
    // and leaves the write position at the end.
    ASSERT_TRUE(s.setDataSize(0));
    EXPECT_EQ(u32At(contentOf(s), 0), 16u);
    EXPECT_EQ(s.tellp(), 16);

    // setFileSize(pos) writes the content length at pos + 4, the place where records carry their
    // size.
    ASSERT_TRUE(s.setFileSize(0));
    std::vector<unsigned char> b = contentOf(s);
    EXPECT_EQ(u32At(b, 4), 16u);
    EXPECT_EQ(b.size(), 16u);

    // crc32(pos) stores, at pos - 4, the CRC of the bytes from pos to the end: here a checksum at
    // 0 over the 12 bytes from 4 to 16.
    ASSERT_TRUE(s.crc32(4));
    b = contentOf(s);
    EXPECT_EQ(u32At(b, 0), zlibCrc(b.data() + 4, 12));
    EXPECT_EQ(s.tellp(), 16);

    // Further writes go to the end again.
    s << static_cast<unsigned char>(0x55);
    b = contentOf(s);
    ASSERT_EQ(b.size(), 17u);
    EXPECT_EQ(b[16], 0x55);
}

TEST(VeskStreamTest, Crc32OfAnEmptyRangeIsZeroAndKeepsTheReadPosition)
{
    VeskStream s;
    s << 0xFFFFFFFFu << 0x12345678u;
    unsigned int first = 0;
    s >> first;
    ASSERT_EQ(s.tellg(), 4);
    // With pos equal to the content length, the range is empty, so 0 lands at bytes 4 to 7 and the
    // word at 0 is untouched.
    ASSERT_TRUE(s.crc32(8)); // no bytes from 8 to the end
    EXPECT_EQ(s.tellg(), 4);
    const std::vector<unsigned char> b = contentOf(s);
    EXPECT_EQ(u32At(b, 4), 0u);
    EXPECT_EQ(u32At(b, 0), 0xFFFFFFFFu);
}

TEST(VeskStreamTest, BackPatchingRefusesPositionsOutsideTheContent)
{
    VeskStream s;
    s << 1u << 2u;
    EXPECT_FALSE(s.setDataSize(-1));
    EXPECT_FALSE(s.setDataSize(9)); // beyond the end
    EXPECT_FALSE(s.setFileSize(5)); // pos + 4 .. pos + 8 beyond the end
    EXPECT_FALSE(s.crc32(0)); // nowhere to put the checksum
    EXPECT_FALSE(s.crc32(12));
    // Refused back-patches change no byte of the content.
    const std::vector<unsigned char> b = contentOf(s);
    EXPECT_EQ(u32At(b, 0), 1u);
    EXPECT_EQ(u32At(b, 4), 2u);
}

TEST(VeskStreamTest, ShortReadThrowsAndTheStreamStaysFailedUntilSetData)
{
    const unsigned char three[] = {1, 2, 3};
    VeskStream s;
    // Three bytes cannot serve a 4-byte read.
    ASSERT_TRUE(s.setData(three, 3));
    unsigned int v = 0;
    EXPECT_THROW(s >> v, std::ios_base::failure);
    EXPECT_TRUE(s.failed());
    unsigned char c = 0;
    // After the first failure every read and write throws, and back-patching and getData refuse,
    // until setData.
    EXPECT_THROW(s >> c, std::ios_base::failure); // error state persists
    EXPECT_THROW(s << c, std::ios_base::failure);
    EXPECT_FALSE(s.setDataSize(0));
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    EXPECT_FALSE(s.getData(data, size));

    // setData clears the error state and starts reading at 0 again.
    ASSERT_TRUE(s.setData(three, 3));
    s >> c;
    EXPECT_EQ(c, 1);

    std::string str;
    ASSERT_TRUE(s.setData(three, 3));
    EXPECT_THROW(s >> str, std::ios_base::failure); // a string field needs 32 bytes

    std::vector<unsigned char> raw;
    ASSERT_TRUE(s.setData(three, 3));
    EXPECT_THROW(s.readBytes(raw, 4), std::ios_base::failure);
    // A failed readBytes leaves the output vector empty rather than partly filled.
    EXPECT_TRUE(raw.empty());
}

TEST(VeskStreamTest, GetDataAndSetDataMoveWholeContent)
{
    VeskStream empty;
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 99;
    ASSERT_TRUE(empty.getData(data, size));
    EXPECT_EQ(size, 0u);
    // Even zero-length content comes back as a non-null buffer.
    EXPECT_NE(data, nullptr);

    VeskStream s;
    // A null pointer with length 0 is accepted as empty content, so the first read throws.
    ASSERT_TRUE(s.setData(nullptr, 0));
    unsigned char c = 0;
    EXPECT_THROW(s >> c, std::ios_base::failure);

    VeskStream w;
    w << 0x11223344u << 0x55667788u;
    unsigned int first = 0;
    w >> first;
    ASSERT_TRUE(w.getData(data, size));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(data[0], 0x44);
    EXPECT_EQ(w.tellp(), 8); // write position kept
    EXPECT_EQ(w.tellg(), 8); // read position at the end of the content

    VeskStream r;
    ASSERT_TRUE(r.setData(data.get(), size));
    EXPECT_EQ(r.tellg(), 0);
    EXPECT_EQ(r.tellp(), 8);
    unsigned int second = 0;
    r >> first >> second;
    EXPECT_EQ(first, 0x11223344u);
    EXPECT_EQ(second, 0x55667788u);
    // A null pointer with a non-zero length is refused.
    EXPECT_FALSE(r.setData(nullptr, 4));
}

TEST(VeskStreamTest, PointerPairMovesTheEightBytesItDesignates)
{
    unsigned long long source = 0x8877665544332211ULL;
    VeskStream s;
    // Writing a void* stores the 8 bytes it points to, not the pointer; reading into a void*
    // writes 8 bytes to that address.
    s << static_cast<void*>(&source);
    unsigned long long target = 0;
    void* where = &target;
    s >> where;
    EXPECT_EQ(target, source);
    void* nowhere = nullptr;
    VeskStream n;
    // A null pointer has nothing to copy, so writing it throws.
    EXPECT_THROW(n << nowhere, std::ios_base::failure);
}
