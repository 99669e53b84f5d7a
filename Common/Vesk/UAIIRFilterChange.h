// Key switching the speaker matrix input filters to IIR (SpProcMtrxInFilterTempIir).
#pragma once

#include "UAFunction.h"

class UAIIRFilterChange : public UAFunction {
public:
    UAIIRFilterChange(VeskMemAPI* api, int index) : UAFunction(api, index, 132) {}
};
