// Code page 932 tables behind klib_sjis2unicode and klib_unicode2sjis
// (generated: gen/gen_sjis_tables.py).
#pragma once

#include <cstdint>

constexpr int KLIB_SJIS_ROWS = 60;
constexpr int KLIB_SJIS_COLUMNS = 188;

extern const uint16_t klib_sjisToUnicodeTable[KLIB_SJIS_ROWS][KLIB_SJIS_COLUMNS];
extern const uint16_t klib_unicodeToSjisTable[0x10000];
