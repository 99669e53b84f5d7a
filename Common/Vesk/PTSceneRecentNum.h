// Recent scene and snapshot numbers: stored 0 means none (-1), stored n means library index n - 1.
#pragma once

#include "ParameterTable.h"

class PTSceneRecentNum : public ParameterTable
{
public:
    PTSceneRecentNum()
        : ParameterTable(-1, 19, -1)
    {
    }
    int toMemAPIValue(int value, CsmdApi*) override { return scaleToStored(value, 1, 1); }
    int fromMemAPIValue(int value) override { return scaleFromStored(value, 1, 1); }
};
