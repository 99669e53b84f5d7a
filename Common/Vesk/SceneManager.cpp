/*
 * Owns the scene library, which maps memory indexes to Scene objects, together with the current
 * scene and a copied scene kept for paste. A library slot n becomes a memory index through the
 * scene map parameter. The public operations do their work under AccessLock on the csmd API, and
 * list observers are mostly told after that locked block ends. When a device model exists, store,
 * rename and lock go to it as well as, or instead of, the local scenes, and so does recall unless
 * it is told not to use the device. File and synchronisation records carry the current scene first
 * and then the stored scenes.
 */
#include "SceneManager.h"

#include <algorithm>
#include <exception>
#include <new>

#include "AccessLock.h"
#include "MemoryBackup.h"
#include "Scene.h"
#include "SceneForSync.h"
#include "SnapshotForSync.h"
#include "SnapshotManager.h"
#include "SnapshotManagerWrapper.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "VeskSCPDeviceModel.h"
#include "VeskStream.h"
#include "klib_devicelog.h"
#include "smd_item_table.h"
#include "smd_item_uid.h"

namespace {
const char DEFAULT_RECORD_NAME[] = "default";
const int ADDRESS_SNAPSHOT_MAP = SMD_ITEM_UID_DevSnapshot;
const int ADDRESS_SCENE_MAP = SMD_ITEM_UID_DevScene;
const int ADDRESS_SCENE_RECENT = SMD_ITEM_UID_DevSceneRecentNum;
const int ADDRESS_SNAPSHOT_RECENT = SMD_ITEM_UID_DevSnapshotRecentNum;
// Post flags of the main-monitor recall behaviour.
const unsigned char POST_SCENE_RECALL = 1;
const unsigned char POST_FILE_LOAD = 2;
// Record number 0 is the current scene, and record n from 1 to RECORD_LAST is library slot n-1.
const int RECORD_LAST = VeskRecord::LIBRARY_SIZE; // records "scene_1".."scene_20"
} // namespace

SceneManager::Staged::Staged() = default;
SceneManager::Staged::~Staged() = default;
SceneManager::Staged::Staged(Staged&&) noexcept = default;

SceneManager::SceneManager(VeskMemAPI* api)
    : m_api(api)
    , m_current(std::make_unique<Scene>(api))
{
    // The start-up state of the transient items; stays empty when it cannot be made.
    VeskRecord::convert(api->getCsmdApi(), smd_FileItemSceneDefault, DEFAULT_RECORD_NAME, m_defaultData);
}

SceneManager::~SceneManager() = default;

// A failed read of the scene map gives memory index 0, so such a slot shares memory index 0's
// scene.
int SceneManager::convToMemIndex(int n) const
{
    bool ok = false;
    const int index = m_api->getValue(ADDRESS_SCENE_MAP, n, 0, &ok);
    return ok ? index : 0;
}

Scene* SceneManager::getScene(int n) const
{
    // Out-of-range slots return null before the scene map is consulted.
    if (!VeskRecord::isLibraryIndex(n))
        return nullptr;
    const auto it = m_scenes.find(convToMemIndex(n));
    return it == m_scenes.end() ? nullptr : it->second.get();
}

std::unique_ptr<Scene> SceneManager::newSharingScene() const
{
    // The result is an empty scene whose snapshot library carries only the current scene's
    // observer registrations.
    return std::make_unique<Scene>(*m_current, true);
}

void SceneManager::notify()
{
    // A copy: an observer may register or unregister while it is told.
    const std::vector<ISceneListObserver*> list(m_observers);
    for (ISceneListObserver* observer : list) {
        // Null entries are skipped.
        if (observer != nullptr)
            observer->onUpdateList();
    }
}

void SceneManager::notifyCurrentSnapshotObservers()
{
    std::vector<ISnapshotListObserver*> list;
    {
        // The observer list is copied under the lock and called after it is released.
        AccessLock lock(m_api->getCsmdApi());
        list = m_current->getSnapshotIF()->observers();
    }
    for (ISnapshotListObserver* observer : list) {
        if (observer != nullptr)
            observer->onUpdateList();
    }
}

void SceneManager::notifyPrm(int address)
{
    // Other addresses are ignored.
    if (address == ADDRESS_SCENE_MAP)
        notify();
    else if (address == ADDRESS_SNAPSHOT_MAP)
        notifyCurrentSnapshotObservers();
}

void SceneManager::clearCopiedScene()
{
    AccessLock lock(m_api->getCsmdApi());
    m_copied.reset();
}

void SceneManager::clearStatus()
{
    AccessLock lock(m_api->getCsmdApi());
    if (!m_defaultData.empty())
        VeskRecord::recall(m_api->getCsmdApi(), m_defaultData, DEFAULT_RECORD_NAME, 0);
}

void SceneManager::resetCurrent()
{
    AccessLock lock(m_api->getCsmdApi());
    m_current = newSharingScene();
    m_copied.reset();
}

// After a paste, a removal or a rename: the recent number, the processor's copy of the record, the
// document-modified flag and the list observers.
void SceneManager::afterChange(int n, bool removed)
{
    // When the removed slot was the recent scene, the recent number is reset to -1.
    if (removed && m_api->getValue(ADDRESS_SCENE_RECENT, 0, 0, nullptr) == n)
        m_api->setValue(ADDRESS_SCENE_RECENT, 0, 0, -1);
    {
        // The model pointer is only valid under the memory lock.
        AccessLock lock(m_api->getCsmdApi());
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
            model->updateScene(n);
        m_api->setDirty();
    }
    notify();
}

void SceneManager::afterRecall(int n)
{
    clearCopiedScene();
    setCurrentSceneNumber(n);
    notifyCurrentSnapshotObservers();
}

bool SceneManager::store(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        // The lock is checked inside the same locked block that writes the slot.
        if (!VeskRecord::isLibraryIndex(n) || isLock(n))
            return false;
        // With a device model the store goes to the processor, and the local library is left
        // untouched.
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
            return model->storeScene(n);
        const Scene* existing = getScene(n);
        // An existing scene keeps its name; an empty slot n is named from "Scene" and n+1, so slot
        // 0 gets the number 1.
        const std::string name =
            existing != nullptr ? existing->getName() : VeskRecord::numberedName("Scene", n + 1);
        try {
            // The copy carries the current scene's snapshot library into the slot.
            auto stored = std::make_unique<Scene>(*m_current);
            // The copy carries the current scene's lock flag, so a locked current scene refuses
            // here and nothing is stored.
            if (!stored->store(m_api))
                return false;
            // A locked copy keeps the current scene's name instead.
            if (!stored->isLocked())
                stored->assignName(name);
            // Any unlocked scene already in the slot is replaced.
            m_scenes[convToMemIndex(n)] = std::move(stored);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_api->setDirty();
    }
    notify();
    setCurrentSceneNumber(n);
    return true;
}

bool SceneManager::recall(int n)
{
    return recall(n, true);
}

bool SceneManager::recall(int n, bool useDevice)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        if (!VeskRecord::isLibraryIndex(n))
            return false;
        // With useDevice false the model is bypassed even when one exists.
        VeskSCPDeviceModel* model = useDevice ? m_api->getDeviceModel() : nullptr;
        if (model != nullptr) {
            if (!model->recallScene(n))
                return false;
        } else {
            Scene* scene = getScene(n);
            if (scene == nullptr)
                return false;
            std::unique_ptr<Scene> next;
            try {
                // The copy is made before anything is recalled, so a failed allocation leaves live
                // memory untouched.
                next = std::make_unique<Scene>(*scene);
            } catch (const std::bad_alloc&) {
                return false;
            }
            // The stored copy carries the registrations of its store time; their owners may be gone.
            next->getSnapshotIF()->shareObservers(*m_current->getSnapshotIF());
            // The stored scene itself is recalled into memory; the copy becomes the new current
            // scene only once that recall succeeds.
            if (!scene->recall(m_api, POST_SCENE_RECALL))
                return false;
            // After the scene is applied, the transient items go back to their start-up state.
            clearStatus();
            m_current = std::move(next);
        }
    }
    afterRecall(n);
    return true;
}

bool SceneManager::copy(int n)
{
    AccessLock lock(m_api->getCsmdApi());
    const Scene* scene = getScene(n);
    if (scene == nullptr)
        return false;
    try {
        // The copy is independent of later changes to the slot.
        m_copied = std::make_unique<Scene>(*scene);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool SceneManager::paste(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        // Pasting onto a locked slot is refused, while any unlocked scene in the slot is
        // overwritten.
        if (!VeskRecord::isLibraryIndex(n) || !m_copied || isLock(n))
            return false;
        try {
            auto pasted = std::make_unique<Scene>(*m_copied);
            m_scenes[convToMemIndex(n)] = std::move(pasted);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    afterChange(n, false);
    return true;
}

bool SceneManager::remove(int n)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        const Scene* scene = getScene(n);
        if (scene == nullptr || scene->isLocked())
            return false;
        // The slot is erased by its memory index, which is the same index getScene used.
        m_scenes.erase(convToMemIndex(n));
    }
    afterChange(n, true);
    return true;
}

bool SceneManager::clear()
{
    {
        AccessLock lock(m_api->getCsmdApi());
        // Every scene goes, locked ones included.
        m_scenes.clear();
        m_copied.reset();
        m_api->setDirty();
    }
    notify();
    return true;
}

bool SceneManager::rename(int n, const std::string& name)
{
    std::string stored;
    {
        AccessLock lock(m_api->getCsmdApi());
        Scene* scene = getScene(n);
        if (scene == nullptr || scene->isLocked())
            return false;
        // The name is cut by assignName and read back, so the device model receives exactly the
        // stored name.
        scene->assignName(name);
        stored = scene->getName();
    }
    {
        AccessLock lock(m_api->getCsmdApi());
        if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
            model->renameScene(n, stored);
        m_api->setDirty();
    }
    notify();
    return true;
}

bool SceneManager::canPaste()
{
    AccessLock lock(m_api->getCsmdApi());
    return m_copied != nullptr;
}

bool SceneManager::lock(int n, bool flag)
{
    AccessLock guard(m_api->getCsmdApi());
    Scene* scene = getScene(n);
    // Only an occupied slot can be locked or unlocked.
    if (scene == nullptr)
        return false;
    scene->setLock(flag);
    m_api->setDirty();
    if (VeskSCPDeviceModel* model = m_api->getDeviceModel())
        model->lockScene(n, flag);
    return true;
}

bool SceneManager::isLock(int n)
{
    AccessLock lock(m_api->getCsmdApi());
    const Scene* scene = getScene(n);
    return scene != nullptr && scene->isLocked();
}

bool SceneManager::empty(int n, int fs)
{
    {
        AccessLock lock(m_api->getCsmdApi());
        if (!VeskRecord::isLibraryIndex(n) || !m_current)
            return false;
        try {
            // Whatever the slot held is replaced, and the old scene's lock is not examined.
            auto scene = std::make_unique<Scene>(m_api, fs);
            scene->assignName(VeskRecord::numberedName("Scene", n + 1));
            m_scenes[convToMemIndex(n)] = std::move(scene);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_api->setDirty();
    }
    notify();
    return true;
}

bool SceneManager::getScene(int n, std::string& name, int& fs, bool& lock) const
{
    AccessLock guard(m_api->getCsmdApi());
    const Scene* scene = getScene(n);
    if (scene == nullptr)
        return false;
    name = scene->getName();
    fs = scene->getFs();
    lock = scene->isLocked();
    return true;
}

ISnapshotManager* SceneManager::getSnapshotIF() const
{
    AccessLock lock(m_api->getCsmdApi());
    if (!m_current)
        return nullptr;
    // Each call returns a new SnapshotManagerWrapper around the current scene's library and the
    // csmd API.
    return new SnapshotManagerWrapper(m_current->getSnapshotIF(), m_api->getCsmdApi());
}

void SceneManager::setCurrentSceneNumber(int n)
{
    m_api->setValue(ADDRESS_SCENE_RECENT, 0, 0, n);
}

void SceneManager::setCurrentSnapshotNumber(int n)
{
    m_api->setValue(ADDRESS_SNAPSHOT_RECENT, 0, 0, n);
}

bool SceneManager::registerObserver(ISceneListObserver* observer)
{
    if (observer == nullptr)
        return false;
    // Duplicates are not checked, so a repeated registration is notified twice and needs two
    // unregisters.
    m_observers.push_back(observer);
    return true;
}

bool SceneManager::unregisterObserver(ISceneListObserver* observer)
{
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return false;
    m_observers.erase(it);
    return true;
}

// Records.

bool SceneManager::save(VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    // A locked current scene is still written as it stands: the user can always save.
    if (!m_current || !m_current->store(m_api, true) || !m_current->save(stream, 0))
        return false;
    for (const auto& entry : m_scenes) {
        // Each scene is written with its memory index as the record's index byte.
        if (!entry.second->save(stream, static_cast<unsigned char>(entry.first)))
            return false;
    }
    return true;
}

bool SceneManager::readLibrary(VeskStream& stream, Staged& staged) const
{
    AccessLock lock(m_api->getCsmdApi());
    // A record cut by the end of the file (inside its header, or shorter than its record size says) makes the
    // whole file damaged; an empty record (size 8) is whole.
    const auto whole = [&stream] {
        unsigned int recordSize = 0;
        return stream.peek(4, recordSize) &&
               (recordSize == VeskRecord::EMPTY_RECORD || recordSize <= stream.remaining());
    };
    try {
        // The current scene is built fresh and only receives observer registrations from the
        // existing one.
        staged.current = newSharingScene();
        unsigned char index = 0;
        // The first record must load completely; an empty first record fails the whole read.
        if (!whole() || staged.current->load(stream, index) != 0)
            return false;
        // An empty or bad library record ends the list; later bytes stay unread.
        while (!stream.atEnd()) {
            if (!whole())
                return false;
            auto scene = newSharingScene();
            // A record whose index is outside the library ends the list and is not staged.
            if (scene->load(stream, index) != 0 || !VeskRecord::isLibraryIndex(index))
                break;
            // A later record with the same index replaces the earlier one.
            staged.scenes[index] = std::move(scene);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool SceneManager::applyLibrary(Staged& staged)
{
    AccessLock lock(m_api->getCsmdApi());
    // Before anything is adopted, the staged current scene is recalled with the file-load post
    // flag. On failure the manager keeps its scenes.
    if (!staged.current || !staged.current->recall(m_api, POST_FILE_LOAD))
        return false;
    m_current = std::move(staged.current);
    // After the swap the old scenes sit in staged and are released by the clear.
    m_scenes.swap(staged.scenes);
    staged.scenes.clear();
    m_copied.reset();
    return true;
}

void SceneManager::notifyLoaded()
{
    notify();
    notifyCurrentSnapshotObservers();
}

bool SceneManager::load(VeskStream& stream)
{
    Staged staged;
    {
        AccessLock lock(m_api->getCsmdApi());
        if (!readLibrary(stream, staged))
            return false;
        // Live memory is backed up only after the file has been read fully, and it is restored
        // when applying the library fails.
        MemoryBackup backup(m_api);
        if (!backup.ok())
            return false;
        if (!applyLibrary(staged)) {
            backup.restore();
            return false;
        }
    }
    // Observers are told outside the lock, once the new library is in place.
    notifyLoaded();
    return true;
}

bool SceneManager::writeEmptySceneRecord(VeskStream& stream)
{
    try {
        const VeskStream::Pos p0 = stream.tellp();
        // An empty record is just the header: a reserved checksum followed by the size
        // EMPTY_RECORD.
        stream << VeskStream::RESERVE4;
        stream << VeskRecord::EMPTY_RECORD;
        return stream.crc32(p0 + 4);
    } catch (const std::exception&) {
        return false;
    }
}

bool SceneManager::getSceneData(int n, VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    if (n == 0) {
        if (!m_current)
            return false;
        // The transient items are reset in live memory before the current scene is converted.
        clearStatus();
        try {
            SceneForSync sync(*m_current);
            // As for the file save, a locked current scene does not stop the record.
            return sync.store(m_api, true) && sync.save(stream, VeskRecord::CURRENT_INDEX);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if (n < 1 || n > RECORD_LAST)
        return false;
    if (Scene* scene = getScene(n - 1))
        return scene->save(stream, static_cast<unsigned char>(convToMemIndex(n - 1)));
    // An unoccupied slot still yields a record, the empty one.
    return writeEmptySceneRecord(stream);
}

bool SceneManager::setSceneData(int n, VeskStream& stream)
{
    // Record 0 is the current scene; records 1..RECORD_LAST are slots 0..RECORD_LAST-1.
    if (n < 0 || n > RECORD_LAST)
        return false;
    bool changed = false;
    bool result = false;
    {
        AccessLock lock(m_api->getCsmdApi());
        if (!m_current)
            return false;
        try {
            auto scene = newSharingScene();
            unsigned char index = 0;
            const int loaded = scene->load(stream, index);
            if (loaded == 0 && n == 0) {
                // The index byte of a current scene is not examined.
                scene->recall(m_api, 0);
                m_current = std::move(scene);
                changed = result = true;
            } else if (loaded == 0) {
                const int memIndex = convToMemIndex(n - 1);
                // A record whose index byte differs from the slot's memory index is refused, and
                // the slot is left alone.
                if (index == memIndex) {
                    m_scenes[memIndex] = std::move(scene);
                    changed = result = true;
                }
            } else if (loaded == 1 && n != 0) {
                changed = m_scenes.erase(convToMemIndex(n - 1)) != 0;
                result = true;
            }
            // An empty record can not stand for the current scene: refused.
        } catch (const std::bad_alloc&) {
            result = false;
        }
    }
    if (!result) {
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("Scene Load Err");
    }
    // A slot change tells the list observers. A new current scene clears the copy, tells the
    // snapshot observers and re-announces the recent scene number.
    if (changed && n != 0) {
        notify();
    } else if (changed) {
        clearCopiedScene();
        notifyCurrentSnapshotObservers();
        AccessLock lock(m_api->getCsmdApi());
        m_api->notifyPrm(ADDRESS_SCENE_RECENT, 0);
    }
    return result;
}

bool SceneManager::getSnapshotData(int n, VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    if (!m_current)
        return false;
    if (n == 0) {
        clearStatus();
        try {
            // The record is made from live memory by a new SnapshotForSync, not from the current
            // scene's stored snapshot.
            SnapshotForSync sync;
            return sync.store(m_api) && sync.save(stream, VeskRecord::CURRENT_INDEX);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if (n < 1 || n > RECORD_LAST)
        return false;
    return m_current->getSnapshotData(n - 1, stream, m_api);
}

bool SceneManager::setSnapshotData(int n, VeskStream& stream)
{
    AccessLock lock(m_api->getCsmdApi());
    if (!m_current)
        return false;
    if (n == 0) {
        try {
            // The processor puts a checksum and a size in front; neither is examined.
            unsigned int skipped = 0;
            // Two 4-byte words are read only to advance the stream.
            stream >> skipped;
            stream >> skipped;
            auto snapshot = std::make_unique<Snapshot>();
            unsigned char index = 0;
            if (!snapshot->load(stream, index))
                return false;
            Snapshot* current = snapshot.get();
            // The loaded snapshot is installed before its recall and stays installed even when the
            // recall fails.
            m_current->setCurrentSnapshot(std::move(snapshot));
            return current->recall(m_api);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (n < 1 || n > RECORD_LAST)
        return false;
    // Record n is snapshot n-1 of the current scene's library.
    return m_current->setSnapshotData(n - 1, stream, m_api);
}
