// A tagged value: 32-bit signed or unsigned integer, float, text (at most
// 1023 characters) or binary block. Texts and blocks live in heap blocks
// (HeapBlock.h) taken from heap 0.
#pragma once

#include <cstdint>

namespace KLIB {

constexpr int32_t KVARIANT_OK = 0x10000;
constexpr int32_t KVARIANT_E_INVALID_ARG = static_cast<int32_t>(0x80010001u);
constexpr int32_t KVARIANT_E_NO_MEMORY = static_cast<int32_t>(0x80010002u);

class KVariant
{
public:
    enum Type : int32_t {
        TYPE_INT32 = 0,
        TYPE_UINT32 = 1,
        TYPE_STRING = 2,
        TYPE_FLOAT = 3,
        TYPE_BINARY = 4,
        TYPE_INVALID = 5,
    };

    static constexpr uint32_t kMaxStringLength = 1023;

    KVariant() = default;
    KVariant(int value);
    KVariant(long value);
    KVariant(short value);
    KVariant(signed char value);
    KVariant(unsigned int value);
    KVariant(unsigned long value);
    KVariant(unsigned short value);
    KVariant(unsigned char value);
    KVariant(float value);
    KVariant(const char* text, unsigned int limit);
    KVariant(const void* bytes, unsigned int length);
    KVariant(const KVariant& other);
    virtual ~KVariant();

    virtual KVariant& operator=(const KVariant& other);
    virtual KVariant& operator=(int value);
    virtual KVariant& operator=(long value);
    virtual KVariant& operator=(short value);
    virtual KVariant& operator=(signed char value);
    virtual KVariant& operator=(unsigned int value);
    virtual KVariant& operator=(unsigned long value);
    virtual KVariant& operator=(unsigned short value);
    virtual KVariant& operator=(unsigned char value);
    virtual KVariant& operator=(float value);
    // Decided by the left operand's type; an invalid variant equals nothing.
    virtual bool operator==(const KVariant& other) const;
    virtual bool operator!=(const KVariant& other) const;

    int32_t invalid();
    // A text of 1024 characters or more becomes "ERROR:" with
    // KVARIANT_E_INVALID_ARG. Reads at most limit + 1 bytes of text.
    int32_t setString(const char* text, unsigned int limit);
    int32_t setBinary(const void* bytes, unsigned int length);
    int32_t setInt32(int value);
    int32_t setUInt32(unsigned int value);
    int32_t setFloat(float value);

    int32_t getType() const { return m_Type; }
    bool isValid() const { return m_Type != TYPE_INVALID; }
    int32_t toInt32(bool* ok = nullptr) const;
    uint32_t toUInt32(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    const char* toString(bool* ok = nullptr) const;
    // Length including the NUL.
    uint32_t getStringLength(bool* ok = nullptr) const;
    const uint8_t* toBinary(bool* ok = nullptr) const;
    uint32_t getBinaryLength(bool* ok = nullptr) const;

private:
    void copyFrom(const KVariant& other);

    union Value {
        int32_t m_Int32;
        uint32_t m_UInt32;
        float m_Float;
        char* m_pString;
        uint8_t* m_pBinary; // 4-byte big-endian length, then the bytes
        uint64_t m_Raw;
    };
    Value m_Value{};
    int32_t m_Type = TYPE_INVALID;
};

} // namespace KLIB
