// Channel pan: C for centre, L<n> and R<n> for the sides.
#pragma once

#include "ValueToString.h"

class VTSPan : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
