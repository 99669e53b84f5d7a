// Byte-order reversal in place.
#pragma once

#include <cstdint>

#include "klib_status.h"

// Reverses one value of size 2, 4 or 8 (size 1 leaves it); only the low 16
// bits of size are examined. Any other size: KLIB_E_INVALID_ARG.
int32_t klib_swapEndian(void* address, uint32_t size);
// Reverses each element of elementSize (1, 2, 4 or 8) bytes; a trailing group
// shorter than one element is left as it is.
int32_t klib_swapEndianArray(void* buffer, uint32_t totalLength, uint32_t elementSize);
