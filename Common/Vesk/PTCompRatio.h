// Compressor ratio times 100; 65535 is infinity.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTCompRatio : public ParameterTable
{
public:
    PTCompRatio()
        : ParameterTable(kPTCompRatioEntries, kPTCompRatioCount, 0)
    {
    }
};
