// Channel EQ curve type: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSEQCurveType : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"};
        return nameAt(names, std::size(names), value);
    }
};
