// Network addresses to and from text. No shared state: callable from any thread.
#ifndef VSOCK_ADDRTEXT_H
#define VSOCK_ADDRTEXT_H

#include "vsock_types.h"

#include <cstddef>

// Longest text: 39 characters (eight groups of four and seven colons).
constexpr size_t VSOCK_ADDR_TEXT_MAX = 39;

// Dotted decimal for IPv4; upper-case hexadecimal groups with "::" for the
// longest run of at least two zero groups for IPv6 ("::FFFF:a.b.c.d" for
// IPv4-mapped addresses). VSOCK_ERR_FAIL, with the buffer untouched, when the
// text and its NUL do not fit in size bytes.
int32_t vsock_ntop(const netc_addr* address, char* buffer, size_t size);

// Parses family 4 or 6 text; writes the address (scope 0) only on success.
// VSOCK_ERR_FAIL for malformed text.
int32_t vsock_pton(int32_t family, const char* text, netc_addr* address);

#endif
