#include "EqEdit.h"

#include "smd_item_uid.h"
#include <iterator>

namespace {
// Filter switches and frequencies, EQ switch, curve type, band frequencies, gains, the three Q kinds, band
// types.
const int kEqAddresses[] = {
    SMD_ITEM_UID_ChProcInFilterHpfOn,   SMD_ITEM_UID_ChProcInFilterHpfFreq, SMD_ITEM_UID_ChProcInFilterLpfOn,
    SMD_ITEM_UID_ChProcInFilterLpfFreq, SMD_ITEM_UID_ChProcInEqOn,          SMD_ITEM_UID_ChProcInEqCurveType,
    SMD_ITEM_UID_ChProcInEqFreq,        SMD_ITEM_UID_ChProcInEqGain,        SMD_ITEM_UID_ChProcInEqQPeak,
    SMD_ITEM_UID_ChProcInEqQShelv,      SMD_ITEM_UID_ChProcInEqQNotch,      SMD_ITEM_UID_ChProcInEqType,
};
} // namespace

EqEdit::EqEdit(VeskMemAPI* api)
    : ParamEdit(api, kEqAddresses, static_cast<int>(std::size(kEqAddresses)))
{
}
