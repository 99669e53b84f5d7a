// Clock source lock state: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSLockStatus : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"Unlock", "Lock"};
        return nameAt(names, std::size(names), value);
    }
};
