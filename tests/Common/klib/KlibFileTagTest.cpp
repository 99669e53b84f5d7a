/*
 * Builds tag images in memory and checks how klib_fileTag writes, finds and copies sections. As
 * the expected offsets show, each tag is 40 bytes: a 24-byte name field, then word0, word1, count
 * and size as big-endian 32-bit words. The tag is followed by count times size data bytes, padded
 * to a multiple of 4. A search walks from tag to tag until the name matches, an end tag stops it,
 * or the next tag would not fit inside the image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "klib_fileTag.h"

namespace {

// An image with its own aligned storage; positions are offsets from begin().
class Image
{
public:
    // Holds one spare word past the rounded-up size, and the uint32_t storage keeps begin() 4-byte
    // aligned; end() still marks exactly size bytes.
    explicit Image(size_t size)
        : m_words((size + 3) / 4 + 1, 0)
        , m_size(size)
    {
    }
    uint8_t* begin() { return reinterpret_cast<uint8_t*>(m_words.data()); }
    uint8_t* end() { return begin() + m_size; }

    // Writes a tag and its data, returns the position after the padding.
    uint8_t* section(uint8_t* at, const char* name, uint32_t count, uint32_t size, const void* data)
    {
        klib_fileTag tag;
        EXPECT_EQ(KLIB_OK, klib_fileTagMake(&tag, name, 0x11, 0x22, count, size));
        uint8_t* next = nullptr;
        EXPECT_EQ(KLIB_OK, klib_fileTagWrite(&next, at, &tag));
        std::memcpy(next, data, size_t(count) * size);
        // Steps over the data rounded up to 4 bytes: 3 one-byte elements take 4, so a 40-byte tag
        // plus its data ends at 44.
        return next + ((size_t(count) * size + 3) & ~size_t(3));
    }

    uint8_t* endTag(uint8_t* at)
    {
        uint8_t* next = nullptr;
        EXPECT_EQ(KLIB_OK, klib_fileTagWrite(&next, at, nullptr));
        return next;
    }

private:
    std::vector<uint32_t> m_words;
    size_t m_size;
};

TEST(KlibFileTagTest, WritesBigEndianTagsAndFindsSections)
{
    Image image(256);
    uint8_t* p = image.section(image.begin(), "A", 3, 1, "xyz");
    // Tag A (40 bytes) plus "xyz" padded to 4 puts tag B at 44 and its data at 84.
    ASSERT_EQ(image.begin() + 44, p);
    p = image.section(p, "B", 2, 4, "12345678");
    image.endTag(p);

    // Tag "B": name, then the four words big-endian.
    const uint8_t* b = image.begin() + 44;
    EXPECT_STREQ("B", reinterpret_cast<const char*>(b));
    const uint8_t words[16] = {0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 2, 0, 0, 0, 4};
    EXPECT_EQ(0, std::memcmp(words, b + 24, 16));
    EXPECT_EQ(0, image.begin()[43]); // padding after "xyz"

    const uint8_t* data = nullptr;
    klib_fileTag found;
    ASSERT_EQ(KLIB_OK, klib_fileTagFind(&data, image.begin(), image.end(), "B", &found));
    EXPECT_EQ(image.begin() + 84, data);
    EXPECT_EQ(0x11u, found.word0);
    EXPECT_EQ(0x22u, found.word1);
    EXPECT_EQ(2u, found.count);
    EXPECT_EQ(4u, found.size);
    EXPECT_EQ(KLIB_E_END_TAG, klib_fileTagFind(&data, image.begin(), image.end(), "C", &found));
}

TEST(KlibFileTagTest, StartIsAlignedOnTheAddress)
{
    Image image(256);
    uint8_t* unaligned = image.begin() + 1;
    uint8_t* next = nullptr;
    klib_fileTag tag;
    klib_fileTagMake(&tag, "X", 0, 0, 1, 4);
    // The write first rounds begin()+1 up to the next 4-byte address, so the tag lies at 4 to 44
    // and the data starts at 44.
    ASSERT_EQ(KLIB_OK, klib_fileTagWrite(&next, unaligned, &tag));
    EXPECT_EQ(image.begin() + 4 + 40, next);
    image.endTag(next + 4);
    const uint8_t* data = nullptr;
    // The search aligns its start the same way, so it finds the tag written from the same
    // unaligned pointer.
    EXPECT_EQ(KLIB_OK, klib_fileTagFind(&data, unaligned, image.end(), "X", &tag));
    EXPECT_EQ(image.begin() + 44, data);
}

TEST(KlibFileTagTest, NamesAreLimitedTo23Characters)
{
    klib_fileTag tag;
    // Names longer than 23 characters are cut so that the 24-byte field keeps its terminator.
    ASSERT_EQ(KLIB_OK, klib_fileTagMake(&tag, "abcdefghijklmnopqrstuvwxyz", 0, 0, 0, 0));
    EXPECT_STREQ("abcdefghijklmnopqrstuvw", tag.name);
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_fileTagMake(nullptr, "a", 0, 0, 0, 0));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_fileTagMake(&tag, nullptr, 0, 0, 0, 0));

    std::memset(tag.name, 'n', sizeof tag.name); // no terminator in the record
    uint8_t buffer[48];
    uint8_t* next = buffer;
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_fileTagWrite(&next, buffer, &tag));
    EXPECT_EQ(buffer, next);
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_fileTagWrite(&next, nullptr, nullptr));
}

TEST(KlibFileTagTest, SearchEndsOnTheEndTagOrTheImageEnd)
{
    Image image(128);
    uint8_t* p = image.section(image.begin(), "A", 1, 4, "abcd");
    p = image.endTag(p);
    image.section(p, "AFTER", 1, 4, "efgh");
    const uint8_t* data = nullptr;
    klib_fileTag tag;
    EXPECT_EQ(KLIB_E_END_TAG, klib_fileTagFind(&data, image.begin(), image.end(), "AFTER", &tag));

    // No end tag: the walk runs to the end of the image.
    Image open(88);
    p = open.section(open.begin(), "A", 1, 4, "abcd");
    // Two sections of 44 bytes each fill the 88-byte image exactly, so the walk after B meets the
    // image end rather than an end tag.
    open.section(p, "B", 0, 0, "");
    EXPECT_EQ(KLIB_E_MALFORMED, klib_fileTagFind(&data, open.begin(), open.end(), "C", &tag));
    // An empty range holds no tag at all.
    EXPECT_EQ(KLIB_E_MALFORMED, klib_fileTagFind(&data, open.begin(), open.begin(), "A", &tag));
}

// Crafted images: huge or wrapping sizes, truncated tags. The search must
// end and never read a tag that does not lie wholly inside the image.
TEST(KlibFileTagTest, CraftedImagesCannotStallOrOverrun)
{
    struct Case
    {
        uint32_t count;
        uint32_t size;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0x10000000, 0x10}, // 32-bit product 0: would stall at 40-byte steps otherwise
        {1, 0xFFFFFFD8}, // 40 + product wraps to 0 in 32 bits
        {0xFFFFFFFF, 1},
    };
    for (const auto& c : cases) {
        // The image holds the 40-byte tag and nothing more, so any nonzero data size reaches past
        // its end.
        Image image(40);
        klib_fileTag tag;
        klib_fileTagMake(&tag, "A", 0, 0, c.count, c.size);
        uint8_t* next = nullptr;
        klib_fileTagWrite(&next, image.begin(), &tag);
        const uint8_t* data = nullptr;
        EXPECT_EQ(KLIB_E_MALFORMED, klib_fileTagFind(&data, image.begin(), image.end(), "B", &tag));
        uint8_t out[8];
        // "A" is found, but its data does not lie inside the image.
        EXPECT_EQ(KLIB_E_MALFORMED,
                  klib_fileTagFindData(image.begin(), image.end(), "A", 9, out, sizeof out));
    }
    // A tag cut short by the end of the image is not read.
    auto heap = std::make_unique<uint8_t[]>(60);
    std::memset(heap.get(), 0, 60);
    const uint8_t* data = nullptr;
    klib_fileTag tag;
    // Only 20 bytes lie between start and end, half a tag.
    EXPECT_EQ(KLIB_E_MALFORMED, klib_fileTagFind(&data, heap.get() + 40, heap.get() + 60, "A", &tag));
}

TEST(KlibFileTagTest, DataCopiesAreBoundedByBothBuffers)
{
    Image image(256);
    const uint16_t values[3] = {0x1111, 0x2222, 0x3333};
    uint8_t* p = image.section(image.begin(), "V", 3, 2, values);
    image.endTag(p);

    uint16_t one = 0;
    // An index below the count selects that element: index 1 of three 2-byte values reads 0x2222.
    EXPECT_EQ(KLIB_OK, klib_fileTagFindData(image.begin(), image.end(), "V", 1, &one, sizeof one));
    EXPECT_EQ(0x2222, one);
    uint16_t all[4] = {};
    // Indexes 3, 7 and 99 are not below the count of 3, and these calls address the data from its
    // start. At most the smaller of the section bytes and the buffer bytes is copied, so 6 of the
    // 8 bytes here are filled and all[3] stays 0.
    EXPECT_EQ(KLIB_OK, klib_fileTagFindData(image.begin(), image.end(), "V", 3, all, sizeof all));
    EXPECT_EQ(0x3333, all[2]);
    EXPECT_EQ(0, all[3]);
    uint8_t small[3] = {0, 0, 0xEE};
    // The 2-byte buffer limit holds, leaving small[2] untouched.
    EXPECT_EQ(KLIB_OK, klib_fileTagFindData(image.begin(), image.end(), "V", 99, small, 2));
    EXPECT_EQ(0xEE, small[2]);
    EXPECT_EQ(KLIB_E_END_TAG, klib_fileTagFindData(image.begin(), image.end(), "W", 0, small, 2));

    const uint16_t replacement = 0xABCD;
    EXPECT_EQ(KLIB_OK,
              klib_fileTagWriteData(image.begin(), image.end(), "V", 2, &replacement, sizeof replacement));
    EXPECT_EQ(KLIB_OK, klib_fileTagFindData(image.begin(), image.end(), "V", 2, &one, sizeof one));
    EXPECT_EQ(0xABCD, one);
    const uint16_t block[3] = {1, 2, 3};
    // Only the 4 bytes given are written, so elements 0 and 1 change and element 2 keeps 0xABCD.
    EXPECT_EQ(KLIB_OK, klib_fileTagWriteData(image.begin(), image.end(), "V", 7, block, 4)); // first 4 bytes
    EXPECT_EQ(KLIB_OK, klib_fileTagFindData(image.begin(), image.end(), "V", 3, all, 6));
    EXPECT_EQ(1, all[0]);
    EXPECT_EQ(2, all[1]);
    EXPECT_EQ(0xABCD, all[2]);
}

} // namespace
