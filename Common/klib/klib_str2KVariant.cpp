/*
 * Parses a numeric literal with klib_str2value and stores it in a KVariant whose type follows the
 * reported kind, copying that kind into the category.
 */
#include "klib_str2KVariant.h"

#include "klib_constant.h"
#include "klib_status.h"
#include "klib_value.h"

int32_t klib_str2KVariant(KLIB::KVariant* variant, CATEGORY_KLIB_TYPE* category, const char* text,
                          uint32_t limit)
{
    if (variant == nullptr || category == nullptr) {
        return KLIB_E_INVALID_ARG;
    }
    klib_value32 value{};
    int32_t kind = 0;
    const int32_t result = klib_str2value(&value, &kind, text, limit);
    // On failure neither the variant nor the category is touched; a positive result such as 1
    // falls through and is returned unchanged.
    if (result < 0) {
        return result;
    }
    KLIB::KVariant& out = *variant;
    if (static_cast<unsigned int>(kind) == K_CONSTANT_UINT(KLIB_VALUE_FLOAT)) {
        out = value.f32;
    } else if (static_cast<unsigned int>(kind) == K_CONSTANT_UINT(KLIB_VALUE_NEGATIVE)) {
        out = static_cast<int>(value.s32);
    } else {
        out = static_cast<unsigned int>(value.u32);
    }
    *category = static_cast<CATEGORY_KLIB_TYPE>(kind);
    return result;
}
