// Key switching the LFE filter (SpProcLfeFilter). One parameter for every key: the index of the key's code is
// dropped.
#pragma once

#include "UAFunction.h"

class UALFEFilter : public UAFunction {
public:
    UALFEFilter(VeskMemAPI* api, int) : UAFunction(api, 0, 120) {}
};
