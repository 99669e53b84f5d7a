// Key forcing the voice-over (cough) of one channel through (ChProcInCoughForceOnForGui).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAVoiceOverThrough : public UAFunction
{
public:
    UAVoiceOverThrough(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_ChProcInCoughForceOnForGui)
    {
    }
};
