// Key switching the headphone source sum mode (MonMtrxHpMainMonSourceSum). One parameter for every key: the
// index of the key's code is dropped.
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAHeadphoneSourceSum : public UAFunction
{
public:
    UAHeadphoneSourceSum(VeskMemAPI* api, int)
        : UAFunction(api, 0, SMD_ITEM_UID_MonMtrxHpMainMonSourceSum)
    {
    }
};
