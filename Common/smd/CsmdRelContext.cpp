/*
 * Wraps the access functions so relation rules pass only item, channel and index. The context
 * supplies the exclusion mask, tables, task count and output words, and its calls all add marks to
 * the same outputs. FsIndex and MatrixLimit read the sampling rate with the pending override
 * applied.
 */
#include "CsmdRelContext.h"

#include "CsmdRelAccess.h"
#include "smd_item_table.h"

namespace {

unsigned short Narrow(unsigned v)
{
    // Anything beyond 16 bits is out of every item's range and must not wrap into it.
    return v > 0xFFFFu ? 0xFFFFu : static_cast<unsigned short>(v);
}

} // namespace

int CsmdRelContext::Get(const T_SMD_ITEM& item, unsigned channel, unsigned index, unsigned* value) const
{
    return RelGetItemValue(&item, Narrow(channel), Narrow(index), value, groupTable);
}

int CsmdRelContext::Set(const T_SMD_ITEM& item, unsigned channel, unsigned index, unsigned value)
{
    return RelSetItemValue(&item, Narrow(channel), Narrow(index), value, excludeMask, dirtyTable, groupTable,
                           taskCount, taskBits, blockBits, 0);
}

int CsmdRelContext::Reset(const T_SMD_ITEM& item, unsigned channel, unsigned index)
{
    // Reset writes value 0 with useDefault 1, so the element receives its default, range-checked
    // like any other write.
    return RelSetItemValue(&item, Narrow(channel), Narrow(index), 0, excludeMask, dirtyTable, groupTable,
                           taskCount, taskBits, blockBits, 1);
}

int CsmdRelContext::Copy(const T_SMD_ITEM& item, unsigned fromChannel, unsigned fromIndex, unsigned channel,
                         unsigned index, bool reset)
{
    // With reset set, the source element is not read at all.
    if (reset) {
        return Reset(item, channel, index);
    }
    unsigned v = 0;
    const int r = Get(item, fromChannel, fromIndex, &v);
    if (r < 0) {
        return r;
    }
    return Set(item, channel, index, v);
}

int CsmdRelContext::CopyChannel(const T_SMD_ITEM& item, unsigned fromChannel, unsigned channel, bool reset)
{
    const unsigned n = Elements(item);
    // Elements are copied in order, and the first failure stops the loop. Elements already written
    // stay written and marked.
    for (unsigned e = 0; e < n; ++e) {
        const int r = Copy(item, fromChannel, e, channel, e, reset);
        if (r < 0) {
            return r;
        }
    }
    return SMD_OK;
}

unsigned CsmdRelContext::Channels(const T_SMD_ITEM& item) const
{
    return RelChannelCount(&item, groupTable);
}

unsigned CsmdRelContext::Elements(const T_SMD_ITEM& item)
{
    return RelElementCount(&item);
}

unsigned CsmdRelContext::FsIndex() const
{
    if (RelFsOverride.active) {
        return RelFsOverride.index;
    }
    // A failed read leaves v at 0, so index 0 is returned.
    unsigned v = 0;
    Get(itemDevFsInfo, 0, 0, &v);
    return v;
}

int CsmdRelContext::MatrixLimit() const
{
    const unsigned fs = FsIndex();
    // Example: index 4 or 5 gives 15. Anything else, including 0 from a failed read, gives 31.
    return fs == 4 || fs == 5 ? 15 : 31;
}
