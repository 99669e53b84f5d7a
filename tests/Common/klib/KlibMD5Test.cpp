/*
 * Checks klib_MD5 against the RFC 1321 test messages, against the same digests with the input fed
 * in several pieces, and against the system md5sum tool on random data. digestOf drives the
 * required order: Init, any number of Update calls, then Final. Final must also leave every byte
 * of the context zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "klib_md5.h"

namespace {

// Lowercase hex, high nibble first, two characters per byte, as md5sum prints it.
std::string hex(const uint8_t digest[16])
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

// Digest of data fed in pieces that end at the given offsets.
std::string digestOf(const std::string& data, const std::vector<size_t>& cuts = {})
{
    klib_MD5Context context;
    klib_MD5Init(&context);
    size_t from = 0;
    // Cuts must be ascending and at most data.size(). Equal cuts feed an empty piece, and the last
    // piece runs from the final cut to the end.
    for (size_t cut : cuts) {
        klib_MD5Update(&context, data.data() + from, uint32_t(cut - from));
        from = cut;
    }
    klib_MD5Update(&context, data.data() + from, uint32_t(data.size() - from));
    uint8_t digest[16];
    klib_MD5Final(digest, &context);
    return hex(digest);
}

struct Vector
{
    const char* message;
    const char* digest;
};

const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(KlibMD5Test, Rfc1321Suite)
{
    for (const auto& v : kRfc1321) {
        EXPECT_EQ(v.digest, digestOf(v.message)) << v.message;
    }
}

TEST(KlibMD5Test, SplittingTheInputAnywhereGivesTheSameDigest)
{
    for (const auto& v : kRfc1321) {
        const std::string message = v.message;
        for (size_t a = 0; a <= message.size(); ++a) {
            // b steps by 7 from a, so the pieces include empty ones (a equal to b, or a cut at the
            // end) and every position of the first cut over each message.
            for (size_t b = a; b <= message.size(); b += 7) {
                ASSERT_EQ(v.digest, digestOf(message, {a, b})) << message << " cut " << a << "," << b;
            }
        }
    }
}

TEST(KlibMD5Test, FinalClearsTheContext)
{
    klib_MD5Context context;
    klib_MD5Init(&context);
    klib_MD5Update(&context, "abc", 3);
    uint8_t digest[16];
    klib_MD5Final(digest, &context);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&context);
    // Every byte of the object is checked, not only its named fields.
    for (size_t i = 0; i < sizeof context; ++i) {
        ASSERT_EQ(0, bytes[i]) << i;
    }
}

// The system's md5sum over random inputs around the block boundaries and
// beyond.
TEST(KlibMD5Test, AgreesWithMd5sum)
{
    if (std::system("command -v md5sum >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "md5sum not installed";
    }
    char path[] = "/tmp/klib_md5_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // A fixed seed makes the random inputs the same on every run.
    std::mt19937 rng(1321);
    std::uniform_int_distribution<int> byte(0, 255);
    // MD5 pads with at least 9 bytes into 64-byte blocks, so 55 bytes still fit one block while 56
    // need two; the list straddles these points and also covers multi-block sizes.
    const size_t lengths[] = {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 4096, 65537, 300001};
    for (size_t length : lengths) {
        std::string data(length, '\0');
        for (auto& c : data)
            c = char(byte(rng));
        std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));

        const std::string command = std::string("md5sum ") + path;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        char line[128] = {};
        ASSERT_NE(nullptr, std::fgets(line, sizeof line, pipe));
        pclose(pipe);
        // md5sum begins its output line with the 32 hex digits.
        const std::string expected(line, 32);

        EXPECT_EQ(expected, digestOf(data)) << length;
        std::uniform_int_distribution<size_t> cut(0, length);
        size_t a = cut(rng), b = cut(rng);
        if (a > b)
            std::swap(a, b);
        EXPECT_EQ(expected, digestOf(data, {a, b})) << length;
    }
    std::remove(path);
}

} // namespace
