// Bookkeeping of the engine: channel-group table copy with the channel-change bits, per-item
// per-channel dirty words, sub flags and events through the platform, and the relation rules.
#pragma once

#include <memory>
#include <vector>

#include "CsmdPlatform.h"
#include "smd_item_table.h"

class CsmdModel
{
public:
    CsmdModel(unsigned char* image, unsigned key);
    ~CsmdModel();
    CsmdModel(const CsmdModel&) = delete;
    CsmdModel& operator=(const CsmdModel&) = delete;

    // Clears the outputs, then fills them from the row of that group. 1 when found, else 0.
    int SearchStrAry(unsigned short group, unsigned short* channels, unsigned* stride, unsigned** bits,
                     unsigned* bytes);
    // Further channels that follow a single-channel write: none in this system (returns 0).
    int GetGroupInfo(unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                     T_SMD_GROUPINFO* entries);
    int _GetGroupInfo(unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                      T_SMD_GROUPINFO* entries);

    // Marks the item's dirty word of the channel with its task mask less the excluded bits
    // (and less the own task's bit unless notifySelf, less the other tasks' bits unless notifyOthers).
    int SetDirtyFlg(unsigned short notifySelf, unsigned short notifyOthers, unsigned short channel,
                    const T_SMD_ITEM* item, unsigned excludeMask);
    // 1 when the dirty word of (item, channel) shares a bit with bits (cleared when clear != 0), else 0.
    int GetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned bits, unsigned clear);
    int _GetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned bits, unsigned clear);
    int _SetDirtyFlg(unsigned short channel, const T_SMD_ITEM* item, unsigned excluded, unsigned** table);

    // Raises sub flags and events of the told tasks among tasks. Returns 0.
    int SetFlg(unsigned short notifySelf, unsigned short notifyOthers, unsigned tasks, unsigned blocks,
               unsigned eventArg1, unsigned eventArg2);

    int GetSubFlg(unsigned short task, unsigned* blocks);
    int MemoryAccessLock(unsigned key);
    int MemoryAccessUnlock(unsigned key);
    unsigned short SearchBlkAsgnTskId(unsigned short task);
    int _MemoryAccessLock(unsigned key);
    int _MemoryAccessUnlock(unsigned key);
    void _setSubFlg(unsigned short task, unsigned blocks);
    unsigned short _getTaskId();
    unsigned _getEventFlgPtn();
    void _setEventFlg(unsigned short task, unsigned pattern, unsigned eventArg1, unsigned eventArg2);

    unsigned short GetBlkAsgnTskNum() const { return m_blkAsgnTskNum; }
    // 0x80000005 for a null function (the old one is kept), else 0.
    int RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn);

    // Forwards to _RecallPostProcess.
    int RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                          unsigned char postFlags);

    // Working state handed to the core and the relation rules.
    T_SMD_STRARY* GetStrAry() { return m_strAry.data(); }
    unsigned** GetDirtyTable() { return m_dirtyTbl.data(); }
    unsigned char* GetImage() { return m_image; }
    T_SMD_MODEL_CALLBACK GetModelCallback() const { return m_callback; }
    unsigned GetKey() const { return m_key; }

    // Relation rules
public:
    // Runs the rules of the written item; returns the OR of their results (0 when none ran).
    int SearchRelation(unsigned selector, unsigned short mode, unsigned short index, const T_SMD_ITEM* item,
                       unsigned oldValue, unsigned newValue, unsigned short channel, unsigned* taskBits,
                       unsigned* blockBits, unsigned excludeMask);
    // Runs at the end of every converted-data recall, under the memory lock.
    int _RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                           unsigned char postFlags);

private:
    // Make and drop the working copies of the relation tables (construction and destruction).
    void _InitRelationTables();
    void _ExitRelationTables();

    std::vector<T_SMD_MASK_RELATION> m_maskRelation;
    std::vector<T_SMD_ITEM_RELATION> m_itemRelation;
    // End of relation rules

private:
    std::unique_ptr<CsmdPlatform> m_platform;
    // Owners of the channel-change bits and of the dirty words; m_strAry and m_dirtyTbl point into them.
    std::vector<std::vector<unsigned>> m_chChgBits;
    std::vector<std::vector<unsigned>> m_dirtyWords;
    std::vector<T_SMD_STRARY> m_strAry; // ended by a row with group 0
    std::vector<unsigned*> m_dirtyTbl; // SMD_ITEM_NUM entries, one word per channel; null for untracked items
    unsigned short m_dirtyChannels[SMD_ITEM_NUM];
    unsigned short m_blkAsgnTskNum;
    unsigned m_key;
    unsigned char* m_image;
    T_SMD_MODEL_CALLBACK m_callback;
};
