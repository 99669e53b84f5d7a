// Key switching the LFE trim (SpProcLfeTrimOn).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UALFETrim : public UAFunction
{
public:
    UALFETrim(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_SpProcLfeTrimOn)
    {
    }
};
