// Key selecting one headphone source (MonMtrxHpMainMonSourceSel of the key's source). Outside sum mode a
// key never leaves its source sharing the headphones with others.
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAHeadphoneSource : public UAFunction
{
public:
    UAHeadphoneSource(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_MonMtrxHpMainMonSourceSel)
    {
    }
    void execute(int value) override;
};
