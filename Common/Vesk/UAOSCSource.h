// Key selecting the oscillator source index (MonProcOscSourceSel); pressing it again selects nothing else.
#pragma once

#include "UAFunction.h"

class UAOSCSource : public UAFunction
{
public:
    UAOSCSource(VeskMemAPI* api, int index);
    ~UAOSCSource() override;
    void execute(int value) override;
    int getValue() const override;
};
