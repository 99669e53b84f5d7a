// Lamp-only key showing the return talkback of one channel (ChProcInRtb).
#pragma once

#include "UAFunction.h"

class UARTBStatus : public UAFunction {
public:
    UARTBStatus(VeskMemAPI* api, int index) : UAFunction(api, index, 85) {}
    void execute(int) override {}
};
