/*
 * Implements the parameter memory over the engine (CsmdApi), which stores items in the mixer
 * memory image. A write is converted through s_prmTbl and clipped and stored by the engine. Format
 * items and the scene and snapshot index maps get library upkeep, and the write is forwarded to a
 * connected device model while m_forwarding is set. Reads build text items element by element and
 * format other items through the shared formatter table. Addresses past the items go to the
 * user-assignable key objects.
 */
#include "VeskMemAPI.h"

#include <algorithm>
#include <atomic>

#include "AccessLock.h"
#include "AddressNameData.h"
#include "CsmdApi.h"
#include "CsmdPlatform.h"
#include "DefaultString.h"
#include "ISnapshotManager.h"
#include "ItemAttributeData.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Snapshot.h"
#include "UserAssignable.h"
#include "VeskRecord.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "VeskValueFormatters.h"
#include "klib_devicelog.h"
#include "smd_item_uid.h"
#include "smd_mixer.h"

namespace {

// After the items: address 199 binds nothing, 200 operates the user-assignable keys.
constexpr int kUserAssignable = SMD_ITEM_UID_NUM + 1;
// Size of the name table: every item name plus the two entries makeAddressNames appends.
constexpr int kAddressCount = SMD_ITEM_UID_NUM + 2;
constexpr int kFailure = static_cast<int>(0x80000000u);
constexpr char kDefaultRecordName[] = "default";
constexpr unsigned short kAllChannels = 0xFFFF;
constexpr unsigned short kCheckClip = 1;
// Intermediate writes of multi-step updates (index map swaps, text elements) use kModeSilent; the
// last write of each uses kModeEditor.
constexpr unsigned short kModeSilent = 0;
constexpr unsigned short kModeEditor = 2;
constexpr int kLibrarySize = VeskRecord::LIBRARY_SIZE;

// Built before main, in this order: address names, default labels (which also fix the text items),
// formatters; the value tables follow as VeskMemAPI::s_prmTbl.
std::vector<std::string> makeAddressNames()
{
    std::vector<std::string> names;
    names.reserve(kAddressCount);
    for (const char* item : kItemNames) {
        names.push_back(std::string("SMD_ITEM_UID_") + item);
    }
    // The unbound address gets an empty name, which getAddress never matches because it returns -1
    // for an empty name.
    names.emplace_back();
    names.emplace_back("ITEM_UID_UserAssignable");
    return names;
}
const std::vector<std::string> s_addressNames = makeAddressNames();

// Its key set is the set of text items.
const std::map<int, std::shared_ptr<DefaultString>> s_defaultLabels = makeItemDefaultLabels();

// There is one formatter object per address, shared by every call; that is why getStringCore and
// stringToValue set its cell under the lock.
const std::map<int, std::shared_ptr<ValueToString>> s_vtsTbl = makeValueFormatters();

std::atomic<VeskMemAPI*> s_instance{nullptr};

const T_SMD_ITEM* itemOf(int address)
{
    return address >= 0 && address < SMD_ITEM_UID_NUM ? sup_mixer_smdItemTbl[address] : nullptr;
}

// The engine takes channel and element as 16-bit numbers and reads channel 0xFFFF as "every channel":
// anything outside 0..0xFFFE must never reach it.
bool validCell(int x, int y)
{
    return x >= 0 && x < kAllChannels && y >= 0 && y < kAllChannels;
}

} // namespace

const PrmTbl VeskMemAPI::s_prmTbl = PrmTbl::makeStandard();

VeskMemAPI::VeskMemAPI()
{
    klib_cfg_devicelog_head(__FILE__, __LINE__);
    klib_cfg_devicelog_msg("VeskMemAPI start");
    // Published before the change hook is registered, while m_engine is still null; getValue tests
    // m_engine for null before using it.
    s_instance.store(this);
    CsmdPlatform::RegistChangeHook(&VeskMemAPI::onSetDirtyFlag);
    m_engine = std::make_unique<CsmdApi>(smd_GetMixerAdr(), smd_GetMixerAdr(),
                                         static_cast<unsigned>(smd_GetMixerSize()), 0);
    // Stays empty when it cannot be made.
    VeskRecord::convert(m_engine.get(), smd_model_GetAllData(), kDefaultRecordName, m_defaultRecord);
    m_scenes = std::make_unique<SceneManager>(this);
}

ISceneManager* VeskMemAPI::getSceneIF() const
{
    return m_scenes.get();
}

VeskMemAPI::~VeskMemAPI()
{
    klib_cfg_devicelog_head(__FILE__, __LINE__);
    klib_cfg_devicelog_msg("VeskMemAPI end");
    // Key functions unregister themselves, which needs the engine's lock.
    clearUserAssignables();
    m_engine.reset();
    VeskMemAPI* self = this;
    // Clears the pointer only if it still names this object, so a newer instance stays published.
    s_instance.compare_exchange_strong(self, nullptr);
}

// ---- addresses ----

std::string VeskMemAPI::getAddressName(int address) const
{
    if (address < 0 || address >= kAddressCount) {
        return std::string();
    }
    return s_addressNames[static_cast<std::size_t>(address)];
}

int VeskMemAPI::getAddress(const std::string& name) const
{
    if (name.empty()) {
        return -1;
    }
    for (int a = 0; a < kAddressCount; ++a) {
        if (s_addressNames[static_cast<std::size_t>(a)] == name) {
            return a;
        }
    }
    return -1;
}

bool VeskMemAPI::isString(int address, int, int y) const
{
    // Only element 0 of a text item counts as its string; the other elements hold its characters
    // and read as plain numbers.
    return address >= 0 && address < SMD_ITEM_UID_NUM && y == 0 && s_defaultLabels.count(address) != 0;
}

bool VeskMemAPI::isReadOnly(int address, int, int) const
{
    return address >= 0 && address < SMD_ITEM_UID_NUM && kItemReadOnly[address];
}

// ---- document flags ----

bool VeskMemAPI::isDirty() const
{
    // m_dirty is guarded by the engine lock like the memory, so every access to the flag takes it.
    AccessLock lock(m_engine.get());
    return m_dirty;
}

void VeskMemAPI::setDirty()
{
    AccessLock lock(m_engine.get());
    m_dirty = true;
}

void VeskMemAPI::clearDirty()
{
    AccessLock lock(m_engine.get());
    m_dirty = false;
}

bool VeskMemAPI::init()
{
    // Recalls the default record, empties the library and key objects and clears both modified
    // flags; any exception makes init report false.
    try {
        AccessLock lock(m_engine.get());
        if (!m_defaultRecord.empty()) {
            VeskRecord::recall(m_engine.get(), m_defaultRecord, kDefaultRecordName, 0);
        }
        libraryCleared();
        clearUserAssignables();
        m_dirty = false;
        m_snapshotDirty = false;
        return true;
    } catch (...) {
        return false;
    }
}

// ---- write path ----

int VeskMemAPI::writeItem(int address, int x, int y, int& value, unsigned short mode)
{
    // Refuses addresses without an item and cells the engine cannot address, then lets the engine
    // clip and store; value comes back as the stored value.
    const T_SMD_ITEM* item = itemOf(address);
    if (item == nullptr || !validCell(x, y)) {
        return kFailure;
    }
    unsigned v = static_cast<unsigned>(value);
    const int status = m_engine->SetItemData(kCheckClip, mode, static_cast<unsigned short>(y), &v, item,
                                             static_cast<unsigned short>(x));
    value = static_cast<int>(v);
    return status;
}

int VeskMemAPI::setValueEx(int address, int x, int y, int& value)
{
    // value is already in stored units; a format item is compared with the stored value before the
    // write, because after it nothing would differ.
    if (address >= 0 && address < SMD_ITEM_UID_NUM && kItemLibraryFormat[address]) {
        // Only a write that really changes a format or the sample rate invalidates the copied scene and the
        // snapshots; a no-op must not delete anything.
        const T_SMD_ITEM* item = itemOf(address);
        bool ok = false;
        const int stored = getValue(address, x, y, &ok, false);
        // The engine clips, so the clamped request is compared: an item of range 0..2 holding 2
        // and asked for 5 counts as unchanged. A failed read changes nothing.
        if (ok && std::clamp(value, item->minimum, item->maximum) != stored) {
            libraryFormatChanged();
        }
    } else if (address == SMD_ITEM_UID_DevSnapshot || address == SMD_ITEM_UID_DevScene) {
        // A library index write goes through the swap; only a refusal falls back to the plain
        // write below.
        const int status = setSceneSnapshotLibraryIndex(address, x, value);
        if (status >= 0) {
            return status;
        }
    }
    return writeItem(address, x, y, value, kModeEditor);
}

bool VeskMemAPI::setValue(int address, int x, int y, int value)
{
    return setValue(address, x, y, value, true);
}

bool VeskMemAPI::setValue(int address, int x, int y, int value, bool convert)
{
    AccessLock lock(m_engine.get());
    if (address < 0 || address >= SMD_ITEM_UID_NUM) {
        // Among non-item addresses only the key address is accepted, where value is the pressed
        // state of key x; nothing is converted or forwarded.
        return address == kUserAssignable && executeUserAssignable(x, value);
    }
    if (convert) {
        s_prmTbl.toMemAPIValue(m_engine.get(), address, value);
    }
    // Keeps the stored-unit code, because setValueEx replaces value with what the engine stored.
    const int converted = value;
    // A key function code that names no function is refused before anything is stored or sent.
    if (address == SMD_ITEM_UID_UserAssignFunction && !UserAssignable::isValidCode(converted)) {
        return false;
    }
    int status = setValueEx(address, x, y, value);
    if (status < 0) {
        return false;
    }
    // The key object is set only after the memory took the code; if that fails the call reports
    // false, though the memory already holds the code.
    if (address == SMD_ITEM_UID_UserAssignFunction && !setUserAssignableFunction(x, converted)) {
        status = kFailure;
    }
    // Forwarding needs a connected model, a nonzero status and forwarding enabled; a status of 0
    // is never forwarded.
    if (m_model != nullptr && status != 0 && m_forwarding) {
        forward(address, x, y, value, convert);
    }
    return status >= 0;
}

void VeskMemAPI::forward(int address, int x, int y, int value, bool convert)
{
    // Cells that belong together are sent as a group: the written cell with the new value, each
    // other cell with its current memory value.
    auto sendGroup = [&](bool byChannel, int count) {
        for (int i = 0; i < count; ++i) {
            const int gx = byChannel ? i : x;
            const int gy = byChannel ? 0 : i;
            const bool written = gx == x && gy == y;
            m_model->setValue(address, gx, gy, written ? value : getValue(address, gx, gy, nullptr, convert));
        }
    };
    if (address == SMD_ITEM_UID_ChProcInEffectOrder && y <= 4) {
        sendGroup(false, 5); // effect order of channel x
    } else if (address == SMD_ITEM_UID_UserAssignColor && y <= 2) {
        sendGroup(false, 3); // red, green, blue of key x
    } else if ((address == SMD_ITEM_UID_DevSnapshot || address == SMD_ITEM_UID_DevScene) &&
               x < kLibrarySize && y == 0) {
        // A swap changes two entries of the map, so every entry is resent and the model's copy
        // stays a permutation.
        sendGroup(true, kLibrarySize); // the whole library index map
    } else {
        m_model->setValue(address, x, y, value);
    }
}

bool VeskMemAPI::setValueCore(int address, int x, int y, int value)
{
    // Unlike setValue, this always converts, refuses the key address and never forwards.
    AccessLock lock(m_engine.get());
    if (address < 0 || address >= SMD_ITEM_UID_NUM) {
        return false;
    }
    s_prmTbl.toMemAPIValue(m_engine.get(), address, value);
    const int converted = value;
    if (address == SMD_ITEM_UID_UserAssignFunction && !UserAssignable::isValidCode(converted)) {
        return false;
    }
    int status = setValueEx(address, x, y, value);
    if (status >= 0 && address == SMD_ITEM_UID_UserAssignFunction &&
        !setUserAssignableFunction(x, converted)) {
        status = kFailure;
    }
    return status >= 0;
}

int VeskMemAPI::setSceneSnapshotLibraryIndex(int address, int x, int value)
{
    if ((address != SMD_ITEM_UID_DevSnapshot && address != SMD_ITEM_UID_DevScene) || x < 0 ||
        x >= kLibrarySize) {
        return kFailure;
    }
    AccessLock lock(m_engine.get());
    // The engine would clip an out-of-range index anyway; clipping first keeps the map a permutation instead
    // of storing a second copy of the bound.
    const T_SMD_ITEM* item = itemOf(address);
    value = std::clamp(value, item->minimum, item->maximum);
    // Finds the entry i that already holds value, writes x's old value there silently, then writes
    // value into x. Example: map 0,1,2 with x = 0 and value = 2 becomes 2,1,0.
    for (int i = 0; i < kLibrarySize; ++i) {
        if (getValue(address, i, 0, nullptr, false) != value) {
            continue;
        }
        int partner = getValue(address, x, 0, nullptr, false);
        const int silent = writeItem(address, i, 0, partner, kModeSilent);
        if (silent < 0) {
            return silent;
        }
        return writeItem(address, x, 0, value, kModeEditor);
    }
    // No entry holds the value; setValueEx then falls back to a plain write.
    return kFailure;
}

int VeskMemAPI::initSnapshotIndex()
{
    AccessLock lock(m_engine.get());
    int status = 0;
    // Entry x gets x (0,1,2,…), stopping at the first refused write and returning its status.
    for (int x = 0; x < kLibrarySize && status >= 0; ++x) {
        int v = x;
        status = writeItem(SMD_ITEM_UID_DevSnapshot, x, 0, v, kModeSilent);
    }
    return status;
}

// ---- read path ----

int VeskMemAPI::getValue(int address, int x, int y, bool* ok) const
{
    return getValue(address, x, y, ok, true);
}

int VeskMemAPI::getNearestValue(int address, int x, int y, bool* ok) const
{
    bool read = false;
    // Reads the raw stored value and maps it through toMemAPIValue2 and back, so a value between
    // entries lands on an entry. A key-address read keeps its value as read; a failed read is
    // retried through the converted path.
    int value = getValue(address, x, y, &read, false);
    if (read && itemOf(address) != nullptr) {
        s_prmTbl.toMemAPIValue2(m_engine.get(), address, value);
        unsigned v = static_cast<unsigned>(value);
        s_prmTbl.fromMemAPIValue(address, v);
        value = static_cast<int>(v);
    } else if (!read) {
        value = getValue(address, x, y, &read, true);
    }
    if (ok != nullptr) {
        *ok = read;
    }
    return value;
}

int VeskMemAPI::getValue(int address, int x, int y, bool* ok, bool convert) const
{
    const T_SMD_ITEM* item = itemOf(address);
    if (item != nullptr && m_engine != nullptr && validCell(x, y)) {
        unsigned v = 0;
        const int status = m_engine->GetItemData(8, static_cast<unsigned short>(y), &v, item,
                                                 static_cast<unsigned short>(x));
        if (status < 0) {
            v = 0;
        } else if (convert) {
            s_prmTbl.fromMemAPIValue(address, v);
        }
        if (ok != nullptr) {
            *ok = status >= 0;
        }
        return static_cast<int>(v);
    }
    if (address == kUserAssignable) {
        // The key address reads the key object's state; any other non-item address or refused cell
        // reads 0 with ok false.
        return userAssignableValue(x, ok);
    }
    if (ok != nullptr) {
        *ok = false;
    }
    return 0;
}

int VeskMemAPI::getMinimumValue(int address, int x, int y, bool* ok) const
{
    int v = 0;
    const T_SMD_ITEM* item = itemOf(address);
    if (item != nullptr) {
        // The table may give a cell-specific bound; otherwise the item's static bound applies.
        if (!s_prmTbl.minimum(m_engine.get(), address, x, y, v)) {
            v = item->minimum;
        }
    }
    if (ok != nullptr) {
        *ok = item != nullptr || address == kUserAssignable;
    }
    return v;
}

int VeskMemAPI::getMaximumValue(int address, int x, int y, bool* ok) const
{
    int v = 0;
    const T_SMD_ITEM* item = itemOf(address);
    if (item != nullptr) {
        if (!s_prmTbl.maximum(m_engine.get(), address, x, y, v)) {
            v = item->maximum;
        }
    } else if (address == kUserAssignable) {
        v = 1;
    }
    if (ok != nullptr) {
        *ok = item != nullptr || address == kUserAssignable;
    }
    return v;
}

int VeskMemAPI::getDefaultValue(int address, int x, int y, bool* ok) const
{
    const T_SMD_ITEM* item = itemOf(address);
    // Element 0 of a text item has no numeric default: 0 is returned with ok false, and
    // getDefaultString gives its label instead.
    const bool valid = item != nullptr && !isString(address, x, y);
    int v = 0;
    if (valid && !s_prmTbl.def(m_engine.get(), address, x, y, v)) {
        v = item->defaultValue;
    }
    if (ok != nullptr) {
        *ok = valid;
    }
    return v;
}

// ---- text ----

bool VeskMemAPI::writeText(int address, int x, const std::string& text)
{
    // Writes characters 1 and up, then zeros to the element count, then element 0 last, so the
    // only editor-mode write comes once the whole text is in place. Example: "ab" into 4 elements
    // writes 'b', 0, 0, then 1 and 'a' to element 0.
    const int n = elementCount(address);
    const int length = static_cast<int>(text.size());
    int status = 0;
    for (int e = 1; e < length && status >= 0; ++e) {
        int c = static_cast<unsigned char>(text[static_cast<std::size_t>(e)]);
        status = writeItem(address, x, e, c, kModeSilent);
    }
    for (int e = std::max(length, 1); e < n && status >= 0; ++e) {
        int zero = 0;
        status = writeItem(address, x, e, zero, kModeSilent);
    }
    if (status >= 0) {
        // Element 0 goes through 1 so that the last write always changes the memory and observers hear of it.
        int one = 1;
        status = writeItem(address, x, 0, one, kModeSilent);
    }
    if (status >= 0) {
        int first = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
        status = writeItem(address, x, 0, first, kModeEditor);
    }
    return status >= 0;
}

bool VeskMemAPI::setString(int address, int x, int y, const std::string& text)
{
    if (address < 0 || address >= SMD_ITEM_UID_NUM) {
        return false;
    }
    AccessLock lock(m_engine.get());
    if (isString(address, x, y)) {
        // Longer text is refused; text exactly as long fills every element with no terminating
        // zero, and getString stops at the element count.
        if (static_cast<int>(text.size()) > elementCount(address)) {
            return false;
        }
        const bool written = writeText(address, x, text);
        if (written && m_model != nullptr && m_forwarding) {
            m_model->setString(address, x, 0, text);
        }
        return written;
    }
    bool ok = false;
    // The parsed value goes through toMemAPIValue2 here, so setValue is then called with convert
    // false to avoid a second conversion.
    int value = stringToValue(address, text, this, x, y, &ok);
    s_prmTbl.toMemAPIValue2(m_engine.get(), address, value);
    if (!ok) {
        return false;
    }
    return setValue(address, x, y, value, false);
}

std::string VeskMemAPI::getString(int address, int x, int y, bool* ok) const
{
    if (isString(address, x, y)) {
        AccessLock lock(m_engine.get());
        const int n = elementCount(address);
        std::string text;
        bool read = false;
        // Stops at the first zero or failed read; ok reflects the last read, so an empty text
        // whose element 0 reads as 0 is ok.
        for (int e = 0; e < n; ++e) {
            const int c = getValue(address, x, e, &read, false);
            if (!read || c == 0) {
                break;
            }
            text.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        }
        if (ok != nullptr) {
            *ok = read;
        }
        return text;
    }
    // Non-text cells format the unconverted stored value.
    const int value = getValue(address, x, y, ok, false);
    return getStringCore(address, x, y, value);
}

std::string VeskMemAPI::getStringCore(int address, int x, int y, int value) const
{
    auto it = s_vtsTbl.find(address);
    if (it == s_vtsTbl.end()) {
        return std::to_string(value);
    }
    // A formatter carries the cell of the call in progress: one caller at a time.
    AccessLock lock(m_engine.get());
    it->second->setCell(x, y);
    return it->second->string(value, this);
}

int VeskMemAPI::stringToValue(int address, const std::string& text, const VeskMemAPI* api, int x, int y,
                              bool* ok)
{
    auto it = s_vtsTbl.find(address);
    if (it == s_vtsTbl.end()) {
        // Without a formatter, a new, unshared base formatter parses a plain integer, so no lock
        // is taken.
        return ValueToString().value(text, api, ok);
    }
    std::unique_ptr<AccessLock> lock;
    if (api != nullptr) {
        lock = std::make_unique<AccessLock>(api->m_engine.get());
    }
    it->second->setCell(x, y);
    return it->second->value(text, api, ok);
}

std::string VeskMemAPI::getDefaultString(int address, int x, int y, bool* ok) const
{
    auto label = s_defaultLabels.find(address);
    if (label != s_defaultLabels.end() && label->second != nullptr) {
        if (ok != nullptr) {
            *ok = true;
        }
        return label->second->label(this, x, y);
    }
    AccessLock lock(m_engine.get());
    int v = getDefaultValue(address, x, y, ok);
    // The default passes through toMemAPIValue before formatting, as a written value does in
    // setValue.
    s_prmTbl.toMemAPIValue(m_engine.get(), address, v);
    return getStringCore(address, x, y, v);
}

// ---- device model connection ----

VeskSCPDeviceModel* VeskMemAPI::getDeviceModel() const
{
    AccessLock lock(m_engine.get());
    return m_model;
}

void VeskMemAPI::updateDeviceTerminate()
{
    AccessLock lock(m_engine.get());
    // Opens a file-load bracket: forwarding stops and the model stops receiving until
    // updateDeviceAll or updateDeviceCancel sets forwarding again.
    m_forwarding = false;
    if (m_model != nullptr) {
        m_model->suspendReceive();
    }
}

void VeskMemAPI::updateDeviceAll()
{
    AccessLock lock(m_engine.get());
    m_forwarding = true;
    if (m_model != nullptr) {
        m_model->updateAll();
    }
}

void VeskMemAPI::updateDeviceCancel()
{
    AccessLock lock(m_engine.get());
    m_forwarding = true;
    if (m_model != nullptr) {
        m_model->resumeReceive();
    }
}

// ---- item lists (document-modified bookkeeping) ----

bool VeskMemAPI::isDocumentParameter(int uid)
{
    return Snapshot::isParameter(uid) || Scene::isParameter(uid) || VeskSerialize::isSetupParameter(uid);
}

bool VeskMemAPI::isSnapshotParameter(int uid)
{
    return Snapshot::isParameter(uid);
}

int VeskMemAPI::elementCount(int address)
{
    const T_SMD_ITEM* item = itemOf(address);
    if (item == nullptr) {
        return 1;
    }
    // The array bit marks an array item whose other bits give the count: SMD_ARRAY_BIT | 16 gives
    // 16, and a count without the bit gives 1.
    return (item->elementCount & SMD_ARRAY_BIT) != 0 ? (item->elementCount & ~SMD_ARRAY_BIT) : 1;
}

// ---- scene library ----

// Scene library: drops the copied scene and the current scene's snapshots.
void VeskMemAPI::libraryFormatChanged()
{
    if (!m_scenes) {
        return;
    }
    m_scenes->clearCopiedScene();
    // The snapshot object returned here is owned and deleted by this scope.
    std::unique_ptr<ISnapshotManager> snapshots(m_scenes->getSnapshotIF());
    if (snapshots) {
        snapshots->clear();
    }
}

// Scene library: scene-list (195) and snapshot-list (194) observers.
void VeskMemAPI::notifyLibrary(unsigned short address) const
{
    if (m_scenes) {
        m_scenes->notifyPrm(address);
    }
}

// Scene library and key objects: back to a new document, whose current scene has no name, no lock and
// no snapshots.
void VeskMemAPI::libraryCleared()
{
    if (!m_scenes) {
        return;
    }
    m_scenes->clear();
    std::unique_ptr<ISnapshotManager> snapshots(m_scenes->getSnapshotIF());
    if (snapshots) {
        snapshots->clear();
    }
    snapshots.reset();
    m_scenes->resetCurrent();
}

VeskMemAPI* VeskMemAPI::instance()
{
    return s_instance.load();
}
