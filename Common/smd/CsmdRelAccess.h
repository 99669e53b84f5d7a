// Shared operations of the relation rules: item read, item write with dirty marking, per-index defaults,
// and the pending sampling-rate override of the format rules. All run under the engine's memory lock.
#pragma once

#include "smd_types.h"

// Reads one stored value, zero-extended. A channel or element outside the item is refused with
// 0x80000000 (the value reads as 0); an item without elements ignores the index, as the core does.
int RelGetItemValue(const T_SMD_ITEM* item, unsigned short channel, unsigned short index, unsigned* value,
                    const T_SMD_STRARY* groupTable);

// Stores one value with range check (no clipping) and dirty marking; 0 when it was already stored.
// With useDefault the value argument is replaced by the element's default.
int RelSetItemValue(const T_SMD_ITEM* item, unsigned short channel, unsigned short index, unsigned value,
                    unsigned excludeMask, unsigned** dirtyTable, T_SMD_STRARY* groupTable,
                    unsigned short taskCount, unsigned* taskBits, unsigned* blockBits,
                    unsigned char useDefault);

// Default of one element: the descriptor's default except the per-band tables of items 89, 96, 101, 140.
int RelGetDefaultValue(const T_SMD_ITEM* item, int* value, unsigned short index);

// Marks one changed value: dirty bits (without task 5), channel-change bits, task and block bits.
int RelMarkChanged(const T_SMD_ITEM* item, unsigned short channel, unsigned excludeMask,
                   unsigned** dirtyTable, unsigned short group, T_SMD_STRARY* groupTable,
                   unsigned short taskCount, unsigned* taskBits, unsigned* blockBits);

// Channel count of an item (1 without a group) and element count (1 for a single value).
unsigned RelChannelCount(const T_SMD_ITEM* item, const T_SMD_STRARY* groupTable);
unsigned RelElementCount(const T_SMD_ITEM* item);

// Pending sampling-rate override: while set, the format rules take the index from here instead of item 177.
struct T_SMD_FS_OVERRIDE
{
    bool active;
    unsigned index;
};
extern T_SMD_FS_OVERRIDE RelFsOverride;
