// Number parsing from bounded text. The limit counts every character
// examined (blanks and sign included); parsing also stops at the first
// character that does not belong to the number and reports it through end.
#pragma once

#include <cstdint>

#include "klib_status.h"

// Base 0 (automatic: "0x" hexadecimal, leading "0" octal, else decimal) or
// 2..36. Overflow clamps: KLIB_E_MALFORMED above INT32_MAX, KLIB_E_NULL below
// INT32_MIN; the remaining digits are still consumed.
int32_t klib_strntol(int32_t* value, const char* text, const char** end, int base, uint32_t limit);
// Overflow clamps to UINT32_MAX with KLIB_E_MALFORMED; after "-" the result is
// the two's complement.
int32_t klib_strntoul(uint32_t* value, const char* text, const char** end, int base, uint32_t limit);
// Decimal digits with an optional fraction, no exponent.
int32_t klib_strntod(double* value, const char* text, const char** end, uint32_t limit);

// The 32-bit cell that klib_str2value fills according to the reported kind.
union klib_value32 {
    uint32_t u32; // kind KLIB_VALUE_UNSIGNED
    int32_t s32; // kind KLIB_VALUE_NEGATIVE
    float f32; // kind KLIB_VALUE_FLOAT
};

constexpr int32_t KLIB_VALUE_UNSIGNED = 0;
constexpr int32_t KLIB_VALUE_NEGATIVE = 1;
constexpr int32_t KLIB_VALUE_FLOAT = 2;

// Converts a configuration literal (decimal, "0x"/"x" hexadecimal, leading-zero
// octal, fraction, exponent, C suffixes f/u/l/ul). Returns 0 when the text
// ended with a NUL within the limit, 1 when it ran to the limit, or a failure.
// value may be null: only the kind is then reported.
int32_t klib_str2value(klib_value32* value, int32_t* kind, const char* text, uint32_t limit);
