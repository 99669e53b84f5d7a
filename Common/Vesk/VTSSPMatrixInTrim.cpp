#include "VTSSPMatrixInTrim.h"

#include "VeskMemAPI.h"

namespace {
constexpr int kLfeTrimOn = 121;
constexpr int kLfeTrim = 122;
constexpr int kInType = 126;
}

std::string VTSSPMatrixInTrim::string(int value, const VeskMemAPI* api) const
{
    double sum = value;
    if (api != nullptr && api->getValue(kLfeTrimOn, 0, 0, nullptr) != 0
        && api->getValue(kInType, x(), 0, nullptr) == TYPE_LFE) {
        sum += api->getValue(kLfeTrim, 0, 0, nullptr);
    }
    return scaled(sum, 10, 1);
}

int VTSSPMatrixInTrim::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, 10, ok);
}
