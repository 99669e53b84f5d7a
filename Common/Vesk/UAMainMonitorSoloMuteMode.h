// Key switching the main monitor solo/mute mode (MonProcMainMonSoloSwMode).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAMainMonitorSoloMuteMode : public UAFunction
{
public:
    UAMainMonitorSoloMuteMode(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_MonProcMainMonSoloSwMode)
    {
    }
};
