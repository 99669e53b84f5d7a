// The relation rules of the parameter memory engine and the operations they share.
//
// Every rule has the rule interface of T_SMD_RELATION_FUNC so that the relation table can name it; the
// operations that rules and the recall post-process call directly take the triggering write's context.
#pragma once

#include "CsmdRelContext.h"
#include "smd_types.h"

// Parameter list every relation rule is declared with. The six parameters without [[maybe_unused]]
// are the ones SMD_RELATION_CONTEXT hands on, so every rule that builds a context uses them, while
// a rule may ignore the rest of the write's description.
#define SMD_RELATION_PARAMS                                                                                  \
    [[maybe_unused]] unsigned short mode, [[maybe_unused]] unsigned short index,                             \
        [[maybe_unused]] const T_SMD_ITEM *item, [[maybe_unused]] unsigned oldValue,                         \
        [[maybe_unused]] unsigned newValue, unsigned *taskBits, unsigned *blockBits,                         \
        [[maybe_unused]] unsigned short channel, unsigned excludeMask,                                       \
        [[maybe_unused]] unsigned char *image, unsigned **dirtyTable,                                        \
        [[maybe_unused]] T_SMD_MODEL_CALLBACK callback, T_SMD_STRARY *groupTable, unsigned short taskCount

// Arguments for a CsmdRelContext built inside a rule. It names the parameters of
// SMD_RELATION_PARAMS, so it only compiles in a function declared with that macro, and its order
// must match the context's constructor.
#define SMD_RELATION_CONTEXT excludeMask, dirtyTable, groupTable, taskCount, taskBits, blockBits

// Monitoring, talkback and cough.
int RelMirrorDimOn(SMD_RELATION_PARAMS);
int RelMirrorOnCommon(SMD_RELATION_PARAMS);
int RelMirrorCueOn(SMD_RELATION_PARAMS);
int RelMirrorSlsOn(SMD_RELATION_PARAMS);
int RelMirrorTbDestOn(SMD_RELATION_PARAMS);
int RelMirrorCoughOn(SMD_RELATION_PARAMS);
int RelMirrorCoughForceOn(SMD_RELATION_PARAMS);
int RelMirrorRtb(SMD_RELATION_PARAMS);
int RelMirrorGenfunc(SMD_RELATION_PARAMS);
int RelMirrorSourceSum(SMD_RELATION_PARAMS);
int RelCopyOutLevelForRecall(SMD_RELATION_PARAMS);
int RelCopyDimOnForRecall(SMD_RELATION_PARAMS);
int RelCopyOnCommonForRecall(SMD_RELATION_PARAMS);
// The rule form and the context form of a name are overloads told apart by their argument lists;
// as RelAllocateSpeakerOutputs shows, the rule form can build a context from SMD_RELATION_CONTEXT
// and call the context form.
int RelUpdateSlsAutoCut(SMD_RELATION_PARAMS);
int RelSelectMainMonSource(SMD_RELATION_PARAMS);
int RelSelectCueSource(SMD_RELATION_PARAMS);
int RelSelectHpMainMonSource(SMD_RELATION_PARAMS);
int RelSelectHpCueSource(SMD_RELATION_PARAMS);
int RelMainMonSourceTrim(SMD_RELATION_PARAMS);
int RelCueSourceTrim(SMD_RELATION_PARAMS);
int RelMatrixInputTrim(SMD_RELATION_PARAMS);
int RelMatrixOutputAtt(SMD_RELATION_PARAMS);
int RelCueOutputAtt(SMD_RELATION_PARAMS);
int RelSlsOutputAtt(SMD_RELATION_PARAMS);
int RelUpdateTbInt(SMD_RELATION_PARAMS);
int RelUpdateDimForTb(SMD_RELATION_PARAMS);

// Monitor matrix channel allocation.
int RelShiftMatrixInputs(SMD_RELATION_PARAMS);
int RelAllocateMatrixInputs(SMD_RELATION_PARAMS);
int RelApplyMainMonSourceFormat(SMD_RELATION_PARAMS);
int RelApplyCueSourceFormat(SMD_RELATION_PARAMS);
int RelShiftMatrixOutputs(SMD_RELATION_PARAMS);
int RelAllocateMatrixOutputs(SMD_RELATION_PARAMS);
int RelApplyMainMonOutFormat(SMD_RELATION_PARAMS);
int RelApplyCueOutFormat(SMD_RELATION_PARAMS);
int RelApplySlsOutFormat(SMD_RELATION_PARAMS);

// Speaker sets and the speaker matrix.
int RelResetFilterChange(SMD_RELATION_PARAMS);
int RelResetMatrixInFilter(SMD_RELATION_PARAMS);
int RelShiftForSpeakerFormat(SMD_RELATION_PARAMS);
int RelShiftForSpeakerProcess(SMD_RELATION_PARAMS);
int RelAllocateSpeakerOutputs(SMD_RELATION_PARAMS);
int RelResetSpeakerSelect(SMD_RELATION_PARAMS);

// Sampling-rate change.
int RelOnFsChange(SMD_RELATION_PARAMS);

// Operations shared between rules, the post-process and the format rules.
int RelMirrorForGui(CsmdRelContext& ctx, const T_SMD_ITEM* copy, const T_SMD_ITEM* sw, unsigned short index,
                    const T_SMD_ITEM* trigger, unsigned short channel);
int RelUpdateSlsAutoCut(CsmdRelContext& ctx);
int RelUpdateTbInt(CsmdRelContext& ctx);
int RelUpdateDimForTb(CsmdRelContext& ctx);
int RelAssignMainMonSource(CsmdRelContext& ctx, unsigned source, unsigned on);
int RelAssignHpSource(CsmdRelContext& ctx, unsigned source, unsigned on);
int RelDeselectAllSources(CsmdRelContext& ctx);

// Source and output kinds of the monitor matrix format rules.
enum class RelMatrixSide { Main, Cue, Sls };

int RelShiftMatrixInputs(CsmdRelContext& ctx, RelMatrixSide side, unsigned channel, unsigned oldCount,
                         unsigned newCount);
int RelAllocateMatrixInputs(CsmdRelContext& ctx);
int RelApplyMainMonSourceFormat(CsmdRelContext& ctx, unsigned channel, unsigned oldCount, unsigned newCount);
int RelApplyCueSourceFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount);
int RelShiftMatrixOutputs(CsmdRelContext& ctx, RelMatrixSide side, unsigned channel, unsigned oldCount,
                          unsigned newCount);
int RelAllocateMatrixOutputs(CsmdRelContext& ctx);
int RelApplyMainMonOutFormat(CsmdRelContext& ctx, unsigned newCount);
int RelApplyCueOutFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount);
int RelApplySlsOutFormat(CsmdRelContext& ctx, unsigned channel, unsigned newCount);
int RelUpdateAssignDimCategory(CsmdRelContext& ctx);
int RelSetSourceDownmix(CsmdRelContext& ctx, unsigned source, unsigned count, unsigned left, unsigned right);
// RelCopyMatrixInput, RelCopyMatrixOutput and the two speaker copies below have the T_SMD_REL_COPY
// signature, so each can be passed as the copy callback of RelShiftBlocks or RelShiftOwners; with
// reset true, position to is reset instead of being copied from.
int RelCopyMatrixInput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset);
int RelCopyMatrixOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset);

// The set and the counts only decide whether anything happens: a set of 4 or more or an unchanged
// count returns SMD_OK. Otherwise the allocation of every set is planned again from the stored
// process and format values and the outputs are shifted as a whole, so one call also covers
// changes of other sets.
int RelShiftMatrixSpeakerOutputs(CsmdRelContext& ctx, unsigned set, unsigned oldCount, unsigned newCount);
// Same gate and replanning as the matrix form, applied to the six direct outputs, with the last
// one, 5, as the shift limit.
int RelShiftDirectSpeakerOutputs(CsmdRelContext& ctx, unsigned set, unsigned oldCount, unsigned newCount);
// Writes the owner codes afresh from the same plan: each set's outputs take code set + 1, packed
// from position 0 in set order, and every output left over gets 0. No settings are moved, so
// stored settings stay at their old positions.
int RelAllocateSpeakerOutputs(CsmdRelContext& ctx);
int RelCopySpeakerMatrixOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset);
int RelCopyDirectSpeakerOutput(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset);

int RelOnFsChange(CsmdRelContext& ctx, unsigned oldIndex, unsigned newIndex);
int RelReplacePatch(CsmdRelContext& ctx, const T_SMD_ITEM* patch, unsigned from, unsigned to);
int RelClearPatch(CsmdRelContext& ctx, const T_SMD_ITEM* patch, unsigned id, const T_SMD_ITEM* lock);
int RelClearPatchRange(CsmdRelContext& ctx, unsigned first, unsigned end);
