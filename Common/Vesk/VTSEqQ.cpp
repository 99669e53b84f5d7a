/*
 * Q stored times 1000: 1500 shows as 1.50, and parsing 1.5 gives 1500.
 */
#include "VTSEqQ.h"

#include "ValueText.h"

std::string VTSEqQ::string(int value, const VeskMemAPI*) const
{
    return scaled(value, 1000, 2);
}

int VTSEqQ::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, 1000, ok);
}
