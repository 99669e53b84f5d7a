// Key switching one talkback destination (ComProcTbDestOnForGui).
#pragma once

#include "UAFunction.h"

class UATBDestination : public UAFunction {
public:
    UATBDestination(VeskMemAPI* api, int index) : UAFunction(api, index, 69) {}
};
