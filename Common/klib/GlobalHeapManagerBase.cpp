/*
 * Allocates and frees through malloc and free, optionally tracing each call through printDebug. In
 * this class printDebug does nothing, so the traces are formatted but never written.
 */
#include "GlobalHeapManagerBase.h"

#include <cstdlib>

#include "klib_status.h"

namespace KLIB {

const char* GlobalHeapManagerBase::getName() const
{
    return "GlobalHeapManager";
}

uint32_t GlobalHeapManagerBase::getSizeLimit() const
{
    // The largest uint32_t, so any size the interface can pass is within the limit.
    return 0xFFFFFFFF;
}

void* GlobalHeapManagerBase::allocate(uint32_t size, bool debugOutput, const char* tag)
{
    void* block = std::malloc(size);
    if (debugOutput) {
        const char* name = tag != nullptr ? tag : "????";
        if (block != nullptr) {
            printDebug("     %s::new    > 0x%08X (%12d) = %s\n", getName(),
                       static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)), static_cast<int>(size),
                       name);
        } else {
            printDebug("[NG] %s::new    > NULL       (%12d) = %s\n", getName(), static_cast<int>(size), name);
        }
    }
    return block;
}

int32_t GlobalHeapManagerBase::release(void* block, bool debugOutput)
{
    // A null block is reported as an error and never passed to free.
    if (block == nullptr) {
        return KLIB_E_GENERAL;
    }
    if (debugOutput) {
        printDebug("     %s::delete > 0x%08X\n", getName(),
                   static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)));
    }
    std::free(block);
    return KLIB_OK;
}

int32_t GlobalHeapManagerBase::printDebug(const char* /*format*/, ...)
{
    return KLIB_OK;
}

} // namespace KLIB
