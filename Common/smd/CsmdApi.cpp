/*
 * Bundles one core, one default-image model and one file part over the same base and working
 * images, and routes each call to exactly one of them. The core is built from both images, the
 * size and the key; the model gets the core and the working image, and the file part gets the
 * core. The constructor then runs InitMixer once all three exist. Item access, flags, the memory
 * lock, the key and image copies go to the core. GetBlockData goes to the model, and
 * converted-file calls go to the file part.
 */
#include "CsmdApi.h"

CsmdApi::CsmdApi(void* baseImage, void* workingImage, unsigned size, unsigned key)
    : m_core(std::make_unique<CsmdCore>(baseImage, workingImage, size, key))
    , m_exModel(std::make_unique<CsmdExModel>(m_core.get(), workingImage))
    , m_file(std::make_unique<CsmdFile>(m_core.get()))
{
    // InitMixer runs in the body, not in the initializer list, so the core and the file part are
    // already fully built when it writes the working image.
    m_exModel->InitMixer(m_core.get(), workingImage);
}

CsmdApi::~CsmdApi() = default;

int CsmdApi::SetItemData(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                         const T_SMD_ITEM* item, unsigned short channel)
{
    return m_core->SetItemData(check, mode, index, value, item, channel);
}

int CsmdApi::GetItemData(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                         unsigned short channel)
{
    return m_core->GetItemData(type, index, out, item, channel);
}

int CsmdApi::GetChNum(const T_SMD_ITEM* item, unsigned short* count)
{
    return m_core->GetChNum(item, count);
}

int CsmdApi::GetNameStr(const T_SMD_ITEM* item, const signed char** name)
{
    return m_core->GetNameStr(item, name);
}

int CsmdApi::GetChChgAsgn(unsigned short task, unsigned* out, const T_SMD_ITEM* item, unsigned short group)
{
    return m_core->GetChChgAsgn(task, out, item, group);
}

int CsmdApi::GetChNumn(unsigned short group, unsigned short& count)
{
    return m_core->GetChNumn(group, count);
}

int CsmdApi::GetDetailFlg(unsigned short task, unsigned* blocks)
{
    return m_core->GetDetailFlg(task, blocks);
}

int CsmdApi::GetDirtyFlg(unsigned short task, unsigned short channel, const T_SMD_ITEM* item)
{
    return m_core->GetDirtyFlg(task, channel, item);
}

// Only the core's lock key changes here. The key given to the constructor went to the model, and
// the core's own key stays 0 until this call, so lock calls made before it pass 0.
int CsmdApi::EntryKeyInf(unsigned key)
{
    return m_core->EntryKeyInf(key);
}

int CsmdApi::RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn)
{
    return m_core->RegistModelCallbackFunc(fn);
}

int CsmdApi::MemoryAccessLock()
{
    // Forwarded to the core, which passes on its stored key. Each lock needs a matching
    // MemoryAccessUnlock with the same key.
    return m_core->MemoryAccessLock();
}

int CsmdApi::MemoryAccessUnlock()
{
    return m_core->MemoryAccessUnlock();
}

// A null peer is refused before any core is touched. Otherwise the core copies this object's
// working image into the peer's, up to the smaller of the two sizes. No lock is taken and no flags
// are raised.
int CsmdApi::CopySmdApi(CsmdApi* other)
{
    if (other == nullptr)
        return SMD_E_PARAM;
    return m_core->CopySmdCore(other->m_core.get());
}

// Served by the default-image model, which was given the working image at construction.
int CsmdApi::GetBlockData(unsigned block, unsigned size, void* out, unsigned selector)
{
    return m_exModel->GetBlockData(block, size, out, selector);
}

int CsmdApi::GetCnvFileDataSize(unsigned* size, unsigned version, const T_FILE_ITEM* list,
                                unsigned short channel)
{
    return m_file->GetCnvFileDataSize(size, version, list, channel);
}

int CsmdApi::GetCnvFileData(unsigned char* out, const signed char* name, unsigned userValue, unsigned version,
                            const T_FILE_ITEM* list, unsigned short channel)
{
    return m_file->GetCnvFileData(out, name, userValue, version, list, channel);
}

// Passed unchanged to the file part. That part works on the same core, so its writes land in this
// object's working image.
int CsmdApi::RecallFileData(const unsigned char* data, unsigned length, const signed char* name,
                            unsigned short mode, unsigned short channel, unsigned excludeMask,
                            unsigned char postFlags)
{
    return m_file->RecallFileData(data, length, name, mode, channel, excludeMask, postFlags);
}

int CsmdApi::SetItemCollectedData(unsigned short mode, const T_SMD_PRMINFO* list, unsigned excludeMask,
                                  unsigned eventArg1, unsigned eventArg2)
{
    return m_file->SetItemCollectedData(mode, list, excludeMask, eventArg1, eventArg2);
}
