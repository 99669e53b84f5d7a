#include "CompEdit.h"

#include "smd_item_uid.h"
#include <iterator>

namespace {
// Switch, threshold, ratio, attack, release, knee, input and output gain.
const int kCompAddresses[] = {
    SMD_ITEM_UID_ChProcInCompOn,     SMD_ITEM_UID_ChProcInCompThreshold, SMD_ITEM_UID_ChProcInCompRatio,
    SMD_ITEM_UID_ChProcInCompAttack, SMD_ITEM_UID_ChProcInCompRelease,   SMD_ITEM_UID_ChProcInCompKnee,
    SMD_ITEM_UID_ChProcInCompInGain, SMD_ITEM_UID_ChProcInCompOutGain,
};
} // namespace

CompEdit::CompEdit(VeskMemAPI* api)
    : ParamEdit(api, kCompAddresses, static_cast<int>(std::size(kCompAddresses)))
{
}
