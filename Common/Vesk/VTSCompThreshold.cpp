/*
 * Threshold stored times 100: -1250 shows as -12.5, and parsing multiplies by 100.
 */
#include "VTSCompThreshold.h"

#include "ValueText.h"

std::string VTSCompThreshold::string(int value, const VeskMemAPI*) const
{
    return scaled(value, 100, 1);
}

int VTSCompThreshold::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, 100, ok);
}
