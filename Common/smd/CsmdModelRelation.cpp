// Relation dispatch of the engine model and the post-process that runs at the end of every recall.
#include <algorithm>

#include "CsmdModel.h"
#include "CsmdRelRules.h"
#include "CsmdRelationTable.h"

// The copied item table takes SMD_ITEM_RELATION_ROWS + 1 rows, so it includes the row after the
// last counted one. SearchRelation stops at the first row whose item is null.
void CsmdModel::_InitRelationTables()
{
    m_maskRelation.assign(CsmdMaskRelationTable, CsmdMaskRelationTable + 1);
    m_itemRelation.assign(CsmdRelationTable, CsmdRelationTable + SMD_ITEM_RELATION_ROWS + 1);
}

void CsmdModel::_ExitRelationTables()
{
    m_itemRelation.clear();
    m_maskRelation.clear();
}

int CsmdModel::SearchRelation(unsigned selector, unsigned short mode, unsigned short index,
                              const T_SMD_ITEM* item, unsigned oldValue, unsigned newValue,
                              unsigned short channel, unsigned* taskBits, unsigned* blockBits,
                              unsigned excludeMask)
{
    unsigned result = 0;
    // Each matching rule gets its own zeroed task and block words, which are then ORed into the
    // caller's outputs. The caller's words are never cleared here, so bits add up across rules and
    // across calls.
    auto run = [&](T_SMD_RELATION_FUNC rule) {
        unsigned tasks = 0;
        unsigned blocks = 0;
        const int r = rule(mode, index, item, oldValue, newValue, &tasks, &blocks, channel, excludeMask,
                           m_image, m_dirtyTbl.data(), m_callback, m_strAry.data(), m_blkAsgnTskNum);
        if (taskBits != nullptr) {
            *taskBits |= tasks;
        }
        if (blockBits != nullptr) {
            *blockBits |= blocks;
        }
        // ORing the statuses keeps the result negative once any rule fails, and later matching
        // rules still run.
        result |= static_cast<unsigned>(r);
    };
    // Item selection matches rows by descriptor address, so several rows for one item all run, in
    // table order. Any other selector runs every mask row that shares a bit with it: selector 0x6
    // runs rows with mask 0x2 or 0x4 but not 0x1.
    if (selector == SMD_REL_SELECTOR_ITEM) {
        for (const T_SMD_ITEM_RELATION* row = m_itemRelation.data(); row != nullptr && row->item != nullptr;
             ++row) {
            if (row->item == item) {
                run(row->func);
            }
        }
    } else {
        for (const T_SMD_MASK_RELATION* row = m_maskRelation.data(); row != nullptr && row->mask != 0;
             ++row) {
            if ((row->mask & selector) != 0) {
                run(row->func);
            }
        }
    }
    return static_cast<int>(result);
}

namespace {

// Dim and on switches as recalled: the "ForGui" copy takes the recalled state and the switch follows it.
void RecallDim(CsmdRelContext& ctx, unsigned behave)
{
    // With behave 2 the recalled dim state is not applied, and only the current state is saved
    // below.
    if (behave != 2) {
        unsigned v = 0;
        // If the read, write or mirror call fails, the function returns before the snapshot, so
        // ForRecall keeps its old value.
        if (ctx.Get(itemMonProcMainMonDimOnForRecall, 0, 0, &v) < 0 ||
            ctx.Set(itemMonProcMainMonDimOnForGui, 0, 0, v) < 0 ||
            RelMirrorForGui(ctx, &itemMonProcMainMonDimOnForGui, &itemMonProcMainMonDimOn, 0,
                            &itemMonProcMainMonDimOnForGui, 0) < 0) {
            return;
        }
    }
    unsigned v = 0;
    if (ctx.Get(itemMonProcMainMonDimOn, 0, 0, &v) >= 0) {
        ctx.Set(itemMonProcMainMonDimOnForRecall, 0, 0, v);
    }
}

void RecallOnCommon(CsmdRelContext& ctx, unsigned behave)
{
    unsigned v = 0;
    // Behave 1 and 3 apply the recalled value. Behave 0 applies 0, since v keeps its initial
    // value. Any other behave, such as 2, changes nothing and takes no snapshot.
    if (behave == 1 || behave == 3) {
        if (ctx.Get(itemMonProcMainMonOnCommonForRecall, 0, 0, &v) < 0) {
            return;
        }
    } else if (behave != 0) {
        return;
    }
    if (ctx.Set(itemMonProcMainMonOnCommonForGui, 0, 0, v) < 0 ||
        RelMirrorForGui(ctx, &itemMonProcMainMonOnCommonForGui, &itemMonProcMainMonOnCommon, 0,
                        &itemMonProcMainMonOnCommonForGui, 0) < 0 ||
        ctx.Get(itemMonProcMainMonOnCommon, 0, 0, &v) < 0) {
        return;
    }
    ctx.Set(itemMonProcMainMonOnCommonForRecall, 0, 0, v);
}

// Returns the read error unchanged, else the write status. A value that is already stored yields
// SMD_OK and marks nothing.
int CopyValue(CsmdRelContext& ctx, const T_SMD_ITEM& from, const T_SMD_ITEM& to)
{
    unsigned v = 0;
    const int r = ctx.Get(from, 0, 0, &v);
    return r < 0 ? r : ctx.Set(to, 0, 0, v);
}

} // namespace

int CsmdModel::_RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                                  unsigned char postFlags)
{
    // Both outputs are required because the context writes every mark into them.
    if (taskBits == nullptr || blockBits == nullptr) {
        return SMD_E_PARAM;
    }
    *taskBits = 0;
    *blockBits = 0;
    // Every Get and Set below goes through this context, so all dirty marks, task bits and block
    // bits of the post-process accumulate in the two zeroed outputs.
    CsmdRelContext ctx(excludeMask, m_dirtyTbl.data(), m_strAry.data(), m_blkAsgnTskNum, taskBits, blockBits);
    static const unsigned kLevelOff = static_cast<unsigned>(-1351);

    // Bit 0 applies the recall behaviour stored in the model. Behave 0 and 3 restore the level
    // from its recall copy, 1 writes kLevelOff to both, and 2 saves the current level as the copy.
    // The statuses of these steps do not enter the result.
    if (postFlags & 0x1) {
        unsigned behave = 0;
        const int r = ctx.Get(itemMonProcMainMonRecallBehave, 0, 0, &behave);
        if (r < 0) {
            return r;
        }
        if (behave == 0 || behave == 3) {
            CopyValue(ctx, itemMonProcMainMonOutLevelForRecall, itemMonProcMainMonOutLevel);
        } else if (behave == 1) {
            if (ctx.Set(itemMonProcMainMonOutLevel, 0, 0, kLevelOff) >= 0) {
                ctx.Set(itemMonProcMainMonOutLevelForRecall, 0, 0, kLevelOff);
            }
        } else if (behave == 2) {
            CopyValue(ctx, itemMonProcMainMonOutLevel, itemMonProcMainMonOutLevelForRecall);
        }
        RecallDim(ctx, behave);
        RecallOnCommon(ctx, behave);
    }
    // Bit 1 forces the restore path of behave 3. When both bits are set, it runs after bit 0.
    if (postFlags & 0x2) {
        CopyValue(ctx, itemMonProcMainMonOutLevelForRecall, itemMonProcMainMonOutLevel);
        RecallDim(ctx, 3);
        RecallOnCommon(ctx, 3);
    }

    // A failing talkback update ends the post-process at once. The two updates after it are ORed,
    // so both still run even if one fails.
    int result = RelUpdateTbInt(ctx);
    if (result < 0) {
        return result;
    }
    result = RelOr(result, RelUpdateDimForTb(ctx));
    result = RelOr(result, RelUpdateSlsAutoCut(ctx));

    // The recall copies are refreshed from the final live values, so the next recall starts from
    // this state.
    result = RelOr(result, CopyValue(ctx, itemMonProcMainMonOutLevel, itemMonProcMainMonOutLevelForRecall));
    result = RelOr(result, CopyValue(ctx, itemMonProcMainMonDimOn, itemMonProcMainMonDimOnForRecall));
    result = RelOr(result, CopyValue(ctx, itemMonProcMainMonOnCommon, itemMonProcMainMonOnCommonForRecall));

    // The speaker selection is set to 0 when the selected set has format 0. Example: sel 2 with
    // format[1] 0 writes 0. A sel of 0 or above 4 leaves format at 0, so it also writes 0. A
    // failed read of sel writes nothing and returns that error.
    unsigned sel = 0;
    int r = ctx.Get(itemSpProcSel, 0, 0, &sel);
    if (r >= 0) {
        unsigned format = 0;
        if (sel >= 1 && sel <= 4) {
            r = ctx.Get(itemSpProcFormat, sel - 1, 0, &format);
        }
        if (r >= 0 && format == 0) {
            r = ctx.Set(itemSpProcSel, 0, 0, 0);
        }
    }
    return RelOr(result, r);
}
