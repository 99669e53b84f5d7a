// Key switching the main monitor solo/mute of one channel (MonProcMainMonSoloSwOn).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAMainMonitorSoloMute : public UAFunction
{
public:
    UAMainMonitorSoloMute(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_MonProcMainMonSoloSwOn)
    {
    }
};
