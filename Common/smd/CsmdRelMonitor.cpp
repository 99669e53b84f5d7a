// Relation rules of the monitor section: "ForGui" mirrors, recall copies, source selection, trims and output
// attenuations spread over matrix channels, talkback masks, dim for talkback and studio speaker auto-cut.
#include "CsmdRelRules.h"
#include "smd_item_table.h"

namespace {

constexpr unsigned kMatrixChannels = 32;
constexpr unsigned kSources = 8;
// The 16 GPI inputs are scanned for a function bound to a switch.
constexpr unsigned kGpiInputs = 16;
constexpr unsigned kTbDestinations = 8;

// GPI function type that can hold a switch; 0 when none can.
unsigned GpiTypeOf(const T_SMD_ITEM* sw)
{
    struct Row
    {
        const T_SMD_ITEM* sw;
        unsigned type;
    };
    // Linear lookup by item address; only the ten switches listed can be held by a GPI.
    static const Row rows[] = {
        {&itemMonProcMainMonDimOn, 8},  {&itemMonProcMainMonOnCommon, 7},
        {&itemComProcCueOn, 9},         {&itemComProcSlsOn, 10},
        {&itemComProcTbDestOn, 6},      {&itemChProcInCoughOn, 1},
        {&itemChProcInCoughForceOn, 2}, {&itemChProcInRtb, 3},
        {&itemDevGenfuncOn, 11},        {&itemMonMtrxMainMonSourceSumExt, 14},
    };
    for (const Row& r : rows) {
        if (r.sw == sw) {
            return r.type;
        }
    }
    return 0;
}

bool HeldByGpi(CsmdRelContext& ctx, unsigned type, unsigned channel)
{
    if (type == 0) {
        return false;
    }
    for (unsigned g = 0; g < kGpiInputs; ++g) {
        unsigned func = 0;
        // A failed read ends the search and counts as not held.
        if (ctx.Get(itemComProcGpiInFunc, g, 0, &func) < 0) {
            return false;
        }
        // A GPI function packs the channel in its low 16 bits and the type in its high 16 bits.
        // With type 9, the value (9 << 16) | 3 binds itemComProcCueOn channel 3.
        if ((func & 0xFFFF) != channel || (func >> 16) != type) {
            continue;
        }
        unsigned trig = 0;
        if (ctx.Get(itemComProcGpiInTrig, g, 0, &trig) < 0) {
            return false;
        }
        // Only trigger values 0 and 1 hold the switch. A matching GPI with any other trigger is
        // skipped, and the search goes on.
        if (trig <= 1) {
            return true;
        }
    }
    return false;
}

int RecallCopy(CsmdRelContext& ctx, const T_SMD_ITEM& from, const T_SMD_ITEM& to)
{
    // Copies element 0 of channel 0. A failed read writes nothing; otherwise RelOr combines the
    // read and write results.
    unsigned v = 0;
    const int r = ctx.Get(from, 0, 0, &v);
    if (r < 0) {
        return r;
    }
    return RelOr(r, ctx.Set(to, 0, 0, v));
}

// Matrix inputs (or outputs) whose allocation code equals code.
int PositionsWithCode(CsmdRelContext& ctx, const T_SMD_ITEM& codeItem, unsigned code,
                      unsigned positions[kMatrixChannels], unsigned* count)
{
    *count = 0;
    // Positions are collected in increasing order, at most 32. On a read error, count holds those
    // found so far.
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        unsigned v = 0;
        const int r = ctx.Get(codeItem, j, 0, &v);
        if (r < 0) {
            return r;
        }
        if (v == code) {
            positions[(*count)++] = j;
        }
    }
    return SMD_OK;
}

// Writes value into every matrix input of one source code; failures do not stop the walk and the result is
// that of the last input examined.
int SpreadSourceTrim(CsmdRelContext& ctx, unsigned code, unsigned value)
{
    int result = SMD_OK;
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        unsigned v = 0;
        result = ctx.Get(itemMonMtrxMatrxinSourceInfo, j, 0, &v);
        if (result >= 0 && v == code) {
            result = ctx.Set(itemMonMtrxMatrxinTrim, j, 0, value);
        }
    }
    return result;
}

int SpreadOutputAtt(CsmdRelContext& ctx, unsigned code, unsigned index, unsigned value)
{
    unsigned outputs[kMatrixChannels];
    unsigned n = 0;
    // Writes element index of the attenuation on every output with the code, stopping at the first
    // failure.
    int r = PositionsWithCode(ctx, itemMonMtrxOutChInfo, code, outputs, &n);
    for (unsigned i = 0; r >= 0 && i < n; ++i) {
        r = ctx.Set(itemMonProcMainMonChAtt, outputs[i], index, value);
    }
    return r;
}

// Second step of the cue source selection: every other cue source off.
int DeselectOtherCueSources(CsmdRelContext& ctx, unsigned channel)
{
    for (unsigned k = 0; k < kSources; ++k) {
        if (k == channel) {
            continue;
        }
        const int r = ctx.Set(itemMonMtrxCueSourceSel, k, 0, 0);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

void DeselectOtherHpCueSources(CsmdRelContext& ctx, unsigned channel)
{
    // Unlike DeselectOtherCueSources, this returns nothing and goes on past every write.
    for (unsigned k = 0; k < kSources; ++k) {
        if (k != channel) {
            ctx.Set(itemMonMtrxHpCueSourceSel, k, 0, 0);
        }
    }
}

// One side of the monitor source selection: the main monitor or the headphones.
struct SourceSelection
{
    const T_SMD_ITEM& cueSel; // cue source selections cleared when a source is chosen
    const T_SMD_ITEM& sum; // sources are summed: choosing one keeps the others
    const T_SMD_ITEM& sel;
    // Connects (on 1) or disconnects (on 0) a source's crosspoints on this side.
    int (*assign)(CsmdRelContext& ctx, unsigned source, unsigned on);
};

// The main side clears cue selections, reads the external sum switch and connects sources to the
// main output and pair 32/33.
const SourceSelection kMainSelection = {itemMonMtrxCueSourceSel, itemMonMtrxMainMonSourceSumExt,
                                        itemMonMtrxMainMonSourceSel, RelAssignMainMonSource};
// The headphone side connects sources to pair 34/35 instead.
const SourceSelection kHpSelection = {itemMonMtrxHpCueSourceSel, itemMonMtrxHpMainMonSourceSum,
                                      itemMonMtrxHpMainMonSourceSel, RelAssignHpSource};

// Source written on channel with value on: choosing clears the cue selections and, unless the sources are
// summed, every other source; then the source's crosspoints follow.
int SelectSource(CsmdRelContext& ctx, const SourceSelection& side, unsigned channel, unsigned on)
{
    int r;
    // Only choosing (on 1) clears the cue selections; any other value just reassigns this source
    // below.
    if (on == 1) {
        for (unsigned k = 0; k < kSources; ++k) {
            if ((r = ctx.Set(side.cueSel, k, 0, 0)) < 0) {
                return r;
            }
        }
    }
    unsigned sum = 0;
    if ((r = ctx.Get(side.sum, 0, 0, &sum)) < 0) {
        return r;
    }
    // Without summing, every other source is deselected and disconnected. A source is disconnected
    // only if its deselect succeeded, and disconnect results are not checked. The chosen source is
    // assigned last.
    if (sum == 0 && on == 1) {
        for (unsigned i = 0; i < kSources; ++i) {
            if (i != channel && ctx.Set(side.sel, i, 0, 0) >= 0) {
                side.assign(ctx, i, 0);
            }
        }
    }
    return side.assign(ctx, channel, on);
}

} // namespace

int RelMirrorForGui(CsmdRelContext& ctx, const T_SMD_ITEM* copy, const T_SMD_ITEM* sw, unsigned short index,
                    const T_SMD_ITEM* trigger, unsigned short channel)
{
    // The trigger is the item that was written and must be one of the pair; anything else gives
    // SMD_E_PARAM.
    if (copy == nullptr || sw == nullptr || trigger == nullptr || (trigger != copy && trigger != sw)) {
        return SMD_E_PARAM;
    }
    unsigned v = 0;
    // A GPI-held switch overrides the GUI: a write to the copy is undone by copying the switch
    // back onto it. The result is combined by RelOr with 0x8001.
    if (HeldByGpi(ctx, GpiTypeOf(sw), channel)) {
        // The GPI input owns the switch: the copy shows the switch, whichever of the two was written.
        int r = ctx.Get(*sw, channel, index, &v);
        if (r >= 0) {
            r = RelOr(r, ctx.Set(*copy, channel, index, v));
        }
        return RelOr(r, 0x8001);
    }
    const int r = ctx.Get(*trigger, channel, index, &v);
    if (r < 0) {
        return r;
    }
    // Otherwise the written value goes to the other item. Writing 1 to the copy sets the switch to
    // 1, and writing the switch sets the copy.
    const T_SMD_ITEM* other = trigger == copy ? sw : copy;
    return RelOr(r, ctx.Set(*other, channel, index, v));
}

// Defines a rule function for one copy/switch pair. The rule's item is passed as trigger, so each
// function works whichever of the two was written.
#define SMD_DEFINE_MIRROR(name, copyItem, switchItem)                                                        \
    int name(SMD_RELATION_PARAMS)                                                                            \
    {                                                                                                        \
        CsmdRelContext ctx(SMD_RELATION_CONTEXT);                                                            \
        return RelMirrorForGui(ctx, &(copyItem), &(switchItem), index, item, channel);                       \
    }

SMD_DEFINE_MIRROR(RelMirrorDimOn, itemMonProcMainMonDimOnForGui, itemMonProcMainMonDimOn)
SMD_DEFINE_MIRROR(RelMirrorOnCommon, itemMonProcMainMonOnCommonForGui, itemMonProcMainMonOnCommon)
SMD_DEFINE_MIRROR(RelMirrorCueOn, itemComProcCueOnForGui, itemComProcCueOn)
SMD_DEFINE_MIRROR(RelMirrorSlsOn, itemComProcSlsOnForGui, itemComProcSlsOn)
SMD_DEFINE_MIRROR(RelMirrorTbDestOn, itemComProcTbDestOnForGui, itemComProcTbDestOn)
SMD_DEFINE_MIRROR(RelMirrorCoughOn, itemChProcInCoughOnForGui, itemChProcInCoughOn)
SMD_DEFINE_MIRROR(RelMirrorCoughForceOn, itemChProcInCoughForceOnForGui, itemChProcInCoughForceOn)
SMD_DEFINE_MIRROR(RelMirrorRtb, itemChProcInRtbForGui, itemChProcInRtb)
SMD_DEFINE_MIRROR(RelMirrorGenfunc, itemDevGenfuncOnForGui, itemDevGenfuncOn)
SMD_DEFINE_MIRROR(RelMirrorSourceSum, itemMonMtrxMainMonSourceSumForGui, itemMonMtrxMainMonSourceSumExt)

int RelCopyOutLevelForRecall(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RecallCopy(ctx, itemMonProcMainMonOutLevel, itemMonProcMainMonOutLevelForRecall);
}

int RelCopyDimOnForRecall(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RecallCopy(ctx, itemMonProcMainMonDimOn, itemMonProcMainMonDimOnForRecall);
}

int RelCopyOnCommonForRecall(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RecallCopy(ctx, itemMonProcMainMonOnCommon, itemMonProcMainMonOnCommonForRecall);
}

int RelUpdateSlsAutoCut(CsmdRelContext& ctx)
{
    // For each studio speaker k, cut is 1 when any strip j in 0..7 with configuration element j
    // equal to 1 has cough or forced cough on. Every k is written, so a cut clears once no
    // configured strip qualifies. For example, conf(2, 5) = 1 with strip 5 cough on gives speaker
    // 2 a cut of 1.
    for (unsigned k = 0; k < kSources; ++k) {
        unsigned cut = 0;
        for (unsigned j = 0; j < kSources; ++j) {
            unsigned conf = 0;
            int r = ctx.Get(itemComProcSlsAutoCutConf, k, j, &conf);
            if (r < 0) {
                return r;
            }
            // Configuration values other than 1 leave strip j out.
            if (conf != 1) {
                continue;
            }
            unsigned cough = 0;
            unsigned force = 0;
            if ((r = ctx.Get(itemChProcInCoughOn, j, 0, &cough)) < 0 ||
                (r = ctx.Get(itemChProcInCoughForceOn, j, 0, &force)) < 0) {
                return r;
            }
            if (cough != 0 || force != 0) {
                cut = 1;
            }
        }
        const int r = ctx.Set(itemComProcSlsAutoCut, k, 0, cut);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelUpdateSlsAutoCut(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelUpdateSlsAutoCut(ctx);
}

int RelUpdateTbInt(CsmdRelContext& ctx)
{
    // Output codes are read once up front. Each output's mask starts at 0 and collects bits from
    // every destination that is on.
    unsigned codes[kMatrixChannels];
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        const int r = ctx.Get(itemMonMtrxOutChInfo, j, 0, &codes[j]);
        if (r < 0) {
            return r;
        }
    }
    unsigned char mask[kMatrixChannels] = {};
    for (unsigned d = 0; d < kTbDestinations; ++d) {
        unsigned on = 0;
        unsigned bus = 0;
        unsigned mic = 0;
        int r;
        if ((r = ctx.Get(itemComProcTbDestOn, d, 0, &on)) < 0) {
            return r;
        }
        if (on == 0) {
            continue;
        }
        if ((r = ctx.Get(itemComProcTbDestBus, d, 0, &bus)) < 0 ||
            (r = ctx.Get(itemComProcTbDestMic, d, 0, &mic)) < 0) {
            return r;
        }
        // Bus 0 gives 0x10 and bus 1 gives 0x20. Any other bus gives no bus bit, and no mic bits
        // either, because the mic bits below are gated on the bus bits.
        unsigned bits = bus == 0 ? 0x10 : bus == 1 ? 0x20 : 0;
        static const unsigned micBits[4][2] = {{0, 0}, {0x01, 0x04}, {0x02, 0x08}, {0x03, 0x0C}};
        if (mic < 4) {
            // Bus 1 with mic 2 gives 0x20 | 0x08 = 0x28, and bus 0 with mic 3 gives 0x10 | 0x03 =
            // 0x13. A mic value of 4 or more adds nothing.
            bits |= ((bits & 0x10) ? micBits[mic][0] : 0) | ((bits & 0x20) ? micBits[mic][1] : 0);
        }
        for (unsigned e = 0; e < 48; ++e) {
            unsigned send = 0;
            if ((r = ctx.Get(itemComProcTbDestSend, d, e, &send)) < 0) {
                return r;
            }
            if (send != 1) {
                continue;
            }
            if (e < 16) {
                // Sends 0..7 go to the cue outputs (codes 2..9), 8..15 to the studio speakers (10..17).
                const unsigned code = e + 2;
                for (unsigned j = 0; j < kMatrixChannels; ++j) {
                    if (codes[j] == code) {
                        mask[j] |= bits;
                    }
                }
            } else {
                // Sends 16..47 go to the unassigned outputs in increasing order.
                unsigned nth = e - 16;
                for (unsigned j = 0; j < kMatrixChannels; ++j) {
                    // nth-- counts down over unassigned outputs (code 0), so send 18 marks the
                    // third one. If there are fewer unassigned outputs than that, the send marks
                    // nothing.
                    if (codes[j] == 0 && nth-- == 0) {
                        mask[j] |= bits;
                        break;
                    }
                }
            }
        }
    }
    // Every output is written, so bits from sends turned off are cleared.
    for (unsigned j = 0; j < kMatrixChannels; ++j) {
        const int r = ctx.Set(itemMonProcMtrxOutTbInt, j, 0, mask[j]);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

int RelUpdateTbInt(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelUpdateTbInt(ctx);
}

int RelUpdateDimForTb(CsmdRelContext& ctx)
{
    unsigned anyOn = 0;
    // Every destination is read even after one is found on. DimOnForTb is 1 only with at least one
    // destination on and a nonzero dim link.
    for (unsigned d = 0; d < kTbDestinations; ++d) {
        unsigned on = 0;
        const int r = ctx.Get(itemComProcTbDestOn, d, 0, &on);
        if (r < 0) {
            return r;
        }
        anyOn |= on != 0 ? 1 : 0;
    }
    unsigned link = 0;
    const int r = ctx.Get(itemComProcTbDimLink, 0, 0, &link);
    if (r < 0) {
        return r;
    }
    return ctx.Set(itemMonProcMainMonDimOnForTb, 0, 0, anyOn != 0 && link != 0 ? 1 : 0);
}

int RelUpdateDimForTb(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return RelUpdateDimForTb(ctx);
}

int RelAssignMainMonSource(CsmdRelContext& ctx, unsigned source, unsigned on)
{
    if (source >= kSources) {
        return SMD_E_PARAM;
    }
    unsigned inputs[kMatrixChannels];
    unsigned count = 0;
    int r = PositionsWithCode(ctx, itemMonMtrxMatrxinSourceInfo, source + 1, inputs, &count);
    if (r < 0) {
        return r;
    }
    unsigned connected = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned j = inputs[i];
        // Input i of the source connects to the first main output (code 1) at or after position
        // connected. Take a stereo source on inputs 4 and 5 with a two-wide main output on the
        // lowest positions: input 4 goes to output 0 and input 5 to output 1. Inputs beyond the
        // output width find no output and get only the pair.
        for (unsigned k = connected; k < kMatrixChannels; ++k) {
            unsigned code = 0;
            if ((r = ctx.Get(itemMonMtrxOutChInfo, k, 0, &code)) < 0) {
                return r;
            }
            if (code == 1) {
                if ((r = ctx.Set(itemMonMtrxMatrxinMixOn, j, k, on)) < 0) {
                    return r;
                }
                ++connected;
                break;
            }
        }
        // Every input of the source also goes to pair elements 32 and 33; these write results are
        // not checked.
        ctx.Set(itemMonMtrxMatrxinMixOn, j, 32, on);
        ctx.Set(itemMonMtrxMatrxinMixOn, j, 33, on);
    }
    if (count == 1) {
        // A mono source feeds both channels of the main pair.
        r = ctx.Set(itemMonMtrxMatrxinMixOn, inputs[0], 1, on);
        if (r < 0) {
            return r;
        }
    }
    // When disconnecting, element 1 of the first input is cleared as well, which covers the extra
    // crosspoint a mono source receives.
    if (on == 0 && count != 0) {
        r = ctx.Set(itemMonMtrxMatrxinMixOn, inputs[0], 1, 0);
    }
    // r holds whichever checked call ran last. When the source has no inputs, that is the position
    // search's SMD_OK.
    return r;
}

int RelAssignHpSource(CsmdRelContext& ctx, unsigned source, unsigned on)
{
    if (source >= kSources) {
        return SMD_E_PARAM;
    }
    unsigned inputs[kMatrixChannels];
    unsigned count = 0;
    const int r = PositionsWithCode(ctx, itemMonMtrxMatrxinSourceInfo, source + 1, inputs, &count);
    if (r < 0) {
        return r;
    }
    // Each input goes to pair 34/35. Write results are not checked, and the function reports
    // success once the positions are found.
    for (unsigned i = 0; i < count; ++i) {
        ctx.Set(itemMonMtrxMatrxinMixOn, inputs[i], 34, on);
        ctx.Set(itemMonMtrxMatrxinMixOn, inputs[i], 35, on);
    }
    return SMD_OK;
}

int RelSelectMainMonSource(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return SelectSource(ctx, kMainSelection, channel, newValue);
}

int RelSelectCueSource(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    int r;
    // Choosing a cue source deselects and disconnects every main source, but only when at least
    // one main source has a nonzero format. The other cue selections are cleared whether choosing
    // or not.
    if (newValue == 1) {
        unsigned sum = 0;
        for (unsigned i = 0; i < kSources; ++i) {
            unsigned f = 0;
            if ((r = ctx.Get(itemMonMtrxMainMonSourceFormat, i, 0, &f)) < 0) {
                return r;
            }
            sum += f;
        }
        for (unsigned i = 0; sum != 0 && i < kSources; ++i) {
            if ((r = ctx.Set(itemMonMtrxMainMonSourceSel, i, 0, 0)) < 0 ||
                (r = RelAssignMainMonSource(ctx, i, 0)) < 0) {
                return r;
            }
        }
    }
    if ((r = DeselectOtherCueSources(ctx, channel)) < 0) {
        return r;
    }
    // itemMonProcMainMonDMixInt is cleared only when choosing.
    return newValue == 1 ? ctx.Set(itemMonProcMainMonDMixInt, 0, 0, 0) : SMD_OK;
}

int RelSelectHpMainMonSource(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return SelectSource(ctx, kHpSelection, channel, newValue);
}

int RelSelectHpCueSource(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // The headphone main sources are cleared here with no format check.
    if (newValue == 1) {
        for (unsigned i = 0; i < kSources; ++i) {
            int r;
            if ((r = ctx.Set(itemMonMtrxHpMainMonSourceSel, i, 0, 0)) < 0 ||
                (r = RelAssignHpSource(ctx, i, 0)) < 0) {
                return r;
            }
        }
    }
    DeselectOtherHpCueSources(ctx, channel);
    return SMD_OK;
}

int RelDeselectAllSources(CsmdRelContext& ctx)
{
    struct Step
    {
        const T_SMD_ITEM* sel;
        int (*after)(CsmdRelContext&, unsigned);
    };
    // Steps run in table order: main sources, cue sources, headphone main sources, then headphone
    // cue sources. Each selected source is cleared before its follow-up runs. The capture-less
    // lambdas convert to the function pointer type.
    static const Step steps[] = {
        {&itemMonMtrxMainMonSourceSel,
         [](CsmdRelContext& c, unsigned s) { return RelAssignMainMonSource(c, s, 0); }},
        {&itemMonMtrxCueSourceSel,
         [](CsmdRelContext& c, unsigned k) { return DeselectOtherCueSources(c, k); }},
        {&itemMonMtrxHpMainMonSourceSel,
         [](CsmdRelContext& c, unsigned s) { return RelAssignHpSource(c, s, 0); }},
        {&itemMonMtrxHpCueSourceSel,
         [](CsmdRelContext& c, unsigned k) {
             DeselectOtherHpCueSources(c, k);
             return SMD_OK;
         }},
    };
    for (const Step& step : steps) {
        for (unsigned s = 0; s < kSources; ++s) {
            unsigned v = 0;
            int r = ctx.Get(*step.sel, s, 0, &v);
            if (r < 0) {
                return r;
            }
            if (v == 0) {
                continue;
            }
            if ((r = ctx.Set(*step.sel, s, 0, 0)) < 0 || (r = step.after(ctx, s)) < 0) {
                return r;
            }
        }
    }
    return SMD_OK;
}

int RelMainMonSourceTrim(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // Main source channel c owns code c + 1; in RelCueSourceTrim, cue source c owns code c + 9.
    return SpreadSourceTrim(ctx, channel + 1u, newValue);
}

int RelCueSourceTrim(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return SpreadSourceTrim(ctx, channel + 9u, newValue);
}

int RelMatrixInputTrim(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    unsigned code = 0;
    int r = ctx.Get(itemMonMtrxMatrxinSourceInfo, channel, 0, &code);
    // An unassigned input (code 0) returns without spreading.
    if (r < 0 || code == 0) {
        return r;
    }
    unsigned inputs[kMatrixChannels];
    unsigned count = 0;
    // The trim is written to every input sharing the code, then back to the owning source. An
    // input with code 10 updates cue source trim channel 1.
    r = PositionsWithCode(ctx, itemMonMtrxMatrxinSourceInfo, code, inputs, &count);
    for (unsigned i = 0; r >= 0 && i < count; ++i) {
        r = ctx.Set(itemMonMtrxMatrxinTrim, inputs[i], 0, newValue);
    }
    if (r < 0) {
        return r;
    }
    if (code >= 1 && code <= 8) {
        return ctx.Set(itemMonMtrxMainMonSourceTrim, code - 1, 0, newValue);
    }
    if (code >= 9 && code <= 16) {
        return ctx.Set(itemMonMtrxCueSourceTrim, code - 9, 0, newValue);
    }
    return SMD_OK;
}

int RelMatrixOutputAtt(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    unsigned code = 0;
    int r = ctx.Get(itemMonMtrxOutChInfo, channel, 0, &code);
    // Unassigned outputs and the main output (codes 0 and 1), and codes above 17, are left alone.
    // Code 12 spreads to every code-12 output and sets studio speaker attenuation channel 2.
    if (r < 0 || code < 2 || code > 17) {
        return r;
    }
    if ((r = SpreadOutputAtt(ctx, code, index, newValue)) < 0) {
        return r;
    }
    if (code <= 9) {
        return ctx.Set(itemComProcCueChAtt, code - 2, index, newValue);
    }
    return ctx.Set(itemComProcSlsChAtt, code - 10, index, newValue);
}

int RelCueOutputAtt(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    // Cue output c owns code c + 2; in RelSlsOutputAtt, studio speaker output c owns code c + 10.
    return SpreadOutputAtt(ctx, channel + 2u, index, newValue);
}

int RelSlsOutputAtt(SMD_RELATION_PARAMS)
{
    CsmdRelContext ctx(SMD_RELATION_CONTEXT);
    return SpreadOutputAtt(ctx, channel + 10u, index, newValue);
}
