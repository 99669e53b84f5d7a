/*
 * Gives the fake scene library a snapshot manager that works on the owner's own state. Each
 * getSnapshotIF call makes a new heap wrapper that adds one to the owner's made and alive counters
 * and takes one off alive when deleted, so a test can check that every wrapper was released. The
 * wrapper answers which snapshots exist from the owner's set and keeps list observers in the
 * owner's vector. Observers registered through one wrapper therefore outlive it and are told by
 * notifyList.
 */
#include "FakeSceneLibrary.h"

#include <algorithm>

#include "ISnapshotListObserver.h"
#include "ISnapshotManager.h"

class FakeSnapshotLibrary : public ISnapshotManager
{
public:
    explicit FakeSnapshotLibrary(FakeSceneLibrary* owner)
        : m_owner(owner)
    {
        ++m_owner->m_alive;
        ++m_owner->m_made;
    }
    ~FakeSnapshotLibrary() override { --m_owner->m_alive; }

    // Every editing call refuses, so only the snapshot list and its observers behave like a real
    // library.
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
    int getNumOfSnapshot() const override { return int(m_owner->m_snapshots.size()); }
    // Succeeds only for numbers put in the set by setSnapshot; the name is always "Snapshot" and
    // the lock flag always false.
    bool getSnapshot(int n, std::string& name, bool& lock) const override
    {
        if (!m_owner->m_snapshots.count(n)) {
            return false;
        }
        name = "Snapshot";
        lock = false;
        return true;
    }
    // Duplicates are not checked: an observer registered twice is told twice by notifyList and
    // needs two unregister calls.
    bool registerObserver(ISnapshotListObserver* observer) override
    {
        if (!observer) {
            return false;
        }
        m_owner->m_observers.push_back(observer);
        return true;
    }
    bool unregisterObserver(ISnapshotListObserver* observer) override
    {
        auto& list = m_owner->m_observers;
        auto it = std::find(list.begin(), list.end(), observer);
        if (it == list.end()) {
            return false;
        }
        list.erase(it);
        return true;
    }
    bool compareCurrent(int) const override { return false; }

private:
    FakeSceneLibrary* m_owner;
};

void FakeSceneLibrary::setSnapshot(int n, bool exists)
{
    if (exists) {
        m_snapshots.insert(n);
    } else {
        m_snapshots.erase(n);
    }
}

void FakeSceneLibrary::notifyList() const
{
    // Loops over a copy, so an observer may unregister itself or others from onUpdateList without
    // breaking the loop.
    const std::vector<ISnapshotListObserver*> observers = m_observers;
    for (ISnapshotListObserver* observer : observers) {
        observer->onUpdateList();
    }
}

ISnapshotManager* FakeSceneLibrary::getSnapshotIF() const
{
    // The caller owns the returned wrapper and must delete it for wrappersAlive to fall back; the
    // const_cast lets the wrapper change the owner's observer list.
    return new FakeSnapshotLibrary(const_cast<FakeSceneLibrary*>(this));
}
