// Lamp-only key showing the return talkback of one channel (ChProcInRtb).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UARTBStatus : public UAFunction
{
public:
    UARTBStatus(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_ChProcInRtb)
    {
    }
    void execute(int) override { }
};
