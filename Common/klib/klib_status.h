// Status codes shared by every KLIB function. 0 is success, negative values
// (bit 31 set) are failures, small positive values are notes that still count
// as success: callers test for a negative result.
#pragma once

#include <cstdint>

constexpr int32_t KLIB_OK = 0;
constexpr int32_t KLIB_E_GENERAL = static_cast<int32_t>(0x80000000u); // version words, printing
constexpr int32_t KLIB_E_INVALID_ARG = static_cast<int32_t>(0x80000001u); // null output, bad base or size
constexpr int32_t KLIB_E_MALFORMED =
    static_cast<int32_t>(0x80000002u); // bad text, out of range, overflow, no room
constexpr int32_t KLIB_E_NULL =
    static_cast<int32_t>(0x80000003u); // null pointer, zero length, empty, end tag
constexpr int32_t KLIB_E_NOT_FOUND = static_cast<int32_t>(0x80000004u); // no terminator, not found, too short
constexpr int32_t KLIB_E_TRUNCATED =
    static_cast<int32_t>(0x80000005u); // cut to fit, inconsistent, bad encoding
constexpr int32_t KLIB_E_NOT_REPRESENTABLE = static_cast<int32_t>(0x80000007u);
constexpr int32_t KLIB_E_NOT_SUPPORTED = static_cast<int32_t>(0x80000008u);

constexpr int32_t KLIB_NOTE_MORE_DATA = 4; // ring buffer: more data remains after a read
constexpr int32_t KLIB_NOTE_LIMIT_REACHED = 5; // klib_strncpy: the limit was reached
constexpr int32_t KLIB_NOTE_SURROGATE_PAIR = 6; // KChar/KUnicode: two wide values consumed

// The same codes under the names of the situations that report them.
constexpr int32_t KLIB_E_OVERFLOW = KLIB_E_MALFORMED; // positive overflow
constexpr int32_t KLIB_E_NO_ROOM = KLIB_E_MALFORMED; // not everything fitted
constexpr int32_t KLIB_E_NEGATIVE_OVERFLOW = KLIB_E_NULL; // klib_strntol below INT32_MIN
constexpr int32_t KLIB_E_END_TAG = KLIB_E_NULL; // tagged section not present
constexpr int32_t KLIB_E_EMPTY = KLIB_E_NULL; // ring buffer empty
constexpr int32_t KLIB_E_NOT_ASCII = KLIB_E_NULL; // not ASCII or not Latin-1
constexpr int32_t KLIB_E_TOO_SHORT = KLIB_E_NOT_FOUND; // input too short
constexpr int32_t KLIB_E_INCONSISTENT = KLIB_E_TRUNCATED; // ring buffer state
constexpr int32_t KLIB_E_BAD_ENCODING = KLIB_E_TRUNCATED; // malformed character encoding
