// Key switching one generic function (DevGenfuncForGui).
#pragma once

#include "UAFunction.h"

class UAGenericFunction : public UAFunction {
public:
    UAGenericFunction(VeskMemAPI* api, int index) : UAFunction(api, index, 191) {}
};
