// Pairs of parameters that share a received value: a value reported for the first address is stored
// under the first and also under the second.
#pragma once

#include <algorithm>

#include "SCPConstTable.h"

struct SCPMirrorEntry
{
    int address;
    const char* item;
    int partner;
    const char* partnerItem;
};

class SCPMirrorTable : public SCPConstTable<SCPMirrorEntry>
{
public:
    using SCPConstTable::SCPConstTable;

    bool contains(int address) const { return find(address) != nullptr; }
    // The second address of the pair, or -1 when the address has no partner.
    int partner(int address) const
    {
        const SCPMirrorEntry* e = find(address);
        return e != nullptr ? e->partner : -1;
    }

private:
    const SCPMirrorEntry* find(int address) const
    {
        const SCPMirrorEntry* it = std::lower_bound(
            begin(), end(), address, [](const SCPMirrorEntry& e, int a) { return e.address < a; });
        return (it != end() && it->address == address) ? it : nullptr;
    }
};
