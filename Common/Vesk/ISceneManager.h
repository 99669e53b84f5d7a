#pragma once

#include "ISceneEdit.h"
#include "ISceneListObserver.h"

#include <string>

class ISnapshotManager;

// The scene library. Not deleted through this interface.
class ISceneManager : public ISceneEdit
{
public:
    // Slot n := a new scene without data named "Scene n+1" at sample-rate index fs.
    virtual bool empty(int n, int fs) = 0;
    virtual bool getScene(int n, std::string& name, int& fs, bool& lock) const = 0;
    // A new wrapper over the current scene's snapshot library that holds the
    // memory lock until the caller deletes it.
    virtual ISnapshotManager* getSnapshotIF() const = 0;
    virtual void setCurrentSceneNumber(int n) = 0;
    virtual void setCurrentSnapshotNumber(int n) = 0;
    virtual bool registerObserver(ISceneListObserver* observer) = 0;
    virtual bool unregisterObserver(ISceneListObserver* observer) = 0;

protected:
    ~ISceneManager() = default;
};
