// Peaking EQ Q times 1000.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTEqQPeak : public ParameterTable
{
public:
    // The interface range is 0..count-1, and index 23 is the default.
    PTEqQPeak()
        : ParameterTable(kPTEqQPeakEntries, kPTEqQPeakCount, 23)
    {
    }
};
