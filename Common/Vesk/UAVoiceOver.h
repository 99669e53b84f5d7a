// Voice-over (cough) key of one channel over ChProcInCoughOnForGui, lit while the channel is coughed.
#pragma once

#include "UAHeadphoneMute.h"
#include "smd_item_uid.h"

class UAVoiceOver : public UAHeadphoneMute
{
public:
    UAVoiceOver(VeskMemAPI* api, int index)
        : UAHeadphoneMute(api, index, SMD_ITEM_UID_ChProcInCoughOnForGui)
    {
    }
};
