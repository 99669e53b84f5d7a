#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "klib_ringBuf.h"

namespace {

// Waiting for the other side: spins a while before giving up the core, so
// that on a loaded machine each hand-over does not cost a whole time slice.
void idle(uint32_t& misses)
{
    if (++misses % 64 == 0)
        std::this_thread::yield();
}

// One producer and one consumer pass a million numbered elements through a
// small ring in uneven batches; every element must arrive once and in order.
template <typename Element> void passMillion(uint16_t width, uint32_t capacity)
{
    constexpr uint32_t kTotal = 1000000;
    std::vector<Element> storage(capacity);
    klib_ringBuf ring;
    ASSERT_EQ(KLIB_OK, klib_ringBufInit(width, capacity, storage.data(), &ring));

    std::thread producer([&ring] {
        Element batch[13];
        uint32_t next = 0;
        uint32_t size = 1;
        uint32_t misses = 0;
        while (next < kTotal) {
            const uint32_t count = std::min<uint32_t>(size, kTotal - next);
            for (uint32_t i = 0; i < count; ++i)
                batch[i] = static_cast<Element>(next + i);
            uint32_t written = 0;
            const int32_t status = klib_ringBufSetData(count, batch, &written, &ring);
            ASSERT_TRUE(status == KLIB_OK || status == KLIB_E_NO_ROOM) << status;
            next += written;
            if (written == 0)
                idle(misses);
            size = size % 13 + 1;
        }
    });

    uint32_t expected = 0;
    uint32_t size = 7;
    uint32_t misses = 0;
    Element batch[11];
    while (expected < kTotal) {
        uint32_t read = 0;
        const int32_t status = klib_ringBufGetData(size, batch, &read, &ring);
        ASSERT_TRUE(status == KLIB_OK || status == KLIB_NOTE_MORE_DATA || status == KLIB_E_EMPTY) << status;
        for (uint32_t i = 0; i < read; ++i) {
            ASSERT_EQ(static_cast<Element>(expected), batch[i]) << "element " << expected;
            ++expected;
        }
        if (read == 0)
            idle(misses);
        size = size % 11 + 1;
    }
    producer.join();
    EXPECT_EQ(0, klib_ringBufGetDataSize(&ring));
}

TEST(KlibRingBufConcurrencyTest, MillionWordsBetweenTwoThreads)
{
    passMillion<uint32_t>(4, 64);
}

TEST(KlibRingBufConcurrencyTest, MillionBytesThroughATinyRing)
{
    passMillion<uint8_t>(1, 3);
}

TEST(KlibRingBufConcurrencyTest, MillionHalfWordsThroughAnOddRing)
{
    passMillion<uint16_t>(2, 257);
}

} // namespace
