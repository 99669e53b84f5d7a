// Key switching the LFE trim (SpProcLfeTrimOn).
#pragma once

#include "UAFunction.h"

class UALFETrim : public UAFunction {
public:
    UALFETrim(VeskMemAPI* api, int index) : UAFunction(api, index, 121) {}
};
