/*
 * Looks up a paste key by binary search over the table's entries, keyed on the (address, y) pair.
 */
#include "SCPPasteKeyTable.h"

#include <algorithm>
#include <utility>

const SCPPasteKeyEntry* SCPPasteKeyTable::find(int address, int y) const
{
    const auto key = std::make_pair(address, y);
    const SCPPasteKeyEntry* it =
        std::lower_bound(begin(), end(), key, [](const SCPPasteKeyEntry& e, const std::pair<int, int>& k) {
            // Pairs compare address first and then y, which matches the table's ascending order.
            return std::make_pair(e.address, e.y) < k;
        });
    return (it != end() && it->address == address && it->y == y) ? it : nullptr;
}
