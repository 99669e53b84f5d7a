// Speaker matrix input filter type: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterType : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"HPF", "LPF", "THRU"};
        return nameAt(names, std::size(names), value);
    }
};
