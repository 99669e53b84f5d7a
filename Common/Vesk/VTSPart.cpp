/*
 * Scales by a divisor chosen at construction and takes the decimals from its power of ten: 100
 * gives two, so 1234 reads 12.34.
 */
#include "VTSPart.h"

#include <cmath>

VTSPart::VTSPart(double divisor)
    : m_divisor(divisor)
    , m_decimals(divisor > 0 ? static_cast<int>(std::lround(std::log10(divisor))) : 0)
{
}

std::string VTSPart::string(int value, const VeskMemAPI*) const
{
    // A zero divisor shows nothing.
    if (m_divisor == 0) {
        return std::string();
    }
    return scaled(value, m_divisor, m_decimals);
}

int VTSPart::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, m_divisor, ok);
}
