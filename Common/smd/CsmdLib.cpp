/*
 * Byte-level helpers over raw buffers with explicit lengths: fills, copies, compares,
 * little-endian load and store of 1 to 4 byte values, clipping and single-bit access. Each works
 * byte by byte with no alignment needs. MemCmpCpy, StoreLe and SetBitPtn report whether a byte
 * changed.
 */
#include "CsmdLib.h"

void* CsmdLib::MemSet(void* buf, unsigned fill, unsigned n)
{
    unsigned char* p = static_cast<unsigned char*>(buf);
    for (unsigned i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(fill);
    return p + n;
}

void* CsmdLib::MemNcpy(void* dst, const void* src, unsigned n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    for (unsigned i = 0; i < n; ++i)
        d[i] = s[i];
    return d + n;
}

const void* CsmdLib::MemNcmp(const void* a, const void* b, unsigned n)
{
    if (n < 2)
        return a;
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (unsigned i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa + i + 1;
    }
    return nullptr;
}

int CsmdLib::MemCmpCpy(unsigned op, void* dst, const void* src, unsigned n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    int changed = 0;
    for (unsigned i = 0; i < n; ++i) {
        // Bytes that are already equal are not rewritten.
        if (d[i] != s[i]) {
            changed = 1;
            d[i] = s[i];
        }
    }
    return op != 0 ? changed : 0;
}

const char* CsmdLib::StrNcmp(const char* a, const char* b, unsigned n)
{
    if (n < 2)
        return a;
    for (unsigned i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a + i;
        if (a[i] == '\0')
            break;
    }
    return nullptr;
}

char* CsmdLib::StrNcpy(char* dst, const char* src, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        dst[i] = src[i];
        if (src[i] == '\0')
            return dst + i;
    }
    // With no zero within n characters, the terminator goes at dst[n], one past the copied run.
    dst[n] = '\0';
    return dst + n;
}

unsigned CsmdLib::LoadLe(const unsigned char* p, unsigned size)
{
    unsigned v = 0;
    // Example: bytes 34 12 with size 2 give 0x1234.
    for (unsigned i = 0; i < size; ++i)
        v |= static_cast<unsigned>(p[i]) << (8 * i);
    return v;
}

bool CsmdLib::StoreLe(unsigned char* p, unsigned value, unsigned size)
{
    bool changed = false;
    for (unsigned i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(value >> (8 * i));
        if (p[i] != b) {
            p[i] = b;
            changed = true;
        }
    }
    return changed;
}

int CsmdLib::PrmClip(int value, int min, int max)
{
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

int CsmdLib::SetBitPtn(unsigned op, unsigned value, unsigned bit, unsigned /*size*/, unsigned char* buf)
{
    // Example: bit 2050 gives byte 256 % 256 = 0 and mask 1 << 2, so bit positions wrap every
    // 2048.
    unsigned char* byte = buf + ((bit / 8) % 256);
    const unsigned char mask = static_cast<unsigned char>(1u << (bit % 8));
    if (op == 0)
        return (*byte & mask) ? 1 : 0;
    const unsigned char before = *byte;
    if (value == 1)
        *byte = static_cast<unsigned char>(before | mask);
    else
        *byte = static_cast<unsigned char>(before & ~mask);
    return *byte != before ? 1 : 0;
}
