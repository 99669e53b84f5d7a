#include "MemoryBackup.h"

#include "AccessLock.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "smd_mixer.h"

namespace {
const char RECORD_NAME[] = "backup";
}

MemoryBackup::MemoryBackup(VeskMemAPI* api)
    : m_api(api)
    , m_dirty(api->isDirty())
    , m_snapshotDirty(api->isSnapshotDirty())
    , m_ok(VeskRecord::convert(api->getCsmdApi(), smd_model_GetAllData(), RECORD_NAME, m_record))
{
}

void MemoryBackup::restore()
{
    if (!m_ok)
        return;
    AccessLock lock(m_api->getCsmdApi());
    VeskRecord::recall(m_api->getCsmdApi(), m_record, RECORD_NAME, 0);
    if (m_dirty)
        m_api->setDirty();
    else
        m_api->clearDirty();
    m_api->setSnapshotDirtyFlag(m_snapshotDirty);
}
