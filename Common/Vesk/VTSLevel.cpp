/*
 * Converts 0.1 dB levels with one decimal, e.g. -125 as -12.5; -oo or -inf in any letter case
 * parses to -1351.
 */
#include "VTSLevel.h"

#include "ValueText.h"

std::string VTSLevel::string(int value, const VeskMemAPI*) const
{
    if (value <= -1351) {
        return "-oo";
    }
    return scaled(value, 10, 1);
}

int VTSLevel::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    const std::string t = ValueText::lower(text);
    if (t == "-oo" || t == "-inf") {
        setOk(ok, true);
        return -1351;
    }
    return parseScaled(text, 10, ok);
}
