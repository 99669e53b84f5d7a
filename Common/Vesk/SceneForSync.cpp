/*
 * Copies the scene, then swaps its copied current snapshot for a new, empty SnapshotForSync.
 */
#include "SceneForSync.h"

#include "SnapshotForSync.h"

SceneForSync::SceneForSync(const Scene& scene)
    : Scene(scene)
{
    m_currentSnapshot = std::make_unique<SnapshotForSync>();
}
