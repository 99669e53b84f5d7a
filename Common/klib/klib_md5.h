// MD5 message digest (RFC 1321).
#pragma once

#include <cstdint>

struct klib_MD5Context
{
    uint32_t state[4];
    uint32_t count[2]; // message length in bits, low word first
    uint8_t buffer[64];
};

void klib_MD5Init(klib_MD5Context* context);
void klib_MD5Update(klib_MD5Context* context, const void* data, uint32_t length);
// Writes the 16-byte digest and then clears the whole context.
void klib_MD5Final(uint8_t digest[16], klib_MD5Context* context);
