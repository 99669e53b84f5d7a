// Key recalling snapshot index (0..19) of the current scene; lit while that snapshot is the one last stored
// or recalled (DevSnapshotRecentNum). Observes no parameter: the memory API announces its lamp itself.
#pragma once

#include "UAFunction.h"

class UASnapshotRecall : public UAFunction
{
public:
    UASnapshotRecall(VeskMemAPI* api, int index)
        : UAFunction(api, index, kNoAddress)
    {
    }
    // Every press recalls, whatever the value.
    void execute(int value) override;
    int getValue() const override;
};
