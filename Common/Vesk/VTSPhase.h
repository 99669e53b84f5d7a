// Channel phase: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

// Only the display direction is overridden: 0 shows Normal and 1 shows Reverse, by table position.
class VTSPhase : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"Normal", "Reverse"};
        return nameAt(names, std::size(names), value);
    }
};
