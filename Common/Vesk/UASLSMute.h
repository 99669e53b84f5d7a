// Mute key of one studio speaker output over ComProcSlsOnForGui.
#pragma once

#include "UAHeadphoneMute.h"

class UASLSMute : public UAHeadphoneMute {
public:
    UASLSMute(VeskMemAPI* api, int index) : UAHeadphoneMute(api, index, 65) {}
};
