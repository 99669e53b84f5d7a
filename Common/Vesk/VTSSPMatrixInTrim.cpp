/*
 * Shows a matrix input trim in tenths of a dB, adding the LFE trim item when that trim is on and
 * input x() is of type LFE; parsing only multiplies the text by ten.
 */
#include "VTSSPMatrixInTrim.h"

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kLfeTrimOn = SMD_ITEM_UID_SpProcLfeTrimOn;
constexpr int kLfeTrim = SMD_ITEM_UID_SpProcLfeTrim;
constexpr int kInType = SMD_ITEM_UID_SpProcMtrxInType;
} // namespace

std::string VTSSPMatrixInTrim::string(int value, const VeskMemAPI* api) const
{
    // Example: a stored 15 plus an LFE trim of -30 gives -15, shown as "-1.5".
    double sum = value;
    if (api != nullptr && api->getValue(kLfeTrimOn, 0, 0, nullptr) != 0 &&
        api->getValue(kInType, x(), 0, nullptr) == TYPE_LFE) {
        sum += api->getValue(kLfeTrim, 0, 0, nullptr);
    }
    return scaled(sum, 10, 1);
}

int VTSSPMatrixInTrim::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    return parseScaled(text, 10, ok);
}
