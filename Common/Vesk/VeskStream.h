#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>
#include <vector>

// In-memory byte stream in which setup files and synchronisation records are
// built and parsed. Scalars travel as their little-endian in-memory bytes, with
// no per-value header. Reading and writing have separate positions. A read past
// the end or a bad position puts the stream into its error state and throws
// std::ios_base::failure; the stream stays failed (every further read or write
// throws) until setData replaces its content.
class VeskStream
{
public:
    typedef std::int64_t Pos;

    static const unsigned char RESERVE;
    static const unsigned short RESERVE2;
    static const unsigned int RESERVE4;
    static const unsigned short FLAG_LOCK;
    static const unsigned short FLAG_FS;
    static const unsigned short FLAG_FS_BIT;

    // Width of a string field.
    static const std::size_t STRING_FIELD = 32;

    VeskStream();
    virtual ~VeskStream();

    virtual VeskStream& operator>>(bool& v);
    virtual VeskStream& operator>>(char& v);
    virtual VeskStream& operator>>(unsigned char& v);
    virtual VeskStream& operator>>(short& v);
    virtual VeskStream& operator>>(unsigned short& v);
    virtual VeskStream& operator>>(int& v);
    virtual VeskStream& operator>>(unsigned int& v);
    virtual VeskStream& operator>>(long& v);
    virtual VeskStream& operator>>(unsigned long& v);
    virtual VeskStream& operator>>(long long& v);
    virtual VeskStream& operator>>(unsigned long long& v);
    virtual VeskStream& operator>>(float& v);
    virtual VeskStream& operator>>(double& v);
    virtual VeskStream& operator>>(long double& v);
    // Fills the 8 bytes at the memory p designates.
    virtual VeskStream& operator>>(void*& p);
    virtual VeskStream& operator>>(std::string& v);

    virtual VeskStream& operator<<(bool v);
    virtual VeskStream& operator<<(char v);
    virtual VeskStream& operator<<(unsigned char v);
    virtual VeskStream& operator<<(short v);
    virtual VeskStream& operator<<(unsigned short v);
    virtual VeskStream& operator<<(int v);
    virtual VeskStream& operator<<(unsigned int v);
    virtual VeskStream& operator<<(long v);
    virtual VeskStream& operator<<(unsigned long v);
    virtual VeskStream& operator<<(long long v);
    virtual VeskStream& operator<<(unsigned long long v);
    virtual VeskStream& operator<<(float v);
    virtual VeskStream& operator<<(double v);
    virtual VeskStream& operator<<(long double v);
    // Copies the 8 bytes at the memory p designates.
    virtual VeskStream& operator<<(void* p);
    virtual VeskStream& operator<<(const std::string& v);

    // Zero bytes until the write position is a multiple of 4 (from the start of
    // the stream, not of a record).
    void padding();

    // Back-patching: each measures from pos to the write position at the call.
    // setDataSize writes (end - pos) at pos, setFileSize writes it at pos + 4,
    // crc32 writes the CRC-32 of [pos, end) at pos - 4.
    bool setDataSize(Pos pos);
    bool setFileSize(Pos pos);
    bool crc32(Pos pos);

    bool getData(std::unique_ptr<unsigned char[]>& data, unsigned int& size);
    bool setData(const unsigned char* data, unsigned int size);

    // Raw bytes, for converted data carried inside records. readBytes checks the
    // count against the bytes left before it allocates anything.
    void writeBytes(const unsigned char* data, std::size_t size);
    void readBytes(std::vector<unsigned char>& out, std::size_t size);

    Pos tellp() const { return static_cast<Pos>(m_writePos); }
    Pos tellg() const { return static_cast<Pos>(m_readPos); }
    // Length of the content (the end of what has been written).
    std::size_t size() const { return m_buf.size(); }
    std::size_t remaining() const { return m_readPos < m_buf.size() ? m_buf.size() - m_readPos : 0; }
    bool atEnd() const { return m_readPos >= m_buf.size(); }
    // The 32-bit value `ahead` bytes past the read position, as operator>> would read it, without moving;
    // false when the stream ends before it.
    bool peek(std::size_t ahead, unsigned int& value) const;
    bool failed() const { return m_failed; }

    // The standard reflected CRC-32 (ISO-HDLC, as zlib and PNG).
    static std::uint32_t crc32Of(const unsigned char* data, std::size_t size);

private:
    VeskStream(const VeskStream&) = delete;
    VeskStream& operator=(const VeskStream&) = delete;

    [[noreturn]] void fail(const char* what);
    void checkState();
    void put(const void* src, std::size_t n);
    void get(void* dst, std::size_t n);
    bool patch32(Pos at, std::uint32_t value);

    std::vector<unsigned char> m_buf;
    std::size_t m_readPos;
    std::size_t m_writePos;
    bool m_failed;
};
