// Main monitor and headphone levels in 0.1 dB; -1351 is minus infinity.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTMasterLv : public ParameterTable
{
public:
    PTMasterLv()
        : ParameterTable(kPTMasterLvEntries, kPTMasterLvCount, 0)
    {
    }
};
