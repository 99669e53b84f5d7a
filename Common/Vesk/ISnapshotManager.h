#pragma once

#include "ISceneEdit.h"
#include "ISnapshotListObserver.h"

#include <string>

// The snapshot library of one scene. Holders of the wrapper that
// ISceneManager::getSnapshotIF() returns delete it after one operation.
class ISnapshotManager : public ISceneEdit
{
public:
    virtual ~ISnapshotManager() = default;
    virtual int getNumOfSnapshot() const = 0;
    virtual bool getSnapshot(int n, std::string& name, bool& lock) const = 0;
    virtual bool registerObserver(ISnapshotListObserver* observer) = 0;
    virtual bool unregisterObserver(ISnapshotListObserver* observer) = 0;
    virtual bool compareCurrent(int n) const = 0;
};
