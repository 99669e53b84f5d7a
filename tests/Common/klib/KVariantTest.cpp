/*
 * Checks KVariant, a tagged value that holds a signed or unsigned 32-bit integer, a float, a text
 * or a binary blob. The tests cover which type each C++ argument maps to, the conversions and
 * their ok flag, the text and binary limits, equality, and the layout of payload blocks. Text and
 * binary payloads sit behind an 8-byte header whose first byte names the heap the block goes back
 * to, and one test subscribes a counting heap to watch that release. The last test drives
 * klib_str2KVariant.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HeapRegistry.h"
#include "KVariant.h"
#include "klib_str2KVariant.h"

using KLIB::KVariant;

namespace {

TEST(KVariantTest, IntegerAndFloatValues)
{
    // Every signed integer width maps to INT32, and every unsigned width below maps to UINT32.
    EXPECT_EQ(KVariant::TYPE_INT32, KVariant(-3).getType());
    EXPECT_EQ(KVariant::TYPE_INT32, KVariant(static_cast<short>(-3)).getType());
    EXPECT_EQ(KVariant::TYPE_INT32, KVariant(static_cast<long>(-3)).getType());
    EXPECT_EQ(KVariant::TYPE_INT32, KVariant(static_cast<signed char>(-3)).getType());
    EXPECT_EQ(KVariant::TYPE_UINT32, KVariant(3u).getType());
    EXPECT_EQ(KVariant::TYPE_UINT32, KVariant(static_cast<unsigned char>(3)).getType());
    EXPECT_EQ(KVariant::TYPE_UINT32, KVariant(3ul).getType());
    EXPECT_EQ(KVariant::TYPE_FLOAT, KVariant(1.5f).getType());
    EXPECT_FALSE(KVariant().isValid());

    bool ok = false;
    EXPECT_FLOAT_EQ(-2.0f, KVariant(-2).toFloat(&ok));
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(4294967295.0, KVariant(4294967295u).toDouble(&ok));
    EXPECT_EQ(-1, KVariant(4294967295u).toInt32(&ok)); // the 32 bits reinterpreted
    EXPECT_TRUE(ok);
    // A float cannot be read as an int32: the result is 0 and ok is cleared.
    EXPECT_EQ(0, KVariant(1.5f).toInt32(&ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(0, KVariant("abc", 10).toInt32(&ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(nullptr, KVariant(1).toString(&ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(0u, KVariant().getStringLength(&ok));
    EXPECT_FALSE(ok);

    KVariant v;
    v = static_cast<unsigned short>(7);
    EXPECT_EQ(KVariant::TYPE_UINT32, v.getType());
    v = 2.5f;
    EXPECT_FLOAT_EQ(2.5f, v.toFloat());
    v = static_cast<long>(-9);
    EXPECT_EQ(-9, v.toInt32());
}

TEST(KVariantTest, TextValues)
{
    // The second argument is a length limit; getStringLength counts the NUL, so "abc" gives 4.
    KVariant abc("abc", 10);
    bool ok = false;
    EXPECT_STREQ("abc", abc.toString(&ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(4u, abc.getStringLength());
    // A limit of 1 keeps "a", one character plus the NUL, giving 2.
    EXPECT_EQ(2u, KVariant("abc", 1).getStringLength()); // cut to the limit
    // Null text becomes an empty string.
    EXPECT_STREQ("", KVariant(static_cast<const char*>(nullptr), 5).toString());

    const std::string long1024(1024, 'x');
    KVariant tooLong;
    // At most 1023 characters plus the NUL, 1024 bytes, are stored, as the kept case below shows,
    // so 1024 characters are refused.
    EXPECT_EQ(KLIB::KVARIANT_E_INVALID_ARG, tooLong.setString(long1024.c_str(), 2000));
    EXPECT_STREQ("ERROR:", tooLong.toString());
    KVariant kept;
    EXPECT_EQ(KLIB::KVARIANT_OK, kept.setString(long1024.c_str(), 1023));
    EXPECT_EQ(1024u, kept.getStringLength());
    EXPECT_EQ(std::string(1023, 'x'), kept.toString());

    KVariant copy(kept);
    EXPECT_EQ(1024u, copy.getStringLength());
    EXPECT_NE(kept.toString(), copy.toString()); // its own payload
    EXPECT_TRUE(copy == kept);
    const KVariant& self = copy; // assignment to itself leaves it unchanged
    copy = self;
    EXPECT_EQ(1024u, copy.getStringLength());
}

TEST(KVariantTest, BinaryValues)
{
    const uint8_t bytes[5] = {1, 2, 0, 4, 5};
    // Binary data of zero length leaves the variant invalid.
    KVariant empty(bytes, 0);
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(KLIB::KVARIANT_E_INVALID_ARG, empty.setBinary(bytes, 0));
    EXPECT_EQ(KLIB::KVARIANT_E_INVALID_ARG, empty.setBinary(nullptr, 3));
    EXPECT_EQ(KLIB::KVARIANT_E_INVALID_ARG, empty.setBinary(bytes, 0xFFFFFFFC));
    // 0xFFFFFFFC is refused as an argument, while 0xFFFFFC gets past that check and fails for
    // memory: with its four length bytes the payload would be 0x1000000.
    EXPECT_EQ(KLIB::KVARIANT_E_NO_MEMORY, empty.setBinary(bytes, 0xFFFFFC)); // payload above 0xFFFFFF
    EXPECT_FALSE(empty.isValid());

    KVariant blob(static_cast<const void*>(bytes), 5);
    bool ok = false;
    EXPECT_EQ(5u, blob.getBinaryLength(&ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(0, std::memcmp(bytes, blob.toBinary(), 5));
    // Binary layout: a four-byte big-endian length sits right before the data, and the 8-byte
    // block header sits before that.
    const uint8_t* raw = blob.toBinary() - 4;
    EXPECT_EQ(0, raw[0] | raw[1] | raw[2]); // big-endian length
    EXPECT_EQ(5, raw[3]);
    const uint8_t* header = raw - 8;
    EXPECT_EQ(0, header[0]); // heap 0
    // 9 is the 4 length bytes plus the 5 data bytes.
    EXPECT_EQ(9, header[3]); // payload size
    KVariant copy;
    copy = blob;
    EXPECT_TRUE(copy == blob);
    EXPECT_EQ(nullptr, KVariant(1).toBinary(&ok));
    EXPECT_FALSE(ok);
}

TEST(KVariantTest, EqualityIsDecidedByTheLeftOperand)
{
    // For example, KVariant(3) == KVariant(3.0f) is false while the reverse is true. A text's
    // limit does not take part, and two empty variants compare unequal.
    struct Case
    {
        KVariant left;
        KVariant right;
        bool equal;
    } cases[] = {
        {KVariant(3), KVariant(3u), true},
        {KVariant(3u), KVariant(3), true},
        {KVariant(3.0f), KVariant(3), true},
        {KVariant(3.0f), KVariant(3u), true},
        {KVariant(3), KVariant(3.0f), false},
        {KVariant(-1), KVariant(4294967295u), true}, // same 32 bits
        {KVariant("ab", 5), KVariant("ab", 9), true},
        {KVariant("ab", 5), KVariant("abc", 9), false},
        {KVariant("ab", 5), KVariant(1), false},
        {KVariant(), KVariant(), false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(cases[i].equal, cases[i].left == cases[i].right) << i;
        EXPECT_EQ(!cases[i].equal, cases[i].left != cases[i].right) << i;
    }
    const uint8_t a[2] = {1, 2}, b[2] = {1, 3};
    EXPECT_TRUE(KVariant(static_cast<const void*>(a), 2) == KVariant(static_cast<const void*>(a), 2));
    EXPECT_FALSE(KVariant(static_cast<const void*>(a), 2) == KVariant(static_cast<const void*>(b), 2));
    // The same first byte with a different length compares unequal.
    EXPECT_FALSE(KVariant(static_cast<const void*>(a), 2) == KVariant(static_cast<const void*>(a), 1));
}

// A heap that counts the blocks given back to it.
class CountingHeap : public KLIB::GlobalHeapManagerBase
{
public:
    // Counts every release call before passing the block on to the base manager.
    int releases = 0;
    int32_t release(void* block, bool debug) override
    {
        ++releases;
        return GlobalHeapManagerBase::release(block, debug);
    }
};

// The text payload starts 8 bytes into its block, so the header sits 8 bytes before toString().
uint8_t* headerOf(const KVariant& text)
{
    return reinterpret_cast<uint8_t*>(const_cast<char*>(text.toString())) - 8;
}

TEST(KVariantTest, BlocksGoBackToTheHeapNamedInTheirHeader)
{
    // Never deleted, because heap id 7 stays subscribed to it.
    auto* counting = new CountingHeap; // registered for the rest of the process
    ASSERT_EQ(0, KLIB::SubscribeHeapId(7, counting));

    auto* text = new KVariant("hello", 10);
    // Rewriting the heap byte to 7 sends the release on delete to the counting heap.
    headerOf(*text)[0] = 7;
    delete text;
    EXPECT_EQ(1, counting->releases);

    // A header naming an empty heap is not released anywhere.
    text = new KVariant("hello", 10);
    uint8_t* header = headerOf(*text);
    header[0] = 9;
    delete text;
    EXPECT_EQ(1, counting->releases);
    // The header address is the start of the block, so the test hands it to the global heap
    // itself.
    KLIB::GetGlobalHeapManager()->release(header, false); // the block is still ours
}

TEST(KVariantTest, Str2KVariantConvertsLiterals)
{
    KVariant v;
    CATEGORY_KLIB_TYPE category = CATEGORY_KLIB_UNSIGNED;
    // A limit of 4 includes the NUL of "1.5", which is classed as a float.
    EXPECT_EQ(0, klib_str2KVariant(&v, &category, "1.5", 4));
    EXPECT_EQ(CATEGORY_KLIB_FLOAT, category);
    EXPECT_EQ(KVariant::TYPE_FLOAT, v.getType());
    EXPECT_FLOAT_EQ(1.5f, v.toFloat());
    EXPECT_EQ(0, klib_str2KVariant(&v, &category, "-3", 3));
    EXPECT_EQ(CATEGORY_KLIB_NEGATIVE, category);
    EXPECT_EQ(-3, v.toInt32());
    EXPECT_EQ(KVariant::TYPE_INT32, v.getType());
    // It still converts "12" and classes it as unsigned.
    EXPECT_EQ(1, klib_str2KVariant(&v, &category, "12", 2)); // no NUL within the limit
    EXPECT_EQ(CATEGORY_KLIB_UNSIGNED, category);
    EXPECT_EQ(KVariant::TYPE_UINT32, v.getType());
    EXPECT_EQ(12u, v.toUInt32());
    // "1x" is refused, and the variant and category from the previous call stay as they were.
    EXPECT_EQ(static_cast<int32_t>(0x80000002), klib_str2KVariant(&v, &category, "1x", 3));
    EXPECT_EQ(12u, v.toUInt32());
    EXPECT_EQ(CATEGORY_KLIB_UNSIGNED, category);
    // A null variant pointer or a null category pointer gives the same error code.
    EXPECT_EQ(static_cast<int32_t>(0x80000001), klib_str2KVariant(nullptr, &category, "1", 2));
    EXPECT_EQ(static_cast<int32_t>(0x80000001), klib_str2KVariant(&v, nullptr, "1", 2));
}

} // namespace
