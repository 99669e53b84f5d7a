// Analog output labels: "Analog Out %d" with the 1-based cell number.
#pragma once

#include "DefaultString.h"

class DSAnalogOutLabel final : public DefaultString
{
public:
    std::string label(const VeskMemAPI*, int x, int) const override
    {
        return "Analog Out " + std::to_string(x + 1);
    }
};
