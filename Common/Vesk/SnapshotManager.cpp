/*
 * Manages one scene's snapshot library: snapshots keyed by memory index, one copied snapshot for
 * paste, and list observers. Callers pass library indices, which convToMemIndex maps through the
 * DevSnapshot parameter before any lookup. Each operation takes the memory lock for its map and
 * memory work; when a device model exists, store and recall go to the model and edits are mirrored
 * to it. Most changes tell the list observers after their lock scope has closed, and the
 * recent-number parameter follows the last stored or recalled index.
 */
#include "SnapshotManager.h"

#include <algorithm>
#include <exception>
#include <new>

#include "AccessLock.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "VeskSCPDeviceModel.h"
#include "VeskStream.h"
#include "smd_item_uid.h"

namespace {
const int ADDRESS_SNAPSHOT_MAP = SMD_ITEM_UID_DevSnapshot;
const int ADDRESS_SNAPSHOT_RECENT = SMD_ITEM_UID_DevSnapshotRecentNum;
} // namespace

SnapshotManager::SnapshotManager(VeskMemAPI* api)
    : m_api(api)
{
}

// The observer list is copied in every case, so a copy made without snapshots still reports to the
// same observers.
SnapshotManager::SnapshotManager(const SnapshotManager& other, bool copySnapshots)
    : m_api(other.m_api)
    , m_observers(other.m_observers)
{
    if (copySnapshots) {
        // Each snapshot becomes a new object, so edits on one manager do not reach the other.
        for (const auto& entry : other.m_snapshots)
            m_snapshots[entry.first] = std::make_unique<Snapshot>(*entry.second);
    }
}

SnapshotManager::~SnapshotManager() = default;

int SnapshotManager::convToMemIndex(int n) const
{
    bool ok = false;
    // Example: with DevSnapshot holding 7 at x = 2, library index 2 maps to memory index 7; a
    // failed read yields 0, so slot 0 is used.
    const int index = m_api->getValue(ADDRESS_SNAPSHOT_MAP, n, 0, &ok);
    return ok ? index : 0;
}

Snapshot* SnapshotManager::getSnap(int n) const
{
    if (!VeskRecord::isLibraryIndex(n))
        return nullptr;
    const auto it = m_snapshots.find(convToMemIndex(n));
    return it == m_snapshots.end() ? nullptr : it->second.get();
}

void SnapshotManager::notifyObservers(const std::vector<ISnapshotListObserver*>& list)
{
    for (ISnapshotListObserver* observer : list) {
        if (observer != nullptr)
            observer->onUpdateList();
    }
}

void SnapshotManager::notify()
{
    // A copy: an observer may register or unregister while it is told.
    notifyObservers(std::vector<ISnapshotListObserver*>(m_observers));
}

// The steps after a paste, a removal or a rename of an entry: the recent number, the processor's copy of
// the record, the document-modified flag and the list observers.
void SnapshotManager::afterChange(int n, bool removed)
{
    // Example: the recent number is 3 and entry 3 is removed, so recent becomes -1; removing entry
    // 5 leaves it at 3.
    if (removed && m_api->getValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, nullptr) == n)
        m_api->setValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, -1);
    {
        // The model pointer is only valid under the memory lock.
        AccessLock lock(m_api->getCsmdApi());
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
            model->updateSnapshot(n);
        m_api->setDirty();
    }
    notify();
}

bool SnapshotManager::store(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        if (!VeskRecord::isLibraryIndex(n))
            return false;
        // With a device model the model stores the snapshot and the local map is not touched here;
        // the lock check still uses the local entry.
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel()) {
            if (isLock(n))
                return false;
            return model->storeSnapshot(n);
        }
        Snapshot* snapshot = getSnap(n);
        if (snapshot == nullptr) {
            try {
                auto fresh = std::make_unique<Snapshot>();
                // A new slot is named from the library number plus one: n = 4 gives the numbered
                // name built from "Snapshot" and 5.
                fresh->assignName(VeskRecord::numberedName("Snapshot", n + 1));
                snapshot = fresh.get();
                m_snapshots[convToMemIndex(n)] = std::move(fresh);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        // A snapshot created above stays in its slot without data when the store fails.
        if (snapshot->isLocked() || !snapshot->store(m_api))
            return false;
        m_api->setDirty();
    }
    // Observers are told and the recent number set outside the lock; the snapshot-modified flag is
    // cleared last under a fresh lock.
    notify();
    m_api->setValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, n);
    AccessLock lock(m_api->getCsmdApi());
    m_api->setSnapshotDirtyFlag(false);
    return true;
}

bool SnapshotManager::recall(int n)
{
    AccessLock lock(m_api->getCsmdApi());
    if (!VeskRecord::isLibraryIndex(n))
        return false;
    if (VeskSCPDeviceModel* model = m_api->getDeviceModel()) {
        // A failed device recall ends here without touching the local snapshot; on success the
        // local data is recalled as well.
        if (!model->recallSnapshot(n))
            return false;
    }
    Snapshot* snapshot = getSnap(n);
    // A missing or empty slot fails, and the recent number stays as it was.
    if (snapshot == nullptr || !snapshot->recall(m_api))
        return false;
    m_api->setSnapshotDirtyFlag(false);
    m_api->setValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, n);
    return true;
}

bool SnapshotManager::copy(int n)
{
    AccessLock lock(m_api->getCsmdApi());
    Snapshot* snapshot = getSnap(n);
    if (snapshot == nullptr)
        return false;
    try {
        // A deep copy: later changes to the source, or its removal, leave the copied snapshot
        // intact.
        m_copied = std::make_unique<Snapshot>(*snapshot);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool SnapshotManager::paste(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        // A locked target refuses; an unlocked one is replaced whole, name and lock included,
        // while the clipboard keeps its copy for further pastes.
        if (!VeskRecord::isLibraryIndex(n) || !m_copied || isLock(n))
            return false;
        try {
            auto pasted = std::make_unique<Snapshot>(*m_copied);
            m_snapshots[convToMemIndex(n)] = std::move(pasted);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    afterChange(n, false);
    return true;
}

bool SnapshotManager::remove(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        Snapshot* snapshot = getSnap(n);
        // Missing or locked entries stay; the entry is erased by its memory index.
        if (snapshot == nullptr || snapshot->isLocked())
            return false;
        m_snapshots.erase(convToMemIndex(n));
    }
    afterChange(n, true);
    return true;
}

bool SnapshotManager::clear()
{
    {
        AccessLock lock(m_api->getCsmdApi());
        // Removes every snapshot, locked ones included, and drops the copied one.
        m_snapshots.clear();
        m_copied.reset();
        m_api->setDirty();
    }
    notify();
    return true;
}

bool SnapshotManager::rename(int n, const std::string& name)
{
    std::string stored;
    {
        AccessLock lock(m_api->getCsmdApi());
        Snapshot* snapshot = getSnap(n);
        if (snapshot == nullptr || snapshot->isLocked())
            return false;
        // The name is cut to the record name length, and that cut name is what the device model
        // receives, so both hold the same text.
        snapshot->assignName(name);
        stored = snapshot->getName();
    }
    {
        AccessLock lock(m_api->getCsmdApi());
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
            model->renameSnapshot(n, stored);
        m_api->setDirty();
    }
    notify();
    return true;
}

bool SnapshotManager::canPaste()
{
    AccessLock lock(m_api->getCsmdApi());
    return m_copied != nullptr;
}

bool SnapshotManager::lock(int n, bool flag)
{
    AccessLock lock(m_api->getCsmdApi());
    Snapshot* snapshot = getSnap(n);
    if (snapshot == nullptr)
        return false;
    // Works on any existing entry whatever its current lock; no list observer is told.
    snapshot->setLock(flag);
    m_api->setDirty();
    if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
        model->lockSnapshot(n, flag);
    return true;
}

bool SnapshotManager::isLock(int n)
{
    AccessLock lock(m_api->getCsmdApi());
    Snapshot* snapshot = getSnap(n);
    return snapshot != nullptr && snapshot->isLocked();
}

int SnapshotManager::getNumOfSnapshot() const
{
    AccessLock lock(m_api->getCsmdApi());
    return static_cast<int>(m_snapshots.size());
}

bool SnapshotManager::getSnapshot(int n, std::string& name, bool& lock) const
{
    AccessLock guard(m_api->getCsmdApi());
    Snapshot* snapshot = getSnap(n);
    if (snapshot == nullptr)
        return false;
    name = snapshot->getName();
    lock = snapshot->isLocked();
    return true;
}

bool SnapshotManager::registerObserver(ISnapshotListObserver* observer)
{
    if (observer == nullptr)
        return false;
    // No duplicate check and no memory lock: registering one observer twice gives two entries and
    // two notifications, and each unregisterObserver call removes one entry.
    m_observers.push_back(observer);
    return true;
}

bool SnapshotManager::unregisterObserver(ISnapshotListObserver* observer)
{
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return false;
    m_observers.erase(it);
    return true;
}

bool SnapshotManager::compareCurrent(int n) const
{
    AccessLock lock(m_api->getCsmdApi());
    Snapshot* snapshot = getSnap(n);
    return snapshot != nullptr && snapshot->compareCurrent(m_api);
}

void SnapshotManager::clearCopiedSnapshot()
{
    AccessLock lock(m_api->getCsmdApi());
    m_copied.reset();
}

bool SnapshotManager::save(VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    // The map iterates in ascending memory index, and each record carries that index as its index
    // byte.
    for (const auto& entry : m_snapshots) {
        if (!entry.second->save(stream, static_cast<unsigned char>(entry.first)))
            return false;
    }
    return true;
}

bool SnapshotManager::load(VeskStream& stream, unsigned int length)
{
    AccessLock lock(m_api->getCsmdApi());
    // Library and clipboard are emptied first; records read before a failing one stay in the map.
    m_snapshots.clear();
    m_copied.reset();
    try {
        while (length != 0) {
            const VeskStream::Pos start = stream.tellg();
            auto snapshot = std::make_unique<Snapshot>();
            unsigned char index = 0;
            if (!snapshot->load(stream, index) || !VeskRecord::isLibraryIndex(index))
                return false;
            m_snapshots[index] = std::move(snapshot);
            const VeskStream::Pos consumed = stream.tellg() - start;
            // Remaining length drops by each record's consumed bytes: length 100 and a 60-byte
            // record leave 40; a following 48-byte record exceeds 40, so length becomes 0 and the
            // loop ends.
            length = consumed >= static_cast<VeskStream::Pos>(length)
                         ? 0
                         : length - static_cast<unsigned>(consumed);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool SnapshotManager::getSnapshotData(int n, VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    if (!VeskRecord::isLibraryIndex(n))
        return false;
    try {
        // The header matches what setSnapshotData reads: a checksum word at p0, then a size word
        // written as EMPTY_RECORD at p1, which stays so for an empty slot.
        const VeskStream::Pos p0 = stream.tellp();
        stream << VeskStream::RESERVE4;
        const VeskStream::Pos p1 = stream.tellp();
        stream << VeskRecord::EMPTY_RECORD;
        // Only an existing snapshot adds a record and the setFileSize call; an empty slot goes
        // straight to crc32 from p1.
        if (Snapshot* snapshot = getSnap(n)) {
            if (!snapshot->save(stream, static_cast<unsigned char>(convToMemIndex(n))) ||
                !stream.setFileSize(p0))
                return false;
        }
        return stream.crc32(p1);
    } catch (const std::exception&) {
        return false;
    }
}

bool SnapshotManager::setSnapshotData(int n, VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    if (!VeskRecord::isLibraryIndex(n))
        return false;
    const int memIndex = convToMemIndex(n);
    bool changed = false;
    try {
        unsigned int checksum = 0;
        unsigned int size = 0;
        stream >> checksum;
        stream >> size;
        // A size below the empty-record size is malformed; exactly that size means an empty slot
        // and erases any entry there.
        if (size < VeskRecord::EMPTY_RECORD)
            return false;
        if (size == VeskRecord::EMPTY_RECORD) {
            changed = m_snapshots.erase(memIndex) != 0;
        } else {
            auto snapshot = std::make_unique<Snapshot>();
            unsigned char index = 0;
            // The record's own index must equal the slot's memory index, else nothing is replaced.
            if (!snapshot->load(stream, index) || index != memIndex)
                return false;
            m_snapshots[memIndex] = std::move(snapshot);
            changed = true;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Notification and the flag reset happen only when the slot changed; erasing an already empty
    // slot changes nothing.
    if (changed) {
        notify();
        m_api->setSnapshotDirtyFlag(false);
    }
    return true;
}
