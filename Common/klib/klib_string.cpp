/*
 * Bounded memory and string helpers that report through KLIB status codes instead of the usual C
 * return values. Comparisons return 1 or 2 in place of a signed difference, and null or zero-sized
 * arguments mostly yield KLIB_E_NULL.
 */
#include "klib_string.h"

#include <cstring>

int32_t klib_memset(void* address, int fill, uint32_t length)
{
    // A zero length counts as a failure here, unlike klib_memncpy, where it is a successful no-op.
    if (address == nullptr || length == 0) {
        return KLIB_E_NULL;
    }
    std::memset(address, fill & 0xFF, length);
    return KLIB_OK;
}

int32_t klib_memncpy(void* destination, const void* source, uint32_t length)
{
    if (destination == nullptr || source == nullptr) {
        return KLIB_E_NULL;
    }
    if (length != 0) {
        std::memcpy(destination, source, length);
    }
    return KLIB_OK;
}

int32_t klib_memcpy(void* destination, const void* source, uint32_t length)
{
    return klib_memncpy(destination, source, length);
}

int32_t klib_memncmp(const void* a, const void* b, uint32_t length)
{
    if (a == nullptr || b == nullptr) {
        return KLIB_E_NULL;
    }
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < length; ++i) {
        if (pa[i] != pb[i]) {
            // Bytes compare as unsigned, so 0x80 against 0x7F gives 1.
            return pa[i] > pb[i] ? 1 : 2;
        }
    }
    return KLIB_OK;
}

int32_t klib_memcmp(const void* a, const void* b, uint32_t length)
{
    return klib_memncmp(a, b, length);
}

int32_t klib_memsetlong(void* address, uint32_t value, uint32_t length)
{
    // Address and byte count must both be multiples of 4; a length of 8 writes two words.
    if (address == nullptr || (reinterpret_cast<uintptr_t>(address) & 3u) != 0 || length == 0 ||
        (length & 3u) != 0) {
        return KLIB_E_NULL;
    }
    auto* words = static_cast<uint32_t*>(address);
    for (uint32_t i = 0; i < length / 4; ++i) {
        words[i] = value;
    }
    return KLIB_OK;
}

int32_t klib_strnlen(const char* text, uint32_t limit, uint32_t* length)
{
    if (length == nullptr) {
        return KLIB_E_NULL;
    }
    if (text == nullptr) {
        *length = 0;
        return KLIB_E_NULL;
    }
    // Position limit is the terminator's place and is examined too.
    for (uint64_t i = 0; i <= limit; ++i) {
        // i is 64-bit so that i <= limit terminates even for limit UINT32_MAX; with limit 3, bytes
        // 0 to 3 are checked.
        if (text[i] == '\0') {
            *length = static_cast<uint32_t>(i);
            return KLIB_OK;
        }
    }
    *length = limit;
    return KLIB_E_NOT_FOUND;
}

int32_t klib_strnlen_s(const char* text, uint32_t size, uint32_t* length)
{
    if (length == nullptr) {
        return KLIB_E_NULL;
    }
    if (text == nullptr) {
        *length = 0;
        return KLIB_E_NULL;
    }
    for (uint32_t i = 0; i < size; ++i) {
        if (text[i] == '\0') {
            *length = i;
            return KLIB_OK;
        }
    }
    *length = size;
    // Without a NUL in the first size bytes, length is set to size and the result is
    // KLIB_E_NOT_FOUND.
    return KLIB_E_NOT_FOUND;
}

uint32_t klib_strlen(const char* text, uint32_t size)
{
    if (text == nullptr) {
        return 0;
    }
    uint32_t i = 0;
    while (i < size && text[i] != '\0') {
        ++i;
    }
    // Returns size when no NUL occurs in the first size bytes, and 0 for a null text.
    return i;
}

int32_t klib_strncpy(char* destination, const char* source, int limit)
{
    // A negative limit would place the terminator before the destination.
    if (destination == nullptr || source == nullptr || limit <= 0) {
        return KLIB_E_NULL;
    }
    // The NUL is copied too; a 3-character source with limit 5 stops after writing 4 bytes.
    for (int i = 0; i < limit; ++i) {
        destination[i] = source[i];
        if (source[i] == '\0') {
            return KLIB_OK;
        }
    }
    // The destination therefore needs room for limit + 1 bytes.
    destination[limit] = '\0';
    return KLIB_NOTE_LIMIT_REACHED;
}

int32_t klib_strcpy(char* destination, uint32_t size, const char* source)
{
    if (destination == nullptr || source == nullptr || size == 0) {
        return KLIB_E_NULL;
    }
    uint32_t i = 0;
    // At most size - 1 characters are copied, so the terminator always fits. Example: size 4 and
    // source "hello" give "hel", and because source[3] is not NUL the result is KLIB_E_TRUNCATED.
    for (; i + 1 < size && source[i] != '\0'; ++i) {
        destination[i] = source[i];
    }
    destination[i] = '\0';
    return source[i] == '\0' ? KLIB_OK : KLIB_E_TRUNCATED;
}

int32_t klib_strcpy_s(char* destination, uint32_t size, const char* source)
{
    return klib_strcpy(destination, size, source);
}

int32_t klib_strncmp(const char* a, const char* b, int limit)
{
    if (a == nullptr || b == nullptr || limit <= 0) {
        return KLIB_E_NULL;
    }
    for (int i = 0; i < limit; ++i) {
        // Characters compare as signed, so a byte of 0x80 or above is smaller than any ASCII
        // character.
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        // Stopping at a's NUL also covers b ending first: a non-NUL ca differs from b's 0 and ends
        // the loop.
        if (ca == 0 || ca != cb) {
            const int diff = ca - cb;
            return diff == 0 ? 0 : (diff > 0 ? 1 : 2);
        }
    }
    return KLIB_OK;
}

int32_t klib_strnchr(const char* text, int character, uint32_t limit, const char** found)
{
    if (found == nullptr) {
        return KLIB_E_NULL;
    }
    if (text == nullptr || limit == 0) {
        *found = nullptr;
        return KLIB_E_NULL;
    }
    const char wanted = static_cast<char>(character & 0xFF);
    uint64_t i = 0;
    // The loop stops at limit, at a NUL or at the character, so the test below still inspects
    // position limit itself.
    while (i < limit && text[i] != wanted && text[i] != '\0') {
        ++i;
    }
    // Searching for 0 finds the terminator, because the loop stops on it and it equals wanted.
    if (text[i] == wanted) {
        *found = text + i;
        return KLIB_OK;
    }
    *found = nullptr;
    return KLIB_E_NOT_FOUND;
}
