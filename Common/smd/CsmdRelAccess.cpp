/*
 * Reads and writes single item values in little-endian storage. Each address comes from the item
 * descriptor plus the group table, which gives each group's channel stride and channel count.
 * Locate turns (channel, index) into an address or null. RelSetItemValue range-checks the value,
 * stores it, and calls RelMarkChanged only when StoreLe reports a change, setting dirty,
 * channel-change, task and block bits. RelGetDefaultValue supplies per-element defaults for the
 * reset path, and RelFsOverride is a global read by the format rules.
 */
#include "CsmdRelAccess.h"

#include "CsmdLib.h"
#include "smd_item_table.h"

T_SMD_FS_OVERRIDE RelFsOverride = {false, 0};

namespace {

const T_SMD_STRARY* FindGroup(const T_SMD_STRARY* groupTable, unsigned short group)
{
    // Group 0 means the item has no group. Rows are compared as short, and the scan ends at the
    // row with group 0.
    if (group == 0 || groupTable == nullptr) {
        return nullptr;
    }
    for (const T_SMD_STRARY* row = groupTable; row->group != 0; ++row) {
        if (row->group == static_cast<short>(group)) {
            return row;
        }
    }
    return nullptr;
}

unsigned ChannelsOf(const T_SMD_ITEM* item, const T_SMD_STRARY* row)
{
    if (item->group == 0) {
        return 1;
    }
    // A group missing from the table has stride 0: only channel 0 lies inside the item.
    return row != nullptr && row->stride != 0 ? row->channels : 1;
}

bool ValidSize(const T_SMD_ITEM* item)
{
    return item->size == 1 || item->size == 2 || item->size == 4;
}

// Address of (channel, index) or null when it lies outside the item.
unsigned char* Locate(const T_SMD_ITEM* item, unsigned short channel, unsigned short index,
                      const T_SMD_STRARY* groupTable)
{
    const T_SMD_STRARY* row = FindGroup(groupTable, item->group);
    // Example: stride 64, size 2, channel 3, array index 5 gives place + 3 * 64 + 5 * 2 = place +
    // 202.
    const unsigned stride = row != nullptr ? row->stride : 0;
    if (channel >= ChannelsOf(item, row)) {
        return nullptr;
    }
    // An item without the array bit accepts any index and always uses element 0.
    const bool isArray = (item->elementCount & SMD_ARRAY_BIT) != 0;
    if (isArray && index >= (item->elementCount & ~SMD_ARRAY_BIT)) {
        return nullptr;
    }
    const unsigned element = isArray ? index : 0;
    return item->place + channel * stride + element * item->size;
}

unsigned SizeMask(unsigned size)
{
    // Size 4 is handled apart because shifting 1u by 32 bits is undefined. Size 2 gives (1 << 16)
    // - 1 = 0xFFFF.
    return size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
}

} // namespace

unsigned RelChannelCount(const T_SMD_ITEM* item, const T_SMD_STRARY* groupTable)
{
    return ChannelsOf(item, FindGroup(groupTable, item->group));
}

unsigned RelElementCount(const T_SMD_ITEM* item)
{
    return (item->elementCount & SMD_ARRAY_BIT) != 0 ? (item->elementCount & ~SMD_ARRAY_BIT) : 1;
}

int RelGetItemValue(const T_SMD_ITEM* item, unsigned short channel, unsigned short index, unsigned* value,
                    const T_SMD_STRARY* groupTable)
{
    if (item == nullptr || value == nullptr) {
        return SMD_E_PARAM;
    }
    // The size is checked before the table. A bad size therefore leaves *value untouched, while a
    // missing table or a position outside the item sets it to 0.
    if (!ValidSize(item)) {
        return SMD_E_ITEM;
    }
    if (groupTable == nullptr) {
        *value = 0;
        return SMD_E_PARAM;
    }
    const unsigned char* p = Locate(item, channel, index, groupTable);
    if (p == nullptr) {
        *value = 0;
        return SMD_E_PARAM;
    }
    *value = CsmdLib::LoadLe(p, item->size);
    return SMD_OK;
}

int RelGetDefaultValue(const T_SMD_ITEM* item, int* value, unsigned short index)
{
    if (item == nullptr || value == nullptr) {
        return SMD_E_PARAM;
    }
    // Only these four items have per-index defaults. An index beyond a table's count keeps the
    // descriptor default: eqFreq index 2 gives 35500, index 4 gives item->defaultValue.
    static const int effectOrder[] = {1, 2, 3, 4, 5};
    static const int eqFreq[] = {1250, 3550, 35500, 63000};
    static const int eqType[] = {1, 0, 0, 1};
    static const int spEqFreq[] = {800, 3150, 6300, 12500, 25000, 100000};
    struct PerIndex
    {
        const T_SMD_ITEM* item;
        const int* values;
        unsigned count;
    };
    static const PerIndex table[] = {
        {&itemChProcInEffectOrder, effectOrder, 5},
        {&itemChProcInEqFreq, eqFreq, 4},
        {&itemChProcInEqType, eqType, 4},
        {&itemSpProcMtrxOutEqFreq, spEqFreq, 6},
    };
    *value = item->defaultValue;
    for (const PerIndex& row : table) {
        if (row.item == item && index < row.count) {
            *value = row.values[index];
        }
    }
    return SMD_OK;
}

int RelMarkChanged(const T_SMD_ITEM* item, unsigned short channel, unsigned excludeMask,
                   unsigned** dirtyTable, unsigned short group, T_SMD_STRARY* groupTable,
                   unsigned short taskCount, unsigned* taskBits, unsigned* blockBits)
{
    if (groupTable == nullptr || dirtyTable == nullptr || item == nullptr || taskBits == nullptr ||
        blockBits == nullptr) {
        return SMD_E_PARAM;
    }
    // Dirty bits are set only for a uid inside the table with an allocated row and a channel the
    // item has. Bits in excludeMask and bit 0x20 are never set.
    if (item->uid < SMD_ITEM_NUM && dirtyTable[item->uid] != nullptr &&
        channel < RelChannelCount(item, groupTable)) {
        dirtyTable[item->uid][channel] |= item->taskMask & ~excludeMask & ~0x20u;
    }
    // Only the first row of the given group is updated. The task and block bits below are ORed
    // even when the dirty or channel-change step was skipped.
    for (T_SMD_STRARY* row = groupTable; group != 0 && row->group != 0; ++row) {
        if (row->group != static_cast<short>(group)) {
            continue;
        }
        if (row->chChgBits != nullptr && channel < row->chChgBytes * 8) {
            const unsigned words = row->chChgBytes / 4;
            for (unsigned t = 0; t < taskCount; ++t) {
                // Each task owns chChgBytes / 4 consecutive words. Example: chChgBytes 8 gives 2
                // words per task, so channel 37 sets bit 5 of word t * 2 + 1 for every task t.
                row->chChgBits[t * words + channel / 32] |= 1u << (channel % 32);
            }
        }
        break;
    }
    *taskBits |= item->taskMask;
    *blockBits |= item->block;
    return SMD_OK;
}

int RelSetItemValue(const T_SMD_ITEM* item, unsigned short channel, unsigned short index, unsigned value,
                    unsigned excludeMask, unsigned** dirtyTable, T_SMD_STRARY* groupTable,
                    unsigned short taskCount, unsigned* taskBits, unsigned* blockBits,
                    unsigned char useDefault)
{
    if (item == nullptr) {
        return SMD_E_PARAM;
    }
    if (!ValidSize(item)) {
        return SMD_E_ITEM;
    }
    // With useDefault 1 the default replaces the argument and then passes the same range check.
    if (useDefault == 1) {
        int def = 0;
        const int r = RelGetDefaultValue(item, &def, index);
        if (r < 0) {
            return r;
        }
        value = static_cast<unsigned>(def);
    }
    const unsigned mask = SizeMask(item->size);
    // High bits are dropped before the range check, so 0x1FF written to a size-1 item is checked
    // and stored as 0xFF.
    const unsigned cut = value & mask;
    if (item->kind == SMD_KIND_SIGNED) {
        const unsigned signBit = 1u << (8 * item->size - 1);
        // Sign extension by flip and subtract. Example, size 1 with cut 0xFE: (0xFE ^ 0x80) - 0x80
        // = 0x7E - 0x80 = -2.
        const int v = static_cast<int>((cut ^ signBit) - signBit);
        if (v < item->minimum || v > item->maximum) {
            return SMD_E_PARAM;
        }
    } else if (cut < static_cast<unsigned>(item->minimum) || cut > static_cast<unsigned>(item->maximum)) {
        return SMD_E_PARAM;
    }
    if (groupTable == nullptr) {
        return SMD_E_PARAM;
    }
    unsigned char* p = Locate(item, channel, index, groupTable);
    if (p == nullptr) {
        return SMD_E_PARAM;
    }
    // StoreLe returning false means the bytes already held this value, so no marks are made.
    if (!CsmdLib::StoreLe(p, cut, item->size)) {
        return SMD_OK; // already stored: nothing to mark
    }
    // Marking uses the item's own group for the channel-change bits.
    return RelMarkChanged(item, channel, excludeMask, dirtyTable, item->group, groupTable, taskCount,
                          taskBits, blockBits);
}
