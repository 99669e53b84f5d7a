// Converts a numeric literal (klib_str2value) into a KVariant.
#pragma once

#include <cstdint>

#include "KVariant.h"

// The literal's kind as klib_str2value reports it.
enum CATEGORY_KLIB_TYPE : int32_t {
    CATEGORY_KLIB_UNSIGNED = 0,
    CATEGORY_KLIB_NEGATIVE = 1,
    CATEGORY_KLIB_FLOAT = 2,
};

// Floats become float variants, negative integers int, others unsigned int.
// Returns klib_str2value's result (0 or 1) or its failure, which leaves the
// variant unchanged; 0x80000001 for a null variant or category.
int32_t klib_str2KVariant(KLIB::KVariant* variant, CATEGORY_KLIB_TYPE* category, const char* text,
                          uint32_t limit);
