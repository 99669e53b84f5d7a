// The group and key under which a pasted parameter cell travels in a paste event. The key of the table
// is (address, y); the x of a cell only selects the channel or output whose event the value joins.
#pragma once

#include "SCPConstTable.h"

struct SCPPasteKeyEntry
{
    int address;
    int y;
    const char* item;
    const char* group;
    const char* key;
};

// Entries in ascending (address, y) order.
class SCPPasteKeyTable : public SCPConstTable<SCPPasteKeyEntry>
{
public:
    using SCPConstTable::SCPConstTable;

    // Null when (address, y) has no paste key.
    const SCPPasteKeyEntry* find(int address, int y) const;
    bool contains(int address, int y) const { return find(address, y) != nullptr; }
};
