// The current scene's snapshot library as handed out by ISceneManager::getSnapshotIF(): holds the memory
// lock from construction until its holder deletes it, so one operation sees one state of the library.
#pragma once

#include "ISnapshotManager.h"

class CsmdApi;
class SnapshotManager;

class SnapshotManagerWrapper : public ISnapshotManager
{
public:
    SnapshotManagerWrapper(SnapshotManager* manager, CsmdApi* lock);
    ~SnapshotManagerWrapper() override;
    SnapshotManagerWrapper(const SnapshotManagerWrapper&) = delete;
    SnapshotManagerWrapper& operator=(const SnapshotManagerWrapper&) = delete;

    bool store(int n) override;
    bool recall(int n) override;
    bool copy(int n) override;
    bool paste(int n) override;
    bool remove(int n) override;
    bool clear() override;
    bool rename(int n, const std::string& name) override;
    bool canPaste() override;
    bool lock(int n, bool flag) override;
    bool isLock(int n) override;
    int getNumOfSnapshot() const override;
    bool getSnapshot(int n, std::string& name, bool& lock) const override;
    bool registerObserver(ISnapshotListObserver* observer) override;
    bool unregisterObserver(ISnapshotListObserver* observer) override;
    bool compareCurrent(int n) const override;

private:
    SnapshotManager* m_manager;
    CsmdApi* m_lock;
};
