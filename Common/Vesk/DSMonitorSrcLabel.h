// Main monitor source labels: "Src %d" with the 1-based cell number.
#pragma once

#include "DefaultString.h"

class DSMonitorSrcLabel final : public DefaultString
{
public:
    std::string label(const VeskMemAPI*, int x, int) const override { return "Src " + std::to_string(x + 1); }
};
