// AES/EBU output labels: "AES Out %d" with the 1-based cell number.
#pragma once

#include "DefaultString.h"

class DSAESOutLabel final : public DefaultString
{
public:
    std::string label(const VeskMemAPI*, int x, int) const override
    {
        return "AES Out " + std::to_string(x + 1);
    }
};
