/*
 * Keeps a fixed table of heap managers and per-heap debug flags, created on first use with slot 0
 * already holding the process-heap manager. SubscribeHeapId can fill each slot once through a
 * compare-and-swap, and no call here empties a slot. A lookup therefore returns the same manager
 * for the rest of the run. Debug flags can be changed only for filled slots.
 */
#include "HeapRegistry.h"

#include <atomic>

#include "klib_status.h"

namespace KLIB {

namespace {

struct Registry
{
    std::atomic<IHeapManager*> managers[kHeapCount];
    std::atomic<bool> debug[kHeapCount];

    Registry()
    {
        for (unsigned int i = 0; i < kHeapCount; ++i) {
            managers[i].store(nullptr, std::memory_order_relaxed);
            debug[i].store(false, std::memory_order_relaxed);
        }
        // The release store pairs with the acquire load in GetHeapManager; because slot 0 starts
        // filled, subscribing heap 0 fails.
        managers[0].store(GetGlobalHeapManager(), std::memory_order_release);
    }
};

// Set up on first use; thread-safe through the static initialisation.
Registry& registry()
{
    static Registry instance;
    return instance;
}

unsigned int slotOf(HeapId heap)
{
    // Only the low 8 bits of the id select a slot; callers still check the slot against
    // kHeapCount.
    return heap & 0xFFu;
}

} // namespace

GlobalHeapManagerBase* GetGlobalHeapManager()
{
    // Never destroyed: blocks may still be given back during static teardown.
    static GlobalHeapManagerBase* manager = new GlobalHeapManagerBase;
    return manager;
}

int32_t SubscribeHeapId(HeapId heap, IHeapManager* manager)
{
    const unsigned int slot = slotOf(heap);
    if (slot >= kHeapCount || manager == nullptr) {
        return KLIB_E_GENERAL;
    }
    IHeapManager* expected = nullptr;
    // Fails with KLIB_E_INVALID_ARG when the slot already holds a manager, even the same one.
    if (!registry().managers[slot].compare_exchange_strong(expected, manager, std::memory_order_acq_rel)) {
        return KLIB_E_INVALID_ARG;
    }
    return KLIB_OK;
}

IHeapManager* GetHeapManager(HeapId heap)
{
    const unsigned int slot = slotOf(heap);
    if (slot >= kHeapCount) {
        return nullptr;
    }
    return registry().managers[slot].load(std::memory_order_acquire);
}

int32_t SetHeapDebugOutput(HeapId heap, bool on)
{
    // An unregistered heap gets an error, and its flag stays unchanged.
    if (GetHeapManager(heap) == nullptr) {
        return KLIB_E_GENERAL;
    }
    registry().debug[slotOf(heap)].store(on, std::memory_order_relaxed);
    return KLIB_OK;
}

bool GetHeapDebugOutputMode(HeapId heap)
{
    return GetHeapManager(heap) != nullptr && registry().debug[slotOf(heap)].load(std::memory_order_relaxed);
}

} // namespace KLIB
