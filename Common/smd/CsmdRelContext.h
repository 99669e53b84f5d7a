// The exclusion mask, tables and bit outputs of one triggering write, handed to every read and write a
// relation rule makes.
#pragma once

#include "smd_types.h"

class CsmdRelContext
{
public:
    CsmdRelContext(unsigned excludeMask, unsigned** dirtyTable, T_SMD_STRARY* groupTable,
                   unsigned short taskCount, unsigned* taskBits, unsigned* blockBits)
        : excludeMask(excludeMask)
        , dirtyTable(dirtyTable)
        , groupTable(groupTable)
        , taskCount(taskCount)
        , taskBits(taskBits)
        , blockBits(blockBits)
    {
    }

    int Get(const T_SMD_ITEM& item, unsigned channel, unsigned index, unsigned* value) const;
    int Set(const T_SMD_ITEM& item, unsigned channel, unsigned index, unsigned value);
    int Reset(const T_SMD_ITEM& item, unsigned channel, unsigned index);
    // Element (channel, index) := element (fromChannel, fromIndex), or its default when reset is set.
    int Copy(const T_SMD_ITEM& item, unsigned fromChannel, unsigned fromIndex, unsigned channel,
             unsigned index, bool reset);
    // Every element of one channel := the same element of another channel (or defaults).
    int CopyChannel(const T_SMD_ITEM& item, unsigned fromChannel, unsigned channel, bool reset);

    unsigned Channels(const T_SMD_ITEM& item) const;
    static unsigned Elements(const T_SMD_ITEM& item);

    // Sampling-rate index the format rules work with: the pending override, else item 177.
    unsigned FsIndex() const;
    // Last usable matrix position: 15 at the two highest sampling rates, else 31.
    int MatrixLimit() const;

    unsigned excludeMask;
    unsigned** dirtyTable;
    T_SMD_STRARY* groupTable;
    unsigned short taskCount;
    unsigned* taskBits;
    unsigned* blockBits;
};

// Bit-wise OR of two statuses; stays negative once either is.
inline int RelOr(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
