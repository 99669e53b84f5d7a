// Key switching the LFE filter (SpProcLfeFilter). One parameter for every key: the index of the key's code is
// dropped.
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UALFEFilter : public UAFunction
{
public:
    UALFEFilter(VeskMemAPI* api, int)
        : UAFunction(api, 0, SMD_ITEM_UID_SpProcLfeFilter)
    {
    }
};
