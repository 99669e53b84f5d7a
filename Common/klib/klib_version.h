// Packed version words: bits 31..24 kind letter "V" or "R", 23..16 major,
// 15..8 minor 0..99 (tens * 10 + units), 7..0 letter index 0..25 ("a".."z";
// 0 prints no letter).
#pragma once

#include <cstdint>

#include "klib_status.h"

// kind 1 for "V", 0 for "R"; the letter is taken case-insensitively.
int32_t klib_encodeVersion(uint32_t* word, uint32_t kind, uint32_t major, uint32_t tens, uint32_t units,
                           char letter);
// Every out argument is optional; the letter comes back in lower case.
int32_t klib_decodeVersion(uint32_t* kind, uint32_t* major, uint32_t* tens, uint32_t* units, char* letter,
                           uint32_t word);
// "V2.05b", "R2.05"; an invalid word writes "V?.???" and fails.
int32_t klib_makeVersionString(char* destination, int size, uint32_t word);
