// Key selecting a main monitor source (MonMtrxMainMonSourceSel of the key's source).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UACustomFunction : public UAFunction
{
public:
    UACustomFunction(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_MonMtrxMainMonSourceSel)
    {
    }
};
