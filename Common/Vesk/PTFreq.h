// Frequencies in 0.1 Hz, 20 Hz to 20 kHz in steps of 1/80 decade; the default depends on the filter or band.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTFreq : public ParameterTable
{
public:
    PTFreq()
        : ParameterTable(kPTFreqEntries, kPTFreqCount, 0)
    {
    }
    int def(int address, int x, int y, CsmdApi* api) override;
};
