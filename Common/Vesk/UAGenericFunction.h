// Key switching one generic function (DevGenfuncForGui).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UAGenericFunction : public UAFunction
{
public:
    UAGenericFunction(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_DevGenfuncForGui)
    {
    }
};
