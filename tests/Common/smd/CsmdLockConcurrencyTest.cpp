// The recursive memory lock across threads: blocking, and writers, readers and recalls at once.
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace smdtest;

namespace {

CsmdApi* g_api = nullptr;
std::atomic<int> g_changes{0};

// Reads and clears task 1's flags inside the write, as the memory API's hook does.
void consumingHook()
{
    unsigned blocks = 0;
    g_api->GetDetailFlg(1, &blocks);
    if (blocks & 0x8) {
        for (unsigned c = 0; c < 8; ++c)
            g_changes += g_api->GetDirtyFlg(1, static_cast<unsigned short>(c), item(113));
    }
}

} // namespace

TEST(CsmdLockConcurrency, ReadWaitsWhileAnotherThreadHoldsTheLock)
{
    auto api = makeEngine();
    ASSERT_EQ(api->MemoryAccessLock(), 0);
    ASSERT_EQ(api->MemoryAccessLock(), 0);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        value(*api, 34);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    api->MemoryAccessUnlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done.load()) << "taken twice, released once: still held";
    api->MemoryAccessUnlock();
    reader.join();
    EXPECT_TRUE(done.load());
}

// The size of a record reads the values as the record itself does, so it waits for the lock too.
TEST(CsmdLockConcurrency, RecordSizeWaitsWhileAnotherThreadHoldsTheLock)
{
    auto api = makeEngine();
    ASSERT_EQ(api->MemoryAccessLock(), 0);
    std::atomic<bool> done{false};
    std::thread sizer([&] {
        unsigned size = 0;
        api->GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_model_GetAllData(), SMD_ALL_CHANNELS);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    api->MemoryAccessUnlock();
    sizer.join();
    EXPECT_TRUE(done.load());

    // Sizes taken while writers run (ThreadSanitizer reports any unguarded read).
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            write(*api, 113, (i % 2) ? -1 : 1, static_cast<unsigned>(i % 8), 0, 2);
    });
    for (int i = 0; i < 200; ++i) {
        unsigned size = 0;
        EXPECT_EQ(api->GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_FileItemSnapshot, SMD_ALL_CHANNELS),
                  0);
    }
    stop = true;
    writer.join();
}

TEST(CsmdLockConcurrency, WritersReadersAndRecallsInterleaveSafely)
{
    auto api = makeEngine();
    g_api = api.get();
    g_changes = 0;
    CsmdPlatform::RegistChangeHook(&consumingHook);
    const Bytes rec = record(*api, smd_model_GetAllData(), "default");

    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 1; i <= kRounds; ++i)
                write(*api, 113, (i % 2) ? -static_cast<int>(t) - 1 : static_cast<int>(t) + 1, t, 0, 2);
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
            std::vector<unsigned char> copy(SMD_MIXER_SIZE);
            api->GetBlockData(0xFFFFFF, SMD_MIXER_SIZE, copy.data(), 0);
            Bytes own = record(*api, smd_FileItemSnapshot, "snapshot");
            EXPECT_FALSE(own.empty());
        }
    });
    for (auto& th : threads)
        th.join();
    CsmdPlatform::RegistChangeHook(nullptr);
    // Each write flipped its channel's sign and the hook saw every change.
    EXPECT_EQ(g_changes.load(), 4 * kRounds);
    for (unsigned t = 0; t < 4; ++t)
        EXPECT_EQ(value(*api, 113, t), static_cast<int>(t) + 1);
    EXPECT_EQ(recall(*api, rec, "default"), 0);
    EXPECT_EQ(value(*api, 113, 0), 0);
}
