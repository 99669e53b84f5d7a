// Key selecting one headphone source (MonMtrxHpMainMonSourceSel of the key's source). Outside sum mode a
// key never leaves its source sharing the headphones with others.
#pragma once

#include "UAFunction.h"

class UAHeadphoneSource : public UAFunction {
public:
    UAHeadphoneSource(VeskMemAPI* api, int index) : UAFunction(api, index, 13) {}
    void execute(int value) override;
};
