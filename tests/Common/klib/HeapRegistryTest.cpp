/*
 * Tests the heap registry: slot 0 holds the global manager, the other slots take one subscription
 * each, and a slot's debug flag can only be set once a manager is there. RecordingHeap captures
 * the global manager's debug lines through printDebug. The heap subscribed in the first test stays
 * registered in slot 5 for any later test in the same process.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "HeapRegistry.h"
#include "KVariant.h"
#include "KVariantArray.h"

namespace {

// The global manager's behaviour with its debug lines captured.
class RecordingHeap : public KLIB::GlobalHeapManagerBase
{
public:
    std::vector<std::string> lines;
    int32_t printDebug(const char* format, ...) override
    {
        // vsnprintf cuts each line to 255 characters plus the terminator, which is enough for the
        // lines checked here.
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.emplace_back(line);
        return 0;
    }
};

TEST(HeapRegistryTest, SlotsAndDebugFlags)
{
    RecordingHeap* heap = new RecordingHeap;
    EXPECT_EQ(static_cast<KLIB::IHeapManager*>(KLIB::GetGlobalHeapManager()), KLIB::GetHeapManager(0));
    EXPECT_STREQ("GlobalHeapManager", KLIB::GetHeapManager(0)->getName());
    EXPECT_EQ(0xFFFFFFFFu, KLIB::GetHeapManager(0)->getSizeLimit());
    // Slot 0 is already taken, so this fails with 0x80000001, the code that the asserts below also
    // show for an occupied slot; id 32 is refused with 0x80000000 instead.
    EXPECT_EQ(static_cast<int32_t>(0x80000001), KLIB::SubscribeHeapId(0, heap));
    EXPECT_EQ(static_cast<int32_t>(0x80000000), KLIB::SubscribeHeapId(32, heap));
    EXPECT_EQ(nullptr, KLIB::GetHeapManager(32));
    EXPECT_EQ(nullptr, KLIB::GetHeapManager(5));

    // Setting the flag on an empty slot fails and leaves it off, and subscribing later does not
    // turn it on.
    EXPECT_EQ(static_cast<int32_t>(0x80000000), KLIB::SetHeapDebugOutput(5, true));
    EXPECT_FALSE(KLIB::GetHeapDebugOutputMode(5));
    EXPECT_EQ(0, KLIB::SubscribeHeapId(5, heap));
    EXPECT_EQ(heap, KLIB::GetHeapManager(5));
    EXPECT_EQ(heap, KLIB::GetHeapManager(0x105)); // only the low 8 bits count
    // A second subscription to slot 5 is refused even with the same heap.
    EXPECT_EQ(static_cast<int32_t>(0x80000001), KLIB::SubscribeHeapId(5, heap));
    EXPECT_FALSE(KLIB::GetHeapDebugOutputMode(5));
    EXPECT_EQ(0, KLIB::SetHeapDebugOutput(5, true));
    EXPECT_TRUE(KLIB::GetHeapDebugOutputMode(5));
    // A null heap is refused even on a free slot.
    EXPECT_EQ(static_cast<int32_t>(0x80000000), KLIB::SubscribeHeapId(6, nullptr));
}

TEST(HeapRegistryTest, GlobalManagerDebugLines)
{
    RecordingHeap heap;
    void* block = heap.allocate(24, true, "tag");
    ASSERT_NE(nullptr, block);
    char expected[128];
    // The expected text is built with the same format, since the block address differs per run,
    // and the pointer is cut to 32 bits for %08X.
    std::snprintf(expected, sizeof expected, "     GlobalHeapManager::new    > 0x%08X (%12d) = tag\n",
                  static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)), 24);
    ASSERT_EQ(1u, heap.lines.size());
    EXPECT_EQ(expected, heap.lines[0]);
    EXPECT_EQ(0, heap.release(block, true));
    std::snprintf(expected, sizeof expected, "     GlobalHeapManager::delete > 0x%08X\n",
                  static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)));
    EXPECT_EQ(expected, heap.lines[1]);

    // With the debug flag false, neither allocate nor release adds a line, so the count stays at
    // two.
    void* quiet = heap.allocate(8, false, nullptr);
    EXPECT_EQ(0, heap.release(quiet, false));
    EXPECT_EQ(2u, heap.lines.size());
    EXPECT_EQ(static_cast<int32_t>(0x80000000), heap.release(nullptr, true));

    void* tagless = heap.allocate(1, true, nullptr);
    EXPECT_NE(std::string::npos, heap.lines.back().find("= ????"));
    heap.release(tagless, false);
}

TEST(HeapRegistryTest, HeapZeroDebugFlagReachesTheVariantAllocations)
{
    // Variants allocate with heap 0's debug flag; the global manager's sink
    // prints nothing, so this only checks that the flag is carried without harm.
    EXPECT_EQ(0, KLIB::SetHeapDebugOutput(0, true));
    EXPECT_TRUE(KLIB::GetHeapDebugOutputMode(0));
    KLIB::KVariant text("abc", 5);
    KLIB::KVariantArray array(KLIB::KVariant::TYPE_UINT32, 4, 8);
    EXPECT_EQ(4u, text.getStringLength());
    EXPECT_EQ(8u, array.getLength());
}

} // namespace
