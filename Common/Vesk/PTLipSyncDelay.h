// Lip-sync delay: the memory counts half steps of the interface unit.
#pragma once

#include "ParameterTable.h"

class PTLipSyncDelay : public ParameterTable
{
public:
    PTLipSyncDelay();
    int toMemAPIValue(int value, CsmdApi*) override { return scaleToStored(value, 2, 0); }
    int fromMemAPIValue(int value) override { return scaleFromStored(value, 2, 0); }
};
