// Lock-free ring buffer of 8-, 16- or 32-bit elements for one producer and
// one consumer. The caller owns the record and the storage.
//
// Positions: bits 0..23 index of the next element, bits 24..31 lap count. The
// producer alone writes writePosition (klib_ringBufSetData), the consumer
// alone readPosition (klib_ringBufGetData); each publishes with release and
// reads the other's with acquire. klib_ringBufClear and klib_ringBufFull only
// while neither side is active.
#pragma once

#include <atomic>
#include <cstdint>

#include "klib_status.h"

constexpr uint32_t KLIB_RINGBUF_MAX_CAPACITY = 0x1000000;

struct klib_ringBuf
{
    uint16_t width = 0; // bytes per element: 1, 2 or 4
    uint32_t capacity = 0; // elements
    void* storage = nullptr; // capacity * width bytes
    std::atomic<uint32_t> writePosition{0};
    std::atomic<uint32_t> readPosition{0};
};

int32_t klib_ringBufInit(uint16_t width, uint32_t capacity, void* storage, klib_ringBuf* ring);
int32_t klib_ringBufClear(klib_ringBuf* ring);
// Makes the whole storage count as stored data (storage filled directly).
int32_t klib_ringBufFull(klib_ringBuf* ring);
// Writes min(count, free room) elements; KLIB_E_MALFORMED when not all fitted.
int32_t klib_ringBufSetData(uint32_t count, const void* source, uint32_t* written, klib_ringBuf* ring);
// Reads min(count, stored) elements; KLIB_NOTE_MORE_DATA when some remain,
// KLIB_E_NULL when the ring was empty.
int32_t klib_ringBufGetData(uint32_t count, void* destination, uint32_t* read, klib_ringBuf* ring);
// Stored elements, or KLIB_E_TRUNCATED for an inconsistent state.
int32_t klib_ringBufGetDataSize(klib_ringBuf* ring);
int32_t klib_ringBufGetBlankSize(klib_ringBuf* ring);
