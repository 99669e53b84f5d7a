// Key switching the speaker matrix input filters to IIR (SpProcMtrxInFilterTempIir).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAIIRFilterChange : public UAFunction
{
public:
    UAIIRFilterChange(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_SpProcMtrxInFilterTempIir)
    {
    }
};
