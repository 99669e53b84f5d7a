// Lamp-only key showing whether the voice-over (cough) of one channel is on (ChProcInCoughOn).
#pragma once

#include "UAFunction.h"

class UAVoiceOverStatus : public UAFunction {
public:
    UAVoiceOverStatus(VeskMemAPI* api, int index) : UAFunction(api, index, 81) {}
    void execute(int) override {}
};
