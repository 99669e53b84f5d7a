// Key switching the headphone source sum mode (MonMtrxHpMainMonSourceSum). One parameter for every key: the
// index of the key's code is dropped.
#pragma once

#include "UAFunction.h"

class UAHeadphoneSourceSum : public UAFunction {
public:
    UAHeadphoneSourceSum(VeskMemAPI* api, int) : UAFunction(api, 0, 14) {}
};
