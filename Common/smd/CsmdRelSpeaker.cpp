// Relation rules of the speaker sets and the speaker matrix: output allocation of the sets, the settings
// that move with them, the speaker selection and the filter resets of a matrix input.
#include <initializer_list>

#include "CsmdRelRules.h"
#include "CsmdRelShift.h"
#include "smd_item_table.h"

namespace {

// Speaker sets. The set number is the item channel of itemSpProcProcess and itemSpProcFormat, and
// its code in the output allocation is set + 1.
constexpr unsigned kSets = 4;
// Speaker matrix outputs; also the number of channels of itemSpProcMtrxInPatch touched by
// RelCopySpeakerMatrixOutput.
constexpr unsigned kMatrixOutputs = 32;
constexpr unsigned kDirectOutputs = 6;

// Outputs each set will hold: processed sets take speaker matrix outputs, the others direct outputs, in set
// order; a set that does not fit gets none and the sets after it still get theirs.
int PlanSets(CsmdRelContext& ctx, unsigned matrixHeld[kSets], unsigned directHeld[kSets])
{
    // Running totals of matrix and direct outputs already given away. Any nonzero process counts
    // as processed; for example, direct sets with formats 4, 4 and 2 get 4, 0 and 2, since 4 + 4
    // exceeds the six direct outputs but 4 + 2 fits.
    unsigned m = 0;
    unsigned d = 0;
    for (unsigned k = 0; k < kSets; ++k) {
        unsigned process = 0;
        unsigned format = 0;
        int r;
        if ((r = ctx.Get(itemSpProcProcess, k, 0, &process)) < 0 ||
            (r = ctx.Get(itemSpProcFormat, k, 0, &format)) < 0) {
            return r;
        }
        matrixHeld[k] = 0;
        directHeld[k] = 0;
        if (process != 0 && m + format <= kMatrixOutputs) {
            matrixHeld[k] = format;
            m += format;
        } else if (process == 0 && d + format <= kDirectOutputs) {
            directHeld[k] = format;
            d += format;
        }
    }
    return SMD_OK;
}

// The plan comes from the stored process and format values, not from a rule's old and new value.
// The direct outputs use 5, the last position, as the shift limit, and the matrix outputs use
// ctx.MatrixLimit().
int ShiftSets(CsmdRelContext& ctx, bool matrix)
{
    unsigned matrixHeld[kSets];
    unsigned directHeld[kSets];
    const int r = PlanSets(ctx, matrixHeld, directHeld);
    if (r < 0) {
        return r;
    }
    if (matrix) {
        return RelShiftOwners(ctx, itemSpProcMtrxOutChInfo, kMatrixOutputs, matrixHeld, kSets,
                              ctx.MatrixLimit(), RelCopySpeakerMatrixOutput);
    }
    return RelShiftOwners(ctx, itemSpProcSubOutChInfo, kDirectOutputs, directHeld, kSets,
                          static_cast<int>(kDirectOutputs) - 1, RelCopyDirectSpeakerOutput);
}

// The routing ID of an output follows it in the six patch items that can hold it.
int RenumberSpeakerOutput(CsmdRelContext& ctx, unsigned base, unsigned from, unsigned to, bool reset)
{
    // Two calls are made per patch item: first with the destination ID and 0, then with the source
    // ID and the destination ID, or on reset with the destination ID and 0 again. IDs are base +
    // position, e.g. 184 and 186 for a matrix copy from 3 to 5.
    static const T_SMD_ITEM* const patches[] = {&itemChProcInInPatch,      &itemChProcInInsertRtnInPatch,
                                                &itemMonMtrxMtrxInInPatch, &itemOutPatchAnalogOutPatch,
                                                &itemOutPatchAesOutPatch,  &itemOutPatchDanteOutPatch};
    for (const T_SMD_ITEM* patch : patches) {
        int r;
        if ((r = RelReplacePatch(ctx, patch, base + to, 0)) < 0 ||
            (r = RelReplacePatch(ctx, patch, reset ? base + to : base + from, reset ? 0 : base + to)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

} // namespace

int RelCopySpeakerMatrixOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset)
{
    int r;
    // Moves the position's entry in each of the 32 channels of itemSpProcMtrxInPatch, read and
    // written at indexes from and to; the direct copy below uses the position as the channel
    // instead.
    for (unsigned i = 0; i < kMatrixOutputs; ++i) {
        if ((r = ctx.Copy(itemSpProcMtrxInPatch, i, from, i, to, reset)) < 0) {
            return r;
        }
    }
    static const T_SMD_ITEM* const settings[] = {
        &itemSpProcMtrxOutLabel,    &itemSpProcMtrxOutTrim,     &itemSpProcMtrxOutDelay,
        &itemSpProcMtrxOutEqFreq,   &itemSpProcMtrxOutEqGain,   &itemSpProcMtrxOutEqQPeak,
        &itemSpProcMtrxOutEqQShelv, &itemSpProcMtrxOutEqQNotch, &itemSpProcMtrxOutEqType,
    };
    for (const T_SMD_ITEM* setting : settings) {
        if ((r = ctx.CopyChannel(*setting, from, to, reset)) < 0) {
            return r;
        }
    }
    return RenumberSpeakerOutput(ctx, 181, from, to, reset);
}

int RelCopyDirectSpeakerOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset)
{
    int r;
    if ((r = ctx.Copy(itemSpProcSubOutTrim, from, 0, to, 0, reset)) < 0 ||
        (r = ctx.Copy(itemSpProcSubInInPatch, from, 0, to, 0, reset)) < 0) {
        return r;
    }
    return RenumberSpeakerOutput(ctx, 213, from, to, reset);
}

int RelShiftMatrixSpeakerOutputs(CsmdRelContext& ctx, unsigned set, unsigned oldCount, unsigned newCount)
{
    if (set >= kSets || oldCount == newCount) {
        return SMD_OK;
    }
    return ShiftSets(ctx, true);
}

int RelShiftDirectSpeakerOutputs(CsmdRelContext& ctx, unsigned set, unsigned oldCount, unsigned newCount)
{
    if (set >= kSets || oldCount == newCount) {
        return SMD_OK;
    }
    return ShiftSets(ctx, false);
}

int RelAllocateSpeakerOutputs(CsmdRelContext& ctx)
{
    unsigned matrixHeld[kSets];
    unsigned directHeld[kSets];
    int r = PlanSets(ctx, matrixHeld, directHeld);
    if (r < 0) {
        return r;
    }
    unsigned m = 0;
    unsigned d = 0;
    // Example: set 0 processed with format 2 and set 1 direct with format 2 give matrix codes 1,
    // 1, 0, … and direct codes 2, 2, 0, 0, 0, 0.
    for (unsigned k = 0; k < kSets; ++k) {
        for (unsigned n = 0; n < matrixHeld[k]; ++n) {
            if ((r = ctx.Set(itemSpProcMtrxOutChInfo, m++, 0, k + 1)) < 0) {
                return r;
            }
        }
        for (unsigned n = 0; n < directHeld[k]; ++n) {
            if ((r = ctx.Set(itemSpProcSubOutChInfo, d++, 0, k + 1)) < 0) {
                return r;
            }
        }
    }
    for (; d < kDirectOutputs; ++d) {
        if ((r = ctx.Set(itemSpProcSubOutChInfo, d, 0, 0)) < 0) {
            return r;
        }
    }
    for (; m < kMatrixOutputs; ++m) {
        if ((r = ctx.Set(itemSpProcMtrxOutChInfo, m, 0, 0)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelResetFilterChange(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return newValue == 0 ? ctx.Reset(itemSpProcMtrxInFilterChangeIIR, channel, 0) : SMD_OK;
}

int RelResetMatrixInFilter(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // Only a write of 0 resets the seven filter settings of this matrix input at index 0, stopping
    // at the first failure.
    if (newValue != 0) {
        return SMD_OK;
    }
    static const T_SMD_ITEM* const filters[] = {
        &itemSpProcMtrxInFilterChangeIIR, &itemSpProcMtrxInFilterMethod,  &itemSpProcMtrxInFilterType,
        &itemSpProcMtrxInFilterTypeLfe,   &itemSpProcMtrxInFilterLpfFreq, &itemSpProcMtrxInFilterHpfSlope,
        &itemSpProcMtrxInFilterLpfSlope,
    };
    for (const T_SMD_ITEM* filter : filters) {
        const int r = ctx.Reset(*filter, channel, 0);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelResetSpeakerSelect(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // Any write resets the speaker selection, whatever its value.
    return ctx.Set(itemSpProcSel, 0, 0, 0);
}

int RelShiftForSpeakerFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    unsigned process = 0;
    const int r = ctx.Get(itemSpProcProcess, channel, 0, &process);
    if (r < 0) {
        return r;
    }
    // When the format is written, the set's current process picks matrix (1) or direct (0)
    // outputs, with the old and new format as the counts; other process values do nothing.
    if (process == 1) {
        return RelShiftMatrixSpeakerOutputs(ctx, channel, oldValue, newValue);
    }
    if (process == 0) {
        return RelShiftDirectSpeakerOutputs(ctx, channel, oldValue, newValue);
    }
    return SMD_OK;
}

int RelShiftForSpeakerProcess(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // Only a switch between 0 and 1 moves outputs. A set with format 0 holds none, so nothing
    // moves then.
    if (oldValue == newValue || newValue > 1) {
        return SMD_OK;
    }
    unsigned format = 0;
    int r = ctx.Get(itemSpProcFormat, channel, 0, &format);
    if (r < 0 || format == 0) {
        return r;
    }
    if (newValue == 1) {
        // Switching to matrix grows the matrix outputs from 0 to format and shrinks the direct
        // outputs, skipping the second if the first fails; the way back runs both and combines
        // their results with RelOr.
        r = RelShiftMatrixSpeakerOutputs(ctx, channel, 0, format);
        return r < 0 ? r : RelShiftDirectSpeakerOutputs(ctx, channel, format, 0);
    }
    r = RelShiftMatrixSpeakerOutputs(ctx, channel, format, 0);
    return RelOr(r, RelShiftDirectSpeakerOutputs(ctx, channel, 0, format));
}

int RelAllocateSpeakerOutputs(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelAllocateSpeakerOutputs(ctx);
}
