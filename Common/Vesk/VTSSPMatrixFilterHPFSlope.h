// Speaker matrix input high-pass slope: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterHPFSlope : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"};
        return nameAt(names, std::size(names), value);
    }
};
