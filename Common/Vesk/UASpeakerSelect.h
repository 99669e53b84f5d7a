// Key selecting speaker set index + 1 (SpProcSel); pressing it off returns to no set only while its own set
// is selected.
#pragma once

#include "UAFunction.h"

class UASpeakerSelect : public UAFunction
{
public:
    UASpeakerSelect(VeskMemAPI* api, int index);
    ~UASpeakerSelect() override;
    void execute(int value) override;
    int getValue() const override;
};
