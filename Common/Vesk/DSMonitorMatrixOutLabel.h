// Monitor (and speaker) matrix output labels: the block the engine allocated the output to, and its side.
#pragma once

#include "DefaultString.h"

class DSMonitorMatrixOutLabel final : public DefaultString
{
public:
    std::string label(const VeskMemAPI* api, int x, int y) const override;
};
