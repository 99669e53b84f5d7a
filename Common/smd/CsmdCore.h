// Item read and write with range check and clipping over the memory image.
#pragma once

#include <memory>

#include "CsmdModel.h"

class CsmdCore
{
public:
    // Read types of GetItemData.
    enum : unsigned short {
        TYPE_SIZE = 1,
        TYPE_KIND = 2,
        TYPE_MAX = 3,
        TYPE_MIN = 4,
        TYPE_DEFAULT = 5,
        TYPE_CHANNELS = 6,
        TYPE_ELEMENTS = 7,
        TYPE_VALUE = 8,
    };

    CsmdCore(void* baseImage, void* workingImage, unsigned size, unsigned key);
    ~CsmdCore();
    CsmdCore(const CsmdCore&) = delete;
    CsmdCore& operator=(const CsmdCore&) = delete;

    // One 32-bit answer of the given type; only TYPE_VALUE takes the memory lock.
    int GetItemData(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                    unsigned short channel);
    // As GetItemData, never locking; the caller holds the lock when it reads values.
    int GetItemDataForFile(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                           unsigned short channel);
    // Channel count, 1 for group 0 or an unknown group. Returns 0.
    int GetChNum(const T_SMD_ITEM* item, unsigned short* count);
    // 1 when the group exists, else 0 with count 0.
    int GetChNumn(unsigned short group, unsigned short& count);
    int GetNameStr(const T_SMD_ITEM* item, const signed char** name);
    // Copies and clears the channel-change bits of block-assign task 1, 2 or 5 for the item's group
    // (or group when item is null): one word per 32 channels.
    int GetChChgAsgn(unsigned short task, unsigned* out, const T_SMD_ITEM* item, unsigned short group);

    // Locked write; channel 0xFFFF on a grouped item writes every channel. *value receives the value
    // as checked (after step and clip). Positive: changed, 0: unchanged, negative: refused.
    int SetItemData(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                    const T_SMD_ITEM* item, unsigned short channel);
    // Unlocked single-channel write that raises no flags; collects the task and block bits of every
    // changed item for the caller to raise.
    int SetItemDataWithNoLock(unsigned short check, unsigned short mode, unsigned short index,
                              unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                              unsigned excludeMask, unsigned* taskBits, unsigned* blockBits);
    // Write of a converted-data recall: as SetItemDataWithNoLock, but rules run only for items that
    // ask for them after recalls, their results are ignored, and force is ignored.
    int SetItemDataForFile(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                           const T_SMD_ITEM* item, unsigned short channel, unsigned excludeMask,
                           unsigned* taskBits, unsigned* blockBits);

    int BlkCopy(unsigned short op, unsigned char* dst, const unsigned char* src, unsigned size);
    // Copies the working image into out (size bytes, the image size) under the memory lock.
    int SaveImage(unsigned char* out, unsigned size);
    // Puts a copy made by SaveImage back byte for byte, runs no relation rules, marks the values that
    // differ dirty as a write would and raises the flags once.
    int RestoreImage(const unsigned char* saved, unsigned size, unsigned short mode);
    int CopySmdCore(CsmdCore* other);
    unsigned char* _GetItemRealAdrs(void* place);
    int _wrSetupData(unsigned short check, unsigned value, unsigned char* address, const T_SMD_ITEM* item);
    int _setChChgAsgn(unsigned bit, unsigned char value, unsigned* bits, unsigned bytes);

    int MemoryAccessLock();
    int MemoryAccessUnlock();
    int GetDetailFlg(unsigned short task, unsigned* blocks);
    int GetDirtyFlg(unsigned short task, unsigned short channel, const T_SMD_ITEM* item);
    int EntryKeyInf(unsigned key);
    int RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn);
    int SetFlg(unsigned short mode, unsigned tasks, unsigned blocks, unsigned eventArg1, unsigned eventArg2);
    int RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                          unsigned char postFlags);

    CsmdModel* GetModel() { return m_model.get(); }
    unsigned char* GetBaseImage() const { return m_base; }
    unsigned char* GetWorkImage() const { return m_work; }
    unsigned GetImageSize() const { return m_size; }

private:
    // Address rules: resolves (item, channel, index) to the value's working address.
    int _getAddress(const T_SMD_ITEM* item, unsigned short channel, unsigned short index,
                    unsigned char** address);
    int _readItem(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                  unsigned short channel, bool lock);
    int _chkSetupData(unsigned short check, unsigned* value, const unsigned char* address,
                      const T_SMD_ITEM* item);
    // Sets the channel-change bit of a grouped item's channel for every block-assign task.
    int _markChannelChanged(const T_SMD_ITEM* item, unsigned short channel);
    // One write of one channel at a resolved address. *stored tells whether the range check accepted it.
    int _setItemDataInd(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                        const T_SMD_ITEM* item, unsigned short channel, unsigned char* address,
                        unsigned excludeMask, unsigned* taskBits, unsigned* blockBits, bool raise,
                        bool forFile, bool* accepted);
    // The two unlocked single-channel writes; forFile selects the recall variant.
    int _setItemDataUnlocked(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                             const T_SMD_ITEM* item, unsigned short channel, unsigned excludeMask,
                             unsigned* taskBits, unsigned* blockBits, bool forFile);
    int _writeFollowUps(unsigned short check, unsigned short mode, unsigned short index,
                        const T_SMD_ITEM* item, const T_SMD_GROUPINFO* entries);

    std::unique_ptr<CsmdModel> m_model;
    unsigned char* m_base;
    unsigned char* m_work;
    unsigned m_size;
    unsigned m_key;
};
