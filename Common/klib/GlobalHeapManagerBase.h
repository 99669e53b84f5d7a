// The heap manager over the process heap, registered as heap 0.
#pragma once

#include "IHeapManager.h"

namespace KLIB {

class GlobalHeapManagerBase : public IHeapManager
{
public:
    const char* getName() const override;
    uint32_t getSizeLimit() const override;
    void* allocate(uint32_t size, bool debugOutput, const char* tag) override;
    int32_t release(void* block, bool debugOutput) override;
    // Writes nothing.
    int32_t printDebug(const char* format, ...) override;
};

} // namespace KLIB
