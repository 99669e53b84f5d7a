/*
 * Checks klib_ringBuf, a ring of fixed-width elements over caller storage, where counts passed to
 * SetData and GetData and returned through n are in elements. As the last test shows, each
 * position keeps a lap counter in its top byte and an index in the low 24 bits. Data size and room
 * are derived from the two positions, and any pair that cannot occur is reported as
 * KLIB_E_INCONSISTENT rather than used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "klib_ringBuf.h"

namespace {

TEST(KlibRingBufTest, InitValidatesWidthAndCapacity)
{
    uint32_t storage[4];
    klib_ringBuf ring;
    EXPECT_EQ(KLIB_OK, klib_ringBufInit(4, 4, storage, &ring));
    EXPECT_EQ(0, klib_ringBufGetDataSize(&ring));
    EXPECT_EQ(4, klib_ringBufGetBlankSize(&ring));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_ringBufInit(3, 4, storage, &ring));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_ringBufInit(8, 4, storage, &ring));
    // Capacity 0x1000001 is one more than 2^24, the span of the 24-bit index.
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_ringBufInit(1, 0x1000001, storage, &ring));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_ringBufInit(1, 4, nullptr, &ring));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_ringBufInit(1, 4, storage, nullptr));
}

TEST(KlibRingBufTest, WrapsAroundAndReportsRoomAndRemainder)
{
    uint8_t storage[8];
    klib_ringBuf ring;
    ASSERT_EQ(KLIB_OK, klib_ringBufInit(1, 8, storage, &ring));
    const uint8_t in[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t out[9] = {};
    uint32_t n = 99;
    EXPECT_EQ(KLIB_OK, klib_ringBufSetData(5, in, &n, &ring));
    EXPECT_EQ(5u, n);
    // Reading 3 of 5 leaves 2, so the call notes that more data remains; asking for 5 then reads
    // only the 2 present and returns KLIB_OK.
    EXPECT_EQ(KLIB_NOTE_MORE_DATA, klib_ringBufGetData(3, out, &n, &ring));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(KLIB_OK, klib_ringBufGetData(5, out, &n, &ring));
    EXPECT_EQ(2u, n);
    EXPECT_EQ(4, out[0]);
    EXPECT_EQ(5, out[1]);

    // 5 written and 5 read: the next 8 wrap around the end of the storage.
    EXPECT_EQ(KLIB_OK, klib_ringBufSetData(8, in, &n, &ring));
    EXPECT_EQ(8u, n);
    EXPECT_EQ(8, klib_ringBufGetDataSize(&ring));
    EXPECT_EQ(0, klib_ringBufGetBlankSize(&ring));
    EXPECT_EQ(KLIB_E_NO_ROOM, klib_ringBufSetData(1, in, &n, &ring));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(KLIB_OK, klib_ringBufGetData(9, out, &n, &ring));
    EXPECT_EQ(8u, n);
    EXPECT_EQ(0, std::memcmp(in, out, 8));
    EXPECT_EQ(KLIB_E_EMPTY, klib_ringBufGetData(1, out, &n, &ring));
    EXPECT_EQ(0u, n);

    // Only the room is written when more is offered.
    EXPECT_EQ(KLIB_E_NO_ROOM, klib_ringBufSetData(9, in, &n, &ring));
    EXPECT_EQ(8u, n);
}

TEST(KlibRingBufTest, ElementWidthsCopyWholeElements)
{
    for (uint16_t width : {1, 2, 4}) {
        std::vector<uint8_t> storage(size_t(3) * width);
        klib_ringBuf ring;
        // Capacity 3: 2 elements in, 1 out, then 2 more wrap from index 2 to index 0, and the read
        // of 3 must return elements 1 to 3 in order.
        ASSERT_EQ(KLIB_OK, klib_ringBufInit(width, 3, storage.data(), &ring));
        const uint32_t in[5] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304};
        uint32_t out[5] = {};
        std::vector<uint8_t> packedIn(size_t(5) * width), packedOut(size_t(5) * width);
        for (int i = 0; i < 5; ++i)
            std::memcpy(&packedIn[size_t(i) * width], &in[i], width);
        uint32_t n = 0;
        klib_ringBufSetData(2, packedIn.data(), &n, &ring);
        klib_ringBufGetData(1, packedOut.data(), &n, &ring);
        EXPECT_EQ(KLIB_OK, klib_ringBufSetData(2, packedIn.data() + 2 * width, &n, &ring));
        EXPECT_EQ(KLIB_OK, klib_ringBufGetData(3, packedOut.data() + width, &n, &ring));
        EXPECT_EQ(3u, n);
        for (int i = 0; i < 4; ++i)
            std::memcpy(&out[i], &packedOut[size_t(i) * width], width);
        for (int i = 0; i < 4; ++i) {
            uint32_t expected = 0;
            std::memcpy(&expected, &in[i], width);
            EXPECT_EQ(expected, out[i]) << "width " << width << " element " << i;
        }
    }
}

TEST(KlibRingBufTest, FullAndClear)
{
    uint16_t storage[5] = {1, 2, 3, 4, 5};
    klib_ringBuf ring;
    ASSERT_EQ(KLIB_OK, klib_ringBufInit(2, 5, storage, &ring));
    // Full marks the whole storage as data without touching it, so the read returns the values
    // already there.
    EXPECT_EQ(KLIB_OK, klib_ringBufFull(&ring));
    EXPECT_EQ(5, klib_ringBufGetDataSize(&ring));
    EXPECT_EQ(0, klib_ringBufGetBlankSize(&ring));
    uint16_t out[5] = {};
    uint32_t n = 0;
    EXPECT_EQ(KLIB_OK, klib_ringBufGetData(5, out, &n, &ring));
    EXPECT_EQ(5, out[4]);
    // Full after the ring was drained fills it again, and Clear then empties it.
    EXPECT_EQ(KLIB_OK, klib_ringBufFull(&ring));
    EXPECT_EQ(KLIB_OK, klib_ringBufClear(&ring));
    EXPECT_EQ(0, klib_ringBufGetDataSize(&ring));
    EXPECT_EQ(5, klib_ringBufGetBlankSize(&ring));
}

TEST(KlibRingBufTest, KeepsWorkingPast256Laps)
{
    uint32_t storage[1];
    klib_ringBuf ring;
    // With one slot every element completes a lap, so 1000 elements carry the 8-bit lap counter
    // past its wrap three times.
    ASSERT_EQ(KLIB_OK, klib_ringBufInit(4, 1, storage, &ring));
    for (uint32_t i = 0; i < 1000; ++i) {
        uint32_t n = 0;
        ASSERT_EQ(KLIB_OK, klib_ringBufSetData(1, &i, &n, &ring)) << i;
        ASSERT_EQ(1u, n);
        ASSERT_EQ(KLIB_E_NO_ROOM, klib_ringBufSetData(1, &i, &n, &ring)) << i;
        uint32_t out = 0;
        ASSERT_EQ(KLIB_OK, klib_ringBufGetData(1, &out, &n, &ring)) << i;
        ASSERT_EQ(i, out);
    }
}

TEST(KlibRingBufTest, InconsistentPositionsAreReportedNotUsed)
{
    uint8_t storage[4] = {};
    klib_ringBuf ring;
    ASSERT_EQ(KLIB_OK, klib_ringBufInit(1, 4, storage, &ring));
    struct Case
    {
        uint32_t write;
        uint32_t read;
    } cases[] = {
        {0x02000000, 0}, // writer two laps ahead
        {0x00000001, 0x00000002}, // negative count on one lap
        {0x01000003, 0x00000001}, // more than the capacity
        {0x00000005, 0x00000000}, // index beyond the capacity
        {0x00000006, 0x00000005}, // both beyond it, count plausible
    };
    // Each pair decodes to an impossible state. For instance, 0x01000003 against 0x00000001 is one
    // lap ahead with indexes 3 and 1, giving 4 - 1 + 3 = 6 elements in a ring of 4.
    for (const auto& c : cases) {
        ring.writePosition = c.write;
        ring.readPosition = c.read;
        EXPECT_EQ(KLIB_E_INCONSISTENT, klib_ringBufGetDataSize(&ring));
        EXPECT_EQ(KLIB_E_INCONSISTENT, klib_ringBufGetBlankSize(&ring));
        uint8_t data[4] = {};
        uint32_t n = 99;
        EXPECT_EQ(KLIB_E_INCONSISTENT, klib_ringBufSetData(1, data, &n, &ring));
        // Failed calls still set n to 0.
        EXPECT_EQ(0u, n);
        EXPECT_EQ(KLIB_E_INCONSISTENT, klib_ringBufGetData(1, data, &n, &ring));
        EXPECT_EQ(0u, n);
    }
    // Lap counts wrap modulo 256: lap 0 is one ahead of lap 255.
    ring.writePosition = 0x00000001;
    ring.readPosition = 0xFF000002;
    // Write lap 0 is one ahead of read lap 255, so the count is 4 - 2 + 1 = 3.
    EXPECT_EQ(3, klib_ringBufGetDataSize(&ring));
}

} // namespace
