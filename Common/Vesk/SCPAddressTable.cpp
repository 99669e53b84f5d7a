/*
 * Looks up SCP address entries by numeric address with a binary search that relies on ascending
 * address order, and by wire text with a linear scan.
 */
#include "SCPAddressTable.h"

#include <algorithm>

const SCPAddressEntry* SCPAddressTable::find(int address) const
{
    const SCPAddressEntry* it = std::lower_bound(
        begin(), end(), address, [](const SCPAddressEntry& e, int a) { return e.address < a; });
    // lower_bound gives the first entry not below address; only an exact address match counts as
    // found.
    return (it != end() && it->address == address) ? it : nullptr;
}

const char* SCPAddressTable::addressText(int address) const
{
    const SCPAddressEntry* e = find(address);
    return e != nullptr ? e->text : nullptr;
}

const SCPAddressEntry* SCPAddressTable::findText(const std::string& text) const
{
    // std::string == const char* compares lengths too, so a token with an embedded zero byte never matches.
    for (const SCPAddressEntry& e : *this) {
        if (text == e.text) {
            return &e;
        }
    }
    return nullptr;
}

int SCPAddressTable::addressOf(const std::string& text) const
{
    const SCPAddressEntry* e = findText(text);
    return e != nullptr ? e->address : -1;
}
