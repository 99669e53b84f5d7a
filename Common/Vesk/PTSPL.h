// SPL offset: keeps offset plus main monitor level within the displayable SPL range; pushing further outward
// goes exactly one step beyond the bound, where the formatter shows no figure.
#pragma once

#include "ParameterTable.h"

class PTSPL : public ParameterTable
{
public:
    PTSPL()
        : ParameterTable(0, 2550, 0)
    {
    }
    // Reads the engine; the caller holds the memory lock.
    int toMemAPIValue(int value, CsmdApi* api) override;
};
