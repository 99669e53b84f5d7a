/*
 * Implements a small printf for narrow and wide strings through one template. Glyphs supplies each
 * character type's digit table, argument fetching and conversion of ASCII literals. format walks
 * the format string and parses the flags 0, - and + and a width into a Spec. It then hands each
 * %d, %u, %x, %X, %c or %s to putNumber, putText or straight to a Sink. Sink bounds every write to
 * size - 1 characters and finish terminates the output, so truncation is silent and the call still
 * returns KLIB_OK.
 */
#include "klib_printf.h"

#include <cstddef>

static_assert(sizeof(wchar_t) == 4, "the wide edition works on 32-bit characters");

namespace {

// Lower-case digits come first and upper-case ones start at index kUpperOffset, so one table
// serves %x and %X: 0xAB gives "ab" or "AB".
constexpr char kDigits[] = "0123456789abcdef0123456789ABCDEF";
constexpr wchar_t kWideDigits[] = L"0123456789abcdef0123456789ABCDEF";
constexpr int kUpperOffset = 16;

template <typename Ch> struct Glyphs;

template <> struct Glyphs<char>
{
    static const char* digits() { return kDigits; }
    static char fromNarrow(char c) { return c; }
    static const char* arg(va_list& args) { return va_arg(args, const char*); }
    static char character(va_list& args) { return static_cast<char>(va_arg(args, int) & 0xFF); }
};

template <> struct Glyphs<wchar_t>
{
    static const wchar_t* digits() { return kWideDigits; }
    // The conversion goes through unsigned char so that a narrow literal above 127 does not become
    // a negative wide character.
    static wchar_t fromNarrow(char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }
    static const wchar_t* arg(va_list& args) { return va_arg(args, const wchar_t*); }
    static wchar_t character(va_list& args) { return static_cast<wchar_t>(va_arg(args, unsigned int)); }
};

// Output that drops everything once size - 1 characters are stored.
template <typename Ch> class Sink
{
public:
    // size is at least 1 here because format refuses size <= 0. So m_room never wraps, and finish
    // always has a slot for the terminator.
    Sink(Ch* destination, int size)
        : m_dst(destination)
        , m_room(static_cast<size_t>(size) - 1)
    {
    }

    void put(Ch c)
    {
        if (m_used < m_room) {
            m_dst[m_used++] = c;
        }
    }

    void repeat(Ch c, size_t count)
    {
        for (size_t i = 0; i < count && m_used < m_room; ++i) {
            m_dst[m_used++] = c;
        }
    }

    // Returns the number of characters stored, not the length the full output would need.
    int finish()
    {
        m_dst[m_used] = Ch(0);
        return static_cast<int>(m_used);
    }

private:
    Ch* m_dst;
    size_t m_room;
    size_t m_used = 0;
};

struct Spec
{
    bool zero = false;
    bool left = false;
    bool plus = false;
    size_t width = 0;
};

template <typename Ch>
void putNumber(Sink<Ch>& out, const Spec& spec, uint32_t magnitude, unsigned base, bool upper, char sign)
{
    // Ten digits suffice: the largest 32-bit magnitude, 4294967295, has ten digits in base 10 and
    // only eight in base 16.
    Ch digits[10];
    size_t count = 0;
    const Ch* table = Glyphs<Ch>::digits() + (upper ? kUpperOffset : 0);
    // Digits come out least significant first and are emitted in reverse below; the do/while gives
    // zero its single digit.
    do {
        digits[count++] = table[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    const size_t body = count + (sign != 0 ? 1 : 0);
    // Padding covers the digits plus any sign. For example, %05d with -42 gives body 3, pad 2 and
    // "-0042", and %-5d gives "-42  ".
    const size_t pad = spec.width > body ? spec.width - body : 0;
    if (!spec.zero && !spec.left) {
        out.repeat(Glyphs<Ch>::fromNarrow(' '), pad);
    }
    if (sign != 0) {
        out.put(Glyphs<Ch>::fromNarrow(sign));
    }
    if (spec.zero) {
        out.repeat(Glyphs<Ch>::fromNarrow('0'), pad);
    }
    while (count > 0) {
        out.put(digits[--count]);
    }
    // Zero padding wins over left alignment, so %-05d still pads with zeros after the sign.
    if (spec.left && !spec.zero) {
        out.repeat(Glyphs<Ch>::fromNarrow(' '), pad);
    }
}

template <typename Ch> void putText(Sink<Ch>& out, const Spec& spec, const Ch* text)
{
    size_t length = 0;
    // A null string prints as empty text, padded to the width.
    if (text != nullptr) {
        while (text[length] != Ch(0)) {
            ++length;
        }
    }
    const size_t pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left) {
        out.repeat(Glyphs<Ch>::fromNarrow(' '), pad);
    }
    for (size_t i = 0; i < length; ++i) {
        out.put(text[i]);
    }
    if (spec.left) {
        out.repeat(Glyphs<Ch>::fromNarrow(' '), pad);
    }
}

template <typename Ch>
int32_t format(Ch* destination, int size, int* written, const Ch* fmt, va_list incoming)
{
    if (size <= 0 || destination == nullptr || fmt == nullptr) {
        return KLIB_E_GENERAL;
    }
    // A local copy, so that helpers can take it by reference on every ABI.
    va_list args;
    va_copy(args, incoming);
    Sink<Ch> out(destination, size);
    const Ch* p = fmt;
    while (*p != Ch(0)) {
        if (*p != Ch('%')) {
            out.put(*p++);
            continue;
        }
        ++p;
        if (*p == Ch('%')) {
            out.put(*p++);
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == Ch('0')) {
                spec.zero = true;
            } else if (*p == Ch('-')) {
                spec.left = true;
            } else if (*p == Ch('+')) {
                spec.plus = true;
            } else {
                break;
            }
        }
        constexpr size_t kWidthCap = 0x7FFFFFFF;
        while (*p >= Ch('0') && *p <= Ch('9')) {
            spec.width = spec.width * 10 + static_cast<size_t>(*p - Ch('0'));
            // Clamping at each step keeps a long run of digits from overflowing width; the Sink
            // still limits what is actually written.
            if (spec.width > kWidthCap) {
                spec.width = kWidthCap;
            }
            ++p;
        }
        switch (*p) {
        case Ch('d'): {
            const int v = va_arg(args, int);
            // Negating in unsigned arithmetic also handles INT_MIN: -2147483648 gives magnitude
            // 2147483648. Zero gets no '+' even with the plus flag.
            const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
            const char sign = v < 0 ? '-' : ((spec.plus && v > 0) ? '+' : 0);
            putNumber(out, spec, magnitude, 10, false, sign);
            ++p;
            break;
        }
        case Ch('u'):
            putNumber(out, spec, va_arg(args, unsigned int), 10, false, 0);
            ++p;
            break;
        case Ch('x'):
            putNumber(out, spec, va_arg(args, unsigned int), 16, false, 0);
            ++p;
            break;
        case Ch('X'):
            putNumber(out, spec, va_arg(args, unsigned int), 16, true, 0);
            ++p;
            break;
        case Ch('c'):
            out.put(Glyphs<Ch>::character(args));
            ++p;
            break;
        case Ch('s'):
            putText(out, spec, Glyphs<Ch>::arg(args));
            ++p;
            break;
        // A trailing '%' leaves p on the terminator, and the loop ends. Any flags and width
        // already read are discarded.
        default:
            // Not a conversion: the character is read again as ordinary text.
            break;
        }
    }
    va_end(args);
    const int count = out.finish();
    // written receives the stored count without the terminator, which is less than the full length
    // when the output was cut.
    if (written != nullptr) {
        *written = count;
    }
    return KLIB_OK;
}

} // namespace

int32_t klib_vsnprintf(char* destination, int size, int* written, const char* fmt, va_list args)
{
    return format<char>(destination, size, written, fmt, args);
}

int32_t klib_snprintf(char* destination, int size, int* written, const char* fmt, ...)
{
    va_list args;
    // The variadic wrappers only package their arguments, and each va_start is matched by a va_end
    // after the call.
    va_start(args, fmt);
    const int32_t status = klib_vsnprintf(destination, size, written, fmt, args);
    va_end(args);
    return status;
}

int32_t klib_wvsnprintf(wchar_t* destination, int size, int* written, const wchar_t* fmt, va_list args)
{
    return format<wchar_t>(destination, size, written, fmt, args);
}

int32_t klib_wsnprintf(wchar_t* destination, int size, int* written, const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int32_t status = klib_wvsnprintf(destination, size, written, fmt, args);
    va_end(args);
    return status;
}
