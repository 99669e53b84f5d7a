/*
 * Maps trigger items to the relation rules run when they change, as pairs of item descriptor and
 * rule function ending with a row whose item and rule are both null. One item may sit in several
 * rows: itemComProcTbDestOn is in rows 8, 64 and 70, so it runs RelMirrorTbDestOn, then
 * RelUpdateTbInt, then RelUpdateDimForTb. Each switch and its ForGui twin name the same rule, so a
 * change from either side runs the same mirror, recall copy or update. The main monitor, cue and
 * SLS format items each run a shift, allocate and apply triple. The two speaker items, format and
 * process, each run their own shift rule, then the shared RelAllocateSpeakerOutputs and
 * RelResetSpeakerSelect. Every rule has the T_SMD_RELATION_FUNC signature from smd_types.h.
 */
#include "CsmdRelationTable.h"

#include "CsmdRelRules.h"
#include "smd_item_table.h"

// Order matters: mirrors run before the recall copies and the talkback rules that read the mirrored switch,
// and for each format item the shifting rule runs before the allocation and the allocation before the apply
// rule, because the shifting rule locates the changed owner in the allocation as it was before the change.
const T_SMD_ITEM_RELATION CsmdRelationTable[SMD_ITEM_RELATION_ROWS + 1] = {
    {&itemMonProcMainMonDimOn, RelMirrorDimOn}, // 0
    {&itemMonProcMainMonDimOnForGui, RelMirrorDimOn}, // 1
    {&itemMonProcMainMonOnCommon, RelMirrorOnCommon}, // 2
    {&itemMonProcMainMonOnCommonForGui, RelMirrorOnCommon}, // 3
    {&itemComProcCueOn, RelMirrorCueOn}, // 4
    {&itemComProcCueOnForGui, RelMirrorCueOn}, // 5
    {&itemComProcSlsOn, RelMirrorSlsOn}, // 6
    {&itemComProcSlsOnForGui, RelMirrorSlsOn}, // 7
    {&itemComProcTbDestOn, RelMirrorTbDestOn}, // 8
    {&itemComProcTbDestOnForGui, RelMirrorTbDestOn}, // 9
    {&itemChProcInCoughOn, RelMirrorCoughOn}, // 10
    {&itemChProcInCoughOnForGui, RelMirrorCoughOn}, // 11
    {&itemChProcInCoughForceOn, RelMirrorCoughForceOn}, // 12
    {&itemChProcInCoughForceOnForGui, RelMirrorCoughForceOn}, // 13
    {&itemChProcInRtb, RelMirrorRtb}, // 14
    {&itemChProcInRtbForGui, RelMirrorRtb}, // 15
    {&itemDevGenfuncOn, RelMirrorGenfunc}, // 16
    {&itemDevGenfuncOnForGui, RelMirrorGenfunc}, // 17
    {&itemMonProcMainMonOutLevel, RelCopyOutLevelForRecall}, // 18
    {&itemMonProcMainMonDimOn, RelCopyDimOnForRecall}, // 19
    {&itemMonProcMainMonDimOnForGui, RelCopyDimOnForRecall}, // 20
    {&itemMonProcMainMonOnCommon, RelCopyOnCommonForRecall}, // 21
    {&itemMonProcMainMonOnCommonForGui, RelCopyOnCommonForRecall}, // 22
    {&itemChProcInCoughOn, RelUpdateSlsAutoCut}, // 23
    {&itemChProcInCoughOnForGui, RelUpdateSlsAutoCut}, // 24
    {&itemChProcInCoughForceOn, RelUpdateSlsAutoCut}, // 25
    {&itemChProcInCoughForceOnForGui, RelUpdateSlsAutoCut}, // 26
    {&itemComProcSlsAutoCutConf, RelUpdateSlsAutoCut}, // 27
    {&itemMonMtrxMainMonSourceSel, RelSelectMainMonSource}, // 28
    {&itemMonMtrxMainMonSourceSumExt, RelMirrorSourceSum}, // 29
    {&itemMonMtrxMainMonSourceSumForGui, RelMirrorSourceSum}, // 30
    {&itemMonMtrxCueSourceSel, RelSelectCueSource}, // 31
    {&itemMonMtrxHpMainMonSourceSel, RelSelectHpMainMonSource}, // 32
    {&itemMonMtrxHpCueSourceSel, RelSelectHpCueSource}, // 33
    {&itemMonMtrxMainMonSourceFormat, RelShiftMatrixInputs}, // 34
    {&itemMonMtrxMainMonSourceFormat, RelAllocateMatrixInputs}, // 35
    {&itemMonMtrxMainMonSourceFormat, RelApplyMainMonSourceFormat}, // 36
    {&itemMonMtrxCueSourceFormat, RelShiftMatrixInputs}, // 37
    {&itemMonMtrxCueSourceFormat, RelAllocateMatrixInputs}, // 38
    {&itemMonMtrxCueSourceFormat, RelApplyCueSourceFormat}, // 39
    {&itemMonMtrxMainMonOutFormat, RelShiftMatrixOutputs}, // 40
    {&itemMonMtrxMainMonOutFormat, RelAllocateMatrixOutputs}, // 41
    {&itemMonMtrxMainMonOutFormat, RelApplyMainMonOutFormat}, // 42
    {&itemMonMtrxCueOutFormat, RelShiftMatrixOutputs}, // 43
    {&itemMonMtrxCueOutFormat, RelAllocateMatrixOutputs}, // 44
    {&itemMonMtrxCueOutFormat, RelApplyCueOutFormat}, // 45
    {&itemMonMtrxSlsOutFormat, RelShiftMatrixOutputs}, // 46
    {&itemMonMtrxSlsOutFormat, RelAllocateMatrixOutputs}, // 47
    {&itemMonMtrxSlsOutFormat, RelApplySlsOutFormat}, // 48
    {&itemSpProcMtrxInFilterMethod, RelResetFilterChange}, // 49
    {&itemSpProcMtrxInType, RelResetMatrixInFilter}, // 50
    {&itemSpProcFormat, RelShiftForSpeakerFormat}, // 51
    {&itemSpProcFormat, RelAllocateSpeakerOutputs}, // 52
    {&itemSpProcFormat, RelResetSpeakerSelect}, // 53
    {&itemSpProcProcess, RelShiftForSpeakerProcess}, // 54
    {&itemSpProcProcess, RelAllocateSpeakerOutputs}, // 55
    {&itemSpProcProcess, RelResetSpeakerSelect}, // 56
    {&itemMonMtrxMainMonSourceTrim, RelMainMonSourceTrim}, // 57
    {&itemMonMtrxCueSourceTrim, RelCueSourceTrim}, // 58
    {&itemMonMtrxMatrxinTrim, RelMatrixInputTrim}, // 59
    {&itemDevFsInfo, RelOnFsChange}, // 60
    {&itemMonProcMainMonChAtt, RelMatrixOutputAtt}, // 61
    {&itemComProcCueChAtt, RelCueOutputAtt}, // 62
    {&itemComProcSlsChAtt, RelSlsOutputAtt}, // 63
    {&itemComProcTbDestOn, RelUpdateTbInt}, // 64
    {&itemComProcTbDestOnForGui, RelUpdateTbInt}, // 65
    {&itemComProcTbDestSend, RelUpdateTbInt}, // 66
    {&itemComProcTbDestBus, RelUpdateTbInt}, // 67
    {&itemComProcTbDestMic, RelUpdateTbInt}, // 68
    {&itemComProcTbDimLink, RelUpdateDimForTb}, // 69
    {&itemComProcTbDestOn, RelUpdateDimForTb}, // 70
    {&itemComProcTbDestOnForGui, RelUpdateDimForTb}, // 71
    {nullptr, nullptr},
};

// Holds only the end row, with mask 0 and no rule, so no relation selector finds a rule through
// this table; its size of 1 matches the header declaration.
const T_SMD_MASK_RELATION CsmdMaskRelationTable[1] = {
    {0, nullptr},
};
