// Speaker matrix input trim in 0.1 dB; an LFE input shows the LFE trim added while that trim is on.
#pragma once

#include "ValueToString.h"

class VTSSPMatrixInTrim : public ValueToString
{
public:
    static constexpr int TYPE_LFE = 2;

    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
