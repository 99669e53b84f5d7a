// Process-wide registry of heap managers, heap numbers 0..31 (only the low
// 8 bits of a heap number are examined). Heap 0 is the global manager over
// the process heap. Fill the registry during start-up; there is no removal.
#pragma once

#include <cstdint>

#include "GlobalHeapManagerBase.h"
#include "IHeapManager.h"

namespace KLIB {

using HeapId = unsigned int;

constexpr unsigned int kHeapCount = 32;

// 0; 0x80000000 for a heap above 31 or a null manager; 0x80000001 when the
// slot is taken (slot 0 always is).
int32_t SubscribeHeapId(HeapId heap, IHeapManager* manager);
IHeapManager* GetHeapManager(HeapId heap);
// 0x80000000 for a heap above 31 or an empty slot.
int32_t SetHeapDebugOutput(HeapId heap, bool on);
bool GetHeapDebugOutputMode(HeapId heap);
GlobalHeapManagerBase* GetGlobalHeapManager();

} // namespace KLIB
