/*
 * Checks klib_swapEndian on single values, klib_swapEndianArray on arrays, and the constant
 * wrapper macros. Each case swaps a fresh eight-byte buffer, so a refused size can be seen to
 * leave every byte unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "klib_constant.h"
#include "klib_endian.h"

namespace {

TEST(KlibByteOrderTest, SwapEndianReversesOneValue)
{
    // Only sizes 1, 2, 4 and 8 are accepted; 0x10002 acts as 2 because only its low 16 bits count,
    // and a size of 1 leaves the bytes as they are.
    struct Case
    {
        uint32_t size;
        int32_t status;
        unsigned char expected[8];
    } cases[] = {
        {1, KLIB_OK, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2, KLIB_OK, {2, 1, 3, 4, 5, 6, 7, 8}},
        {4, KLIB_OK, {4, 3, 2, 1, 5, 6, 7, 8}},
        {8, KLIB_OK, {8, 7, 6, 5, 4, 3, 2, 1}},
        {0x10002, KLIB_OK, {2, 1, 3, 4, 5, 6, 7, 8}}, // only the low 16 bits count
        {3, KLIB_E_INVALID_ARG, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, KLIB_E_INVALID_ARG, {1, 2, 3, 4, 5, 6, 7, 8}},
        {16, KLIB_E_INVALID_ARG, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(c.status, klib_swapEndian(bytes, c.size)) << c.size;
        EXPECT_EQ(0, std::memcmp(c.expected, bytes, 8)) << c.size;
    }
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_swapEndian(nullptr, 2));
}

TEST(KlibByteOrderTest, SwapEndianArrayReversesEachElement)
{
    uint32_t words[3] = {0x11223344, 0xAABBCCDD, 0x01020304};
    // sizeof words is 12 bytes, three 4-byte elements, and each is reversed in place.
    EXPECT_EQ(KLIB_OK, klib_swapEndianArray(words, sizeof words, 4));
    EXPECT_EQ(0x44332211u, words[0]);
    EXPECT_EQ(0xDDCCBBAAu, words[1]);
    EXPECT_EQ(0x04030201u, words[2]);

    unsigned char bytes[7] = {1, 2, 3, 4, 5, 6, 7};
    // Seven bytes in 2-byte elements gives three swapped pairs.
    EXPECT_EQ(KLIB_OK, klib_swapEndianArray(bytes, 7, 2)); // a trailing odd byte stays
    const unsigned char expected[7] = {2, 1, 4, 3, 6, 5, 7};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 7));

    unsigned char same[4] = {1, 2, 3, 4};
    // An element size of 1 and a total of zero bytes succeed and change nothing, while an element
    // size of 3 is refused.
    EXPECT_EQ(KLIB_OK, klib_swapEndianArray(same, 4, 1));
    EXPECT_EQ(KLIB_OK, klib_swapEndianArray(same, 0, 8));
    EXPECT_EQ(1, same[0]);
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_swapEndianArray(same, 4, 3));
    EXPECT_EQ(KLIB_E_INVALID_ARG, klib_swapEndianArray(nullptr, 4, 2));
}

TEST(KlibByteOrderTest, ConstantWrappersReturnTheirArgument)
{
    // Each wrapper returns its argument unchanged, and the string wrapper returns the same
    // pointer.
    EXPECT_EQ(7u, K_CONSTANT_UINT(7u));
    EXPECT_EQ(-7, K_CONSTANT_SINT(-7));
    EXPECT_EQ(1.5f, K_CONSTANT_FLOAT(1.5f));
    EXPECT_EQ(2.5, K_CONSTANT_DOUBLE(2.5));
    const char* text = "x";
    EXPECT_EQ(static_cast<const void*>(text), K_CONSTANT_STRING(text));
}

} // namespace
