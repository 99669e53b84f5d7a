// Table-driven conversion between Shift-JIS codes (code page 932) and Unicode.
#pragma once

#include <cstdint>

// code: lead byte in bits 8..15 and trail byte in bits 0..7, or a single byte.
// ASCII comes back unchanged; an unassigned double-byte position gives 0; any
// other code (half-width katakana bytes, bad trail bytes, > 0xFFFF) 0xFFFD.
uint32_t klib_sjis2unicode(uint32_t code);
// The Shift-JIS code of a code point, 0 when there is none.
uint32_t klib_unicode2sjis(uint32_t codePoint);
