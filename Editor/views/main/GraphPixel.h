// Float-to-pixel conversion for the graphs: truncation toward zero, with NaN and out-of-range values held to
// a range far outside any widget, so the conversion is always defined.
#pragma once

#include <cmath>

inline int graphPixel(double v)
{
    constexpr double kLimit = 1.0e6;
    if (std::isnan(v)) {
        return 0;
    }
    if (v > kLimit) {
        return static_cast<int>(kLimit);
    }
    if (v < -kLimit) {
        return static_cast<int>(-kLimit);
    }
    return static_cast<int>(v);
}
