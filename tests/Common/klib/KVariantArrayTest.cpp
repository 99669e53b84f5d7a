/*
 * Checks KVariantArray, a fixed number of elements of one variant type, each with a set byte size,
 * that either owns its memory or works over memory the caller passes in. The tests cover
 * construction limits case by case, then storing and reading integer, float, text and binary
 * elements, then copying. A refused construction shows up as the invalid type with zero size and
 * length. Integer and float arrays ignore values of another kind and still return OK, while text
 * and binary arrays refuse values that do not match.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KVariantArray.h"

using KLIB::KVariant;
using KLIB::KVariantArray;

namespace {

constexpr int32_t kOk = KLIB::KVARIANT_OK;
constexpr int32_t kInvalid = KLIB::KVARIANT_E_INVALID_ARG;

// An invalid array reports zero size and length as well as the invalid type, so all three are
// checked together.
bool isInvalid(const KVariantArray& a)
{
    return a.getType() == KVariant::TYPE_INVALID && a.getSize() == 0 && a.getLength() == 0;
}

TEST(KVariantArrayTest, ConstructionValidatesTypeSizeAndLength)
{
    // Each case gives the type number, the element size in bytes and the element count. Worked
    // numbers: 16384 × 1024 = 0x1000000 is one past 0xFFFFFF and is refused, 16383 × 1024 =
    // 0xFFFC00 is accepted, a length of 0 or 1025 is refused, and type 2 refuses an element size
    // of 1025 even with a length of 1.
    struct Case
    {
        int32_t type;
        uint32_t size;
        uint32_t length;
        bool valid;
    } cases[] = {
        {0, 3, 10, false},       {0, 4, 10, true},  {1, 1, 1, true},
        {2, 1024, 1024, true}, // 1,048,576 bytes
        {2, 1025, 1, false},     {3, 4, 2, true},   {3, 8, 2, false},
        {4, 16384, 1024, false}, // above 0xFFFFFF bytes
        {4, 16383, 1024, true},  {0, 4, 0, false},  {0, 4, 1025, false},
        {5, 4, 1, false},        {-1, 4, 1, false},
    };
    for (const auto& c : cases) {
        KVariantArray a(c.type, c.size, c.length);
        EXPECT_EQ(c.valid, !isInvalid(a)) << c.type << "/" << c.size << "/" << c.length;
    }
    // Checked alone, the size for type 4 is accepted at 0xFFFFFFFB and refused from 0xFFFFFFFC,
    // and a size of zero is refused for type 2.
    EXPECT_EQ(kOk, KVariantArray::chkVariantType(4, 0xFFFFFFFB));
    EXPECT_EQ(kInvalid, KVariantArray::chkVariantType(4, 0xFFFFFFFC));
    EXPECT_EQ(kInvalid, KVariantArray::chkVariantType(2, 0));
    EXPECT_EQ(kOk, KVariantArray::chkVariantLength(1024));
    EXPECT_EQ(kInvalid, KVariantArray::chkVariantLength(0));

    // The borrowed form takes memory, type, size and length; null memory, a zero length and type 1
    // with size 3 are all refused.
    uint32_t memory[4] = {};
    EXPECT_FALSE(isInvalid(KVariantArray(memory, 1, 4, 4)));
    EXPECT_TRUE(isInvalid(KVariantArray(nullptr, 1, 4, 4)));
    EXPECT_TRUE(isInvalid(KVariantArray(memory, 1, 4, 0)));
    EXPECT_TRUE(isInvalid(KVariantArray(memory, 1, 3, 4)));
}

TEST(KVariantArrayTest, IntegerElements)
{
    // Two-byte elements of type UINT32, so stored values keep only 16 bits.
    KVariantArray u16(KVariant::TYPE_UINT32, 2, 4);
    EXPECT_EQ(kOk, u16.setValue(0, KVariant(0x1234u)));
    EXPECT_EQ(kOk, u16.setValue(0, KVariant(-1))); // negative: ignored
    KVariant out;
    EXPECT_EQ(kOk, u16.getValue(&out, 0));
    EXPECT_EQ(KVariant::TYPE_UINT32, out.getType());
    EXPECT_EQ(0x1234u, out.toUInt32());
    EXPECT_EQ(kOk, u16.setValue(1, KVariant(0x12345u))); // low 16 bits
    EXPECT_EQ(kOk, u16.setValue(2, KVariant(7))); // non-negative signed is accepted
    EXPECT_EQ(kOk, u16.setValue(3, KVariant(1.0f))); // float: ignored
    // 0x12345 cut to two bytes reads back as 0x2345.
    u16.getValue(&out, 1);
    EXPECT_EQ(0x2345u, out.toUInt32());
    u16.getValue(&out, 2);
    EXPECT_EQ(7u, out.toUInt32());
    u16.getValue(&out, 3);
    // Element 3 was never written because the float was ignored, and it reads as zero.
    EXPECT_EQ(0u, out.toUInt32());
    // Index 4 is one past the length of 4.
    EXPECT_EQ(kInvalid, u16.setValue(4, KVariant(1u)));
    EXPECT_EQ(kInvalid, u16.getValue(&out, 4));
    EXPECT_EQ(kInvalid, u16.getValue(nullptr, 0));

    KVariantArray s8(KVariant::TYPE_INT32, 1, 2);
    EXPECT_EQ(kOk, s8.setValue(0, KVariant(-2)));
    EXPECT_EQ(kOk, s8.setValue(1, KVariant(0xFFu))); // unsigned: the low 8 bits
    s8.getValue(&out, 0);
    EXPECT_EQ(KVariant::TYPE_INT32, out.getType());
    EXPECT_EQ(-2, out.toInt32());
    s8.getValue(&out, 1);
    // 0xFF stored in one signed byte reads back sign-extended as -1.
    EXPECT_EQ(-1, out.toInt32());
    EXPECT_EQ(kOk, s8.setValue(0, KVariant("9", 2))); // text: ignored
    s8.getValue(&out, 0);
    EXPECT_EQ(-2, out.toInt32());

    KVariantArray f(KVariant::TYPE_FLOAT, 4, 1);
    EXPECT_EQ(kOk, f.setValue(0, KVariant(2.5f)));
    EXPECT_EQ(kOk, f.setValue(0, KVariant(3))); // integer: ignored
    f.getValue(&out, 0);
    EXPECT_EQ(KVariant::TYPE_FLOAT, out.getType());
    EXPECT_FLOAT_EQ(2.5f, out.toFloat());
}

TEST(KVariantArrayTest, TextElementsAreFixedFields)
{
    KVariantArray text(KVariant::TYPE_STRING, 4, 2);
    EXPECT_EQ(kOk, text.setValue(0, KVariant("abcdef", 10)));
    EXPECT_EQ(kOk, text.setValue(0, KVariant("ab", 10))); // ab and two zero bytes
    KVariant out;
    EXPECT_EQ(kOk, text.getValue(&out, 0));
    EXPECT_STREQ("ab", out.toString());
    EXPECT_EQ(kOk, text.setValue(1, KVariant("abcdef", 10))); // first 4 bytes, no terminator
    EXPECT_EQ(kOk, text.getValue(&out, 1));
    EXPECT_STREQ("abcd", out.toString());
    EXPECT_EQ(kInvalid, text.setValue(0, KVariant(1)));

    // A full element at the very end of borrowed memory: reading it back must
    // stay inside the element (AddressSanitizer watches the heap block).
    auto memory = std::make_unique<char[]>(8);
    std::memcpy(memory.get(), "wxyzWXYZ", 8);
    // Element 1 is bytes 4 to 7, "WXYZ", with no NUL after it inside the block.
    KVariantArray borrowed(memory.get(), KVariant::TYPE_STRING, 4, 2);
    EXPECT_EQ(kOk, borrowed.getValue(&out, 1));
    EXPECT_STREQ("WXYZ", out.toString());

    auto big = std::make_unique<char[]>(1024);
    std::memset(big.get(), 'q', 1024);
    // The array accepts a 1024-byte text element, but a variant text holds at most 1023 characters
    // plus its NUL, as the KVariant tests show.
    KVariantArray full(big.get(), KVariant::TYPE_STRING, 1024, 1);
    EXPECT_EQ(kInvalid, full.getValue(&out, 0)); // 1024 characters do not fit a variant text
    EXPECT_STREQ("ERROR:", out.toString());
}

TEST(KVariantArrayTest, BinaryElements)
{
    KVariantArray bin(KVariant::TYPE_BINARY, 4, 1);
    const uint8_t three[3] = {1, 2, 3};
    const uint8_t six[6] = {9, 8, 7, 6, 5, 4};
    EXPECT_EQ(kOk, bin.setValue(0, KVariant(static_cast<const void*>(six), 6)));
    EXPECT_EQ(kOk, bin.setValue(0, KVariant(static_cast<const void*>(three), 3))); // rest cleared
    KVariant out;
    EXPECT_EQ(kOk, bin.getValue(&out, 0));
    // The value read back has the full element size of 4, not the 3 bytes that were given.
    EXPECT_EQ(4u, out.getBinaryLength());
    const uint8_t expected[4] = {1, 2, 3, 0};
    EXPECT_EQ(0, std::memcmp(expected, out.toBinary(), 4));
    EXPECT_EQ(kInvalid, bin.setValue(0, KVariant(1u)));
}

TEST(KVariantArrayTest, CopiesOwnTheirMemory)
{
    uint32_t memory[3] = {1, 2, 3};
    KVariantArray borrowed(memory, KVariant::TYPE_UINT32, 4, 3);
    // The copy has its own memory, so writing to it does not reach memory[0].
    KVariantArray copy(borrowed);
    EXPECT_EQ(3u, copy.getLength());
    KVariant out;
    copy.setValue(0, KVariant(42u));
    EXPECT_EQ(1u, memory[0]); // the caller's memory is untouched
    copy.getValue(&out, 0);
    EXPECT_EQ(42u, out.toUInt32());
    copy.getValue(&out, 2);
    EXPECT_EQ(3u, out.toUInt32());

    KVariantArray assigned(KVariant::TYPE_STRING, 8, 2);
    assigned = copy;
    EXPECT_EQ(KVariant::TYPE_UINT32, assigned.getType());
    assigned.getValue(&out, 0);
    EXPECT_EQ(42u, out.toUInt32());
    // Assignment to itself through a reference must keep the contents, so element 1 still reads 2.
    const KVariantArray& self = assigned;
    assigned = self;
    assigned.getValue(&out, 1);
    EXPECT_EQ(2u, out.toUInt32());

    // Too long to own: the copy of a long borrowed array is invalid.
    uint8_t many[2000] = {};
    // Borrowing 2000 one-byte elements is accepted, although 2000 is above the length limit of
    // 1024 for an array that owns its memory.
    KVariantArray longBorrowed(many, KVariant::TYPE_UINT32, 1, 2000);
    EXPECT_EQ(2000u, longBorrowed.getLength());
    // The copy would have to own 2000 elements, so it comes out invalid and refuses both writes
    // and reads.
    KVariantArray longCopy(longBorrowed);
    EXPECT_TRUE(isInvalid(longCopy));
    EXPECT_EQ(kInvalid, longCopy.setValue(0, KVariant(1u)));
    EXPECT_EQ(kInvalid, longCopy.getValue(&out, 0));
}

} // namespace
