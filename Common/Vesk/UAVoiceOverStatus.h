// Lamp-only key showing whether the voice-over (cough) of one channel is on (ChProcInCoughOn).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAVoiceOverStatus : public UAFunction
{
public:
    UAVoiceOverStatus(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_ChProcInCoughOn)
    {
    }
    void execute(int) override { }
};
