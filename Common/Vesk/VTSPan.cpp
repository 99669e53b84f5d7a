/*
 * Converts pan values: 0 is C, negatives are L with the magnitude, and positives are R. Parsing
 * accepts a bare integer, c, or l/r followed by a count, bounded by the parameter's range.
 */
#include "VTSPan.h"

#include <algorithm>

#include "ValueText.h"
#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kPan = SMD_ITEM_UID_ChProcInOutputPan;
}

std::string VTSPan::string(int value, const VeskMemAPI*) const
{
    if (value == 0) {
        return "C";
    }
    if (value < 0) {
        // Widened before negation so the most negative int still gives its magnitude.
        return "L" + std::to_string(-static_cast<long long>(value));
    }
    return "R" + std::to_string(value);
}

int VTSPan::value(const std::string& text, const VeskMemAPI* api, bool* ok) const
{
    if (text.empty()) {
        setOk(ok, false);
        return 0;
    }
    // Without an api the range falls back to -63..63.
    const int lo = api != nullptr ? api->getMinimumValue(kPan, x(), y(), nullptr) : -63;
    const int hi = api != nullptr ? api->getMaximumValue(kPan, x(), y(), nullptr) : 63;
    const std::string t = ValueText::lower(text);
    int n = 0;
    if (ValueText::parseInt(t, n)) {
        setOk(ok, true);
        return std::clamp(n, lo, hi);
    }
    if (t == "c") {
        setOk(ok, true);
        return 0;
    }
    const char side = t[0];
    if (!ValueText::parseInt(t.substr(1), n) || n < 0) {
        setOk(ok, false);
        return 0;
    }
    // Both sides are capped at hi, so l70 with hi 63 gives -63.
    n = std::min(n, hi);
    // Any other leading letter still returns n but reports failure.
    setOk(ok, side == 'l' || side == 'r');
    return side == 'l' ? -n : n;
}
