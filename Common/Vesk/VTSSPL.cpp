/*
 * Shows a stored SPL offset added to the main monitor recall level in 0.1 units, and parses a
 * shown figure back into an offset: with level 800, stored 50 shows 85.0 and text 85.0 stores 50.
 */
#include "VTSSPL.h"

#include <climits>

#include "ValueText.h"
#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kLevelForRecall = SMD_ITEM_UID_MonProcMainMonOutLevelForRecall;
constexpr int kLevelOff = -1351;

int level(const VeskMemAPI* api)
{
    return api != nullptr ? api->getValue(kLevelForRecall, 0, 0, nullptr) : 0;
}
} // namespace

std::string VTSSPL::string(int value, const VeskMemAPI* api) const
{
    const int l = level(api);
    // Summed in long long so a large offset cannot overflow int.
    const long long spl = static_cast<long long>(value) + l;
    if (value == 0 || spl < SPL_MIN || spl > SPL_MAX || l == kLevelOff) {
        return "--.-";
    }
    return ValueText::fixed(spl / 10.0, 1);
}

int VTSSPL::value(const std::string& text, const VeskMemAPI* api, bool* ok) const
{
    if (text.empty()) {
        setOk(ok, true);
        return 0;
    }
    double s = 0;
    setOk(ok, ValueText::parseNumber(text, s));
    // A figure reading as 0 returns 0, the value that shows no figure.
    if (s == 0) {
        return 0;
    }
    const long long offset = static_cast<long long>(chkOverflow(s * 10)) - level(api);
    // Clamped into int because subtracting the level can push it outside.
    return offset > INT_MAX ? INT_MAX : offset < INT_MIN ? INT_MIN : static_cast<int>(offset);
}
