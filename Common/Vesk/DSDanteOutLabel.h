// Dante output labels: "Dante Out %d" with the 1-based cell number.
#pragma once

#include "DefaultString.h"

class DSDanteOutLabel final : public DefaultString
{
public:
    std::string label(const VeskMemAPI*, int x, int) const override
    {
        return "Dante Out " + std::to_string(x + 1);
    }
};
