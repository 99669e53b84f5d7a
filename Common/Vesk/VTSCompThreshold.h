// Compressor threshold in 0.01 dB, shown with one decimal.
#pragma once

#include "ValueToString.h"

class VTSCompThreshold : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
