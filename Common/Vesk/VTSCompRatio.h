// Compressor ratio times 100; 65535 is infinity, shown as oo:1.
#pragma once

#include "ValueToString.h"

class VTSCompRatio : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
