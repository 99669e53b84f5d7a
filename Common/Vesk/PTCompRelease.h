// Compressor release in tenths of the displayed unit.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTCompRelease : public ParameterTable
{
public:
    PTCompRelease()
        : ParameterTable(kPTCompReleaseEntries, kPTCompReleaseCount, 227)
    {
    }
};
