// Mute key over an "on" switch: the key lights while the switch is off, and pressing it turns the switch off.
// Headphones (MonProcHpOn) here; the cue, studio speaker and voice-over keys reuse it on their switches.
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAHeadphoneMute : public UAFunction
{
public:
    UAHeadphoneMute(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_MonProcHpOn)
    {
    }
    void execute(int value) override;
    int getValue() const override;

protected:
    UAHeadphoneMute(VeskMemAPI* api, int index, int address)
        : UAFunction(api, index, address)
    {
    }
};
