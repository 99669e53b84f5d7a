// EQ Q times 1000, shown with two decimals.
#pragma once

#include "ValueToString.h"

class VTSEqQ : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
