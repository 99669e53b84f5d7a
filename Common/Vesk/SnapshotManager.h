// The snapshot library of one scene: up to 20 snapshots keyed by memory index 0..19; library index i maps
// to the memory index held by parameter 194 (DevSnapshot) at x = i.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ISnapshotManager.h"
#include "Snapshot.h"

class VeskMemAPI;
class VeskStream;

class SnapshotManager : public ISnapshotManager
{
public:
    explicit SnapshotManager(VeskMemAPI* api);
    // Copies other's observer registrations always, its snapshots only when copySnapshots.
    SnapshotManager(const SnapshotManager& other, bool copySnapshots);
    ~SnapshotManager() override;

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

    void notify();
    void clearCopiedSnapshot();
    // Library index to memory index (0 when parameter 194 cannot be read there).
    int convToMemIndex(int n) const;

    // Stored snapshots in ascending memory index, each with its memory index.
    bool save(VeskStream& stream);
    // Replaces the library by the snapshot records in the next length bytes.
    bool load(VeskStream& stream, unsigned int length);
    // Snapshot transfer record of library snapshot n ("snapshot_" n + 1).
    bool getSnapshotData(int n, VeskStream& stream);
    bool setSnapshotData(int n, VeskStream& stream);

    std::vector<ISnapshotListObserver*> observers() const { return m_observers; }
    // Replaces the registrations by other's (a library copy becoming current keeps today's observers).
    void shareObservers(const SnapshotManager& other) { m_observers = other.m_observers; }
    // Memory index -> snapshot, for the record code and tests.
    const std::map<int, std::unique_ptr<Snapshot>>& snapshots() const { return m_snapshots; }

private:
    SnapshotManager& operator=(const SnapshotManager&) = delete;

    Snapshot* getSnap(int n) const;
    void notifyObservers(const std::vector<ISnapshotListObserver*>& list);
    void afterChange(int n, bool removed);

    VeskMemAPI* m_api;
    std::unique_ptr<Snapshot> m_copied;
    std::map<int, std::unique_ptr<Snapshot>> m_snapshots;
    std::vector<ISnapshotListObserver*> m_observers;
};
