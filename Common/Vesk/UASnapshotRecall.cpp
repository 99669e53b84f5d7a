#include "UASnapshotRecall.h"

#include <memory>

#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kSnapshotRecentNum = SMD_ITEM_UID_DevSnapshotRecentNum;
}

void UASnapshotRecall::execute(int)
{
    // Copied first: the recall notifies observers, which may replace (and so delete) this function.
    VeskMemAPI* const api = m_api;
    const int index = m_index;
    ISceneManager* scenes = api->getSceneIF();
    if (scenes == nullptr) {
        return;
    }
    // Holds the memory lock until released.
    std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
    if (!snapshots) {
        return;
    }
    if (snapshots->recall(index)) {
        api->notifyUAClass(typeid(UASnapshotRecall), kKeyAddress);
    }
}

int UASnapshotRecall::getValue() const
{
    return m_api->getValue(kSnapshotRecentNum, 0, 0, nullptr) == m_index ? 1 : 0;
}
