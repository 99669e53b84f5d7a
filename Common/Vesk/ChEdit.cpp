#include "ChEdit.h"

#include <iterator>

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kChName = SMD_ITEM_UID_ChProcInName;
// Everything init resets: source selection, trim .. fader level, pan, insert return patch.
const int kInitAddresses[] = {
    SMD_ITEM_UID_ChProcInSourceSel,   SMD_ITEM_UID_ChProcInTrim,
    SMD_ITEM_UID_ChProcInPhase,       SMD_ITEM_UID_ChProcInEffectOrder,
    SMD_ITEM_UID_ChProcInFilterHpfOn, SMD_ITEM_UID_ChProcInFilterHpfFreq,
    SMD_ITEM_UID_ChProcInFilterLpfOn, SMD_ITEM_UID_ChProcInFilterLpfFreq,
    SMD_ITEM_UID_ChProcInEqOn,        SMD_ITEM_UID_ChProcInEqCurveType,
    SMD_ITEM_UID_ChProcInEqFreq,      SMD_ITEM_UID_ChProcInEqGain,
    SMD_ITEM_UID_ChProcInEqQPeak,     SMD_ITEM_UID_ChProcInEqQShelv,
    SMD_ITEM_UID_ChProcInEqQNotch,    SMD_ITEM_UID_ChProcInEqType,
    SMD_ITEM_UID_ChProcInCompOn,      SMD_ITEM_UID_ChProcInCompThreshold,
    SMD_ITEM_UID_ChProcInCompRatio,   SMD_ITEM_UID_ChProcInCompAttack,
    SMD_ITEM_UID_ChProcInCompRelease, SMD_ITEM_UID_ChProcInCompKnee,
    SMD_ITEM_UID_ChProcInCompInGain,  SMD_ITEM_UID_ChProcInCompOutGain,
    SMD_ITEM_UID_ChProcInInsertOn,    SMD_ITEM_UID_ChProcInInsertTrim,
    SMD_ITEM_UID_ChProcInFaderOn,     SMD_ITEM_UID_ChProcInFaderLevel,
    SMD_ITEM_UID_ChProcInOutputPan,   SMD_ITEM_UID_ChProcInInsertRtnInPatch,
};
// Copy and paste leave the source selection, the fader and the insert return patch alone.
const int kCopyAddresses[] = {
    SMD_ITEM_UID_ChProcInTrim,          SMD_ITEM_UID_ChProcInPhase,         SMD_ITEM_UID_ChProcInEffectOrder,
    SMD_ITEM_UID_ChProcInFilterHpfOn,   SMD_ITEM_UID_ChProcInFilterHpfFreq, SMD_ITEM_UID_ChProcInFilterLpfOn,
    SMD_ITEM_UID_ChProcInFilterLpfFreq, SMD_ITEM_UID_ChProcInEqOn,          SMD_ITEM_UID_ChProcInEqCurveType,
    SMD_ITEM_UID_ChProcInEqFreq,        SMD_ITEM_UID_ChProcInEqGain,        SMD_ITEM_UID_ChProcInEqQPeak,
    SMD_ITEM_UID_ChProcInEqQShelv,      SMD_ITEM_UID_ChProcInEqQNotch,      SMD_ITEM_UID_ChProcInEqType,
    SMD_ITEM_UID_ChProcInCompOn,        SMD_ITEM_UID_ChProcInCompThreshold, SMD_ITEM_UID_ChProcInCompRatio,
    SMD_ITEM_UID_ChProcInCompAttack,    SMD_ITEM_UID_ChProcInCompRelease,   SMD_ITEM_UID_ChProcInCompKnee,
    SMD_ITEM_UID_ChProcInCompInGain,    SMD_ITEM_UID_ChProcInCompOutGain,   SMD_ITEM_UID_ChProcInInsertOn,
    SMD_ITEM_UID_ChProcInInsertTrim,    SMD_ITEM_UID_ChProcInOutputPan,
};
constexpr int kInitCount = static_cast<int>(std::size(kInitAddresses));
constexpr int kCopyCount = static_cast<int>(std::size(kCopyAddresses));
static_assert(kInitCount == 30 && kCopyCount == 26, "channel address lists");

// Routing menu ID of channel 0's insert send.
constexpr int kInsertSendMenuId = 97;

struct OutputPatch
{
    int address;
    int count;
};
// Analog, AES/EBU and Dante output patches.
const OutputPatch kOutputPatches[] = {
    {SMD_ITEM_UID_OutPatchAnalogOutPatch, 8},
    {SMD_ITEM_UID_OutPatchAesOutPatch, 16},
    {SMD_ITEM_UID_OutPatchDanteOutPatch, 64},
};
} // namespace

ChEdit::ChEdit(VeskMemAPI* api)
    : ParamEdit(api, kInitAddresses, kInitCount)
{
    for (int ch = 0; ch < kChannels; ++ch) {
        m_names.push_back(m_api->getString(kChName, ch, 0, nullptr));
    }
    setAddresses(kCopyAddresses, kCopyCount);
}

bool ChEdit::init(int ch)
{
    setAddresses(kInitAddresses, kInitCount);
    m_api->startPaste();
    bool ok = false;
    if (isChannel(ch)) {
        write(ch, m_initial);
        ok = m_api->setString(kChName, ch, 0, m_names[static_cast<std::size_t>(ch)]);
    }
    setAddresses(kCopyAddresses, kCopyCount);
    releaseInsertSend(ch);
    m_api->endPaste();
    return ok;
}

// At most one output of each kind is released: the first that takes the channel's insert send.
void ChEdit::releaseInsertSend(int ch)
{
    // Only a channel strip has an insert send; 97 + ch of any other number names a different source.
    if (!isChannel(ch)) {
        return;
    }
    const int menuId = kInsertSendMenuId + ch;
    for (const OutputPatch& patch : kOutputPatches) {
        for (int x = 0; x < patch.count; ++x) {
            if (m_api->getValue(patch.address, x, 0, nullptr) == menuId) {
                m_api->setValue(patch.address, x, 0, 0);
                break;
            }
        }
    }
}
