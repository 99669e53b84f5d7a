// Displayed SPL: the stored offset plus the main monitor level; no figure outside the calibrated range.
#pragma once

#include "ValueToString.h"

class VTSSPL : public ValueToString
{
public:
    static constexpr int SPL_MIN = 400;
    static constexpr int SPL_MAX = 1200;

    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
