// Speaker matrix input filter method: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterMethod : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"IIR", "FIR", "THRU"};
        return nameAt(names, std::size(names), value);
    }
};
