// A typed array of raw elements of one KVariant type: integers of 1, 2 or 4
// bytes in host order, fixed-size text fields, floats or binary fields. The
// array either owns its memory (taken from heap 0) or borrows the caller's.
#pragma once

#include <cstdint>

#include "KVariant.h"

namespace KLIB {

class KVariantArray
{
public:
    static constexpr uint32_t kMaxOwnedBytes = 0xFFFFFF;
    static constexpr uint32_t kMaxLength = 1024;

    // Owns length * size cleared bytes; any invalid argument gives an invalid array.
    KVariantArray(int32_t type, uint32_t size, uint32_t length);
    // Borrows memory without copying or owning it.
    KVariantArray(void* memory, int32_t type, uint32_t size, uint32_t length);
    // The copy owns its own memory.
    KVariantArray(const KVariantArray& other);
    KVariantArray& operator=(const KVariantArray& other);
    virtual ~KVariantArray();

    int32_t getType() const { return m_Type; }
    uint32_t getSize() const { return m_Size; }
    uint32_t getLength() const { return m_Length; }

    static int32_t chkVariantType(int32_t type, uint32_t size);
    static int32_t chkVariantLength(uint32_t length);

    int32_t setValue(uint32_t index, const KVariant& variant);
    int32_t getValue(KVariant* variant, uint32_t index) const;

private:
    void allocateOwned(int32_t type, uint32_t size, uint32_t length);
    void releaseOwned();
    void makeInvalid();
    uint8_t* element(uint32_t index) const;

    uint8_t* m_pMemory = nullptr;
    int32_t m_Type = KVariant::TYPE_INVALID;
    uint32_t m_Size = 0;
    uint32_t m_Length = 0;
    bool m_Owner = false;
};

} // namespace KLIB
