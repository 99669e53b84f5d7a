// A value shown divided by a fixed power of ten, with as many decimals as the power.
#pragma once

#include "ValueToString.h"

class VTSPart : public ValueToString
{
public:
    explicit VTSPart(double divisor);

    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;

private:
    double m_divisor;
    int m_decimals;
};
