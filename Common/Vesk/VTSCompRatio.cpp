/*
 * Formats and parses ratios stored times 100, e.g. 250 as 2.50:1 and 2000 as 20:1, with 65535 as
 * infinity.
 */
#include "VTSCompRatio.h"

#include "ValueText.h"

std::string VTSCompRatio::string(int value, const VeskMemAPI*) const
{
    if (value >= 65535) {
        return "oo:1";
    }
    return scaled(value, 100, value >= 1000 ? 0 : 2) + ":1";
}

int VTSCompRatio::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    // Only the text before a colon is checked for oo or inf, case ignored; without a colon the
    // whole text is checked.
    const std::string head = ValueText::lower(text.substr(0, text.find(':')));
    if (head == "oo" || head == "inf") {
        setOk(ok, true);
        return 65535;
    }
    return parseScaled(text, 100, ok);
}
