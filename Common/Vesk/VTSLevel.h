// Levels in 0.1 dB; -1351 and below are minus infinity, shown as -oo.
#pragma once

#include "ValueToString.h"

class VTSLevel : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
