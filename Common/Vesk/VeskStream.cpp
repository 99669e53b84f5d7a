/*
 * Keeps the whole stream in one growable byte vector with separate read and write positions. Every
 * typed operator goes through put or get, which first refuse to work on a failed stream. Then put
 * grows the vector and get checks the bytes left, so error handling sits in those two and in fail.
 * In the shown code the write position always equals the buffer size, so writes append. The
 * back-patching calls overwrite earlier fields in place through patch32 without moving either
 * position. setData is the only call that clears the error state.
 */
#include "VeskStream.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>
#include <new>

#include <zlib.h>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "VeskStream writes in-memory bytes and needs a little-endian host"
#endif

// These checks make the raw memcpy of each scalar produce the field widths records use; for
// example, long always takes 8 bytes.
static_assert(sizeof(long) == 8 && sizeof(unsigned long) == 8, "records carry long as 8 bytes");
static_assert(sizeof(short) == 2 && sizeof(int) == 4 && sizeof(long long) == 8, "scalar widths");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 widths");
static_assert(sizeof(void*) == 8, "pointer pair moves 8 bytes");

const unsigned char VeskStream::RESERVE = 0;
const unsigned short VeskStream::RESERVE2 = 0;
const unsigned int VeskStream::RESERVE4 = 0;
const unsigned short VeskStream::FLAG_LOCK = 1;
const unsigned short VeskStream::FLAG_FS = 0xE000;
const unsigned short VeskStream::FLAG_FS_BIT = 13;

namespace {

// Width of a long double field in the stream, whatever the host's own long double size.
const std::size_t kLongDoubleBytes = 16;
// Bytes of an x87 extended value: 64-bit mantissa, sign and 15-bit exponent.
const std::size_t kX87Bytes = 10;

} // namespace

VeskStream::VeskStream()
    : m_readPos(0)
    , m_writePos(0)
    , m_failed(false)
{
}

VeskStream::~VeskStream() = default;

void VeskStream::fail(const char* what)
{
    // The flag is set before throwing, so checkState rejects every later read or write even if the
    // exception is caught.
    m_failed = true;
    throw std::ios_base::failure(what);
}

void VeskStream::checkState()
{
    if (m_failed)
        throw std::ios_base::failure("VeskStream: stream in error state");
}

void VeskStream::put(const void* src, std::size_t n)
{
    checkState();
    try {
        // A bad_alloc from resize becomes the stream's own failure, which leaves the error flag
        // set.
        if (m_writePos + n > m_buf.size())
            m_buf.resize(m_writePos + n);
    } catch (const std::bad_alloc&) {
        fail("VeskStream: out of memory");
    }
    // data() of an empty vector may be null, and memcpy needs valid pointers even for zero bytes.
    if (n != 0)
        std::memcpy(m_buf.data() + m_writePos, src, n);
    m_writePos += n;
}

void VeskStream::get(void* dst, std::size_t n)
{
    checkState();
    // Nothing is copied or consumed when the read would pass the end.
    if (n > remaining())
        fail("VeskStream: read past the end");
    if (n != 0)
        std::memcpy(dst, m_buf.data() + m_readPos, n);
    m_readPos += n;
}

bool VeskStream::peek(std::size_t ahead, unsigned int& value) const
{
    // Checked in two steps so that a large ahead cannot overflow ahead + 4; for example, with 6
    // bytes left and ahead 3, only 3 remain, so peek returns false without throwing.
    if (remaining() < ahead || remaining() - ahead < sizeof value)
        return false;
    std::memcpy(&value, m_buf.data() + m_readPos + ahead, sizeof value);
    return true;
}

// Readers.

VeskStream& VeskStream::operator>>(bool& v)
{
    unsigned char b = 0;
    get(&b, 1);
    // Any nonzero byte reads as true; the writer only emits 0 or 1.
    v = b != 0;
    return *this;
}

VeskStream& VeskStream::operator>>(char& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(unsigned char& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(short& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(unsigned short& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(int& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(unsigned int& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(long& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(unsigned long& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(long long& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(unsigned long long& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(float& v)
{
    get(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator>>(double& v)
{
    get(&v, sizeof v);
    return *this;
}

VeskStream& VeskStream::operator>>(long double& v)
{
    // Always consumes 16 bytes; with an x87 long double only the first 10 are copied, and the rest
    // of value stays zero.
    unsigned char raw[kLongDoubleBytes];
    get(raw, sizeof raw);
    long double value = 0.0L;
#if LDBL_MANT_DIG == 64
    // Only the 10 bytes of the x87 value carry meaning.
    std::memcpy(&value, raw, kX87Bytes);
#else
    std::memcpy(&value, raw, sizeof value < sizeof raw ? sizeof value : sizeof raw);
#endif
    v = value;
    return *this;
}

VeskStream& VeskStream::operator>>(void*& p)
{
    unsigned char raw[8];
    get(raw, sizeof raw);
    // The 8 bytes are consumed before the null check, so a null p leaves the read position
    // advanced and the stream failed.
    if (p == nullptr)
        fail("VeskStream: null destination");
    std::memcpy(p, raw, sizeof raw);
    return *this;
}

VeskStream& VeskStream::operator>>(std::string& v)
{
    char field[STRING_FIELD];
    get(field, sizeof field);
    // A 32-byte field with no zero byte gives a 32-character string; otherwise the text ends at
    // the first zero.
    v.assign(field, strnlen(field, sizeof field));
    return *this;
}

// Writers.

VeskStream& VeskStream::operator<<(bool v)
{
    const unsigned char b = v ? 1 : 0;
    put(&b, 1);
    return *this;
}

VeskStream& VeskStream::operator<<(char v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(unsigned char v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(short v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(unsigned short v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(int v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(unsigned int v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(long v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(unsigned long v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(long long v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(unsigned long long v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(float v)
{
    put(&v, sizeof v);
    return *this;
}
VeskStream& VeskStream::operator<<(double v)
{
    put(&v, sizeof v);
    return *this;
}

VeskStream& VeskStream::operator<<(long double v)
{
    // The padding bytes of the in-memory value are indeterminate: write zeros
    // there so that equal values give equal bytes.
    unsigned char raw[kLongDoubleBytes] = {};
#if LDBL_MANT_DIG == 64
    std::memcpy(raw, &v, kX87Bytes);
#else
    std::memcpy(raw, &v, sizeof v < sizeof raw ? sizeof v : sizeof raw);
#endif
    put(raw, sizeof raw);
    return *this;
}

VeskStream& VeskStream::operator<<(void* p)
{
    // Checked first, so a failed stream throws its state error before the null test.
    checkState();
    if (p == nullptr)
        fail("VeskStream: null source");
    put(p, 8);
    return *this;
}

VeskStream& VeskStream::operator<<(const std::string& v)
{
    // Longer strings are cut to 32 bytes and shorter ones are zero-filled: "Vesk Project" takes 12
    // bytes plus 20 zeros, and a 32-byte string is written with no terminator.
    char field[STRING_FIELD] = {};
    std::memcpy(field, v.data(), v.size() < sizeof field ? v.size() : sizeof field);
    put(field, sizeof field);
    return *this;
}

void VeskStream::writeBytes(const unsigned char* data, std::size_t size)
{
    // A null pointer is accepted only for zero bytes.
    if (size != 0 && data == nullptr)
        fail("VeskStream: null source");
    put(data, size);
}

void VeskStream::readBytes(std::vector<unsigned char>& out, std::size_t size)
{
    checkState();
    if (size > remaining())
        fail("VeskStream: read past the end");
    try {
        // The count was checked against remaining() above, so the range lies inside the buffer.
        out.assign(m_buf.begin() + static_cast<std::ptrdiff_t>(m_readPos),
                   m_buf.begin() + static_cast<std::ptrdiff_t>(m_readPos + size));
    } catch (const std::bad_alloc&) {
        fail("VeskStream: out of memory");
    }
    m_readPos += size;
}

void VeskStream::padding()
{
    static const unsigned char zero = 0;
    // Counted from the stream start: a write position of 57 gets 3 zero bytes, and one of 60 gets
    // none.
    while (m_writePos % 4 != 0)
        *this << zero;
}

bool VeskStream::patch32(Pos at, std::uint32_t value)
{
    // Refuses negative positions and any 4-byte field that would not lie wholly inside the written
    // content; it never grows the buffer or moves a position.
    if (at < 0 || static_cast<std::size_t>(at) + 4 > m_buf.size())
        return false;
    std::memcpy(m_buf.data() + at, &value, 4);
    return true;
}

bool VeskStream::setDataSize(Pos pos)
{
    const Pos end = tellp();
    // Returns false instead of throwing on a failed stream or on a span that does not fit the
    // 32-bit field.
    if (m_failed || pos < 0 || pos > end || end - pos > std::numeric_limits<std::uint32_t>::max())
        return false;
    const bool ok = patch32(pos, static_cast<std::uint32_t>(end - pos));
    m_writePos = m_buf.size();
    return ok;
}

bool VeskStream::setFileSize(Pos pos)
{
    const Pos end = tellp();
    if (m_failed || pos < 0 || pos > end || end - pos > std::numeric_limits<std::uint32_t>::max())
        return false;
    // The size goes 4 bytes after pos, so pos marks the checksum field that precedes the record
    // size.
    const bool ok = patch32(pos + 4, static_cast<std::uint32_t>(end - pos));
    m_writePos = m_buf.size();
    return ok;
}

bool VeskStream::crc32(Pos pos)
{
    const Pos end = tellp();
    // pos must be at least 4 because the CRC is stored in the 4 bytes before the covered span.
    if (m_failed || pos < 4 || pos > end)
        return false;
    // The span runs to the write position, so this is called after every size field it covers has
    // been patched.
    const std::uint32_t crc = crc32Of(m_buf.data() + pos, static_cast<std::size_t>(end - pos));
    const bool ok = patch32(pos - 4, crc);
    m_writePos = m_buf.size();
    return ok;
}

std::uint32_t VeskStream::crc32Of(const unsigned char* data, std::size_t size)
{
    // zlib's CRC-32 (the record format's checksum), fed in chunks that fit its length type.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // Each pass feeds at most the largest uInt count, so larger sizes are split across several
        // calls.
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

bool VeskStream::getData(std::unique_ptr<unsigned char[]>& data, unsigned int& size)
{
    // Content longer than an unsigned int can describe is refused rather than truncated.
    if (m_failed || m_buf.size() > std::numeric_limits<unsigned int>::max())
        return false;
    // At least one byte is allocated, so an empty stream still hands back a non-null array, with
    // size set to 0.
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[m_buf.empty() ? 1 : m_buf.size()]);
    if (!copy)
        return false;
    if (!m_buf.empty())
        std::memcpy(copy.get(), m_buf.data(), m_buf.size());
    data = std::move(copy);
    size = static_cast<unsigned int>(m_buf.size());
    // Marks the whole content as read.
    m_readPos = m_buf.size();
    return true;
}

bool VeskStream::setData(const unsigned char* data, unsigned int size)
{
    if (size != 0 && data == nullptr)
        return false;
    // The data is copied into a fresh vector and swapped in only on success, so a failed
    // allocation leaves the old content, positions and error state unchanged.
    std::vector<unsigned char> fresh;
    try {
        fresh.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_buf.swap(fresh);
    // The only place the error state is cleared; reading restarts at 0 and writing continues after
    // the new content.
    m_failed = false;
    m_readPos = 0;
    m_writePos = m_buf.size();
    return true;
}
