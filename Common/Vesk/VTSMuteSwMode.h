// Mute switch mode: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSMuteSwMode : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"Mute", "On"};
        return nameAt(names, std::size(names), value);
    }
};
