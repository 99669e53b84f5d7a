// Frequency in 0.1 Hz, shown in Hz or kHz; a lower-case k after the number means kHz.
#pragma once

#include "ValueToString.h"

class VTSFreq : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
