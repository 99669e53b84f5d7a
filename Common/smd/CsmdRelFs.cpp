// The sampling-rate change rule and the patch operations that remove or renumber routing IDs.
#include <cstdio>

#include "CsmdRelAccess.h"
#include "CsmdRelFsResetTable.h"
#include "CsmdRelRules.h"
#include "smd_item_table.h"

namespace {

// Each fitting loop walks 2 * kSources entries: eight main then eight cue sources, or eight cue
// then eight studio speaker outputs.
constexpr unsigned kSources = 8;
constexpr unsigned kSets = 4;
// RelOnFsChange resets lost talkback sends among these 48 on each of 8 destinations.
constexpr unsigned kTbSends = 48;
constexpr unsigned kBudget = 16; // matrix channels left at the two highest sampling rates

bool IsQuad(unsigned fs)
{
    return fs == 4 || fs == 5;
}

// The format rules take the old index until the formats fit the new one; cleared on every return.
class FsOverrideScope
{
public:
    // While fitting, format rules called from the shrinking steps see the old index through
    // FsIndex.
    explicit FsOverrideScope(unsigned oldIndex)
    {
        RelFsOverride.active = true;
        RelFsOverride.index = oldIndex;
    }
    // The new index is stored, but it is only read while active is set. From here on, FsIndex
    // reads the stored sampling-rate item.
    void Release(unsigned newIndex)
    {
        RelFsOverride.active = false;
        RelFsOverride.index = newIndex;
    }
    // Any early return drops the override here.
    ~FsOverrideScope() { RelFsOverride.active = false; }
    FsOverrideScope(const FsOverrideScope&) = delete;
    FsOverrideScope& operator=(const FsOverrideScope&) = delete;
};

// Shrinks to nothing, with the rules of the format item, every source once the running total of source
// channels has passed the budget.
int FitSources(CsmdRelContext& ctx)
{
    // Example: main formats 6, 6, 6 give totals 6, 12, 18, so the third main source is shrunk. The
    // total is not lowered after shrinking, so every later source, main and cue, is shrunk as
    // well.
    unsigned total = 0;
    for (unsigned i = 0; i < 2 * kSources; ++i) {
        const bool main = i < kSources;
        const unsigned s = i % kSources;
        const T_SMD_ITEM& format = main ? itemMonMtrxMainMonSourceFormat : itemMonMtrxCueSourceFormat;
        unsigned f = 0;
        int r = ctx.Get(format, s, 0, &f);
        if (r < 0) {
            return r;
        }
        total += f;
        if (total <= kBudget) {
            continue;
        }
        const RelMatrixSide side = main ? RelMatrixSide::Main : RelMatrixSide::Cue;
        // Order: the format is written, the inputs are shifted from width f to 0, the inputs are
        // reallocated, then the format rule runs. The first failure returns its status.
        if ((r = ctx.Set(format, s, 0, static_cast<unsigned>(format.minimum))) < 0 ||
            (r = RelShiftMatrixInputs(ctx, side, s, f, 0)) < 0 || (r = RelAllocateMatrixInputs(ctx)) < 0) {
            return r;
        }
        r = main ? RelApplyMainMonSourceFormat(ctx, s, f, 0) : RelApplyCueSourceFormat(ctx, s, 0);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int FitOutputs(CsmdRelContext& ctx)
{
    unsigned total = 0;
    // The main output format starts the running total. If it alone exceeds the budget, it is set
    // to the descriptor minimum, and the total below keeps its original value.
    int r = ctx.Get(itemMonMtrxMainMonOutFormat, 0, 0, &total);
    if (r < 0) {
        return r;
    }
    if (total > kBudget) {
        const unsigned minimum = static_cast<unsigned>(itemMonMtrxMainMonOutFormat.minimum);
        if ((r = ctx.Set(itemMonMtrxMainMonOutFormat, 0, 0, minimum)) < 0 ||
            (r = RelShiftMatrixOutputs(ctx, RelMatrixSide::Main, 0, total, minimum)) < 0 ||
            (r = RelAllocateMatrixOutputs(ctx)) < 0 || (r = RelApplyMainMonOutFormat(ctx, minimum)) < 0) {
            return r;
        }
    }
    for (unsigned i = 0; i < 2 * kSources; ++i) {
        const bool cue = i < kSources;
        const unsigned k = i % kSources;
        const T_SMD_ITEM& format = cue ? itemMonMtrxCueOutFormat : itemMonMtrxSlsOutFormat;
        unsigned f = 0;
        if ((r = ctx.Get(format, k, 0, &f)) < 0) {
            return r;
        }
        total += f;
        if (total <= kBudget) {
            continue;
        }
        const RelMatrixSide side = cue ? RelMatrixSide::Cue : RelMatrixSide::Sls;
        // Cue and studio speaker outputs are shrunk to format 0, not to the descriptor minimum.
        if ((r = ctx.Set(format, k, 0, 0)) < 0 || (r = RelShiftMatrixOutputs(ctx, side, k, f, 0)) < 0 ||
            (r = RelAllocateMatrixOutputs(ctx)) < 0) {
            return r;
        }
        r = cue ? RelApplyCueOutFormat(ctx, k, 0) : RelApplySlsOutFormat(ctx, k, 0);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int FitSpeakerSets(CsmdRelContext& ctx)
{
    unsigned total = 0;
    // Only sets with process 1 count toward the budget. Once it is exceeded, the set's format is
    // written 0 and process is read again. A value of 1 shifts matrix speaker outputs, 0 shifts
    // direct ones, and any other value shifts nothing before the reallocation.
    for (unsigned k = 0; k < kSets; ++k) {
        unsigned process = 0;
        unsigned f = 0;
        int r;
        if ((r = ctx.Get(itemSpProcProcess, k, 0, &process)) < 0) {
            return r;
        }
        if (process != 1) {
            continue;
        }
        if ((r = ctx.Get(itemSpProcFormat, k, 0, &f)) < 0) {
            return r;
        }
        total += f;
        if (total <= kBudget) {
            continue;
        }
        if ((r = ctx.Set(itemSpProcFormat, k, 0, 0)) < 0 ||
            (r = ctx.Get(itemSpProcProcess, k, 0, &process)) < 0) {
            return r;
        }
        if (process == 1) {
            r = RelShiftMatrixSpeakerOutputs(ctx, k, f, 0);
        } else if (process == 0) {
            r = RelShiftDirectSpeakerOutputs(ctx, k, f, 0);
        }
        if (r < 0 || (r = RelAllocateSpeakerOutputs(ctx)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

// First talkback send that has no matrix output left: main output, then cue outputs, then studio speaker
// outputs, then the unassigned outputs take the sends in order.
int FirstLostTbSend(CsmdRelContext& ctx, unsigned* first)
{
    unsigned used = 0;
    int r = ctx.Get(itemMonMtrxMainMonOutFormat, 0, 0, &used);
    if (r < 0) {
        return r;
    }
    // A main output format of 16 or more leaves no send, so every send from 0 is lost.
    if (used >= kBudget) {
        *first = 0;
        return SMD_OK;
    }
    for (unsigned i = 0; i < 2 * kSources; ++i) {
        const T_SMD_ITEM& format = i < kSources ? itemMonMtrxCueOutFormat : itemMonMtrxSlsOutFormat;
        unsigned f = 0;
        if ((r = ctx.Get(format, i % kSources, 0, &f)) < 0) {
            return r;
        }
        used += f;
        // Example: main 8 and cue output 0 with 8 reach 16 at i 0, so first is 1. Main 8 with
        // studio speaker output 2 of 8 reaching it at i 10 gives 8 + 2 + 1 = 11.
        if (used >= kBudget) {
            *first = (i < kSources ? 0 : kSources) + (i % kSources) + 1;
            return SMD_OK;
        }
    }
    *first = 16 + (kBudget - used);
    return SMD_OK;
}

int ApplyResetTable(CsmdRelContext& ctx, const T_SMD_FS_RESET_ROW* rows, unsigned count)
{
    int result = SMD_OK;
    for (unsigned i = 0; i < count; ++i) {
        const T_SMD_FS_RESET_ROW& row = rows[i];
        // An endElement of 0 means up to the item's element count. Errors are ORed, and the
        // remaining rows are still reset.
        const unsigned end = row.endElement != 0 ? row.endElement : CsmdRelContext::Elements(*row.item);
        for (unsigned c = row.firstChannel; c < row.endChannel; ++c) {
            for (unsigned e = row.firstElement; e < end; ++e) {
                result = RelOr(result, ctx.Reset(*row.item, c, e));
            }
        }
    }
    return result;
}

int ResetQuadChannels(CsmdRelContext& ctx)
{
    int result = SMD_OK;
    // Meter order is set back to the identity, position j holding j, for all 32 positions.
    for (unsigned j = 0; j < 32; ++j) {
        result = RelOr(result, ctx.Set(itemMonProcMtrxOutMeterOrder, j, 0, j));
    }
    for (unsigned m = 0; m < 4; ++m) {
        // Channels 4 to 7 get the names CH 5 to CH 8, one character per element over 17 elements.
        // The zeroed 18-byte buffer fills the rest with 0.
        char name[18] = {};
        std::snprintf(name, sizeof(name), "CH %01u", 5 + m);
        for (unsigned e = 0; e < 17; ++e) {
            result = RelOr(result, ctx.Set(itemChProcInName, 4 + m, e, static_cast<unsigned char>(name[e])));
        }
    }
    return RelOr(result, ApplyResetTable(ctx, smd_FsResetQuad, smd_FsResetQuadRows));
}

// Every patch cell of P (with its lock L, when there is one) whose routing ID is in [first, end) := 0.
int ClearCells(CsmdRelContext& ctx, const T_SMD_ITEM& patch, const T_SMD_ITEM* lock, unsigned first,
               unsigned end)
{
    int result = SMD_OK;
    const unsigned channels = ctx.Channels(patch);
    const unsigned elements = CsmdRelContext::Elements(patch);
    for (unsigned c = 0; c < channels; ++c) {
        for (unsigned e = 0; e < elements; ++e) {
            unsigned v = 0;
            int r = ctx.Get(patch, c, e, &v);
            if (r < 0) {
                return r;
            }
            // IDs lie in the half-open range [first, end): first 3 and end 5 clears 3 and 4.
            if (v < first || v >= end) {
                continue;
            }
            // The lock is cleared at the same channel and element as the patch cell. The first
            // failing write returns at once, leaving earlier cells cleared.
            if ((r = ctx.Set(patch, c, e, 0)) < 0 || (lock != nullptr && (r = ctx.Set(*lock, c, e, 0)) < 0)) {
                return r;
            }
            result = RelOr(result, r);
        }
    }
    return result;
}

} // namespace

int RelReplacePatch(CsmdRelContext& ctx, const T_SMD_ITEM* patch, unsigned from, unsigned to)
{
    if (patch == nullptr) {
        return SMD_E_PARAM;
    }
    int r = SMD_OK;
    const unsigned channels = ctx.Channels(*patch);
    const unsigned elements = CsmdRelContext::Elements(*patch);
    for (unsigned c = 0; c < channels; ++c) {
        for (unsigned e = 0; e < elements; ++e) {
            unsigned v = 0;
            if ((r = ctx.Get(*patch, c, e, &v)) < 0) {
                return r;
            }
            // Every cell equal to from becomes to. The return is the status of the last read or
            // write, or SMD_OK for a patch without cells.
            if (v == from && (r = ctx.Set(*patch, c, e, to)) < 0) {
                return r;
            }
        }
    }
    return r;
}

int RelClearPatch(CsmdRelContext& ctx, const T_SMD_ITEM* patch, unsigned id, const T_SMD_ITEM* lock)
{
    // Unlike RelClearPatchRange, this requires a lock item. An id of 0xFFFFFFFF wraps end to 0 and
    // clears nothing.
    if (patch == nullptr || lock == nullptr) {
        return SMD_E_PARAM;
    }
    return ClearCells(ctx, *patch, lock, id, id + 1);
}

int RelClearPatchRange(CsmdRelContext& ctx, unsigned first, unsigned end)
{
    // One pass per patch item over the whole range: the same cells end cleared as with one pass per ID.
    struct Pair
    {
        const T_SMD_ITEM* patch;
        const T_SMD_ITEM* lock;
    };
    static const Pair pairs[] = {
        {&itemComProcTbMicInPatch, &itemComProcTbMicLock},
        {&itemSpProcSubInInPatch, &itemSpProcSubInLock},
        {&itemChProcInInPatch, &itemChProcInLock},
        {&itemMonMtrxMtrxInInPatch, &itemMonMtrxMtrxInLock},
        {&itemSpProcMtrxInInPatch, &itemSpProcMtrxInLock},
        {&itemChProcInInsertRtnInPatch, nullptr},
        {&itemOutPatchAnalogOutPatch, &itemOutPatchAnalogLock},
        {&itemOutPatchAesOutPatch, &itemOutPatchAesLock},
        {&itemOutPatchDanteOutPatch, &itemOutPatchDanteLock},
    };
    int result = SMD_OK;
    // Errors are ORed and every pair is still processed. The insert-return patch has no lock, so
    // only its cells are cleared.
    for (const Pair& p : pairs) {
        result = RelOr(result, ClearCells(ctx, *p.patch, p.lock, first, end));
    }
    return result;
}

int RelOnFsChange(CsmdRelContext& ctx, unsigned oldIndex, unsigned newIndex)
{
    // The scope lives for the whole call, so every return path after this line clears the
    // override.
    FsOverrideScope scope(oldIndex);
    // A forced write of the same quad rate resets the vanished channels below, so the formats must be
    // fitted into the budget on that path too.
    const bool shrink = IsQuad(newIndex);
    int r;
    // Fitting runs only for quad indexes 4 and 5. The first failure returns, and the scope's
    // destructor drops the override.
    if (shrink && ((r = FitSources(ctx)) < 0 || (r = FitOutputs(ctx)) < 0 || (r = FitSpeakerSets(ctx)) < 0)) {
        return r;
    }
    scope.Release(newIndex);

    if (shrink) {
        unsigned first = 0;
        if ((r = FirstLostTbSend(ctx, &first)) < 0) {
            return r;
        }
        // If first is 48 or more, nothing is reset. Otherwise, for each of 8 destinations, sends
        // first to 47 are reset to their defaults.
        for (unsigned d = 0; first < kTbSends && d < 8; ++d) {
            for (unsigned e = first; e < kTbSends; ++e) {
                if ((r = ctx.Reset(itemComProcTbDestSend, d, e)) < 0) {
                    return r;
                }
            }
        }
    }

    const T_SMD_FS_PATCH_RANGE* ranges = nullptr;
    unsigned rangeCount = 0;
    // Indexes 2 and 3 use the double tables and indexes 4 and 5 the quad ones. Any other index
    // returns here with no reset.
    if (newIndex == 2 || newIndex == 3) {
        r = ApplyResetTable(ctx, smd_FsResetDouble, smd_FsResetDoubleRows);
        ranges = smd_FsPatchDouble;
        rangeCount = smd_FsPatchDoubleRows;
    } else if (IsQuad(newIndex)) {
        r = ResetQuadChannels(ctx);
        ranges = smd_FsPatchQuad;
        rangeCount = smd_FsPatchQuadRows;
    } else {
        return SMD_OK;
    }
    if (r < 0) {
        return r;
    }
    // Each range row clears its IDs in all nine patch items, and the first failing range ends the
    // change.
    for (unsigned i = 0; i < rangeCount; ++i) {
        if ((r = RelClearPatchRange(ctx, ranges[i].first, ranges[i].end)) < 0) {
            return r;
        }
    }
    if (IsQuad(newIndex)) {
        // The talkback sends, cough switches and auto-cut configuration just reset feed derived items.
        if ((r = RelUpdateTbInt(ctx)) < 0 || (r = RelUpdateDimForTb(ctx)) < 0 ||
            (r = RelUpdateSlsAutoCut(ctx)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelOnFsChange(SMD_RELATION_PARAMS)
{
    // The rule-table entry builds a context from its arguments and treats the old and new stored
    // values as the sampling-rate indexes.
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelOnFsChange(ctx, oldValue, newValue);
}
