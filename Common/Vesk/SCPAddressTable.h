// A parameter address table of the SCP vocabulary: which parameters travel in one value form, and the
// address text each has on the wire. Entries are in ascending address order, so a walk over the table is
// the walk the poll lists and the text searches need.
#pragma once

#include <string>

#include "SCPConstTable.h"

struct SCPAddressEntry
{
    int address;
    const char* item; // the address name without "SMD_ITEM_UID_"
    const char* text; // the SCP address, exactly as it goes on the wire
    int xCount; // poll lists only: the cells read are x 0..xCount-1 with y 0..yCount-1; 0 elsewhere
    int yCount;
};

class SCPAddressTable : public SCPConstTable<SCPAddressEntry>
{
public:
    using SCPConstTable::SCPConstTable;

    const SCPAddressEntry* find(int address) const;
    bool contains(int address) const { return find(address) != nullptr; }
    // Null when the address has no entry.
    const char* addressText(int address) const;
    // The first entry in address order whose text equals the whole token, byte for byte; null when none.
    const SCPAddressEntry* findText(const std::string& text) const;
    // The address of findText, or -1.
    int addressOf(const std::string& text) const;
};
