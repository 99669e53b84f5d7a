/*
 * Converts assign dim levels with divisor 10, so stored -125 shows as -12.5.
 */
#include "VTSAssignDim.h"

#include "ValueText.h"

std::string VTSAssignDim::string(int value, const VeskMemAPI*) const
{
    return scaled(value, 10, 1);
}

int VTSAssignDim::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, 10, ok);
}
