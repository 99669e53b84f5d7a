#include "klib_fileTag.h"

#include <cstring>

#include "klib_string.h"

namespace {

constexpr char kEndTagName[] = "END TAG";

uint32_t readBig32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void writeBig32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Bytes to add to address p to reach the next multiple of four.
uintptr_t alignGap(const void* p)
{
    return (4u - (reinterpret_cast<uintptr_t>(p) & 3u)) & 3u;
}

uint64_t roundUp4(uint64_t n)
{
    return (n + 3u) & ~uint64_t(3);
}

bool nameIsEndTag(const char* name)
{
    char padded[KLIB_FILETAG_NAME_SIZE] = {};
    std::memcpy(padded, kEndTagName, sizeof kEndTagName);
    return std::memcmp(name, padded, KLIB_FILETAG_NAME_SIZE) == 0;
}

// A section located in the image, its data bounds checked against the end.
struct Section
{
    klib_fileTag tag;
    const uint8_t* data;
    uint64_t dataSize;
};

int32_t locate(const uint8_t* start, const uint8_t* end, const char* name, Section& section)
{
    if (start == nullptr || end == nullptr || name == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    const uint8_t* data = nullptr;
    const int32_t status = klib_fileTagFind(&data, start, end, name, &section.tag);
    if (status != KLIB_OK) {
        return status;
    }
    const uint64_t total = static_cast<uint64_t>(end - start);
    const uint64_t offset = static_cast<uint64_t>(data - start);
    section.data = data;
    section.dataSize = uint64_t(section.tag.count) * section.tag.size;
    // A section whose data runs past the image is refused rather than copied.
    if (section.dataSize > total - offset) {
        return KLIB_E_MALFORMED;
    }
    return KLIB_OK;
}

// Finds the element at index, or the whole block for an index at or beyond
// the count, cut to limit bytes: its offset from start and its length.
int32_t locateElement(const uint8_t* start, const uint8_t* end, const char* name, uint32_t index,
                      uint32_t limit, uint64_t& offset, uint64_t& length)
{
    Section section;
    const int32_t status = locate(start, end, name, section);
    if (status != KLIB_OK) {
        return status;
    }
    offset = static_cast<uint64_t>(section.data - start);
    length = section.dataSize;
    if (index < section.tag.count) {
        offset += uint64_t(index) * section.tag.size;
        length = section.tag.size;
    }
    if (length > limit) {
        length = limit;
    }
    return KLIB_OK;
}

} // namespace

int32_t klib_fileTagMake(klib_fileTag* tag, const char* name, uint32_t word0, uint32_t word1, uint32_t count,
                         uint32_t size)
{
    if (tag == nullptr || name == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    std::memset(tag, 0, sizeof *tag);
    for (uint32_t i = 0; i + 1 < KLIB_FILETAG_NAME_SIZE && name[i] != '\0'; ++i) {
        tag->name[i] = name[i];
    }
    tag->word0 = word0;
    tag->word1 = word1;
    tag->count = count;
    tag->size = size;
    return KLIB_OK;
}

int32_t klib_fileTagWrite(uint8_t** next, uint8_t* destination, const klib_fileTag* tag)
{
    klib_fileTag endTag;
    if (tag == nullptr) {
        klib_fileTagMake(&endTag, kEndTagName, 0, 0, 0, 0);
        tag = &endTag;
    }
    if (next == nullptr || destination == nullptr ||
        std::memchr(tag->name, '\0', KLIB_FILETAG_NAME_SIZE) == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    uint8_t* p = destination + alignGap(destination);
    // The name field is written whole, zero after the terminator.
    std::memset(p, 0, KLIB_FILETAG_NAME_SIZE);
    std::memcpy(p, tag->name, std::strlen(tag->name));
    writeBig32(p + 24, tag->word0);
    writeBig32(p + 28, tag->word1);
    writeBig32(p + 32, tag->count);
    writeBig32(p + 36, tag->size);
    *next = p + KLIB_FILETAG_SIZE;
    return KLIB_OK;
}

int32_t klib_fileTagFind(const uint8_t** data, const uint8_t* start, const uint8_t* end, const char* name,
                         klib_fileTag* tag)
{
    if (data == nullptr || start == nullptr || end == nullptr || name == nullptr || tag == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    if (end <= start) {
        return KLIB_E_MALFORMED;
    }
    // Offsets from start in 64 bits: a crafted count * size can neither wrap
    // the walk back nor stall it, and no pointer is formed past the end.
    const uint64_t total = static_cast<uint64_t>(end - start);
    uint64_t offset = alignGap(start);
    while (offset < total) {
        if (total - offset < KLIB_FILETAG_SIZE) {
            return KLIB_E_MALFORMED;
        }
        const uint8_t* p = start + offset;
        klib_fileTag found;
        std::memcpy(found.name, p, KLIB_FILETAG_NAME_SIZE);
        found.word0 = readBig32(p + 24);
        found.word1 = readBig32(p + 28);
        found.count = readBig32(p + 32);
        found.size = readBig32(p + 36);
        if (found.size == 0 && nameIsEndTag(found.name)) {
            return KLIB_E_END_TAG;
        }
        if (klib_strncmp(found.name, name, static_cast<int>(KLIB_FILETAG_NAME_SIZE)) == 0) {
            *tag = found;
            *data = p + KLIB_FILETAG_SIZE;
            return KLIB_OK;
        }
        offset += roundUp4(KLIB_FILETAG_SIZE + uint64_t(found.count) * found.size);
    }
    return KLIB_E_MALFORMED;
}

int32_t klib_fileTagFindData(const uint8_t* start, const uint8_t* end, const char* name, uint32_t index,
                             void* destination, uint32_t destinationSize)
{
    if (destination == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    uint64_t offset = 0;
    uint64_t length = 0;
    const int32_t status = locateElement(start, end, name, index, destinationSize, offset, length);
    if (status == KLIB_OK) {
        std::memcpy(destination, start + offset, static_cast<size_t>(length));
    }
    return status;
}

int32_t klib_fileTagWriteData(uint8_t* start, const uint8_t* end, const char* name, uint32_t index,
                              const void* source, uint32_t sourceSize)
{
    if (source == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    // The image is the caller's writable buffer; the search only reads it.
    uint64_t offset = 0;
    uint64_t length = 0;
    const int32_t status = locateElement(start, end, name, index, sourceSize, offset, length);
    if (status == KLIB_OK) {
        std::memcpy(start + offset, source, static_cast<size_t>(length));
    }
    return status;
}
