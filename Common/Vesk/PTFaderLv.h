// Channel fader level in 0.1 dB; -1351 is minus infinity.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTFaderLv : public ParameterTable
{
public:
    PTFaderLv()
        : ParameterTable(kPTFaderLvEntries, kPTFaderLvCount, 190)
    {
    }
};
