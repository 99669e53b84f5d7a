// Blocks that KVariant and KVariantArray take from a registered heap. Each is
// requested as payload + 8 bytes; the 8-byte header holds the heap number
// (byte 0), the payload size big-endian (bytes 1..3, at most 0xFFFFFF) and
// zeros, so the block can be given back to the heap it came from.
#pragma once

#include <cstdint>

namespace KLIB {
namespace HeapBlock {

constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kMaxPayload = 0xFFFFFF;

// A cleared payload from heap 0, or null (no manager, too large, no memory).
void* allocate(uint32_t payloadSize, const char* tag);
// Gives the block back to the heap named in its header; a block whose heap is
// not registered is left alone.
void release(void* payload);

} // namespace HeapBlock
} // namespace KLIB
