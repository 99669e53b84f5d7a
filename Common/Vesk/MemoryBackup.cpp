#include "MemoryBackup.h"

#include <new>

#include "AccessLock.h"
#include "CsmdApi.h"
#include "VeskMemAPI.h"
#include "smd_mixer.h"

MemoryBackup::MemoryBackup(VeskMemAPI* api)
    : m_api(api)
    , m_dirty(api->isDirty())
    , m_snapshotDirty(api->isSnapshotDirty())
    , m_ok(false)
{
    CsmdApi* engine = api->getCsmdApi();
    try {
        m_image.resize(engine->GetImageSize());
    } catch (const std::bad_alloc&) {
        return;
    }
    m_ok = engine->SaveImage(m_image.data(), static_cast<unsigned>(m_image.size())) >= 0;
}

void MemoryBackup::restore()
{
    if (!m_ok)
        return;
    CsmdApi* engine = m_api->getCsmdApi();
    AccessLock lock(engine);
    // The raw image, not a recall: a recall leaves out items that no list names and its post-process
    // derives items anew, so it could not return every state exactly.
    engine->RestoreImage(m_image.data(), static_cast<unsigned>(m_image.size()),
                         SMD_MODE_SELF | SMD_MODE_OTHERS);
    if (m_dirty)
        m_api->setDirty();
    else
        m_api->clearDirty();
    m_api->setSnapshotDirtyFlag(m_snapshotDirty);
}
