// Speaker matrix output delay: the memory counts half steps (0..3000), the interface whole ones (0..1500).
#pragma once

#include "ParameterTable.h"

class PTSpMatrixDelay : public ParameterTable
{
public:
    PTSpMatrixDelay()
        : ParameterTable(0, 1500, 0)
    {
    }
    int toMemAPIValue(int value, CsmdApi*) override { return scaleToStored(value, 2, 0); }
    int fromMemAPIValue(int value) override { return scaleFromStored(value, 2, 0); }
};
