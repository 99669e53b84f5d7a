// Key switching the main monitor solo/mute mode (MonProcMainMonSoloSwMode).
#pragma once

#include "UAFunction.h"

class UAMainMonitorSoloMuteMode : public UAFunction {
public:
    UAMainMonitorSoloMuteMode(VeskMemAPI* api, int index) : UAFunction(api, index, 41) {}
};
