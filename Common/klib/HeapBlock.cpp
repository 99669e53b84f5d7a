/*
 * Wraps heap blocks with the 8-byte header: allocate always draws from heap 0 and returns the
 * address just past the header, while release steps back 8 bytes to find the heap to return the
 * block to.
 */
#include "HeapBlock.h"

#include <cstring>

#include "HeapRegistry.h"

namespace KLIB {
namespace HeapBlock {

void* allocate(uint32_t payloadSize, const char* tag)
{
    IHeapManager* heap = GetHeapManager(0);
    // The payload limit also keeps payloadSize + 8 from overflowing uint32_t.
    if (heap == nullptr || payloadSize > kMaxPayload) {
        return nullptr;
    }
    auto* block =
        static_cast<uint8_t*>(heap->allocate(payloadSize + kHeaderSize, GetHeapDebugOutputMode(0), tag));
    if (block == nullptr) {
        return nullptr;
    }
    block[0] = 0;
    // Example: a payload of 0x012345 bytes stores 0x01, 0x23 and 0x45 in bytes 1..3.
    block[1] = uint8_t(payloadSize >> 16);
    block[2] = uint8_t(payloadSize >> 8);
    block[3] = uint8_t(payloadSize);
    // Clears header bytes 4..7 and the whole payload in one call.
    std::memset(block + 4, 0, 4 + payloadSize);
    return block + kHeaderSize;
}

void release(void* payload)
{
    if (payload == nullptr) {
        return;
    }
    auto* block = static_cast<uint8_t*>(payload) - kHeaderSize;
    const HeapId heap = block[0];
    IHeapManager* manager = GetHeapManager(heap);
    if (manager != nullptr) {
        manager->release(block, GetHeapDebugOutputMode(heap));
    }
}

} // namespace HeapBlock
} // namespace KLIB
