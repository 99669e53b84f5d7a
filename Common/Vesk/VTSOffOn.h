// Switches: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

// Stored 0 shows Off and 1 shows On; the table order fixes which value each name stands for.
class VTSOffOn : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"Off", "On"};
        return nameAt(names, std::size(names), value);
    }
};
