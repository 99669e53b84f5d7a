// Relation rules of the monitor matrix: the shifting, allocation and apply rules of the source and output
// formats, the assign-dim categories and the downmix levels of a source.
#include <initializer_list>

#include "CsmdRelRules.h"
#include "CsmdRelShift.h"
#include "smd_item_table.h"

namespace {

// Matrix inputs and matrix outputs each number 32. Both allocation-code arrays,
// itemMonMtrxMatrxinSourceInfo and itemMonMtrxOutChInfo, hold one code per position.
constexpr unsigned kMatrixChannels = 32;
// Crosspoint elements of an input: 0..31 are the matrix outputs, and 32..35 are two pairs, 32/33
// and 34/35, which the category rule treats as two channels wide.
constexpr unsigned kMatrixElements = 36;
constexpr unsigned kSources = 8;
constexpr unsigned kStrips = 8;
constexpr unsigned kLabelChars = 17;
constexpr unsigned kInputOwners = 16; // main monitor sources 1..8, cue sources 9..16
constexpr unsigned kOutputOwners = 17; // main monitor output 1, cue outputs 2..9, studio speakers 10..17

// Positions each input owner will hold: sources take consecutive inputs in order until one does not fit.
int PlanInputs(CsmdRelContext& ctx, unsigned held[kInputOwners])
{
    unsigned next = 0;
    bool stopped = false;
    for (unsigned i = 0; i < kInputOwners; ++i) {
        // Owners 0..7 read the main source format of channel i; owners 8..15 read the cue source
        // format of channel i - 8.
        const T_SMD_ITEM& format = i < kSources ? itemMonMtrxMainMonSourceFormat : itemMonMtrxCueSourceFormat;
        unsigned f = 0;
        const int r = ctx.Get(format, i % kSources, 0, &f);
        // A failed read returns at once and leaves the later entries of held unwritten.
        if (r < 0) {
            return r;
        }
        // Once an owner overflows, every later owner gets 0 even if it would fit. Formats 8, 8, 8,
        // 10, 2 give held 8, 8, 8, 0, 0 and leave 8 positions free. This keeps the held sum at or
        // below 32, which WriteCodes relies on.
        stopped = stopped || next + f > kMatrixChannels;
        held[i] = stopped ? 0 : f;
        next += held[i];
    }
    return SMD_OK;
}

int PlanOutputs(CsmdRelContext& ctx, unsigned held[kOutputOwners])
{
    unsigned f = 0;
    int r = ctx.Get(itemMonMtrxMainMonOutFormat, 0, 0, &f);
    if (r < 0) {
        return r;
    }
    // The main monitor output is owner 0 and is planned first, so when it fits it always starts at
    // position 0.
    bool stopped = f > kMatrixChannels;
    held[0] = stopped ? 0 : f;
    unsigned next = held[0];
    for (unsigned i = 1; i < kOutputOwners; ++i) {
        // Owners 1..8 are cue outputs 0..7 and owners 9..16 are studio speaker outputs 0..7; (i -
        // 1) % 8 maps owner 9 to speaker channel 0.
        const T_SMD_ITEM& format = i <= kSources ? itemMonMtrxCueOutFormat : itemMonMtrxSlsOutFormat;
        if ((r = ctx.Get(format, (i - 1) % kSources, 0, &f)) < 0) {
            return r;
        }
        stopped = stopped || next + f > kMatrixChannels;
        held[i] = stopped ? 0 : f;
        next += held[i];
    }
    return SMD_OK;
}

// Owner i gets code i + 1 on its held positions, in owner order from position 0, and every
// position left over gets 0. With held 2, 0, 3 the codes read 1, 1, 3, 3, 3 and then 0 up to
// position 31. An owner holding 0 writes no code, so code 2 is absent.
int WriteCodes(CsmdRelContext& ctx, const T_SMD_ITEM& codeItem, const unsigned* held, unsigned owners)
{
    unsigned next = 0;
    for (unsigned i = 0; i < owners; ++i) {
        for (unsigned n = 0; n < held[i]; ++n, ++next) {
            const int r = ctx.Set(codeItem, next, 0, i + 1);
            if (r < 0) {
                return r;
            }
        }
    }
    // Clearing the tail keeps codes from a wider earlier allocation from surviving.
    for (; next < kMatrixChannels; ++next) {
        const int r = ctx.Set(codeItem, next, 0, 0);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

// Writes the codes of the planned allocation, then the assign-dim categories that depend on it.
template <unsigned Owners>
int Allocate(CsmdRelContext& ctx, int (*plan)(CsmdRelContext&, unsigned*), const T_SMD_ITEM& codeItem)
{
    // held is sized by the owner count, 16 inputs or 17 outputs, to match what the plan function
    // fills. A plan error skips the write. The categories come last because they are derived from
    // the codes just written.
    unsigned held[Owners];
    int r;
    if ((r = plan(ctx, held)) < 0 || (r = WriteCodes(ctx, codeItem, held, Owners)) < 0) {
        return r;
    }
    return RelUpdateAssignDimCategory(ctx);
}

int Codes(CsmdRelContext& ctx, const T_SMD_ITEM& codeItem, unsigned codes[kMatrixChannels])
{
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        // Stops on the first failed read and returns its error, leaving later entries of codes
        // unset.
        const int r = ctx.Get(codeItem, j, 0, &codes[j]);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

// Every input of every source gets its source's trim.
int ApplySourceTrims(CsmdRelContext& ctx, const T_SMD_ITEM& trimItem, unsigned firstCode)
{
    unsigned codes[kMatrixChannels];
    // If reading the codes fails, the loop never runs and that error is returned.
    int r = Codes(ctx, itemMonMtrxMatrxinSourceInfo, codes);
    for (unsigned s = 0; r >= 0 && s < kSources; ++s) {
        unsigned trim = 0;
        if ((r = ctx.Get(trimItem, s, 0, &trim)) < 0) {
            break;
        }
        for (unsigned j = 0; r >= 0 && j < kMatrixChannels; ++j) {
            // Source s matches code firstCode + s, so main sources use codes 1..8 and cue sources
            // 9..16.
            if (codes[j] == firstCode + s) {
                r = ctx.Set(itemMonMtrxMatrxinTrim, j, 0, trim);
            }
        }
    }
    return r < 0 ? r : SMD_OK;
}

// Crosspoints of everything but the main monitor sources to the main monitor output and the two pairs.
int ClearForeignMainCrosspoints(CsmdRelContext& ctx)
{
    // The elements to clear are the main output positions 0..width-1, capped at 32, followed by
    // 32..35. The main output holds the lowest positions because it is allocated first. With width
    // 2 the list is 0, 1, 32, 33, 34, 35, and count never exceeds 36.
    unsigned width = 0;
    int r = ctx.Get(itemMonMtrxMainMonOutFormat, 0, 0, &width);
    if (r < 0) {
        return r;
    }
    unsigned elements[kMatrixElements];
    unsigned count = 0;
    for (unsigned e = 0; e < width && e < kMatrixChannels; ++e) {
        elements[count++] = e;
    }
    for (unsigned e = 32; e < kMatrixElements; ++e) {
        elements[count++] = e;
    }
    unsigned codes[kMatrixChannels];
    if ((r = Codes(ctx, itemMonMtrxMatrxinSourceInfo, codes)) < 0) {
        return r;
    }
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        // Inputs carrying main sources (codes 1..8) keep their crosspoints. Unassigned inputs
        // (code 0) and cue sources lose theirs.
        if (codes[j] >= 1 && codes[j] <= 8) {
            continue;
        }
        for (unsigned i = 0; i < count; ++i) {
            if ((r = ctx.Set(itemMonMtrxMatrxinMixOn, j, elements[i], 0)) < 0) {
                return r;
            }
        }
    }
    // Channel strips carry no source code, so all 8 lose their crosspoints to the same elements.
    for (unsigned s = 0; s < kStrips; ++s) {
        for (unsigned i = 0; i < count; ++i) {
            if ((r = ctx.Set(itemMonMtrxStripMixOn, s, elements[i], 0)) < 0) {
                return r;
            }
        }
    }
    return SMD_OK;
}

int ResetLabel(CsmdRelContext& ctx, const T_SMD_ITEM& label, unsigned channel)
{
    // Resets each of the 17 label characters, one element at a time.
    for (unsigned e = 0; e < kLabelChars; ++e) {
        const int r = ctx.Reset(label, channel, e);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int ClearOscAndSolo(CsmdRelContext& ctx, bool solo)
{
    // Each call clears one item on all 32 outputs: the solo switch when solo is true,
    // itemMonProcMtrxOutOscInt otherwise. Callers needing both call twice.
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        int r;
        if (solo && (r = ctx.Set(itemMonProcMainMonSoloSwOn, j, 0, 0)) < 0) {
            return r;
        }
        if (!solo && (r = ctx.Set(itemMonProcMtrxOutOscInt, j, 0, 0)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int ResetTbSends(CsmdRelContext& ctx, unsigned send)
{
    // Resets element send of each of the 8 talkback destinations. Cue output c uses send c and
    // studio speaker output c uses send c + 8, the same numbering RelUpdateTbInt reads.
    for (unsigned d = 0; d < 8; ++d) {
        const int r = ctx.Reset(itemComProcTbDestSend, d, send);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

} // namespace

int RelCopyMatrixInput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset)
{
    int r;
    // Copies input from onto input to, or resets input to when reset is set. The settings covered
    // are the trim, all crosspoints of the channel, the in-patch and the lock. The chain stops at
    // the first failure, and earlier steps stay applied.
    if ((r = ctx.Copy(itemMonMtrxMatrxinTrim, from, 0, to, 0, reset)) < 0 ||
        (r = ctx.CopyChannel(itemMonMtrxMatrxinMixLevel, from, to, reset)) < 0 ||
        (r = ctx.CopyChannel(itemMonMtrxMatrxinMixOn, from, to, reset)) < 0 ||
        (r = ctx.Copy(itemMonMtrxMtrxInInPatch, from, 0, to, 0, reset)) < 0 ||
        (r = ctx.Copy(itemMonMtrxMtrxInLock, from, 0, to, 0, reset)) < 0) {
        return r;
    }
    return SMD_OK;
}

int RelCopyMatrixOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset)
{
    int r;
    if ((r = ctx.CopyChannel(itemMonMtrxOutLabel, from, to, reset)) < 0) {
        return r;
    }
    // An output is an element index in the crosspoint items, so each input, and below each strip,
    // copies element from onto element to within its own channel.
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        if ((r = ctx.Copy(itemMonMtrxMatrxinMixLevel, j, from, j, to, reset)) < 0 ||
            (r = ctx.Copy(itemMonMtrxMatrxinMixOn, j, from, j, to, reset)) < 0) {
            return r;
        }
    }
    for (unsigned j = 0; j < kStrips; ++j) {
        if ((r = ctx.Copy(itemMonMtrxStripMixLevel, j, from, j, to, reset)) < 0 ||
            (r = ctx.Copy(itemMonMtrxStripMixOn, j, from, j, to, reset)) < 0 ||
            (r = ctx.Copy(itemMonMtrxStripSelectLRMono, j, from, j, to, reset)) < 0) {
            return r;
        }
    }
    if ((r = ctx.Copy(itemMonProcMainMonChAtt, from, 0, to, 0, reset)) < 0) {
        return r;
    }
    // The routing IDs of the matrix output (144 + j) and its meter output (108 + j) follow it.
    static const T_SMD_ITEM* const patches[] = {&itemSpProcSubInInPatch, &itemSpProcMtrxInInPatch,
                                                &itemOutPatchAnalogOutPatch, &itemOutPatchAesOutPatch,
                                                &itemOutPatchDanteOutPatch};
    for (const T_SMD_ITEM* patch : patches) {
        for (unsigned base : {144u, 108u}) {
            // For each patch item and base, the first call passes the destination's ID with 0. The
            // second passes base + from and base + to when copying, or the destination's ID and 0
            // again when resetting. Copying output 4 to 20 with base 144 gives (164, 0) then (148,
            // 164).
            if ((r = RelReplacePatch(ctx, patch, base + to, 0)) < 0 ||
                (r = RelReplacePatch(ctx, patch, reset ? base + to : base + from, reset ? 0 : base + to)) <
                    0) {
                return r;
            }
        }
    }
    return SMD_OK;
}

int RelShiftMatrixInputs(CsmdRelContext& ctx, RelMatrixSide, unsigned, unsigned oldCount, unsigned newCount)
{
    // An unchanged width needs no shift. Otherwise holdings are planned from the formats as they
    // now stand and handed to RelShiftOwners, with RelCopyMatrixInput as its copy step.
    if (oldCount == newCount) {
        return SMD_OK;
    }
    unsigned held[kInputOwners];
    const int r = PlanInputs(ctx, held);
    if (r < 0) {
        return r;
    }
    return RelShiftOwners(ctx, itemMonMtrxMatrxinSourceInfo, kMatrixChannels, held, kInputOwners,
                          ctx.MatrixLimit(), RelCopyMatrixInput);
}

int RelShiftMatrixOutputs(CsmdRelContext& ctx, RelMatrixSide, unsigned, unsigned oldCount, unsigned newCount)
{
    // Same path as the inputs, with the 17 output owners and RelCopyMatrixOutput as the copy step.
    if (oldCount == newCount) {
        return SMD_OK;
    }
    unsigned held[kOutputOwners];
    const int r = PlanOutputs(ctx, held);
    if (r < 0) {
        return r;
    }
    return RelShiftOwners(ctx, itemMonMtrxOutChInfo, kMatrixChannels, held, kOutputOwners, ctx.MatrixLimit(),
                          RelCopyMatrixOutput);
}

int RelAllocateMatrixInputs(CsmdRelContext& ctx)
{
    // Writes fresh input codes from the current formats and then the categories, without copying
    // any channel settings.
    return Allocate<kInputOwners>(ctx, PlanInputs, itemMonMtrxMatrxinSourceInfo);
}

int RelAllocateMatrixOutputs(CsmdRelContext& ctx)
{
    return Allocate<kOutputOwners>(ctx, PlanOutputs, itemMonMtrxOutChInfo);
}

int RelUpdateAssignDimCategory(CsmdRelContext& ctx)
{
    // Categories depend on the widths of both sides, so they are rebuilt from both code arrays
    // whenever either allocation changes.
    unsigned inCodes[kMatrixChannels];
    unsigned outCodes[kMatrixChannels];
    int r;
    if ((r = Codes(ctx, itemMonMtrxMatrxinSourceInfo, inCodes)) < 0 ||
        (r = Codes(ctx, itemMonMtrxOutChInfo, outCodes)) < 0) {
        return r;
    }
    // Width of the owner at position j: how many positions share its code, or 0 when the position
    // is unassigned. Codes 1, 1, 2, 0, ... give width 2 at positions 0 and 1, width 1 at position
    // 2 and width 0 at position 3.
    auto widthOf = [](const unsigned* codes, unsigned j) {
        unsigned w = 0;
        for (unsigned i = 0; codes[j] != 0 && i < kMatrixChannels; ++i) {
            w += codes[i] == codes[j] ? 1 : 0;
        }
        return w;
    };
    unsigned elementWidth[kMatrixElements];
    for (unsigned e = 0; e < kMatrixElements; ++e) {
        // Elements 32..35 count as width 2, being pairs.
        elementWidth[e] = e < kMatrixChannels ? widthOf(outCodes, e) : 2;
    }
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        const unsigned w = widthOf(inCodes, j);
        for (unsigned e = 0; e < kMatrixElements; ++e) {
            // Category 1 is a mono input into a two-wide output, 2 is a stereo input into a mono
            // output, and 0 is every other case. That includes any unassigned side (width 0) and
            // widths above 2.
            unsigned category = w == 1 && elementWidth[e] == 2 ? 1 : w == 2 && elementWidth[e] == 1 ? 2 : 0;
            // A mono main monitor source always sits on the main pair.
            if (w == 1 && inCodes[j] >= 1 && inCodes[j] <= 8 && e < 2) {
                category = 1;
            }
            if ((r = ctx.Set(itemMonMtrxMatrxinAssDimCategoryInfo, j, e, category)) < 0) {
                return r;
            }
        }
    }
    return SMD_OK;
}

int RelSetSourceDownmix(CsmdRelContext& ctx, unsigned source, unsigned count, unsigned left, unsigned right)
{
    // A count above 32 is rejected with SMD_E_PARAM, and a count of 0 writes nothing.
    if (count > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    if (count == 0) {
        return SMD_OK;
    }
    static const int kOff = -1351;
    // Levels (left, right) of channels 0..7 of a source of N channels, N = 1..8; wider sources use row 8's
    // first three channels and off for the rest.
    static const int table[8][8][2] = {
        {{0, 0}},
        {{0, kOff}, {kOff, 0}},
        {{0, kOff}, {kOff, 0}, {-30, -30}},
        {{0, kOff}, {kOff, 0}, {-30, -30}, {-60, -60}},
        {{0, kOff}, {kOff, 0}, {-30, -30}, {-60, kOff}, {kOff, -60}},
        {{0, kOff}, {kOff, 0}, {-30, -30}, {kOff, kOff}, {-60, kOff}, {kOff, -60}},
        {{0, kOff}, {kOff, 0}, {-30, -30}, {-30, kOff}, {kOff, -30}, {-60, kOff}, {kOff, -60}},
        {{0, kOff}, {kOff, 0}, {-30, -30}, {kOff, kOff}, {-30, kOff}, {kOff, -30}, {-60, kOff}, {kOff, -60}},
    };
    unsigned codes[kMatrixChannels];
    int r = Codes(ctx, itemMonMtrxMatrxinSourceInfo, codes);
    if (r < 0) {
        return r;
    }
    unsigned first = kMatrixChannels;
    // Finds the first input with code source + 1, so source is taken as a main monitor source. If
    // no input has that code, first stays at 32 and nothing is written.
    for (unsigned j = 0; j < kMatrixChannels && first == kMatrixChannels; ++j) {
        first = codes[j] == source + 1 ? j : first;
    }
    if (first == kMatrixChannels) {
        return SMD_OK;
    }
    // Input first + m gets the pair from row count - 1. For count 2, input 0 gets (0, off) and
    // input 1 gets (off, 0). For count 3, the third input gets -30 on both sides. Above 8, inputs
    // 0..2 take row 2 and the rest stay at off. The inputs are consecutive because WriteCodes
    // gives each owner a run.
    for (unsigned m = 0; m < count; ++m) {
        int l = kOff;
        int rt = kOff;
        if (count <= 8) {
            l = table[count - 1][m][0];
            rt = table[count - 1][m][1];
        } else if (m < 3) {
            l = table[2][m][0];
            rt = table[2][m][1];
        }
        // The static_cast converts a negative level modulo 2^32, so -30 is stored as 4294967266.
        if ((r = ctx.Set(itemMonMtrxMatrxinMixLevel, first + m, left, static_cast<unsigned>(l))) < 0 ||
            (r = ctx.Set(itemMonMtrxMatrxinMixLevel, first + m, right, static_cast<unsigned>(rt))) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelApplyMainMonSourceFormat(CsmdRelContext& ctx, unsigned channel, unsigned oldCount, unsigned newCount)
{
    if (newCount > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    int r;
    // Order of steps: drop every source selection, then write downmixes if the width changed.
    // Next, either clear foreign crosspoints while the source exists or reset its trim and label
    // at width 0. Finally respread every main source trim over the inputs now holding it.
    if ((r = RelDeselectAllSources(ctx)) < 0) {
        return r;
    }
    if (oldCount != newCount) {
        // Pair 34/35 is written before pair 32/33; both pairs get the same levels.
        if ((r = RelSetSourceDownmix(ctx, channel, newCount, 34, 35)) < 0 ||
            (r = RelSetSourceDownmix(ctx, channel, newCount, 32, 33)) < 0) {
            return r;
        }
    }
    if (newCount != 0) {
        r = ClearForeignMainCrosspoints(ctx);
    } else if ((r = ctx.Reset(itemMonMtrxMainMonSourceTrim, channel, 0)) >= 0) {
        r = ResetLabel(ctx, itemMonMtrxMainMonSourceSourceLabel, channel);
    }
    if (r < 0) {
        return r;
    }
    return ApplySourceTrims(ctx, itemMonMtrxMainMonSourceTrim, 1);
}

int RelApplyCueSourceFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount)
{
    if (newCount > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    int r;
    if ((r = RelDeselectAllSources(ctx)) < 0) {
        return r;
    }
    // A cue source set to width 0 has its trim and label reset before the cue trims (codes 9..16)
    // are respread.
    if (newCount == 0 && ((r = ctx.Reset(itemMonMtrxCueSourceTrim, channel, 0)) < 0 ||
                          (r = ResetLabel(ctx, itemMonMtrxCueSourceLabel, channel)) < 0)) {
        return r;
    }
    return ApplySourceTrims(ctx, itemMonMtrxCueSourceTrim, 9);
}

int RelApplyMainMonOutFormat(CsmdRelContext& ctx, unsigned newCount)
{
    if (newCount > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    int r;
    // Selections are dropped and solo is cleared before RelUpdateTbInt rebuilds the talkback masks
    // from the output codes. After that the channel order is reset and itemMonProcMtrxOutOscInt is
    // cleared on every output.
    if ((r = RelDeselectAllSources(ctx)) < 0 || (r = ClearOscAndSolo(ctx, true)) < 0 ||
        (r = RelUpdateTbInt(ctx)) < 0 || (r = ctx.Set(itemMonProcMainMonOutChOrder, 0, 0, 0)) < 0 ||
        (r = ClearOscAndSolo(ctx, false)) < 0) {
        return r;
    }
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        // Meter order becomes the identity: output j at place j.
        if ((r = ctx.Set(itemMonProcMtrxOutMeterOrder, j, 0, j)) < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelApplyCueOutFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount)
{
    if (newCount > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    int r;
    if ((r = RelDeselectAllSources(ctx)) < 0 || (r = RelUpdateTbInt(ctx)) < 0 ||
        (r = ClearOscAndSolo(ctx, false)) < 0) {
        return r;
    }
    // A cue output that still exists only needs foreign crosspoints cleared. One set to width 0
    // loses its attenuation, its on switches and its talkback send.
    if (newCount != 0) {
        return ClearForeignMainCrosspoints(ctx);
    }
    if ((r = ctx.Reset(itemComProcCueChAtt, channel, 0)) < 0 ||
        (r = ctx.Reset(itemComProcCueOn, channel, 0)) < 0 ||
        (r = ctx.Reset(itemComProcCueOnForGui, channel, 0)) < 0) {
        return r;
    }
    return ResetTbSends(ctx, channel);
}

int RelApplySlsOutFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount)
{
    if (newCount > kMatrixChannels) {
        return SMD_E_PARAM;
    }
    int r;
    if ((r = RelDeselectAllSources(ctx)) < 0 || (r = RelUpdateTbInt(ctx)) < 0 ||
        (r = ClearOscAndSolo(ctx, false)) < 0) {
        return r;
    }
    // Only a studio speaker output set to width 0 is reset. The CopyChannel call uses its reset
    // form with the same channel on both sides, and the talkback send reset is send channel + 8.
    if (newCount != 0) {
        return SMD_OK;
    }
    if ((r = ctx.Reset(itemComProcSlsChAtt, channel, 0)) < 0 ||
        (r = ctx.Reset(itemComProcSlsOn, channel, 0)) < 0 ||
        (r = ctx.Reset(itemComProcSlsOnForGui, channel, 0)) < 0 ||
        (r = ctx.Reset(itemComProcSlsAutoCut, channel, 0)) < 0 ||
        (r = ctx.CopyChannel(itemComProcSlsAutoCutConf, channel, channel, true)) < 0) {
        return r;
    }
    return ResetTbSends(ctx, channel + 8);
}

// Rule-interface forms: the written format item says which side and channel changed.

int RelShiftMatrixInputs(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // The item identity alone picks the side: any format item other than the cue source one counts
    // as the main side.
    const RelMatrixSide side = item == &itemMonMtrxCueSourceFormat ? RelMatrixSide::Cue : RelMatrixSide::Main;
    return RelShiftMatrixInputs(ctx, side, channel, oldValue, newValue);
}

int RelAllocateMatrixInputs(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelAllocateMatrixInputs(ctx);
}

int RelApplyMainMonSourceFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelApplyMainMonSourceFormat(ctx, channel, oldValue, newValue);
}

int RelApplyCueSourceFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelApplyCueSourceFormat(ctx, channel, newValue);
}

int RelShiftMatrixOutputs(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // The cue and studio speaker output format items pick their sides; any other item counts as
    // the main output.
    const RelMatrixSide side = item == &itemMonMtrxCueOutFormat   ? RelMatrixSide::Cue
                               : item == &itemMonMtrxSlsOutFormat ? RelMatrixSide::Sls
                                                                  : RelMatrixSide::Main;
    return RelShiftMatrixOutputs(ctx, side, channel, oldValue, newValue);
}

int RelAllocateMatrixOutputs(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelAllocateMatrixOutputs(ctx);
}

int RelApplyMainMonOutFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelApplyMainMonOutFormat(ctx, newValue);
}

int RelApplyCueOutFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelApplyCueOutFormat(ctx, channel, newValue);
}

int RelApplySlsOutFormat(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelApplySlsOutFormat(ctx, channel, newValue);
}
