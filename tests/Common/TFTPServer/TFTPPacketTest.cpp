// Request splitting, block packet checks and the block-number rule.
#include "TFTPPacket.h"

#include <gtest/gtest.h>

namespace {

std::string raw(std::initializer_list<const char*> parts)
{
    // Each part is followed by a zero byte except the last.
    std::string out;
    size_t i = 0;
    for (const char* p : parts) {
        out += p;
        if (++i < parts.size())
            out.push_back('\0');
    }
    return out;
}

// The two-byte opcodes are big-endian, so op1 is a read request (1) and op2 a write request (2),
// as in TFTP.
TEST(TFTPPacket, ParseRequestTable)
{
    const std::string op1("\0\1", 2);
    const std::string op2("\0\2", 2);
    struct Case
    {
        const char* what;
        std::string bytes;
        // 0 for an accepted request, otherwise the error code parseRequest returns: 1 for an empty
        // name or a bare opcode, 4 for every other refusal in this table.
        int result;
        const char* name;
        const char* mode;
    } cases[] = {
        {"read octet", op1 + raw({"setup", "octet", ""}), 0, "setup", "octet"},
        {"write netascii", op2 + raw({"a", "netascii", ""}), 0, "a", "netascii"},
        {"mail", op1 + raw({"a", "mail", ""}), 0, "a", "mail"},
        {"options ignored", op1 + raw({"a", "octet", "tsize", "0", ""}), 0, "a", "octet"},
        {"mode without zero byte", op1 + raw({"a", "octet"}), 0, "a", "octet"},
        {"capital mode", op1 + raw({"a", "Octet", ""}), 4, "a", "Octet"},
        {"name without zero byte", op1 + "abc", 4, "abc", ""},
        {"empty name", op1 + raw({"", "octet", ""}), 1, "", "octet"},
        {"only opcode", op1, 1, "", ""},
        {"one byte", std::string(1, '\1'), 4, "", ""},
        {"opcode 3", std::string("\0\3", 2) + raw({"a", "octet", ""}), 4, "", ""},
        {"opcode 0x0101", std::string("\1\1", 2) + raw({"a", "octet", ""}), 4, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFTPPacket::Request r;
        EXPECT_EQ(TFTPPacket::parseRequest(c.bytes.data(), static_cast<int>(c.bytes.size()), &r), c.result);
        // Name and mode are compared even for refused requests whose opcode was read or write. So
        // parseRequest must fill them as far as it got: "Octet" for the refused capital mode, and
        // "abc" with an empty mode for the unterminated name.
        if (c.result == 0 || r.opcode == 1 || r.opcode == 2) {
            EXPECT_EQ(r.name, c.name);
            EXPECT_EQ(r.mode, c.mode);
        }
    }
}

TEST(TFTPPacket, ParseBlockVerdicts)
{
    uint16_t block = 0;
    // parseBlock checks in this order: fewer than two bytes, then an opcode other than the
    // expected one (here 4), then fewer than four bytes, and only then reads the block number.
    EXPECT_EQ(TFTPPacket::parseBlock("\0", 1, 4, &block), TFTPPacket::ShortOperation);
    EXPECT_EQ(TFTPPacket::parseBlock("\0\3\0\1", 4, 4, &block), TFTPPacket::WrongOpcode);
    EXPECT_EQ(TFTPPacket::parseBlock("\0\4\0", 3, 4, &block), TFTPPacket::ShortBlock);
    EXPECT_EQ(TFTPPacket::parseBlock("\0\4\xFF\xFE", 4, 4, &block), TFTPPacket::BlockOk);
    // The block number is read high byte first, so bytes FF FE give 0xFFFE.
    EXPECT_EQ(block, 0xFFFE);
}

TEST(TFTPPacket, BlockNumbersRepeatOrAdvanceAndNeverWrap)
{
    // From 0 only block 1 is accepted, not a repeat of 0. From any other value, the same block or
    // the next one passes.
    EXPECT_TRUE(TFTPPacket::acceptsBlock(0, 1));
    EXPECT_FALSE(TFTPPacket::acceptsBlock(0, 0));
    EXPECT_FALSE(TFTPPacket::acceptsBlock(0, 2));
    EXPECT_TRUE(TFTPPacket::acceptsBlock(7, 7));
    EXPECT_TRUE(TFTPPacket::acceptsBlock(7, 8));
    EXPECT_FALSE(TFTPPacket::acceptsBlock(7, 6));
    EXPECT_TRUE(TFTPPacket::acceptsBlock(65535, 65535));
    // From 65535 the next value would wrap to 0, which is refused, so a transfer cannot go past
    // block 65535.
    EXPECT_FALSE(TFTPPacket::acceptsBlock(65535, 0));
}

TEST(TFTPPacket, ErrorPacketAndNames)
{
    // Opcode 5, the code as two big-endian bytes, the text and a closing zero: 2 + 2 + 11 + 1 = 16
    // bytes.
    EXPECT_EQ(TFTPPacket::buildError(5, "BlockNumber"), std::string("\0\5\0\5BlockNumber\0", 16));
    EXPECT_EQ(TFTPPacket::buildError(1, ""), std::string("\0\5\0\1\0", 5));
    EXPECT_STREQ(TFTPPacket::errorName(1), "FileNotFound");
    EXPECT_STREQ(TFTPPacket::errorName(5), "UnknownTransferID");
    EXPECT_STREQ(TFTPPacket::errorName(7), "NoSuchUser");
    // Codes outside the named range, here 0 and 8, get "Unknown".
    EXPECT_STREQ(TFTPPacket::errorName(0), "Unknown");
    EXPECT_STREQ(TFTPPacket::errorName(8), "Unknown");
}

} // namespace
