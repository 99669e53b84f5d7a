// Records and status codes of the parameter memory engine.
#pragma once

#include <climits>

// Status codes: 0 success, positive notes, negative failures.
constexpr int SMD_OK = 0;
constexpr int SMD_CHANGED = 1;
constexpr int SMD_CLIP_MAX = 2; // range check only
constexpr int SMD_CLIP_MIN = 3; // range check only
constexpr int SMD_E_PARAM = INT_MIN; // 0x80000000
constexpr int SMD_E_BIT = INT_MIN + 1; // 0x80000001
constexpr int SMD_E_OVER_MAX = INT_MIN + 2; // 0x80000002
constexpr int SMD_E_UNDER_MIN = INT_MIN + 3; // 0x80000003
constexpr int SMD_E_TYPE = INT_MIN + 5; // 0x80000005
constexpr int SMD_E_ITEM = INT_MIN + 7; // 0x80000007
constexpr int SMD_E_NO_CHUNK = INT_MIN + 9; // 0x80000009
constexpr int SMD_E_BAD_UID = INT_MIN + 10; // 0x8000000A
constexpr int SMD_E_FORMAT = INT_MIN + 11; // 0x8000000B

// Item kinds.
constexpr unsigned char SMD_KIND_SIGNED = 0;
constexpr unsigned char SMD_KIND_UNSIGNED = 1;
constexpr unsigned char SMD_KIND_BITPTN = 2;

constexpr unsigned short SMD_ARRAY_BIT = 0x8000;
constexpr unsigned SMD_REL_ON_WRITE = 0x01000000;
constexpr unsigned SMD_REL_ON_FILE = 0x02000000;
constexpr unsigned SMD_REL_SELECTOR_MASK = 0x00FFFFFF;
constexpr unsigned SMD_REL_SELECTOR_ITEM = 0x00FFFFFF;

// Check flags word of a write.
constexpr unsigned short SMD_CHECK_CLIP = 0x1;
constexpr unsigned short SMD_CHECK_STEP = 0x2;
constexpr unsigned short SMD_CHECK_FORCE = 0x4;
// Mode word of a write: bit 1 the engine's own task (the memory API), bit 2 the other tasks.
constexpr unsigned short SMD_MODE_SELF = 0x2;
constexpr unsigned short SMD_MODE_OTHERS = 0x4;

constexpr unsigned short SMD_ALL_CHANNELS = 0xFFFF;

// One item descriptor; constant for the whole run.
struct T_SMD_ITEM
{
    unsigned short uid;
    short recallTarget; // uid receiving this item's recalled values; -1 the item itself
    unsigned char size; // bytes per value: 1, 2 or 4
    unsigned char kind; // SMD_KIND_*
    unsigned short elementCount; // SMD_ARRAY_BIT | count for arrays, 0 for one value
    unsigned short group; // channel group, 0 for one channel
    unsigned relationFlags;
    unsigned taskMask;
    unsigned block;
    int maximum;
    int minimum;
    int defaultValue;
    unsigned char* place; // channel 0, element 0 in the image
    const char* name;
};

// One row of an item list. type: 1 item row, 0x80000000 + C group row, 0 end row.
struct T_FILE_ITEM
{
    unsigned type;
    const T_SMD_ITEM* item;
};
constexpr unsigned SMD_FILE_ITEM = 1;
constexpr unsigned SMD_FILE_GROUP = 0x80000000u;
constexpr unsigned SMD_FILE_END = 0;

// One channel-group row; group 0 ends a table. The bit-array fields are filled in the model's copy.
struct T_SMD_STRARY
{
    short group;
    unsigned short channels;
    unsigned stride;
    unsigned* chChgBits; // one bit array per block-assign task, one after another
    unsigned chChgBytes; // bytes of one task's array
};

// Follow-up entry of a multi-channel write; channel 0xFFFF ends a list.
struct T_SMD_GROUPINFO
{
    unsigned short channel;
    unsigned value;
    unsigned excludeMask;
};
constexpr unsigned SMD_GROUPINFO_MAX = 32;

// One value of SetItemCollectedData; uid 0xFFFF ends a list.
struct T_SMD_PRMINFO
{
    unsigned short uid;
    unsigned short index;
    unsigned value;
    unsigned short channel;
};

typedef unsigned (*T_SMD_MODEL_CALLBACK)(void* arg, unsigned arg1, unsigned arg2);

// Relation rule. Arguments: check flags of the triggering write, element index, trigger item, old value,
// new value, task bits (out), block bits (out), channel, exclusion mask, image, dirty table,
// model callback, channel-group table, block-assign task count.
typedef int (*T_SMD_RELATION_FUNC)(unsigned short mode, unsigned short index, const T_SMD_ITEM* item,
                                   unsigned oldValue, unsigned newValue, unsigned* taskBits,
                                   unsigned* blockBits, unsigned short channel, unsigned excludeMask,
                                   unsigned char* image, unsigned** dirtyTable, T_SMD_MODEL_CALLBACK callback,
                                   T_SMD_STRARY* groupTable, unsigned short taskCount);

// Item-relation row; a null item ends the table.
struct T_SMD_ITEM_RELATION
{
    const T_SMD_ITEM* item;
    T_SMD_RELATION_FUNC func;
};

// Mask-relation row; mask 0 ends the table.
struct T_SMD_MASK_RELATION
{
    unsigned mask;
    T_SMD_RELATION_FUNC func;
};
