// Channel EQ band type: the middle bands offer a notch, the outer bands a shelf.
#pragma once

#include "ValueToString.h"

class VTSEQType : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
};
