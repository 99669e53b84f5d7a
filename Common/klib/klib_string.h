// Bounded string and memory operations.
//
// A function taking a character limit n (klib_strnlen, klib_strncpy,
// klib_strnchr) treats position n as the terminator's place: it may examine or
// write n + 1 bytes. A function taking a buffer size (klib_strlen,
// klib_strnlen_s, klib_strcpy, klib_strcpy_s) never touches a byte at or beyond
// that size.
#pragma once

#include <cstdint>

#include "klib_status.h"

int32_t klib_memset(void* address, int fill, uint32_t length);
int32_t klib_memncpy(void* destination, const void* source, uint32_t length);
int32_t klib_memcpy(void* destination, const void* source, uint32_t length);
// 0 equal, 1 when a's first differing byte is greater, 2 when it is smaller.
int32_t klib_memncmp(const void* a, const void* b, uint32_t length);
int32_t klib_memcmp(const void* a, const void* b, uint32_t length);
// Stores value into length / 4 words; address and length must be multiples of 4.
int32_t klib_memsetlong(void* address, uint32_t value, uint32_t length);

int32_t klib_strnlen(const char* text, uint32_t limit, uint32_t* length);
int32_t klib_strnlen_s(const char* text, uint32_t size, uint32_t* length);
uint32_t klib_strlen(const char* text, uint32_t size);
// Returns 5 (KLIB_NOTE_LIMIT_REACHED) when limit characters were copied
// without meeting the source's NUL; destination[limit] then holds a NUL.
int32_t klib_strncpy(char* destination, const char* source, int limit);
int32_t klib_strcpy(char* destination, uint32_t size, const char* source);
int32_t klib_strcpy_s(char* destination, uint32_t size, const char* source);
// Compares as signed 8-bit characters: 0 equal, 1 a greater, 2 a smaller.
int32_t klib_strncmp(const char* a, const char* b, int limit);
int32_t klib_strnchr(const char* text, int character, uint32_t limit, const char** found);
