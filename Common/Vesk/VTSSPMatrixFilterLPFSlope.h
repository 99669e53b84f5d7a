// Speaker matrix input low-pass slope: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterLPFSlope : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"24dB/Butt", "24dB/Link"};
        return nameAt(names, std::size(names), value);
    }
};
