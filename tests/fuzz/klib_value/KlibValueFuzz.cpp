// Feeds arbitrary bytes to the value parsers with the input's size as the
// limit and no terminator behind it, so any read past the limit is caught.
// The first byte picks the base of the integer parsers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KVariant.h"
#include "klib_str2KVariant.h"
#include "klib_value.h"

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096) {
        return 0;
    }
    const int base = data[0] % 38 == 1 ? 0 : data[0] % 38; // mostly valid, sometimes 1 or 37
    const std::vector<char> text(data + 1, data + size);
    const char* p = text.empty() ? nullptr : text.data();
    const auto limit = static_cast<uint32_t>(text.size());
    const char* end = nullptr;

    if (p != nullptr) {
        int32_t value = 0;
        const int32_t status = klib_strntol(&value, p, &end, base, limit);
        if (status != static_cast<int32_t>(0x80000001)) {
            check(end >= p && end <= p + limit);
        }
        uint32_t uvalue = 0;
        klib_strntoul(&uvalue, p, &end, base, limit);
        double dvalue = 0;
        check(klib_strntod(&dvalue, p, &end, limit) == 0);
        check(end >= p && end <= p + limit);
    }

    klib_value32 cell{};
    int32_t kind = -1;
    const int32_t result = klib_str2value(&cell, &kind, p, limit);
    if (result >= 0) {
        check(result == 0 || result == 1);
        check(kind >= 0 && kind <= 2);
        // The value pointer is optional and changes nothing else.
        int32_t kindOnly = -1;
        check(klib_str2value(nullptr, &kindOnly, p, limit) == result && kindOnly == kind);
    }

    KLIB::KVariant variant;
    CATEGORY_KLIB_TYPE category = CATEGORY_KLIB_UNSIGNED;
    const int32_t converted = klib_str2KVariant(&variant, &category, p, limit);
    check(converted == result);
    if (converted >= 0) {
        const int32_t expectedType[] = {KLIB::KVariant::TYPE_UINT32, KLIB::KVariant::TYPE_INT32,
                                        KLIB::KVariant::TYPE_FLOAT};
        check(variant.getType() == expectedType[kind]);
    } else {
        check(!variant.isValid());
    }
    return 0;
}
