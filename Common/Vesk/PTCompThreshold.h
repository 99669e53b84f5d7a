// Compressor threshold: the interface works in 0.1 dB, the memory in 0.01 dB.
#pragma once

#include "ParameterTable.h"

class PTCompThreshold : public ParameterTable
{
public:
    PTCompThreshold()
        : ParameterTable(-600, 0, 0)
    {
    }
    int toMemAPIValue(int value, CsmdApi*) override { return scaleToStored(value, 10, 0); }
    int fromMemAPIValue(int value) override { return scaleFromStored(value, 10, 0); }
};
