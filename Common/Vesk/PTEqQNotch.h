// Notch EQ Q times 1000.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTEqQNotch : public ParameterTable
{
public:
    // The interface range is 0..count-1, and index 20 is the default.
    PTEqQNotch()
        : ParameterTable(kPTEqQNotchEntries, kPTEqQNotchCount, 20)
    {
    }
};
