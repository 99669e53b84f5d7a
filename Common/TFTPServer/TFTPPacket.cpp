#include "TFTPPacket.h"

#include <cstring>

namespace {

// Transfer modes of RFC 1350, compared case-sensitively. All three carry the
// bytes unchanged here.
const char* const kModes[] = {"netascii", "octet", "mail"};

const char* const kErrorNames[] = {
    "Unknown",          "FileNotFound",      "AccessViolation",   "DiskFull",
    "IllegalOperation", "UnknownTransferID", "FileAlreadyExists", "NoSuchUser",
};

// Bytes from `begin` up to the first zero byte or `end`; *zero tells whether
// the zero byte was there.
std::string takeString(const char* begin, const char* end, const char** zero)
{
    *zero = static_cast<const char*>(std::memchr(begin, 0, static_cast<size_t>(end - begin)));
    return std::string(begin, *zero != nullptr ? *zero : end);
}

} // namespace

int TFTPPacket::parseRequest(const char* data, int length, Request* out)
{
    Request local;
    Request& r = out != nullptr ? *out : local;
    r = Request();
    if (data == nullptr || length < 2)
        return 4;
    r.opcode = readU16(data);
    if (r.opcode != ReadRequest && r.opcode != WriteRequest)
        return 4;
    const char* end = data + length;
    const char* zero = nullptr;
    r.name = takeString(data + 2, end, &zero);
    // A name without its zero byte leaves the mode empty.
    if (zero != nullptr)
        r.mode = takeString(zero + 1, end, &zero);
    if (r.name.empty())
        return 1;
    for (const char* mode : kModes) {
        if (r.mode == mode)
            return 0;
    }
    return 4;
}

TFTPPacket::BlockVerdict TFTPPacket::parseBlock(const char* data, int length, uint16_t expected,
                                                uint16_t* block)
{
    if (data == nullptr || length < 2)
        return ShortOperation;
    if (readU16(data) != expected)
        return WrongOpcode;
    if (length < kHeaderSize)
        return ShortBlock;
    if (block != nullptr)
        *block = readU16(data + 2);
    return BlockOk;
}

std::string TFTPPacket::buildError(int code, const std::string& text)
{
    std::string packet(4, '\0');
    writeU16(&packet[0], Error);
    writeU16(&packet[2], static_cast<uint16_t>(code));
    packet += text;
    packet.push_back('\0');
    return packet;
}

const char* TFTPPacket::errorName(int code)
{
    static_assert(sizeof kErrorNames / sizeof kErrorNames[0] == 8, "one name per RFC 1350 code, 0 unused");
    return code >= 1 && code <= 7 ? kErrorNames[code] : kErrorNames[0];
}
