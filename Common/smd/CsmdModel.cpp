/*
 * Builds and keeps the engine's bookkeeping: a working copy of the channel-group table with
 * channel-change bit storage per group, a dirty word per channel for each item that has task bits,
 * and thin wrappers over the platform for locking, task ids, sub flags and events. The constructor
 * sizes all storage from the static tables and the platform's block-assigned task count. The
 * owning vectors hold the memory while the m_strAry rows and m_dirtyTbl keep raw pointers into
 * them, so those vectors must not be resized after construction. SetDirtyFlg and GetDirtyFlg set
 * and test-and-clear task bits; SetFlg fans task and block bits out as sub flags and events.
 */
#include "CsmdModel.h"

namespace {

unsigned chChgBytes(unsigned short channels)
{
    // Bytes of one task's channel bits, rounded up to whole 32-bit words: 32 channels give 4, 33
    // give 8; zero channels still get one word.
    return channels == 0 ? 4u : ((channels - 1u) / 32u + 1u) * 4u;
}

} // namespace

CsmdModel::CsmdModel(unsigned char* image, unsigned key)
    : m_platform(std::make_unique<CsmdPlatform>())
    , m_chChgBits(SMD_GROUP_NUM + 1)
    , m_dirtyWords(SMD_ITEM_NUM)
    , m_strAry(SMD_GROUP_NUM + 1)
    , m_dirtyTbl(SMD_ITEM_NUM, nullptr)
    , m_dirtyChannels{}
    , m_blkAsgnTskNum(0)
    , m_key(key)
    , m_image(nullptr)
    , m_callback(nullptr)
{
    // Read before the group loop, since each group's bit storage holds one run of words per
    // block-assigned task.
    m_blkAsgnTskNum = m_platform->GetBlkAsgnTskNum();

    // Copies SMD_GROUP_NUM + 1 rows so the group-0 terminator that SearchStrAry stops on is
    // included; terminator rows keep null bits and zero bytes.
    for (unsigned i = 0; i <= SMD_GROUP_NUM; ++i) {
        m_strAry[i] = smd_StrAryTbl[i];
        m_strAry[i].chChgBits = nullptr;
        m_strAry[i].chChgBytes = 0;
        if (smd_StrAryTbl[i].group == 0)
            continue;
        const unsigned bytes = chChgBytes(m_strAry[i].channels);
        m_strAry[i].chChgBytes = bytes;
        // Example: 3 tasks and 8 bytes per task give 3 * 8 / 4 = 6 words.
        m_chChgBits[i].assign(m_blkAsgnTskNum * bytes / 4, 0u);
        m_strAry[i].chChgBits = m_chChgBits[i].data();
    }

    _InitRelationTables();

    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        // Items with no task bits get no dirty words: their table entry stays null and their
        // channel count 0, which the dirty-flag calls reject.
        if (item->taskMask == 0)
            continue;
        unsigned short channels = 1;
        if (item->group != 0) {
            unsigned short count = 0;
            unsigned stride = 0;
            unsigned* bits = nullptr;
            unsigned bytes = 0;
            // A group missing from the table leaves the item with a single channel.
            if (SearchStrAry(item->group, &count, &stride, &bits, &bytes) != 0)
                channels = count;
        }
        m_dirtyChannels[uid] = channels;
        m_dirtyWords[uid].assign(channels, 0u);
        m_dirtyTbl[uid] = m_dirtyWords[uid].data();
    }
    m_image = image;
}

CsmdModel::~CsmdModel()
{
    _ExitRelationTables();
}

int CsmdModel::SearchStrAry(unsigned short group, unsigned short* channels, unsigned* stride, unsigned** bits,
                            unsigned* bytes)
{
    *channels = 0;
    *stride = 0;
    *bits = nullptr;
    *bytes = 0;
    for (const T_SMD_STRARY* row = m_strAry.data(); row->group != 0; ++row) {
        // The first matching row wins; the scan ends at the terminator row.
        if (row->group == static_cast<short>(group)) {
            *channels = row->channels;
            *stride = row->stride;
            *bits = row->chChgBits;
            *bytes = row->chChgBytes;
            return 1;
        }
    }
    return 0;
}

int CsmdModel::GetGroupInfo(unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                            T_SMD_GROUPINFO* entries)
{
    return _GetGroupInfo(value, item, channel, entries);
}

int CsmdModel::_GetGroupInfo(unsigned* /*value*/, const T_SMD_ITEM* /*item*/, unsigned short /*channel*/,
                             T_SMD_GROUPINFO* /*entries*/)
{
    return 0;
}

int CsmdModel::SetDirtyFlg(unsigned short notifySelf, unsigned short notifyOthers, unsigned short channel,
                           const T_SMD_ITEM* item, unsigned excludeMask)
{
    const unsigned own = 1u << m_platform->GetTaskId();
    unsigned excluded = excludeMask;
    if (notifySelf == 0)
        excluded |= own;
    // Example: own task 1 (bit 0x2) with notifyOthers 0 adds 0x2E & ~0x2 = 0x2C to the excluded
    // bits.
    if (notifyOthers == 0)
        excluded |= 0x2Eu & ~own;
    return _SetDirtyFlg(channel, item, excluded, m_dirtyTbl.data());
}

int CsmdModel::_SetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned excluded,
                            unsigned** table)
{
    // Rejects untracked items and channels past the item's word count instead of writing out of
    // range.
    if (item == nullptr || table == nullptr || item->uid >= SMD_ITEM_NUM || table[item->uid] == nullptr ||
        channel >= m_dirtyChannels[item->uid])
        return SMD_E_PARAM;
    // Bits are only added here; they are cleared through GetDirtyFlg with clear set.
    table[item->uid][channel] |= item->taskMask & ~excluded;
    return 0;
}

int CsmdModel::GetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned bits, unsigned clear)
{
    return _GetDirtyFlg(channel, item, bits, clear);
}

int CsmdModel::_GetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned bits, unsigned clear)
{
    // A channel beyond the item's words answers 0 rather than reading past them.
    if (item == nullptr || item->uid >= SMD_ITEM_NUM || m_dirtyTbl[item->uid] == nullptr ||
        channel >= m_dirtyChannels[item->uid])
        return 0;
    unsigned& word = m_dirtyTbl[item->uid][channel];
    if ((word & bits) == 0)
        return 0;
    // Only the queried bits are cleared; other tasks' bits remain.
    if (clear != 0)
        word &= ~bits;
    return 1;
}

int CsmdModel::SetFlg(unsigned short notifySelf, unsigned short notifyOthers, unsigned tasks, unsigned blocks,
                      unsigned eventArg1, unsigned eventArg2)
{
    const unsigned pattern = m_platform->GetEventFlgPtn();
    const unsigned short own = m_platform->GetTaskId();
    // With no tasks, no sub flags or events are raised.
    if (tasks == 0)
        return 0;
    unsigned remaining = tasks;
    for (unsigned short t = 0; t < 32 && remaining != 0; ++t) {
        const unsigned bit = 1u << t;
        if ((remaining & bit) == 0)
            continue;
        remaining &= ~bit;
        // The own task follows notifySelf, every other task notifyOthers. Example: tasks 0x6, own
        // task 1, notifySelf 0: only task 2 is told.
        const bool told = (t == own) ? notifySelf != 0 : notifyOthers != 0;
        if (!told)
            continue;
        // The sub flag comes before the event, so a task's block bits are in place by the time its
        // event is raised.
        m_platform->SetSubFlg(t, blocks);
        m_platform->SetEventFlg(t, pattern, eventArg1, eventArg2);
    }
    return 0;
}

int CsmdModel::GetSubFlg(unsigned short task, unsigned* blocks)
{
    return m_platform->GetSubFlg(task, blocks);
}

int CsmdModel::MemoryAccessLock(unsigned key)
{
    return m_platform->MemoryAccessLock(key);
}

int CsmdModel::MemoryAccessUnlock(unsigned key)
{
    return m_platform->MemoryAccessUnlock(key);
}

unsigned short CsmdModel::SearchBlkAsgnTskId(unsigned short task)
{
    return m_platform->SearchBlkAsgnTskId(task);
}

int CsmdModel::_MemoryAccessLock(unsigned key)
{
    return m_platform->MemoryAccessLock(key);
}

int CsmdModel::_MemoryAccessUnlock(unsigned key)
{
    return m_platform->MemoryAccessUnlock(key);
}

void CsmdModel::_setSubFlg(unsigned short task, unsigned blocks)
{
    m_platform->SetSubFlg(task, blocks);
}

unsigned short CsmdModel::_getTaskId()
{
    return m_platform->GetTaskId();
}

unsigned CsmdModel::_getEventFlgPtn()
{
    return m_platform->GetEventFlgPtn();
}

void CsmdModel::_setEventFlg(unsigned short task, unsigned pattern, unsigned eventArg1, unsigned eventArg2)
{
    m_platform->SetEventFlg(task, pattern, eventArg1, eventArg2);
}

int CsmdModel::RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn)
{
    if (fn == nullptr)
        return SMD_E_TYPE;
    m_callback = fn;
    return 0;
}

int CsmdModel::RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                                 unsigned char postFlags)
{
    return _RecallPostProcess(taskBits, blockBits, excludeMask, postFlags);
}
