/*
 * Holds one scene (converted data, name, lock, sample-rate index and current snapshot) and moves
 * it between live memory and stream records. store converts live memory and stores the current
 * snapshot. recall applies the current snapshot first, then the scene data, then the key
 * functions. save writes a header of checksum and size, then the scene entry, the current snapshot
 * and the snapshot library, and load reads them back in that same order. All memory work runs
 * under AccessLock on the csmd API.
 */
#include "Scene.h"

#include <exception>

#include "AccessLock.h"
#include "SnapshotManager.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "VeskStream.h"
#include "klib_devicelog.h"
#include "smd_item_table.h"
#include "smd_item_uid.h"

namespace {
const char RECORD_NAME[] = "scene";
const int ADDRESS_FS = SMD_ITEM_UID_DevFsInfo;
const int ADDRESS_SNAPSHOT_RECENT = SMD_ITEM_UID_DevSnapshotRecentNum;
const int ADDRESS_KEY_FUNCTION = SMD_ITEM_UID_UserAssignFunction;
// Key functions 0 to 34 are read back and re-applied after every successful recall.
const int KEY_COUNT = 35;
} // namespace

Scene::Scene(VeskMemAPI* api, int fs)
    : m_currentSnapshot(std::make_unique<Snapshot>())
    , m_fs(fs)
    , m_lock(false)
    , m_snapshots(std::make_unique<SnapshotManager>(api))
{
}

Scene::Scene(const Scene& other)
    : m_currentSnapshot(std::make_unique<Snapshot>(*other.m_currentSnapshot))
    , m_data(other.m_data)
    , m_fs(other.m_fs)
    , m_lock(other.m_lock)
    , m_name(other.m_name)
    , m_snapshots(std::make_unique<SnapshotManager>(*other.m_snapshots, true))
{
}

// Data, name, fs and lock are not taken from other; only the snapshot library is built from it.
Scene::Scene(const Scene& other, bool noSnapshots)
    : m_currentSnapshot(std::make_unique<Snapshot>())
    , m_fs(0)
    , m_lock(false)
    , m_snapshots(std::make_unique<SnapshotManager>(*other.m_snapshots, !noSnapshots))
{
}

Scene::~Scene() = default;

void Scene::assignName(const std::string& name)
{
    m_name = name.substr(0, VeskRecord::NAME_LENGTH);
}

bool Scene::setName(const std::string& name)
{
    if (m_lock)
        return false;
    assignName(name);
    return true;
}

void Scene::setCurrentSnapshot(std::unique_ptr<Snapshot> snapshot)
{
    // A null snapshot leaves the current one in place.
    if (snapshot)
        m_currentSnapshot = std::move(snapshot);
}

bool Scene::store(VeskMemAPI* api, bool ignoreLock)
{
    if (m_lock && !ignoreLock)
        return false;
    AccessLock lock(api->getCsmdApi());
    std::vector<unsigned char> data;
    // The conversion goes into a local buffer first, so a failed conversion leaves m_data and m_fs
    // unchanged.
    if (!VeskRecord::convert(api->getCsmdApi(), smd_FileItemScene, RECORD_NAME, data))
        return false;
    m_data.swap(data);
    m_fs = api->getValue(ADDRESS_FS, 0, 0, nullptr, false);
    // The current snapshot's lock is kept as it stands; it never blocks the scene's store.
    const bool stored = m_currentSnapshot->store(api, true);
    // The dirty flag is set when compareCurrent reports false for the recent snapshot number.
    api->setSnapshotDirtyFlag(
        !m_snapshots->compareCurrent(api->getValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, nullptr)));
    // The scene data has already been replaced even when the snapshot store fails.
    return stored;
}

bool Scene::recall(VeskMemAPI* api, unsigned char postFlags)
{
    AccessLock lock(api->getCsmdApi());
    if (!m_currentSnapshot->recall(api))
        return false;
    // The snapshot part stays applied when the scene part fails.
    if (m_data.empty() || VeskRecord::recall(api->getCsmdApi(), m_data, RECORD_NAME, postFlags) < 0)
        return false;
    // Each key's function is read from the memory the recall has just written and handed to
    // setUserAssignableFunction.
    for (int key = 0; key < KEY_COUNT; ++key)
        api->setUserAssignableFunction(key, api->getValue(ADDRESS_KEY_FUNCTION, key, 0, nullptr));
    m_snapshots->clearCopiedSnapshot();
    api->setSnapshotDirtyFlag(
        !m_snapshots->compareCurrent(api->getValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, nullptr)));
    return true;
}

bool Scene::save(VeskStream& stream, unsigned char index)
{
    try {
        const VeskStream::Pos p0 = stream.tellp();
        // These two 4-byte fields are placeholders that get filled in after the whole record has
        // been written.
        stream << VeskStream::RESERVE4; // checksum
        stream << VeskStream::RESERVE4; // record size
        VeskRecord::Entry entry;
        // m_fs is shifted to FLAG_FS_BIT and masked with FLAG_FS, so high bits of fs that fall
        // outside the mask are dropped; load reverses this.
        entry.flags = static_cast<unsigned short>(
            ((static_cast<unsigned>(m_fs) << VeskStream::FLAG_FS_BIT) & VeskStream::FLAG_FS) |
            (m_lock ? VeskStream::FLAG_LOCK : 0u));
        entry.index = index;
        entry.name = m_name;
        entry.data = m_data;
        if (!VeskRecord::writeEntry(stream, entry))
            return false;
        if (!m_currentSnapshot->save(stream, VeskRecord::CURRENT_INDEX) || !m_snapshots->save(stream))
            return false;
        // The size is written against p0, and the checksum starts just past the reserved checksum
        // field.
        return stream.setFileSize(p0) && stream.crc32(p0 + 4);
    } catch (const std::exception&) {
        return false;
    }
}

int Scene::load(VeskStream& stream, unsigned char& index)
{
    try {
        const VeskStream::Pos p0 = stream.tellg();
        unsigned int checksum = 0; // not verified: peers rely on that
        unsigned int recordSize = 0;
        stream >> checksum;
        stream >> recordSize;
        // A record that holds only its header leaves the scene untouched.
        if (recordSize == VeskRecord::EMPTY_RECORD)
            return 1;
        if (recordSize < VeskRecord::EMPTY_RECORD)
            return -1;

        VeskRecord::Entry entry;
        const bool read = VeskRecord::readEntry(stream, entry);
        // The index is reported even when the entry fails to read.
        index = entry.index;
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("scene flag=%d", entry.flags);
        if (!read)
            return -1;
        // The lock flag can only be set here; a scene that is already locked stays locked.
        if (entry.flags & VeskStream::FLAG_LOCK)
            m_lock = true;
        m_fs = (entry.flags & VeskStream::FLAG_FS) >> VeskStream::FLAG_FS_BIT;
        m_name = entry.name;
        m_data.swap(entry.data);

        // The current snapshot loads into a fresh object and replaces the old one only when the
        // load succeeds.
        auto current = std::make_unique<Snapshot>();
        unsigned char currentIndex = 0;
        if (!current->load(stream, currentIndex))
            return -1;
        m_currentSnapshot = std::move(current);

        // This is the part of the stated record size still unread. With recordSize 1000 and 900
        // bytes consumed since p0, the library may read 100 bytes.
        const VeskStream::Pos left = static_cast<VeskStream::Pos>(recordSize) - (stream.tellg() - p0);
        // When the stated size is already used up, the library reads with a budget of zero and the
        // scene still counts as loaded.
        if (left < 0) {
            m_snapshots->load(stream, 0);
            return 0;
        }
        return m_snapshots->load(stream, static_cast<unsigned int>(left)) ? 0 : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

bool Scene::getSnapshotData(int n, VeskStream& stream, VeskMemAPI* api)
{
    AccessLock lock(api->getCsmdApi());
    return m_snapshots->getSnapshotData(n, stream);
}

bool Scene::setSnapshotData(int n, VeskStream& stream, VeskMemAPI* api)
{
    AccessLock lock(api->getCsmdApi());
    return m_snapshots->setSnapshotData(n, stream);
}

void Scene::notifySnapshot()
{
    m_snapshots->notify();
}

bool Scene::isParameter(int address)
{
    // Built once, on the first call.
    static const VeskRecord::ItemSet items = VeskRecord::itemSet(smd_FileItemScene);
    return VeskRecord::holds(items, address);
}
