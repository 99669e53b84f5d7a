// Speaker set selection: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSpeakerSelect : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"A", "B", "C", "D"};
        return nameAt(names, std::size(names), value);
    }
};
