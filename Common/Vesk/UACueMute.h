// Mute key of one cue output over ComProcCueOnForGui.
#pragma once

#include "UAHeadphoneMute.h"
#include "smd_item_uid.h"

class UACueMute : public UAHeadphoneMute
{
public:
    UACueMute(VeskMemAPI* api, int index)
        : UAHeadphoneMute(api, index, SMD_ITEM_UID_ComProcCueOnForGui)
    {
    }
};
