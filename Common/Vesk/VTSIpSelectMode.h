// IP address mode: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

// The stored value is the table position: 0 is Link Local, 1 is DHCP, and 2 and 3 are the two
// static modes.
class VTSIpSelectMode : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"Link Local", "DHCP", "Static IP(UnitID)", "Static IP(Manual)"};
        return nameAt(names, std::size(names), value);
    }
};
