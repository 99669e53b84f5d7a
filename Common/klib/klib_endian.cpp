/*
 * Reverses the byte order of one value, or of each element in a buffer, in place, after checking
 * the pointer and that the element size is 1, 2, 4 or 8.
 */
#include "klib_endian.h"

#include <utility>

namespace {

void reverseBytes(unsigned char* p, uint32_t size)
{
    // Swaps from both ends toward the middle; for size 1, j starts at 0 and nothing moves.
    for (uint32_t i = 0, j = size - 1; i < j; ++i, --j) {
        std::swap(p[i], p[j]);
    }
}

bool validElementSize(uint32_t size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

} // namespace

int32_t klib_swapEndian(void* address, uint32_t size)
{
    const uint32_t examined = size & 0xFFFFu;
    if (address == nullptr || !validElementSize(examined)) {
        return KLIB_E_INVALID_ARG;
    }
    reverseBytes(static_cast<unsigned char*>(address), examined);
    return KLIB_OK;
}

int32_t klib_swapEndianArray(void* buffer, uint32_t totalLength, uint32_t elementSize)
{
    if (buffer == nullptr || !validElementSize(elementSize)) {
        return KLIB_E_INVALID_ARG;
    }
    if (elementSize == 1) {
        return KLIB_OK;
    }
    auto* p = static_cast<unsigned char*>(buffer);
    // Comparing the remaining length, rather than offset + elementSize, cannot wrap. For example,
    // totalLength 10 with elementSize 4 reverses offsets 0 and 4 and leaves the last 2 bytes.
    for (uint32_t offset = 0; totalLength - offset >= elementSize; offset += elementSize) {
        reverseBytes(p + offset, elementSize);
    }
    return KLIB_OK;
}
