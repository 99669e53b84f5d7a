// Shelving EQ Q times 1000.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTEqQShelv : public ParameterTable
{
public:
    // The interface range is 0..count-1, and index 14 is the default.
    PTEqQShelv()
        : ParameterTable(kPTEqQShelvEntries, kPTEqQShelvCount, 14)
    {
    }
};
