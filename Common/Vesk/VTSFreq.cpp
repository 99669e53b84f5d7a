/*
 * Formats 0.1 Hz values in Hz or kHz and parses them back, e.g. 125000 shows as 12.5k and 8000 as
 * 800.0.
 */
#include "VTSFreq.h"

#include "ValueText.h"

std::string VTSFreq::string(int value, const VeskMemAPI*) const
{
    const double f = value / 10.0;
    if (f >= 1000) {
        const double k = f / 1000;
        // Below 10 kHz two decimals are kept, so 15000 shows as 1.50k.
        return ValueText::fixed(k, k < 10 ? 2 : 1) + "k";
    }
    return ValueText::fixed(f, 1);
}

int VTSFreq::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    double n = 0;
    std::size_t end = 0;
    if (!ValueText::parseNumber(text, n, &end)) {
        setOk(ok, false);
        return 0;
    }
    // Only a lower-case k right after the number counts, so 1.5k stores 15000.
    if (end < text.size() && text[end] == 'k') {
        n *= 1000;
    }
    setOk(ok, true);
    return chkOverflow(n * 10);
}
