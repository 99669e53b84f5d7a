// Assign dim levels in 0.1 dB.
#pragma once

#include "ValueToString.h"

// Both directions scale by 10, so text 12.5 parses back to 125.
class VTSAssignDim : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
