// TFTP wire format (RFC 1350): request parsing, DATA/ACK parsing and packet
// building. Pure functions, shared by the server, its connectors and the fuzz
// target. All 16-bit fields are big-endian.
#pragma once

#include <cstdint>
#include <string>

class TFTPPacket
{
public:
    enum Opcode : uint16_t { ReadRequest = 1, WriteRequest = 2, Data = 3, Acknowledge = 4, Error = 5 };

    static constexpr int kBlockSize = 512;
    static constexpr int kMaxDatagram = 2048;
    static constexpr int kHeaderSize = 4;

    struct Request
    {
        uint16_t opcode = 0;
        std::string name;
        std::string mode;
    };

    // Outcome of reading a DATA or ACK packet on a transfer.
    enum BlockVerdict { BlockOk, ShortOperation, WrongOpcode, ShortBlock };

    // Splits a request datagram. Answers 0 when it is an acceptable RRQ or WRQ,
    // otherwise the TFTP error code with which it is refused (1 empty name,
    // 4 short, other opcode or unknown mode). Option fields after the mode
    // (RFC 2347) are ignored.
    static int parseRequest(const char* data, int length, Request* out);

    // Checks that a transfer datagram is a packet of the expected opcode with a
    // block number, which it stores in *block.
    static BlockVerdict parseBlock(const char* data, int length, uint16_t expected, uint16_t* block);

    // A DATA or ACK of block n continues a transfer whose last block was
    // `stored` when n repeats that block or is the next one. Block 0 never
    // does: numbers do not wrap.
    static bool acceptsBlock(int stored, uint16_t n) { return n != 0 && (n == stored || n == stored + 1); }

    static uint16_t readU16(const char* p)
    {
        return static_cast<uint16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
    }
    static void writeU16(char* p, uint16_t v)
    {
        p[0] = static_cast<char>(v >> 8);
        p[1] = static_cast<char>(v & 0xFF);
    }

    // Writes opcode and block number; the caller appends any data bytes.
    static void writeHeader(char* out, uint16_t opcode, uint16_t block)
    {
        writeU16(out, opcode);
        writeU16(out + 2, block);
    }

    // ERROR packet: opcode 5, code, text, zero byte.
    static std::string buildError(int code, const std::string& text);

    // Log name of a TFTP error code ("Unknown" outside 1..7).
    static const char* errorName(int code);
};
