// The library's own small formatting engine, identical on every platform.
//
// Supported: flags "0" (zero padding, wins over "-"), "-" (left align), "+"
// (sign on positive %d), a decimal width, and the conversions d u x X c s and
// "%%". No precision, no "*", no length modifiers: an unknown conversion
// character ends the conversion silently and is then printed as text.
//
// size is the destination's capacity in characters. A non-positive size, a
// null destination or a null format gives KLIB_E_GENERAL and writes nothing.
// Otherwise the result is 0, also when the output was cut; the destination is
// always terminated and written (optional) receives the number of characters
// before the terminator.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "klib_status.h"

int32_t klib_snprintf(char* destination, int size, int* written, const char* format, ...);
int32_t klib_vsnprintf(char* destination, int size, int* written, const char* format, va_list args);
// Wide edition: 32-bit characters; "%s" takes a wide text, "%c" a 32-bit value.
int32_t klib_wsnprintf(wchar_t* destination, int size, int* written, const wchar_t* format, ...);
int32_t klib_wvsnprintf(wchar_t* destination, int size, int* written, const wchar_t* format, va_list args);
