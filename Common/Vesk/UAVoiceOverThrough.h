// Key forcing the voice-over (cough) of one channel through (ChProcInCoughForceOnForGui).
#pragma once

#include "UAFunction.h"

class UAVoiceOverThrough : public UAFunction {
public:
    UAVoiceOverThrough(VeskMemAPI* api, int index) : UAFunction(api, index, 84) {}
};
