// Channel strip names: "CH %d" with the 1-based cell number.
#pragma once

#include "DefaultString.h"

class DSChName final : public DefaultString
{
public:
    std::string label(const VeskMemAPI*, int x, int) const override { return "CH " + std::to_string(x + 1); }
};
