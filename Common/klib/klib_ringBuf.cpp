/*
 * Implements a single-producer, single-consumer ring over caller-owned storage. Each position
 * packs a 24-bit element index with an 8-bit lap counter. storedCount derives the fill level from
 * the two positions and rejects impossible pairs, and advance steps a position. Because of the lap
 * counter, a full ring (writer one lap ahead at the same index) differs from an empty one. SetData
 * and GetData copy elements one at a time and publish their own position after each element.
 */
#include "klib_ringBuf.h"

#include <cstring>

namespace {

constexpr uint32_t kIndexMask = 0x00FFFFFF;
constexpr uint32_t kLapUnit = 0x01000000;

// Stored elements for the two positions, or -1 when they are inconsistent:
// the writer is on the reader's lap or one ahead, and the count fits. An
// index outside the storage is inconsistent too, so that it is never used.
int64_t storedCount(uint32_t capacity, uint32_t write, uint32_t read)
{
    // With capacity 0 the index test is skipped, and the range test below then accepts only a
    // count of 0.
    if (capacity != 0 && ((write & kIndexMask) >= capacity || (read & kIndexMask) >= capacity)) {
        return -1;
    }
    const uint32_t writeLap = write >> 24;
    const uint32_t readLap = read >> 24;
    int64_t stored = int64_t(write & kIndexMask) - int64_t(read & kIndexMask);
    if (writeLap != readLap) {
        // Lap bytes wrap at 256, so write lap 0 after read lap 255 still counts as one ahead.
        // Example: capacity 4, write 0x01000001 (lap 1, index 1) and read 3 (lap 0, index 3) give
        // 1 - 3 + 4 = 2 stored.
        if (((readLap + 1) & 0xFF) != writeLap) {
            return -1;
        }
        stored += capacity;
    }
    if (stored < 0 || stored > capacity) {
        return -1;
    }
    return stored;
}

uint32_t advance(uint32_t position, uint32_t capacity)
{
    uint32_t index = (position & kIndexMask) + 1;
    uint32_t lap = position & ~kIndexMask;
    // Stepping off the last index returns to 0 and bumps the lap; adding kLapUnit to lap 255
    // overflows the 32-bit value back to lap 0.
    if (index >= capacity) {
        index = 0;
        lap += kLapUnit; // wraps modulo 256 laps
    }
    return lap | index;
}

bool validWidth(uint32_t width)
{
    return width == 1 || width == 2 || width == 4;
}

} // namespace

int32_t klib_ringBufInit(uint16_t width, uint32_t capacity, void* storage, klib_ringBuf* ring)
{
    // A capacity of at most 0x1000000 keeps every index inside the 24-bit field; storage must hold
    // capacity * width bytes and may be null only for capacity 0.
    if (ring == nullptr || !validWidth(width) || capacity > KLIB_RINGBUF_MAX_CAPACITY ||
        (storage == nullptr && capacity != 0)) {
        return KLIB_E_INVALID_ARG;
    }
    ring->width = width;
    ring->capacity = capacity;
    ring->storage = storage;
    ring->writePosition.store(0, std::memory_order_relaxed);
    ring->readPosition.store(0, std::memory_order_relaxed);
    return KLIB_OK;
}

int32_t klib_ringBufClear(klib_ringBuf* ring)
{
    if (ring == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    ring->writePosition.store(0, std::memory_order_release);
    ring->readPosition.store(0, std::memory_order_release);
    return KLIB_OK;
}

int32_t klib_ringBufFull(klib_ringBuf* ring)
{
    if (ring == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    // Lap 1 index 0 against lap 0 index 0 makes storedCount report exactly capacity elements.
    ring->writePosition.store(kLapUnit, std::memory_order_release);
    ring->readPosition.store(0, std::memory_order_release);
    return KLIB_OK;
}

int32_t klib_ringBufSetData(uint32_t count, const void* source, uint32_t* written, klib_ringBuf* ring)
{
    if (ring == nullptr || written == nullptr || (source == nullptr && count != 0)) {
        return KLIB_E_INVALID_ARG;
    }
    // Only the producer stores writePosition, so its own value is read relaxed; the acquire on
    // readPosition orders the copies below after the consumer's reads of those slots.
    uint32_t write = ring->writePosition.load(std::memory_order_relaxed);
    const uint32_t read = ring->readPosition.load(std::memory_order_acquire);
    const int64_t stored = storedCount(ring->capacity, write, read);
    if (stored < 0) {
        *written = 0;
        return KLIB_E_INCONSISTENT;
    }
    const uint32_t room = ring->capacity - static_cast<uint32_t>(stored);
    const uint32_t n = count < room ? count : room;
    const auto* from = static_cast<const uint8_t*>(source);
    auto* storage = static_cast<uint8_t*>(ring->storage);
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(storage + size_t(write & kIndexMask) * ring->width, from + size_t(i) * ring->width,
                    ring->width);
        write = advance(write, ring->capacity);
        // Publishing with release after each memcpy lets the consumer take every element as soon
        // as it is complete, not only after the whole batch.
        ring->writePosition.store(write, std::memory_order_release);
    }
    *written = n;
    return n == count ? KLIB_OK : KLIB_E_NO_ROOM;
}

int32_t klib_ringBufGetData(uint32_t count, void* destination, uint32_t* read, klib_ringBuf* ring)
{
    if (ring == nullptr || read == nullptr || (destination == nullptr && count != 0)) {
        return KLIB_E_INVALID_ARG;
    }
    const uint32_t write = ring->writePosition.load(std::memory_order_acquire);
    uint32_t position = ring->readPosition.load(std::memory_order_relaxed);
    const int64_t stored = storedCount(ring->capacity, write, position);
    if (stored < 0) {
        *read = 0;
        return KLIB_E_INCONSISTENT;
    }
    // An empty ring reports KLIB_E_EMPTY even for a request of 0 elements.
    if (stored == 0) {
        *read = 0;
        return KLIB_E_EMPTY;
    }
    const uint32_t available = static_cast<uint32_t>(stored);
    const uint32_t n = count < available ? count : available;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* storage = static_cast<const uint8_t*>(ring->storage);
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(to + size_t(i) * ring->width, storage + size_t(position & kIndexMask) * ring->width,
                    ring->width);
        position = advance(position, ring->capacity);
        ring->readPosition.store(position, std::memory_order_release);
    }
    *read = n;
    // Any request smaller than the stored count, count 0 included, gets KLIB_NOTE_MORE_DATA, which
    // is positive and so still a success.
    return n < available ? KLIB_NOTE_MORE_DATA : KLIB_OK;
}

int32_t klib_ringBufGetDataSize(klib_ringBuf* ring)
{
    if (ring == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    const uint32_t read = ring->readPosition.load(std::memory_order_acquire);
    const uint32_t write = ring->writePosition.load(std::memory_order_acquire);
    const int64_t stored = storedCount(ring->capacity, write, read);
    return stored < 0 ? KLIB_E_INCONSISTENT : static_cast<int32_t>(stored);
}

int32_t klib_ringBufGetBlankSize(klib_ringBuf* ring)
{
    const int32_t stored = klib_ringBufGetDataSize(ring);
    // A null or inconsistent ring fails inside klib_ringBufGetDataSize before ring is dereferenced
    // here; otherwise free room is capacity minus stored.
    return stored < 0 ? stored : static_cast<int32_t>(ring->capacity) - stored;
}
