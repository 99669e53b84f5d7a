/*
 * Stores and reads KVariant values as fixed-size raw elements in one block of m_Length elements of
 * m_Size bytes each. The block is either allocated from HeapBlock, which sets m_Owner so that the
 * destructor and assignment release it, or borrowed from the caller and never released. Every
 * failed check leaves the array invalid, meaning TYPE_INVALID and null memory, and setValue and
 * getValue then refuse it with KVARIANT_E_INVALID_ARG. setValue turns a variant into the element's
 * byte layout, cutting or padding it, and getValue rebuilds a variant from those bytes.
 */
#include "KVariantArray.h"

#include <cstring>

#include "HeapBlock.h"

namespace KLIB {

KVariantArray::KVariantArray(int32_t type, uint32_t size, uint32_t length)
{
    allocateOwned(type, size, length);
}

// Borrowed memory is checked only for type, size and a non-zero length, because kMaxLength and
// kMaxOwnedBytes apply to owned arrays alone. m_Owner stays false, so this block is never
// released.
KVariantArray::KVariantArray(void* memory, int32_t type, uint32_t size, uint32_t length)
{
    if (memory == nullptr || chkVariantType(type, size) != KVARIANT_OK || length == 0) {
        return;
    }
    m_pMemory = static_cast<uint8_t*>(memory);
    m_Type = type;
    m_Size = size;
    m_Length = length;
}

// When other is invalid, allocateOwned refuses its TYPE_INVALID, so the copy is invalid too and
// nothing is copied.
KVariantArray::KVariantArray(const KVariantArray& other)
{
    allocateOwned(other.m_Type, other.m_Size, other.m_Length);
    if (m_pMemory != nullptr) {
        std::memcpy(m_pMemory, other.m_pMemory, size_t(m_Size) * m_Length);
    }
}

KVariantArray& KVariantArray::operator=(const KVariantArray& other)
{
    if (this != &other) {
        releaseOwned();
        // makeInvalid clears type, size and length. If allocateOwned then refuses, getType and
        // getSize report an invalid array rather than the old shape.
        makeInvalid();
        allocateOwned(other.m_Type, other.m_Size, other.m_Length);
        if (m_pMemory != nullptr) {
            std::memcpy(m_pMemory, other.m_pMemory, size_t(m_Size) * m_Length);
        }
    }
    return *this;
}

KVariantArray::~KVariantArray()
{
    releaseOwned();
}

void KVariantArray::allocateOwned(int32_t type, uint32_t size, uint32_t length)
{
    // The product is formed in 64 bits: in 32 bits a size of 0x01000000 times a length of 256
    // would wrap to 0 and pass the cap.
    if (chkVariantType(type, size) != KVARIANT_OK || chkVariantLength(length) != KVARIANT_OK ||
        uint64_t(size) * length > kMaxOwnedBytes) {
        return;
    }
    void* memory = HeapBlock::allocate(size * length, "KVariantArray::m_pMemory");
    if (memory == nullptr) {
        return;
    }
    m_pMemory = static_cast<uint8_t*>(memory);
    m_Type = type;
    m_Size = size;
    m_Length = length;
    m_Owner = true;
}

void KVariantArray::releaseOwned()
{
    if (m_Owner) {
        HeapBlock::release(m_pMemory);
    }
    m_pMemory = nullptr;
    m_Owner = false;
}

void KVariantArray::makeInvalid()
{
    m_pMemory = nullptr;
    m_Type = KVariant::TYPE_INVALID;
    m_Size = 0;
    m_Length = 0;
    m_Owner = false;
}

uint8_t* KVariantArray::element(uint32_t index) const
{
    // Widening to size_t keeps index * m_Size from wrapping in 32 bits; callers check index
    // against m_Length first.
    return m_pMemory + size_t(index) * m_Size;
}

int32_t KVariantArray::chkVariantType(int32_t type, uint32_t size)
{
    bool valid = false;
    switch (type) {
    case KVariant::TYPE_INT32:
    case KVariant::TYPE_UINT32:
        valid = size == 1 || size == 2 || size == 4;
        break;
    case KVariant::TYPE_STRING:
        // A text field holds at most 1024 bytes, which the 1025-byte buffer in getValue relies on.
        valid = size >= 1 && size <= 1024;
        break;
    case KVariant::TYPE_FLOAT:
        valid = size == 4;
        break;
    case KVariant::TYPE_BINARY:
        valid = size >= 1 && size <= 0xFFFFFFFB;
        break;
    default:
        break;
    }
    return valid ? KVARIANT_OK : KVARIANT_E_INVALID_ARG;
}

int32_t KVariantArray::chkVariantLength(uint32_t length)
{
    return (length >= 1 && length <= kMaxLength) ? KVARIANT_OK : KVARIANT_E_INVALID_ARG;
}

namespace {

// Keeps the low size bytes of value in host order; for example, 300 stored in one byte becomes 44.
void storeInteger(uint8_t* to, uint32_t size, uint32_t value)
{
    if (size == 4) {
        std::memcpy(to, &value, 4);
    } else if (size == 2) {
        const auto half = static_cast<uint16_t>(value);
        std::memcpy(to, &half, 2);
    } else {
        *to = static_cast<uint8_t>(value);
    }
}

} // namespace

int32_t KVariantArray::setValue(uint32_t index, const KVariant& variant)
{
    if (m_Type == KVariant::TYPE_INVALID || m_pMemory == nullptr || index >= m_Length) {
        return KVARIANT_E_INVALID_ARG;
    }
    uint8_t* to = element(index);
    const int32_t kind = variant.getType();
    switch (m_Type) {
    case KVariant::TYPE_INT32:
        // A value of another type is ignored rather than refused.
        if (kind == KVariant::TYPE_INT32 || kind == KVariant::TYPE_UINT32) {
            storeInteger(to, m_Size, static_cast<uint32_t>(variant.toInt32()));
        }
        return KVARIANT_OK;
    case KVariant::TYPE_UINT32:
        // A negative int32 is skipped, still returning KVARIANT_OK, so the element keeps its
        // previous bytes.
        if (kind == KVariant::TYPE_UINT32 || (kind == KVariant::TYPE_INT32 && variant.toInt32() >= 0)) {
            storeInteger(to, m_Size, variant.toUInt32());
        }
        return KVARIANT_OK;
    case KVariant::TYPE_STRING: {
        if (kind != KVariant::TYPE_STRING) {
            return KVARIANT_E_INVALID_ARG;
        }
        // n counts the terminator. With m_Size 8, "abc" gives n 4, so 4 bytes are copied and the
        // last 4 zeroed; "abcdefghij" gives n 11, so the field holds only "abcdefgh".
        const uint32_t n = variant.getStringLength();
        const char* text = variant.toString();
        if (n < m_Size) {
            std::memset(to + n, 0, m_Size - n);
            std::memcpy(to, text, n);
        } else {
            std::memcpy(to, text, m_Size); // full field, no terminator
        }
        return KVARIANT_OK;
    }
    case KVariant::TYPE_FLOAT:
        if (kind == KVariant::TYPE_FLOAT) {
            const float value = variant.toFloat();
            std::memcpy(to, &value, sizeof value);
        }
        return KVARIANT_OK;
    case KVariant::TYPE_BINARY: {
        if (kind != KVariant::TYPE_BINARY) {
            return KVARIANT_E_INVALID_ARG;
        }
        const uint32_t stored = variant.getBinaryLength();
        // Clearing first means shorter data ends up zero-padded and longer data is cut at m_Size.
        std::memset(to, 0, m_Size);
        if (stored != 0) {
            std::memcpy(to, variant.toBinary(), stored < m_Size ? stored : m_Size);
        }
        return KVARIANT_OK;
    }
    default:
        return KVARIANT_E_INVALID_ARG;
    }
}

int32_t KVariantArray::getValue(KVariant* variant, uint32_t index) const
{
    if (variant == nullptr || m_Type == KVariant::TYPE_INVALID || m_pMemory == nullptr || index >= m_Length) {
        return KVARIANT_E_INVALID_ARG;
    }
    const uint8_t* from = element(index);
    KVariant& out = *variant; // assignments go through the virtual operator=
    switch (m_Type) {
    case KVariant::TYPE_INT32:
        if (m_Size == 4) {
            int32_t v;
            std::memcpy(&v, from, 4);
            // Each width goes through the matching signed overload, so a stored byte 0xFF reads
            // back as -1 here but as 255 in the unsigned case.
            out = static_cast<int>(v);
        } else if (m_Size == 2) {
            int16_t v;
            std::memcpy(&v, from, 2);
            out = static_cast<short>(v);
        } else if (m_Size == 1) {
            out = static_cast<signed char>(*from);
        } else {
            return KVARIANT_E_INVALID_ARG;
        }
        return KVARIANT_OK;
    case KVariant::TYPE_UINT32:
        if (m_Size == 4) {
            uint32_t v;
            std::memcpy(&v, from, 4);
            out = static_cast<unsigned int>(v);
        } else if (m_Size == 2) {
            uint16_t v;
            std::memcpy(&v, from, 2);
            out = static_cast<unsigned short>(v);
        } else if (m_Size == 1) {
            out = static_cast<unsigned char>(*from);
        } else {
            return KVARIANT_E_INVALID_ARG;
        }
        return KVARIANT_OK;
    case KVariant::TYPE_STRING: {
        // A full field has no terminator: give the text its own, so that the
        // length scan never reads past the element.
        char text[1024 + 1];
        std::memcpy(text, from, m_Size);
        text[m_Size] = '\0';
        const int32_t status = variant->setString(text, m_Size);
        return status == KVARIANT_OK ? KVARIANT_OK : status;
    }
    case KVariant::TYPE_FLOAT: {
        float v;
        std::memcpy(&v, from, sizeof v);
        out = v;
        return KVARIANT_OK;
    }
    case KVariant::TYPE_BINARY: {
        // The variant receives the whole field, padding zeros included, because the element does
        // not record the original data length.
        const int32_t status = variant->setBinary(from, m_Size);
        return status == KVARIANT_OK ? KVARIANT_OK : status;
    }
    default:
        return KVARIANT_E_INVALID_ARG;
    }
}

} // namespace KLIB
