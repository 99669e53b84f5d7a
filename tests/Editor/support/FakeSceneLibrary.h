// A scene library for the key panel's tests: only the current scene's snapshot library is real (which
// snapshots exist, its list observers); it counts the library wrappers alive, as each real one holds the
// memory lock.
#pragma once

#include <set>
#include <vector>

#include "ISceneManager.h"

class ISnapshotListObserver;

class FakeSceneLibrary : public ISceneManager
{
public:
    FakeSceneLibrary() = default;
    ~FakeSceneLibrary() = default;

    // Snapshot n exists (true) or not; observers are not told.
    void setSnapshot(int n, bool exists);
    // Tells every snapshot-list observer, on the calling thread.
    void notifyList() const;
    int wrappersAlive() const { return m_alive; }
    int wrappersMade() const { return m_made; }
    const std::vector<ISnapshotListObserver*>& observers() const { return m_observers; }

    ISnapshotManager* getSnapshotIF() const override;

    bool store(int) override { return false; }
    bool recall(int) override { return false; }
    bool copy(int) override { return false; }
    bool paste(int) override { return false; }
    bool remove(int) override { return false; }
    bool clear() override { return false; }
    bool rename(int, const std::string&) override { return false; }
    bool canPaste() override { return false; }
    bool lock(int, bool) override { return false; }
    bool isLock(int) override { return false; }
    bool empty(int, int) override { return false; }
    bool getScene(int, std::string&, int&, bool&) const override { return false; }
    void setCurrentSceneNumber(int) override { }
    void setCurrentSnapshotNumber(int) override { }
    bool registerObserver(ISceneListObserver*) override { return false; }
    bool unregisterObserver(ISceneListObserver*) override { return false; }

private:
    friend class FakeSnapshotLibrary;
    std::set<int> m_snapshots;
    std::vector<ISnapshotListObserver*> m_observers;
    mutable int m_alive = 0;
    mutable int m_made = 0;
};
