// One scene: converted data "scene" of the Scene list, a name, a lock flag, the sample-rate index at which
// it was stored, its own snapshot library and the snapshot items as they were when it was stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Snapshot;
class SnapshotManager;
class VeskMemAPI;
class VeskStream;

class Scene
{
public:
    explicit Scene(VeskMemAPI* api, int fs = 0);
    // A deep copy: data, name, lock, fs, the snapshot library with its observer registrations, the current
    // snapshot.
    Scene(const Scene& other);
    // An empty scene whose snapshot library carries other's observer registrations and, unless noSnapshots,
    // other's snapshots.
    Scene(const Scene& other, bool noSnapshots);
    virtual ~Scene();
    Scene& operator=(const Scene&) = delete;

    // Converts the live memory into the scene and its current snapshot. A locked scene refuses unless
    // ignoreLock (the file save and the "scene_current" record always store).
    bool store(VeskMemAPI* api, bool ignoreLock = false);
    // Recalls the current snapshot, then the scene data, and re-applies the key functions.
    bool recall(VeskMemAPI* api, unsigned char postFlags);
    bool setName(const std::string& name);

    // Scene record with its current snapshot (index 255) and its stored snapshots.
    bool save(VeskStream& stream, unsigned char index);
    // 0 loaded, 1 empty record (size 8), -1 malformed or short.
    int load(VeskStream& stream, unsigned char& index);
    bool getSnapshotData(int n, VeskStream& stream, VeskMemAPI* api);
    bool setSnapshotData(int n, VeskStream& stream, VeskMemAPI* api);
    void notifySnapshot();
    SnapshotManager* getSnapshotIF() const { return m_snapshots.get(); }

    // The address is an item of the Scene list.
    static bool isParameter(int address);

    const std::string& getName() const { return m_name; }
    // The name as the library sets it: cut to 17 characters, lock not examined.
    void assignName(const std::string& name);
    bool isLocked() const { return m_lock; }
    void setLock(bool lock) { m_lock = lock; }
    int getFs() const { return m_fs; }
    bool hasData() const { return !m_data.empty(); }
    unsigned int size() const { return static_cast<unsigned int>(m_data.size()); }
    const std::vector<unsigned char>& data() const { return m_data; }
    Snapshot* getCurrentSnapshot() const { return m_currentSnapshot.get(); }
    void setCurrentSnapshot(std::unique_ptr<Snapshot> snapshot);

protected:
    std::unique_ptr<Snapshot> m_currentSnapshot;

private:
    std::vector<unsigned char> m_data;
    int m_fs;
    bool m_lock;
    std::string m_name;
    std::unique_ptr<SnapshotManager> m_snapshots;
};
