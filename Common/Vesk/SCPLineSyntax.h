// The lexical layer of SCP lines: cutting a received line into tokens, escaping a text for sending, and
// the forms in which numbers travel. A line is a byte string without its line end; only the space, the
// double quote, the backslash and, inside quotes, the letters n and r have meaning.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The tokens of one received line. Only spaces separate tokens and runs of them count as one; a token
// that starts with a double quote runs to the next unescaped quote (or the end of the line), with \" \\ \n
// and \r read as a quote, a backslash, a line feed and a carriage return; any other backslash pair stays
// as it is. An empty line has no tokens; a line that begins with a space has an empty first token.
std::vector<std::string> splitSCPLine(const std::string& line);
// The same over size bytes at data; never reads beyond them.
std::vector<std::string> splitSCPLine(const char* data, std::size_t size);

// The text with backslash, double quote, line feed and carriage return escaped, ready to go between double
// quotes: no byte of the result can end the line or close the quote.
std::string getSCPEscapeString(const std::string& text);
// The escaped text between double quotes.
std::string quoteSCPText(const std::string& text);

// A decimal operand read as atoi reads it (blanks, sign, digits up to the first other byte; no digits
// reads 0), saturating at the int limits instead of overflowing.
int readSCPInt(const std::string& token);
// A hexadecimal operand read as "%X" reads it (blanks, sign, optional 0x, hex digits); the 32-bit pattern
// is returned as an int, so FFFFFFFF reads as -1. A magnitude above 32 bits saturates to FFFFFFFF; a
// token without hexadecimal digits reads 0.
int readSCPHex(const std::string& token);

// "%d" and "%08X" (a negative value as its 32-bit two's complement).
std::string formatSCPInt(int value);
std::string formatSCPHex(int value);
