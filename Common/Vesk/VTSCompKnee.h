// Compressor knee by name; parsing matches the names ignoring letter case.
#pragma once

#include "ValueToString.h"

class VTSCompKnee : public ValueToString
{
public:
    static const char* const s_kneeType[6];

    std::string string(int value, const VeskMemAPI* api) const override;
    int value(const std::string& text, const VeskMemAPI* api, bool* ok) const override;
};
