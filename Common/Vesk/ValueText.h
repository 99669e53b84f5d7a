// Locale-independent number parsing and printf-style fixed formatting for the value formatters.
#pragma once

#include <cstddef>
#include <string>

namespace ValueText {

// Reads a base-10 integer after leading blanks; anything after the digits is ignored. False when no integer
// can be read or it does not fit in 32 bits.
bool parseInt(const std::string& text, int& out);

// Reads a decimal floating-point number after leading blanks; anything after it is ignored. *end (when
// given) receives the index just past the number. False, out 0, when no number can be read.
bool parseNumber(const std::string& text, double& out, std::size_t* end = nullptr);

// "%.<decimals>f" of v, as the C library prints it in the "C" locale.
std::string fixed(double v, int decimals);

// Lower-cases ASCII letters; other bytes (0x80-0xFF included) stay as they are.
std::string lower(std::string text);

} // namespace ValueText
