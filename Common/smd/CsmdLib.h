// Byte and text helpers used throughout the engine; free of state.
#pragma once

class CsmdLib
{
public:
    // Fills n bytes with the low byte of fill; returns buf + n.
    static void* MemSet(void* buf, unsigned fill, unsigned n);
    // Copies n bytes forward; returns dst + n.
    static void* MemNcpy(void* dst, const void* src, unsigned n);
    // n >= 2: null when equal, else the position after the first differing byte of a.
    // n < 2 compares nothing and reports a difference (returns a).
    static const void* MemNcmp(const void* a, const void* b, unsigned n);
    // Copies n bytes; op != 0: returns 1 when a byte of dst changed, else 0. op 0 returns 0.
    static int MemCmpCpy(unsigned op, void* dst, const void* src, unsigned n);
    // n >= 2: null when equal up to a common zero or the n-th character, else the first difference in a.
    // n < 2 reports a difference (returns a).
    static const char* StrNcmp(const char* a, const char* b, unsigned n);
    // Copies up to and including the zero, at most n characters; writes a zero at dst[n] when none was
    // copied (dst holds n + 1 bytes). Returns the position of the zero in dst.
    static char* StrNcpy(char* dst, const char* src, unsigned n);
    // The low size bytes of a value, least significant first (image values and record data).
    static unsigned LoadLe(const unsigned char* p, unsigned size);
    // Stores the low size bytes of value, least significant first; returns whether a byte changed.
    static bool StoreLe(unsigned char* p, unsigned value, unsigned size);
    // value raised to min, then lowered to max.
    static int PrmClip(int value, int min, int max);
    // op 0: returns the bit; otherwise value 1 sets it, other values clear it; returns 1 when the byte
    // changed. The byte is (bit / 8) modulo 256; size is not consulted.
    static int SetBitPtn(unsigned op, unsigned value, unsigned bit, unsigned size, unsigned char* buf);
};
