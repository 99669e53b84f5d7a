// Speaker matrix input filter type of an LFE input: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterTypeLfe : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"LPF", "THRU"};
        return nameAt(names, std::size(names), value);
    }
};
