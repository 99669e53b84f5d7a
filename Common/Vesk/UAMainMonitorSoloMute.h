// Key switching the main monitor solo/mute of one channel (MonProcMainMonSoloSwOn).
#pragma once

#include "UAFunction.h"

class UAMainMonitorSoloMute : public UAFunction {
public:
    UAMainMonitorSoloMute(VeskMemAPI* api, int index) : UAFunction(api, index, 42) {}
};
