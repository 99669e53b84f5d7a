/*
 * Fills in the reset rows and routing-ID ranges the header declares: one pair of tables for the
 * double rate and one for the quad rate. Each row count is derived from its array's size, so a row
 * is added or removed by editing the initializer alone. A reset row names an item by address plus
 * a half-open channel range and element range. Several crosspoint items appear in two rows whose
 * ranges together cover every element touching the upper channels, while the lower block is left
 * as it is.
 */
#include "CsmdRelFsResetTable.h"

#include "smd_item_table.h"

// {32, 64, 0, 1} is channels 32..63 and the one-element range holding element 0 only, for both the
// Dante out patch and the lock.
const T_SMD_FS_RESET_ROW smd_FsResetDouble[] = {
    {&itemOutPatchDanteOutPatch, 32, 64, 0, 1},
    {&itemOutPatchDanteLock, 32, 64, 0, 1},
};
// Dividing the whole array's size by one row's size gives 2 here and keeps the count in step with
// the initializer.
const unsigned smd_FsResetDoubleRows = sizeof(smd_FsResetDouble) / sizeof(smd_FsResetDouble[0]);

const T_SMD_FS_RESET_ROW smd_FsResetQuad[] = {
    {&itemMonMtrxOutLabel, 16, 32, 0, 17},
    {&itemMonMtrxMatrxinTrim, 16, 32, 0, 0},
    {&itemMonMtrxMatrxinMixLevel, 0, 16, 16, 32},
    {&itemMonMtrxMatrxinMixLevel, 16, 32, 0, 36},
    {&itemMonMtrxMatrxinMixOn, 0, 16, 16, 32},
    {&itemMonMtrxMatrxinMixOn, 16, 32, 0, 36},
    {&itemMonMtrxStripTrim, 4, 8, 0, 0},
    {&itemMonMtrxStripMixLevel, 4, 8, 0, 36},
    {&itemMonMtrxStripMixLevel, 0, 4, 16, 32},
    {&itemMonMtrxStripMixOn, 4, 8, 0, 36},
    {&itemMonMtrxStripMixOn, 0, 4, 16, 32},
    {&itemMonMtrxStripSelectLRMono, 4, 8, 0, 36},
    {&itemMonMtrxStripSelectLRMono, 0, 4, 16, 32},
    {&itemMonMtrxMatrxinSourceInfo, 16, 32, 0, 0},
    {&itemMonMtrxMatrxinAssDimCategoryInfo, 0, 16, 16, 32},
    {&itemMonMtrxMatrxinAssDimCategoryInfo, 16, 32, 0, 36},
    {&itemMonMtrxOutChInfo, 16, 32, 0, 0},
    {&itemMonProcMainMonChAtt, 16, 32, 0, 0},
    {&itemMonProcMainMonSoloSwOn, 16, 32, 0, 0},
    {&itemMonProcMtrxOutTbInt, 16, 32, 0, 0},
    {&itemMonProcMtrxOutOscInt, 16, 32, 0, 0},
    {&itemComProcSlsAutoCutConf, 0, 8, 4, 8},
    // Input channel strips 5..8: every setting.
    {&itemChProcInSourceSel, 4, 8, 0, 0},
    {&itemChProcInCoughOn, 4, 8, 0, 0},
    {&itemChProcInCoughOnForGui, 4, 8, 0, 0},
    {&itemChProcInCoughForceOn, 4, 8, 0, 0},
    {&itemChProcInCoughForceOnForGui, 4, 8, 0, 0},
    {&itemChProcInRtb, 4, 8, 0, 0},
    {&itemChProcInRtbForGui, 4, 8, 0, 0},
    {&itemChProcInTrim, 4, 8, 0, 0},
    {&itemChProcInPhase, 4, 8, 0, 0},
    {&itemChProcInFilterHpfFreq, 4, 8, 0, 0},
    {&itemChProcInFilterHpfOn, 4, 8, 0, 0},
    {&itemChProcInFilterLpfFreq, 4, 8, 0, 0},
    {&itemChProcInFilterLpfOn, 4, 8, 0, 0},
    {&itemChProcInEqOn, 4, 8, 0, 0},
    {&itemChProcInEqCurveType, 4, 8, 0, 0},
    {&itemChProcInEqFreq, 4, 8, 0, 0},
    {&itemChProcInEqGain, 4, 8, 0, 0},
    {&itemChProcInEqQPeak, 4, 8, 0, 0},
    {&itemChProcInEqQShelv, 4, 8, 0, 0},
    {&itemChProcInEqQNotch, 4, 8, 0, 0},
    {&itemChProcInEqType, 4, 8, 0, 0},
    {&itemChProcInCompOn, 4, 8, 0, 0},
    {&itemChProcInCompThreshold, 4, 8, 0, 0},
    {&itemChProcInCompRatio, 4, 8, 0, 0},
    {&itemChProcInCompAttack, 4, 8, 0, 0},
    {&itemChProcInCompRelease, 4, 8, 0, 0},
    {&itemChProcInCompKnee, 4, 8, 0, 0},
    {&itemChProcInCompInGain, 4, 8, 0, 0},
    {&itemChProcInCompOutGain, 4, 8, 0, 0},
    {&itemChProcInInsertOn, 4, 8, 0, 0},
    {&itemChProcInInsertTrim, 4, 8, 0, 0},
    {&itemChProcInFaderOn, 4, 8, 0, 0},
    {&itemChProcInFaderLevel, 4, 8, 0, 0},
    {&itemChProcInOutputPfl, 4, 8, 0, 0},
    {&itemChProcInOutputAfl, 4, 8, 0, 0},
    {&itemChProcInOutputPan, 4, 8, 0, 0},
    // The effect order goes back to its default order too, like every other setting of these strips.
    {&itemChProcInEffectOrder, 4, 8, 0, 0},
    {&itemSpProcMtrxInType, 16, 32, 0, 0},
    {&itemSpProcMtrxInTrim, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterChangeIIR, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterMethod, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterType, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterTypeLfe, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterLpfFreq, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterHpfSlope, 16, 32, 0, 0},
    {&itemSpProcMtrxInFilterLpfSlope, 16, 32, 0, 0},
    {&itemSpProcMtrxInPatch, 0, 16, 16, 32},
    {&itemSpProcMtrxInPatch, 16, 32, 0, 32},
    {&itemSpProcMtrxOutLabel, 16, 32, 0, 17},
    {&itemSpProcMtrxOutTrim, 16, 32, 0, 0},
    {&itemSpProcMtrxOutDelay, 16, 32, 0, 0},
    {&itemSpProcMtrxOutEqFreq, 16, 32, 0, 6},
    {&itemSpProcMtrxOutEqGain, 16, 32, 0, 6},
    {&itemSpProcMtrxOutEqQPeak, 16, 32, 0, 6},
    {&itemSpProcMtrxOutEqQShelv, 16, 32, 0, 2},
    {&itemSpProcMtrxOutEqQNotch, 16, 32, 0, 4},
    {&itemSpProcMtrxOutEqType, 16, 32, 0, 6},
    {&itemSpProcMtrxOutChInfo, 16, 32, 0, 0},
    {&itemChProcInInPatch, 4, 8, 0, 2},
    {&itemChProcInLock, 4, 8, 0, 2},
    {&itemChProcInInsertRtnInPatch, 4, 8, 0, 0},
    {&itemMonMtrxMtrxInInPatch, 16, 32, 0, 0},
    {&itemMonMtrxMtrxInLock, 16, 32, 0, 0},
    {&itemSpProcMtrxInInPatch, 16, 32, 0, 0},
    {&itemSpProcMtrxInLock, 16, 32, 0, 0},
    {&itemOutPatchDanteOutPatch, 16, 64, 0, 0},
    {&itemOutPatchDanteLock, 16, 64, 0, 0},
};
// The Dante rows at the end use endElement 0, so every element of channels 16..63 is reset.
const unsigned smd_FsResetQuadRows = sizeof(smd_FsResetQuad) / sizeof(smd_FsResetQuad[0]);

// Half-open, so {57, 89} is the 32 IDs 57..88, one per Dante port 33..64.
const T_SMD_FS_PATCH_RANGE smd_FsPatchDouble[] = {
    {57, 89}, // Dante 33..64
};
const unsigned smd_FsPatchDoubleRows = sizeof(smd_FsPatchDouble) / sizeof(smd_FsPatchDouble[0]);

// Each range's width equals its port count: {41, 89} is 48 IDs for Dante 17..64. The matrix ranges
// agree with the IDs RelCopyMatrixOutput uses, 144 + j for matrix output j and 108 + j for its
// meter output. For j = 16..31 these give 160..175 and 124..139.
const T_SMD_FS_PATCH_RANGE smd_FsPatchQuad[] = {
    {41, 89}, // Dante 17..64
    {93, 97}, // channel strip outputs 5..8
    {101, 105}, // channel strip insert sends 5..8
    {124, 140}, // meter outputs 17..32
    {160, 176}, // monitor matrix outputs 17..32
    {197, 213}, // speaker matrix outputs 17..32
};
// Six ranges, counted from the array size like the other tables.
const unsigned smd_FsPatchQuadRows = sizeof(smd_FsPatchQuad) / sizeof(smd_FsPatchQuad[0]);
