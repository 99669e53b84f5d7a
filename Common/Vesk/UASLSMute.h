// Mute key of one studio speaker output over ComProcSlsOnForGui.
#pragma once

#include "UAHeadphoneMute.h"
#include "smd_item_uid.h"

class UASLSMute : public UAHeadphoneMute
{
public:
    UASLSMute(VeskMemAPI* api, int index)
        : UAHeadphoneMute(api, index, SMD_ITEM_UID_ComProcSlsOnForGui)
    {
    }
};
