// Named sections inside a memory image of a file. Each section is a 40-byte
// big-endian tag (24-byte name, four 32-bit words: two for the writer, element
// count, element size) followed by count * size data bytes, padded with zeros
// to a multiple of four. The image ends with the tag "END TAG". Positions are
// aligned on memory addresses that are multiples of four.
#pragma once

#include <cstdint>

#include "klib_status.h"

constexpr uint32_t KLIB_FILETAG_NAME_SIZE = 24;
constexpr uint32_t KLIB_FILETAG_SIZE = 40;

// A tag in host byte order.
struct klib_fileTag
{
    char name[KLIB_FILETAG_NAME_SIZE];
    uint32_t word0;
    uint32_t word1;
    uint32_t count;
    uint32_t size;
};

int32_t klib_fileTagMake(klib_fileTag* tag, const char* name, uint32_t word0, uint32_t word1, uint32_t count,
                         uint32_t size);
// Writes tag (null: the end tag) at destination rounded up to a multiple of
// four; next receives the position just after it, where the data goes.
int32_t klib_fileTagWrite(uint8_t** next, uint8_t* destination, const klib_fileTag* tag);
// Finds the section called name in [start, end). KLIB_E_NULL when the end
// tag comes first, KLIB_E_MALFORMED when the image ends without it.
int32_t klib_fileTagFind(const uint8_t** data, const uint8_t* start, const uint8_t* end, const char* name,
                         klib_fileTag* tag);
// Copies element index (or, for index >= count, the whole block) of the
// section, at most destinationSize bytes.
int32_t klib_fileTagFindData(const uint8_t* start, const uint8_t* end, const char* name, uint32_t index,
                             void* destination, uint32_t destinationSize);
// Overwrites element index (or the whole block) with at most sourceSize bytes.
int32_t klib_fileTagWriteData(uint8_t* start, const uint8_t* end, const char* name, uint32_t index,
                              const void* source, uint32_t sourceSize);
