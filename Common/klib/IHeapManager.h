// A pluggable heap registered under a small heap number (see HeapRegistry.h).
#pragma once

#include <cstdint>

namespace KLIB {

class IHeapManager
{
public:
    virtual const char* getName() const = 0;
    virtual uint32_t getSizeLimit() const = 0;
    // tag names the allocation in debug output (may be null).
    virtual void* allocate(uint32_t size, bool debugOutput, const char* tag) = 0;
    // 0x80000000 for a null block, else 0.
    virtual int32_t release(void* block, bool debugOutput) = 0;
    virtual ~IHeapManager() = default;
    // Sink for the manager's debug lines.
    virtual int32_t printDebug(const char* format, ...) = 0;
};

} // namespace KLIB
