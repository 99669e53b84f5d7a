/*
 * Holds one value tagged by m_Type: a signed or unsigned 32-bit integer, a float, a heap string or
 * a heap binary block. Every setter first calls invalid(), which releases any block the variant
 * owns and resets it to TYPE_INVALID, so a failed setter leaves the variant invalid rather than
 * keeping the old value. Copies go through copyFrom, which allocates fresh blocks, and the
 * destructor calls invalid(), so each block has a single owner. Accessors read through report,
 * which sets the optional ok flag and returns a zero value for the wrong type.
 */
#include "KVariant.h"

#include <cstring>

#include "HeapBlock.h"
#include "klib_string.h"

namespace KLIB {

namespace {

// Scan bound used when copying or measuring a stored string.
constexpr uint32_t kStringLimit = 1024;
// Binary lengths at or above this are refused because adding the 4-byte header would wrap:
// 0xFFFFFFFC + 4 is 2^32, which is 0 in 32 bits.
constexpr uint32_t kBinaryLengthLimit = 0xFFFFFFFC;

uint32_t readBig32(const uint8_t* p)
{
    // Binary blocks start with their length stored as 4 big-endian bytes.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

KVariant::KVariant(int value)
{
    setInt32(value);
}
KVariant::KVariant(long value)
{
    // long is cast to 32 bits; where long is wider, only the low 32 bits remain.
    setInt32(static_cast<int32_t>(value));
}
KVariant::KVariant(short value)
{
    setInt32(value);
}
KVariant::KVariant(signed char value)
{
    setInt32(value);
}
KVariant::KVariant(unsigned int value)
{
    setUInt32(value);
}
KVariant::KVariant(unsigned long value)
{
    setUInt32(static_cast<uint32_t>(value));
}
KVariant::KVariant(unsigned short value)
{
    setUInt32(value);
}
KVariant::KVariant(unsigned char value)
{
    setUInt32(value);
}
KVariant::KVariant(float value)
{
    setFloat(value);
}

KVariant::KVariant(const char* text, unsigned int limit)
{
    setString(text, limit);
}

KVariant::KVariant(const void* bytes, unsigned int length)
{
    setBinary(bytes, length);
}

KVariant::KVariant(const KVariant& other)
{
    copyFrom(other);
}

KVariant::~KVariant()
{
    invalid();
}

void KVariant::copyFrom(const KVariant& other)
{
    switch (other.m_Type) {
    case TYPE_STRING:
        // The source string is read again, up to kStringLimit bytes, and copied into a new block
        // rather than shared.
        setString(other.m_Value.m_pString, kStringLimit);
        break;
    case TYPE_BINARY:
        // Rebuilt from the payload pointer and the length read from the source header.
        setBinary(other.toBinary(), other.getBinaryLength());
        break;
    case TYPE_INT32:
    case TYPE_UINT32:
    case TYPE_FLOAT:
        // Scalars copy the whole union raw, so the bits of any of the three types move unchanged.
        m_Value.m_Raw = other.m_Value.m_Raw;
        m_Type = other.m_Type;
        break;
    default:
        invalid();
        break;
    }
}

KVariant& KVariant::operator=(const KVariant& other)
{
    // Without this check, invalid() would release the block that copyFrom is about to read.
    if (this != &other) {
        invalid();
        copyFrom(other);
    }
    return *this;
}

KVariant& KVariant::operator=(int value)
{
    setInt32(value);
    return *this;
}
KVariant& KVariant::operator=(long value)
{
    setInt32(static_cast<int32_t>(value));
    return *this;
}
KVariant& KVariant::operator=(short value)
{
    setInt32(value);
    return *this;
}
KVariant& KVariant::operator=(signed char value)
{
    setInt32(value);
    return *this;
}
KVariant& KVariant::operator=(unsigned int value)
{
    setUInt32(value);
    return *this;
}
KVariant& KVariant::operator=(unsigned long value)
{
    setUInt32(static_cast<uint32_t>(value));
    return *this;
}
KVariant& KVariant::operator=(unsigned short value)
{
    setUInt32(value);
    return *this;
}
KVariant& KVariant::operator=(unsigned char value)
{
    setUInt32(value);
    return *this;
}
KVariant& KVariant::operator=(float value)
{
    setFloat(value);
    return *this;
}

bool KVariant::operator==(const KVariant& other) const
{
    switch (m_Type) {
    case TYPE_STRING:
        // Lengths from getStringLength include the terminator, so memcmp compares it too; a null
        // pointer on either side equals only another null.
        return other.m_Type == TYPE_STRING && getStringLength() == other.getStringLength() &&
               (m_Value.m_pString == nullptr || other.m_Value.m_pString == nullptr
                    ? m_Value.m_pString == other.m_Value.m_pString
                    : std::memcmp(m_Value.m_pString, other.m_Value.m_pString, getStringLength()) == 0);
    case TYPE_FLOAT:
        if (other.m_Type == TYPE_FLOAT) {
            return m_Value.m_Float == other.m_Value.m_Float;
        }
        if (other.m_Type == TYPE_INT32) {
            return m_Value.m_Float == static_cast<float>(other.m_Value.m_Int32);
        }
        if (other.m_Type == TYPE_UINT32) {
            return m_Value.m_Float == static_cast<float>(other.m_Value.m_UInt32);
        }
        return false;
    case TYPE_BINARY:
        // Zero-length blocks skip memcmp and compare equal when both lengths match.
        return other.m_Type == TYPE_BINARY && getBinaryLength() == other.getBinaryLength() &&
               (getBinaryLength() == 0 || std::memcmp(toBinary(), other.toBinary(), getBinaryLength()) == 0);
    case TYPE_INT32:
    case TYPE_UINT32:
        // Integers compare by bit pattern, so INT32 -1 equals UINT32 0xFFFFFFFF.
        return (other.m_Type == TYPE_INT32 || other.m_Type == TYPE_UINT32) &&
               m_Value.m_UInt32 == other.m_Value.m_UInt32;
    default:
        return false;
    }
}

bool KVariant::operator!=(const KVariant& other) const
{
    return !(*this == other);
}

int32_t KVariant::invalid()
{
    // Only strings and binaries own a heap block; scalars release nothing.
    if (m_Type == TYPE_STRING) {
        HeapBlock::release(m_Value.m_pString);
    } else if (m_Type == TYPE_BINARY) {
        HeapBlock::release(m_Value.m_pBinary);
    }
    // With the tag reset to TYPE_INVALID, calling invalid() again releases nothing.
    m_Value.m_Raw = 0;
    m_Type = TYPE_INVALID;
    return 0;
}

int32_t KVariant::setString(const char* text, unsigned int limit)
{
    invalid();
    int32_t result = KVARIANT_OK;
    uint32_t length = 0;
    if (text == nullptr) {
        // A null text stores an empty string: length 0 and a one-byte block.
        text = "";
    } else {
        klib_strnlen(text, limit, &length);
        // A string longer than kMaxStringLength is not refused: the variant holds "ERROR:" and the
        // call returns KVARIANT_E_INVALID_ARG.
        if (length > kMaxStringLength) {
            text = "ERROR:";
            length = 6;
            result = KVARIANT_E_INVALID_ARG;
        }
    }
    auto* payload = static_cast<char*>(HeapBlock::allocate(length + 1, "KVariant::m_Value.m_pString"));
    if (payload == nullptr) {
        // invalid() has already run, so after an allocation failure the variant is TYPE_INVALID.
        return KVARIANT_E_NO_MEMORY;
    }
    std::memcpy(payload, text, length);
    m_Value.m_pString = payload;
    m_Type = TYPE_STRING;
    return result;
}

int32_t KVariant::setBinary(const void* bytes, unsigned int length)
{
    invalid();
    // Null, empty or oversized input leaves the variant TYPE_INVALID, since invalid() ran first.
    if (bytes == nullptr || length == 0 || length >= kBinaryLengthLimit) {
        return KVARIANT_E_INVALID_ARG;
    }
    if (uint64_t(length) + 4 > HeapBlock::kMaxPayload) {
        return KVARIANT_E_NO_MEMORY;
    }
    auto* payload = static_cast<uint8_t*>(HeapBlock::allocate(length + 4, "KVariant::m_Value.m_pBinary"));
    if (payload == nullptr) {
        return KVARIANT_E_NO_MEMORY;
    }
    // Example: length 10 gives a 14-byte block that starts 00 00 00 0A, followed by the caller's
    // bytes.
    payload[0] = uint8_t(length >> 24);
    payload[1] = uint8_t(length >> 16);
    payload[2] = uint8_t(length >> 8);
    payload[3] = uint8_t(length);
    std::memcpy(payload + 4, bytes, length);
    m_Value.m_pBinary = payload;
    m_Type = TYPE_BINARY;
    return KVARIANT_OK;
}

int32_t KVariant::setInt32(int value)
{
    invalid();
    m_Value.m_Int32 = value;
    m_Type = TYPE_INT32;
    return KVARIANT_OK;
}

int32_t KVariant::setUInt32(unsigned int value)
{
    invalid();
    m_Value.m_UInt32 = value;
    m_Type = TYPE_UINT32;
    return KVARIANT_OK;
}

int32_t KVariant::setFloat(float value)
{
    invalid();
    m_Value.m_Float = value;
    m_Type = TYPE_FLOAT;
    return KVARIANT_OK;
}

namespace {

// Writes valid through ok when it is given, and returns T{} (0, 0.0 or nullptr) for an invalid
// read.
template <typename T> T report(bool* ok, bool valid, T value)
{
    if (ok != nullptr) {
        *ok = valid;
    }
    return valid ? value : T{};
}

} // namespace

int32_t KVariant::toInt32(bool* ok) const
{
    const bool integer = m_Type == TYPE_INT32 || m_Type == TYPE_UINT32;
    // Both integer tags read the same 32 bits, so UINT32 0xFFFFFFFF comes back as -1 here, and
    // INT32 -1 comes back as 0xFFFFFFFF from toUInt32.
    return report(ok, integer, m_Value.m_Int32);
}

uint32_t KVariant::toUInt32(bool* ok) const
{
    const bool integer = m_Type == TYPE_INT32 || m_Type == TYPE_UINT32;
    return report(ok, integer, m_Value.m_UInt32);
}

float KVariant::toFloat(bool* ok) const
{
    switch (m_Type) {
    case TYPE_FLOAT:
        return report(ok, true, m_Value.m_Float);
    case TYPE_UINT32:
        return report(ok, true, static_cast<float>(m_Value.m_UInt32));
    case TYPE_INT32:
        return report(ok, true, static_cast<float>(m_Value.m_Int32));
    default:
        return report(ok, false, 0.0f);
    }
}

double KVariant::toDouble(bool* ok) const
{
    switch (m_Type) {
    case TYPE_FLOAT:
        return report(ok, true, static_cast<double>(m_Value.m_Float));
    case TYPE_UINT32:
        return report(ok, true, static_cast<double>(m_Value.m_UInt32));
    case TYPE_INT32:
        return report(ok, true, static_cast<double>(m_Value.m_Int32));
    default:
        return report(ok, false, 0.0);
    }
}

const char* KVariant::toString(bool* ok) const
{
    return report<const char*>(ok, m_Type == TYPE_STRING,
                               m_Type == TYPE_STRING ? m_Value.m_pString : nullptr);
}

uint32_t KVariant::getStringLength(bool* ok) const
{
    if (m_Type != TYPE_STRING) {
        return report(ok, false, 0u);
    }
    if (m_Value.m_pString == nullptr) {
        return report(ok, true, 0u);
    }
    uint32_t length = 0;
    klib_strnlen_s(m_Value.m_pString, kStringLimit, &length);
    // The reported length counts the terminator: "abc" gives 4.
    return report(ok, true, length + 1);
}

const uint8_t* KVariant::toBinary(bool* ok) const
{
    const bool present = m_Type == TYPE_BINARY && m_Value.m_pBinary != nullptr;
    // The pointer skips the 4-byte length header, so it points at the caller's bytes.
    return report<const uint8_t*>(ok, present, present ? m_Value.m_pBinary + 4 : nullptr);
}

uint32_t KVariant::getBinaryLength(bool* ok) const
{
    if (m_Type != TYPE_BINARY) {
        return report(ok, false, 0u);
    }
    if (m_Value.m_pBinary == nullptr) {
        return report(ok, true, 0u);
    }
    const uint32_t length = readBig32(m_Value.m_pBinary);
    // A header at or above kBinaryLengthLimit reads as 0.
    return report(ok, true, length >= kBinaryLengthLimit ? 0u : length);
}

} // namespace KLIB
