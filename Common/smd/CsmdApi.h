// The parameter memory engine as one object: item access, flags and lock (core), the start-up image
// and block copies (default-image model) and converted-data records (file part).
#pragma once

#include <memory>

#include "CsmdCore.h"
#include "CsmdExModel.h"
#include "CsmdFile.h"
#include "smd_mixer.h"

class CsmdApi
{
public:
    static constexpr unsigned VERSION = CsmdFile::VERSION;

    // Fills the working image with the start-up values; marks nothing and raises no flags.
    CsmdApi(void* baseImage, void* workingImage, unsigned size, unsigned key);
    ~CsmdApi();
    CsmdApi(const CsmdApi&) = delete;
    CsmdApi& operator=(const CsmdApi&) = delete;

    unsigned GetVersion() const { return VERSION; }

    int SetItemData(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                    const T_SMD_ITEM* item, unsigned short channel);
    int GetItemData(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                    unsigned short channel);
    int GetChNum(const T_SMD_ITEM* item, unsigned short* count);
    int GetNameStr(const T_SMD_ITEM* item, const signed char** name);
    int GetChChgAsgn(unsigned short task, unsigned* out, const T_SMD_ITEM* item, unsigned short group);
    int GetChNumn(unsigned short group, unsigned short& count);
    // Copies and clears the task's sub-flag word (block bits of changed items).
    int GetDetailFlg(unsigned short task, unsigned* blocks);
    // 1 and cleared when the task's dirty bit of (item, channel) is set, else 0.
    int GetDirtyFlg(unsigned short task, unsigned short channel, const T_SMD_ITEM* item);
    int EntryKeyInf(unsigned key);
    int RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn);
    // Recursive memory lock; may be held across several operations.
    int MemoryAccessLock();
    int MemoryAccessUnlock();
    int CopySmdApi(CsmdApi* other);

    int SaveImage(unsigned char* out, unsigned size) { return m_core->SaveImage(out, size); }
    int RestoreImage(const unsigned char* saved, unsigned size, unsigned short mode)
    {
        return m_core->RestoreImage(saved, size, mode);
    }
    unsigned GetImageSize() const { return m_core->GetImageSize(); }

    int GetBlockData(unsigned block, unsigned size, void* out, unsigned selector);

    int GetCnvFileDataSize(unsigned* size, unsigned version, const T_FILE_ITEM* list, unsigned short channel);
    int GetCnvFileData(unsigned char* out, const signed char* name, unsigned userValue, unsigned version,
                       const T_FILE_ITEM* list, unsigned short channel);
    int RecallFileData(const unsigned char* data, unsigned length, const signed char* name,
                       unsigned short mode, unsigned short channel, unsigned excludeMask,
                       unsigned char postFlags);
    int SetItemCollectedData(unsigned short mode, const T_SMD_PRMINFO* list, unsigned excludeMask,
                             unsigned eventArg1, unsigned eventArg2);

    CsmdCore* GetCore() { return m_core.get(); }

private:
    // Declared core first: the other two use it, and are destroyed before it.
    std::unique_ptr<CsmdCore> m_core;
    std::unique_ptr<CsmdExModel> m_exModel;
    std::unique_ptr<CsmdFile> m_file;
};
