// Mute key of one cue output over ComProcCueOnForGui.
#pragma once

#include "UAHeadphoneMute.h"

class UACueMute : public UAHeadphoneMute {
public:
    UACueMute(VeskMemAPI* api, int index) : UAHeadphoneMute(api, index, 62) {}
};
