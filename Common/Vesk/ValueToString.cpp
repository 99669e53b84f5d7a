/*
 * Base formatter behaviour and the helpers subclasses build on. The default is plain integer text,
 * and the helpers give index-to-name lookup and fixed-point scaling in both directions. Doubles
 * are forced into the int range.
 */
#include "ValueToString.h"

#include <climits>
#include <cmath>

#include "ValueText.h"

ValueToString::~ValueToString() = default;

std::string ValueToString::string(int value, const VeskMemAPI*) const
{
    return std::to_string(value);
}

int ValueToString::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    int v = 0;
    if (!ValueText::parseInt(text, v)) {
        setOk(ok, false);
        return 0;
    }
    setOk(ok, true);
    return v;
}

int ValueToString::chkOverflow(double v) const
{
    if (std::isnan(v)) {
        return INT_MIN;
    }
    // std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; infinities clamp
    // at the int limits.
    const double r = std::round(v);
    if (r > static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (r < static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

std::string ValueToString::nameAt(const char* const* names, std::size_t count, int v)
{
    if (v < 0 || static_cast<std::size_t>(v) >= count) {
        return std::string();
    }
    return names[v];
}

std::string ValueToString::scaled(double v, double divisor, int decimals)
{
    return ValueText::fixed(v / divisor, decimals);
}

int ValueToString::parseScaled(const std::string& text, double factor, bool* ok) const
{
    double n = 0;
    // Without a number n stays 0, so 0 is returned.
    setOk(ok, ValueText::parseNumber(text, n));
    return chkOverflow(n * factor);
}
