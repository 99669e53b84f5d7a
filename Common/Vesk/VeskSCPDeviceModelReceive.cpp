// VeskSCPDeviceModel, receiving side: the dispatch table of incoming lines and the application of reported
// values, status addresses and scene and snapshot notices. Processor input is outside input: a cell outside
// its parameter is dropped here before anything is stored or reaches the memory. A value outside the
// parameter's limits is passed on: the memory clips it, so the editor shows the nearest value it can hold
// rather than keep a stale one.
#include "VeskSCPDeviceModel.h"

#include <memory>

#include "ISCPDeviceModelObserver.h"
#include "ISnapshotManager.h"
#include "IVeskDanteStatusObserver.h"
#include "IVeskDeviceStatusObserver.h"
#include "IVeskMeterObserver.h"
#include "IVeskRunStatusObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"
#include "SceneManager.h"
#include "smd_item_table.h"

namespace {

using scp::ValueKind;

// Maps an address to its row in the parameter table; any address outside 0..SMD_ITEM_NUM-1 yields
// null, so the callers below reject unknown addresses without indexing the table.
const T_SMD_ITEM* itemOf(int address)
{
    return address >= 0 && address < static_cast<int>(SMD_ITEM_NUM) ? sup_mixer_smdItemTbl[address] : nullptr;
}

// Number of channels a parameter has. An item with group 0 has exactly one channel; for any other
// item the group is looked up in smd_StrAryTbl.
int channelCount(const T_SMD_ITEM* item)
{
    if (item->group == 0) {
        return 1;
    }
    // smd_StrAryTbl ends with a row whose group is 0, which stops the scan. A group that is not
    // listed gives 0 channels, so cellFits then refuses every x for that item.
    for (const T_SMD_STRARY* g = smd_StrAryTbl; g->group != 0; ++g) {
        if (g->group == static_cast<short>(item->group)) {
            return g->channels;
        }
    }
    return 0;
}

// Only an item whose elementCount carries SMD_ARRAY_BIT is an array; its length is that field with
// the bit masked off. Any other item has a single element.
int elementCount(const T_SMD_ITEM* item)
{
    return (item->elementCount & SMD_ARRAY_BIT) != 0 ? (item->elementCount & ~SMD_ARRAY_BIT) : 1;
}

// Channel x and elements y..y+count-1 exist in the parameter.
bool cellFits(int address, int x, int y, int count)
{
    const T_SMD_ITEM* item = itemOf(address);
    // The last covered element, y+count-1, must still be inside the item. For example, with 8
    // elements and count 3, y may run from 0 to 5, so y=5 covers elements 5..7.
    return item != nullptr && x >= 0 && x < channelCount(item) && y >= 0 && y <= elementCount(item) - count;
}

// Within the parameter's limits. Unsigned 32-bit items (alarm bits, function codes) are bit patterns that
// travel in hexadecimal: every pattern is a value.
bool valueFits(int address, int value)
{
    const T_SMD_ITEM* item = itemOf(address);
    if (item == nullptr) {
        return false;
    }
    // Two cases accept any value: a 4-byte unsigned item, and an item whose minimum is above its
    // maximum, which therefore has no usable range.
    if ((item->size == 4 && item->kind == SMD_KIND_UNSIGNED) || item->minimum > item->maximum) {
        return true;
    }
    return value >= item->minimum && value <= item->maximum;
}

// Checks that address, channel and element are all present, using find only. Calling operator[] on
// the waiting or pending maps here would create empty entries.
template <class T>
bool holdsCell(const std::map<int, std::map<int, std::map<int, T>>>& m, int a, int x, int y)
{
    auto ia = m.find(a);
    if (ia == m.end()) {
        return false;
    }
    auto ix = ia->second.find(x);
    return ix != ia->second.end() && ix->second.find(y) != ix->second.end();
}

// Same check one level shallower, for kinds stored per channel (effect orders, colours) and not
// per element.
template <class T> bool holdsGroup(const std::map<int, std::map<int, T>>& m, int a, int x)
{
    auto ia = m.find(a);
    return ia != m.end() && ia->second.find(x) != ia->second.end();
}

// "not waiting" when absent or false.
template <class M> int waitState(const M& m, int key)
{
    // Returns -1 when the key is absent, 1 when its flag is true and 0 when it is false. Callers
    // treat only 1 as "waiting".
    auto it = m.find(key);
    return it == m.end() ? -1 : (it->second ? 1 : 0);
}

} // namespace

// ---- the dispatch table ----

using Handler = void (VeskSCPDeviceModel::*)(const std::vector<std::string>&);

// One row of the table that routes an incoming line to its handler by its first tokens.
struct VeskSCPDeviceModel::DispatchRow
{
    // Compared with tokens 0..3 in turn; a null entry matches whatever stands in that position,
    // including a missing token.
    const char* words[4]; // null: any token (or none)
    // A line shorter than this skips the row. This keeps each handler's fixed token indexes in
    // range, so onMeter can read t[3] and onError can read t[1].
    std::size_t minTokens;
    Handler action;
};

// Decided by the first row whose words match and whose token count the line reaches.
const VeskSCPDeviceModel::DispatchRow VeskSCPDeviceModel::kDispatch[] = {
    {{scp::kNotify, scp::kMtr, nullptr, nullptr}, 4, &VeskSCPDeviceModel::onMeter},
    {{scp::kNotify, scp::kSet, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onValue},
    {{scp::kNotify, scp::kDevStatus, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onDeviceStatus},
    {{scp::kNotify, scp::kEvent, scp::kClearSnapshotLib, nullptr},
     3,
     &VeskSCPDeviceModel::onClearSnapshotLib},
    {{scp::kNotify, scp::kEvent, scp::kTransSyncData, nullptr}, 3, &VeskSCPDeviceModel::onTransSyncNotice},
    {{scp::kNotify, scp::kEvent, scp::kUpdateStatus, nullptr}, 8, &VeskSCPDeviceModel::onUpdateStatus},
    {{scp::kNotify, scp::kSsUpdateEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onStoreNotice},
    {{scp::kNotify, scp::kSsUpdateEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onStoreNotice},
    {{scp::kNotify, scp::kSsRecallEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onRecallNotice},
    {{scp::kNotify, scp::kSsRecallEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onRecallNotice},
    {{scp::kNotify, scp::kSsCurrentEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onCurrentNotice},
    {{scp::kNotify, scp::kSsCurrentEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onCurrentNotice},
    {{scp::kOk, scp::kGet, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onValue},
    {{scp::kOk, scp::kSet, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onSetReply},
    {{scp::kOk, scp::kDevStatus, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onDeviceStatus},
    {{scp::kOk, scp::kDevMode, nullptr, nullptr}, 3, &VeskSCPDeviceModel::onDevMode},
    {{scp::kOk, scp::kEvent, scp::kAuthorize, scp::kSuccess}, 4, &VeskSCPDeviceModel::onAuthorizeSuccess},
    {{scp::kOk, scp::kEvent, scp::kStartToSync, nullptr}, 3, &VeskSCPDeviceModel::onStartToSync},
    {{scp::kOk, scp::kEvent, scp::kTransSyncData, nullptr}, 3, &VeskSCPDeviceModel::onTransSyncAnswer},
    {{scp::kOk, scp::kEvent, scp::kEndToSync, nullptr}, 3, &VeskSCPDeviceModel::onEndToSync},
    {{scp::kOk, scp::kEvent, scp::kEndToUpdate, nullptr}, 3, &VeskSCPDeviceModel::onEndToUpdate},
    {{scp::kOk, scp::kSsUpdateEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onStoreAnswer},
    {{scp::kOk, scp::kSsUpdateEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onStoreAnswer},
    {{scp::kOk, scp::kSsUpdateEx, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onStoreAnswerOther},
    {{scp::kOk, scp::kSsRecallEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onRecallAnswer},
    {{scp::kOk, scp::kSsRecallEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onRecallAnswer},
    {{scp::kOk, scp::kSsRecallEx, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onRecallAnswerOther},
    {{scp::kOk, scp::kSsCurrentEx, scp::kScene, nullptr}, 4, &VeskSCPDeviceModel::onCurrentAnswer},
    {{scp::kOk, scp::kSsCurrentEx, scp::kSnapshot, nullptr}, 4, &VeskSCPDeviceModel::onCurrentAnswer},
    {{scp::kOkm, scp::kSet, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onSetReply},
    {{scp::kOkm, scp::kDevMode, nullptr, nullptr}, 3, &VeskSCPDeviceModel::onDevMode},
    {{scp::kOkm, scp::kEvent, scp::kAuthorize, scp::kFailure}, 5, &VeskSCPDeviceModel::onAuthorizeFailure},
    {{scp::kOkm, scp::kSsUpdateEx, scp::kScene, nullptr}, 3, &VeskSCPDeviceModel::onStoreAnswerModified},
    {{scp::kOkm, scp::kSsUpdateEx, scp::kSnapshot, nullptr}, 3, &VeskSCPDeviceModel::onStoreAnswerModified},
    {{scp::kOkm, scp::kSsUpdateEx, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onStoreAnswerOther},
    {{scp::kOkm, scp::kSsRecallEx, scp::kScene, nullptr}, 3, &VeskSCPDeviceModel::onRecallAnswerModified},
    {{scp::kOkm, scp::kSsRecallEx, scp::kSnapshot, nullptr}, 3, &VeskSCPDeviceModel::onRecallAnswerModified},
    {{scp::kOkm, scp::kSsRecallEx, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onRecallAnswerOther},
    // An error answer releases what the refused command holds (a waiting cell, the store or recall flag).
    {{"ERROR", nullptr, nullptr, nullptr}, 2, &VeskSCPDeviceModel::onError},
};
// Row count of kDispatch, used as the loop bound in receive.
const std::size_t VeskSCPDeviceModel::kDispatchSize = sizeof kDispatch / sizeof kDispatch[0];

// Splits the line and runs the handler of the first row it fits. Order in kDispatch matters: a row
// naming scene or snapshot must come before the two-word row for the same command, or that
// catch-all would take the line. A line no row matches is dropped without a trace.
void VeskSCPDeviceModel::receive(const std::string& line)
{
    const Tokens t = splitSCPLine(line);
    if (t.empty()) {
        return;
    }
    for (std::size_t r = 0; r < kDispatchSize; ++r) {
        const DispatchRow& row = kDispatch[r];
        if (t.size() < row.minTokens) {
            continue;
        }
        bool match = true;
        for (std::size_t k = 0; k < 4 && match; ++k) {
            // The k < t.size() test keeps a row whose named words outnumber its minTokens from
            // reading past the end of a short line.
            match = row.words[k] == nullptr || (k < t.size() && t[k] == row.words[k]);
        }
        if (match) {
            (this->*row.action)(t);
            return;
        }
    }
}

// ---- values ----

void VeskSCPDeviceModel::onValue(const Tokens& t)
{
    // Token 2 is the value's text address; "OK get" and "NOTIFY set" both carry the value from
    // there.
    receiveDataSet(t, 2);
}

void VeskSCPDeviceModel::onSetReply(const Tokens& t)
{
    // releaseWait gets the reply before receiveDataSet. Whatever it changes in the waiting maps is
    // therefore in place when receiveDataSet decides whether to notify.
    releaseWait(t, 2);
    receiveDataSet(t, 2);
}

void VeskSCPDeviceModel::onDeviceStatus(const Tokens& t)
{
    receiveDeviceStatusSet(t, 2);
}

// Applies one reported value "text x y value...", starting at token i. Each value table that knows
// the text gets the value stored at its address and at its mirror partner. It is then marked for a
// running synchronize or passed on to the observer, and the status-address and scene-report
// handlers see the line last.
void VeskSCPDeviceModel::receiveDataSet(const std::vector<std::string>& tokens, std::size_t i)
{
    // With i=2 a full line needs 6 tokens, "NOTIFY set text x y value". Shorter lines are dropped
    // after the recall watch below.
    const bool full = tokens.size() >= i + 4;
    // This is checked before the suspension test, so a value reported while receiving is suspended
    // still marks the snapshot recall as disturbed.
    if (full && tokens[i] != scp::kRunSts && m_snapshotRecallWatch) {
        m_snapshotRecallChanged = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_receiveSuspended) {
            return;
        }
    }
    if (!full) {
        return;
    }
    const std::string& text = tokens[i];
    const int x = readSCPInt(tokens[i + 1]);
    const int y = readSCPInt(tokens[i + 2]);
    // Every value kind is tried in turn; a kind whose table does not contain the text returns a
    // negative address and is skipped.
    for (int k = 0; k < static_cast<int>(ValueKind::Count); ++k) {
        const ValueKind kind = static_cast<ValueKind>(k);
        const int address = scp::valueTable(kind).addressOf(text);
        if (address < 0) {
            continue;
        }
        const int partner = g_scpMirrorAddressMap.partner(address);
        // A parameter without a partner mirrors onto itself, so the double stores and checks below
        // reduce to one.
        const int mirror = partner >= 0 ? partner : address;
        // The value as it is stored, and the elements it covers.
        int values[kLibrarySize] = {};
        int count = 1;
        int firstY = y;
        bool well = true;
        switch (kind) {
        case ValueKind::Int:
            values[0] = readSCPInt(tokens[i + 3]);
            break;
        case ValueKind::Hex:
            values[0] = readSCPHex(tokens[i + 3]);
            break;
        case ValueKind::EffectOrder: {
            int codes[scp::kEffectOrderSlots];
            // An effect order arrives as one token that decodes into kEffectOrderSlots codes,
            // always at element 0.
            well = y == 0 && scp::decodeEffectOrder(tokens[i + 3], codes);
            for (std::size_t s = 0; well && s < scp::kEffectOrderSlots; ++s) {
                values[s] = codes[s];
            }
            count = static_cast<int>(scp::kEffectOrderSlots);
            break;
        }
        case ValueKind::LibIndex:
            // A library index table carries kLibrarySize values after x and y, and only at channel
            // 0, element 0.
            well = tokens.size() >= i + 3 + kLibrarySize && x == 0 && y == 0;
            for (int s = 0; well && s < kLibrarySize; ++s) {
                values[s] = readSCPInt(tokens[i + 3 + static_cast<std::size_t>(s)]);
            }
            count = kLibrarySize;
            break;
        case ValueKind::Color:
            // Three numbers follow x and y, so with i=2 the line needs 8 tokens, as in "NOTIFY set
            // text x 0 r g b".
            well = tokens.size() >= i + 6 && y == 0;
            for (int s = 0; well && s < 3; ++s) {
                values[s] = readSCPInt(tokens[i + 3 + static_cast<std::size_t>(s)]);
            }
            count = 3;
            break;
        case ValueKind::String:
        case ValueKind::Count:
            break;
        }
        if (!well) {
            continue;
        }
        // The cell must exist; its value is not checked here (the memory clips it). A library index table is
        // one value per channel (the index), the others span elements.
        bool fits;
        if (kind == ValueKind::LibIndex) {
            // The index table is stored one value per channel, so the test is that channel
            // kLibrarySize-1 exists at element 0, in the address and in its mirror.
            fits = cellFits(address, kLibrarySize - 1, 0, 1) && cellFits(mirror, kLibrarySize - 1, 0, 1);
        } else {
            fits = cellFits(address, x, firstY, count) && cellFits(mirror, x, firstY, count);
        }
        if (!fits) {
            continue;
        }

        bool notify = true;
        {
            std::lock_guard<std::mutex> lock(m_semaphore);
            // During a synchronize transfer a reported value is not stored; only the fact that it
            // changed is recorded per kind, and the loop moves on. Addresses in the status poll
            // map are exempt and are applied as usual.
            if (m_synchronizeTransfer.load() && !g_scpStatusPollMap.contains(address)) {
                switch (kind) {
                case ValueKind::Int:
                    m_syncChangedValues[address][x][y] = true;
                    break;
                case ValueKind::Hex:
                    m_syncChangedHexValues[address][x][y] = true;
                    break;
                case ValueKind::EffectOrder:
                    m_syncChangedEffectOrders[address][x] = true;
                    break;
                case ValueKind::LibIndex:
                    m_syncChangedLibIndexes[address] = true;
                    break;
                case ValueKind::Color:
                    m_syncChangedColors[address][x] = true;
                    break;
                case ValueKind::String:
                    m_syncChangedStrings[address][x][y] = true;
                    break;
                case ValueKind::Count:
                    break;
                }
                continue;
            }
            int wait = -1;
            switch (kind) {
            case ValueKind::Int:
                m_values[address][x][y] = values[0];
                m_values[mirror][x][y] = values[0];
                // A local change still pending for this cell keeps the observer from being told.
                // The stored value is replaced all the same.
                notify = !holdsCell(m_pendingValues, address, x, y);
                if (notify && holdsCell(m_waitingValues, address, x, y)) {
                    wait = m_waitingValues[address][x][y] ? 1 : 0;
                }
                break;
            case ValueKind::Hex:
                m_hexValues[address][x][y] = values[0];
                m_hexValues[mirror][x][y] = values[0];
                notify = !holdsCell(m_pendingHexValues, address, x, y);
                if (notify && holdsCell(m_waitingHexValues, address, x, y)) {
                    wait = m_waitingHexValues[address][x][y] ? 1 : 0;
                }
                break;
            case ValueKind::EffectOrder:
                for (int s = 0; s < count; ++s) {
                    m_effectOrders[address][x][s] = values[s];
                    m_effectOrders[mirror][x][s] = values[s];
                }
                notify = !holdsGroup(m_pendingEffectOrders, address, x);
                if (notify && holdsGroup(m_waitingEffectOrders, address, x)) {
                    wait = m_waitingEffectOrders[address][x] ? 1 : 0;
                }
                break;
            case ValueKind::LibIndex:
                for (int s = 0; s < count; ++s) {
                    m_libIndexes[address][s] = values[s];
                    m_libIndexes[mirror][s] = values[s];
                }
                notify = m_pendingLibIndexes.find(address) == m_pendingLibIndexes.end();
                // waitState gives -1 when no wait is recorded, so the -1 default also covers a
                // pending change.
                wait = notify ? waitState(m_waitingLibIndexes, address) : -1;
                break;
            case ValueKind::Color:
                for (int s = 0; s < count; ++s) {
                    m_colors[address][x][s] = values[s];
                    m_colors[mirror][x][s] = values[s];
                }
                notify = !holdsGroup(m_pendingColors, address, x);
                if (notify && holdsGroup(m_waitingColors, address, x)) {
                    wait = m_waitingColors[address][x] ? 1 : 0;
                }
                break;
            case ValueKind::String:
                m_strings[address][x][y] = tokens[i + 3];
                m_strings[mirror][x][y] = tokens[i + 3];
                notify = !holdsCell(m_pendingStrings, address, x, y);
                if (notify && holdsCell(m_waitingStrings, address, x, y)) {
                    wait = m_waitingStrings[address][x][y] ? 1 : 0;
                }
                break;
            case ValueKind::Count:
                break;
            }
            // A cell whose wait flag is true gets no notification. A wait flag that is false, or
            // no flag at all, lets it through.
            notify = notify && wait != 1;
        }
        if (notify) {
            // Called after the lock is released, because the observer reads the value back through
            // the model.
            notifyReported(k, address, mirror, x, y);
        }
    }
    // Both run after the value loop for every full line, whether or not any table knew the text.
    applyStatusAddress(tokens, i);
    applySceneReport(tokens, i);
}

// m_semaphore released: the memory API reads the value back through getValue/getString.
void VeskSCPDeviceModel::notifyReported(int kind, int address, int mirror, int x, int y)
{
    // Tells the observer about every element the stored value covers, at the address and at its
    // mirror.
    ISCPDeviceModelObserver* o = getObserver();
    if (o == nullptr) {
        return;
    }
    auto each = [&](int a) {
        switch (static_cast<ValueKind>(kind)) {
        case ValueKind::EffectOrder:
            for (int s = 0; s < static_cast<int>(scp::kEffectOrderSlots); ++s) {
                o->updateValue(this, a, x, s);
            }
            break;
        case ValueKind::LibIndex:
            for (int s = 0; s < kLibrarySize; ++s) {
                // Index tables are addressed by channel, so each index s is reported as channel s,
                // element 0.
                o->updateValue(this, a, s, 0);
            }
            break;
        case ValueKind::Color:
            for (int s = 0; s < 3; ++s) {
                o->updateValue(this, a, x, s);
            }
            break;
        default:
            o->updateValue(this, a, x, y);
            break;
        }
    };
    // For integer values the mirror is reported before the address; for every other kind the
    // address comes first.
    if (static_cast<ValueKind>(kind) == ValueKind::Int) {
        if (mirror != address) {
            each(mirror);
        }
        each(address);
    } else {
        each(address);
        if (mirror != address) {
            each(mirror);
        }
    }
}

void VeskSCPDeviceModel::applyRunStatus(const std::string& value)
{
    const int v = readSCPHex(value);
    // exchange stores the new status and returns the old one, so a repeated status changes nothing
    // and tells no observer.
    if (m_runStatus.exchange(v) == v) {
        return;
    }
    // A status of 0 ends a recall watch. If any non-status value arrived while the watch was set,
    // the current snapshot is fetched again from the processor.
    if (v == 0 && m_snapshotRecallWatch) {
        m_snapshotRecallWatch = false;
        if (m_snapshotRecallChanged) {
            // Values changed while the processor recalled a snapshot: fetch the current snapshot again.
            m_snapshotRecallChanged = false;
            startSynchronize(DeviceToEditor, CurrentSnapshotData, -1);
        }
    }
    if (IVeskRunStatusObserver* o = m_runStatusObserver.load()) {
        o->updateRunStatus();
    }
}

void VeskSCPDeviceModel::applyStatusAddress(const Tokens& t, std::size_t i)
{
    const std::string& text = t[i];
    // Run status and passcode count only at channel 0, element 0; the compatible code and the
    // Dante lock are taken at any cell.
    const bool origin = readSCPInt(t[i + 1]) == 0 && readSCPInt(t[i + 2]) == 0;
    const std::string& value = t[i + 3];
    if (text == scp::kRunSts) {
        if (origin) {
            applyRunStatus(value);
        }
    } else if (text == scp::kPasscode) {
        if (origin) {
            std::lock_guard<std::mutex> lock(m_semaphore);
            // The processor's no-passcode word is stored as an empty string.
            m_passcode = value == scp::kNoPasscode ? std::string() : value;
        }
    } else if (text == scp::kCompatibleCode) {
        const int code = readSCPInt(value);
        IVeskSynchronizeObserver* o = m_synchronizeObserver.load();
        // A code of 2 tells nothing. Any other code reaches the observer, with true when the code
        // is above 2.
        if (code != 2 && o != nullptr) {
            o->compatibleCodeMismatch(code > 2);
        }
    } else if (text == scp::kDanteDevLockSts) {
        m_danteLockStatus.store(readSCPInt(value) != 0);
        if (IVeskDanteStatusObserver* o = m_danteStatusObserver.load()) {
            o->updateDanteLockStatus();
        }
    }
}

// Applies a scene or snapshot library field reported for slot n, taken from x. Element y must be 0
// and n must lie in 0..kLibrarySize-1; any other text is ignored.
void VeskSCPDeviceModel::applySceneReport(const Tokens& t, std::size_t i)
{
    SceneManager* scenes = m_sceneManager.load();
    const std::string& text = t[i];
    const int n = readSCPInt(t[i + 1]);
    const std::string& value = t[i + 3];
    if (scenes == nullptr || readSCPInt(t[i + 2]) != 0 || n < 0 || n >= kLibrarySize) {
        return;
    }
    enum { Fs, SceneName, SceneLock, SnapshotName, SnapshotLock, None } which = None;
    if (text == scp::kSceneFs)
        which = Fs;
    else if (text == scp::kSceneName)
        which = SceneName;
    else if (text == scp::kSceneLock)
        which = SceneLock;
    else if (text == scp::kSnapshotName)
        which = SnapshotName;
    else if (text == scp::kSnapshotLock)
        which = SnapshotLock;
    if (which == None) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizeTransfer.load()) {
            // Indexed by which, so this array must list its members in the enum's order, Fs
            // through SnapshotLock.
            ByNumber<bool>* marks[] = {&m_syncChangedSceneFs, &m_syncChangedSceneNames,
                                       &m_syncChangedSceneLocks, &m_syncChangedSnapshotNames,
                                       &m_syncChangedSnapshotLocks};
            (*marks[which])[n] = true;
            return;
        }
        // A local rename or lock that waits to be sent or answered wins over the processor's report.
        switch (which) {
        case SceneName:
            if (m_pendingSceneNames.count(n) != 0 || waitState(m_waitingSceneNames, n) == 1)
                return;
            break;
        case SceneLock:
            if (m_pendingSceneLocks.count(n) != 0 || waitState(m_waitingSceneLocks, n) == 1)
                return;
            break;
        case SnapshotName:
            if (m_pendingSnapshotNames.count(n) != 0 || waitState(m_waitingSnapshotNames, n) == 1)
                return;
            break;
        case SnapshotLock:
            if (m_pendingSnapshotLocks.count(n) != 0 || waitState(m_waitingSnapshotLocks, n) == 1)
                return;
            break;
        default:
            break;
        }
    }
    // Read from every value but used only by the two lock cases.
    const bool lock = readSCPInt(value) != 0;
    switch (which) {
    case Fs: {
        const int fs = readSCPInt(value);
        // A negative value removes the slot. Any other value that fits the limits of parameter 177
        // marks the slot as holding that value through empty(n, fs); a value outside them changes
        // nothing.
        if (fs < 0) {
            scenes->remove(n); // the slot is empty on the processor
        } else if (valueFits(177, fs)) {
            scenes->empty(n, fs);
        }
        break;
    }
    case SceneName: {
        std::string name;
        int fs = 0;
        bool locked = false;
        // Renames only when the slot is unknown or its name differs, so a report of the current
        // name causes no change.
        if (!scenes->getScene(n, name, fs, locked) || name != value) {
            // The flag is raised for the duration of rename only, so anything reading it meanwhile
            // sees a change applied from a processor report.
            m_applyingSceneName.store(true);
            scenes->rename(n, value);
            m_applyingSceneName.store(false);
        }
        break;
    }
    case SceneLock:
        if (scenes->isLock(n) != lock) {
            m_applyingSceneLock.store(true);
            scenes->lock(n, lock);
            m_applyingSceneLock.store(false);
        }
        break;
    case SnapshotName:
    case SnapshotLock: {
        // The snapshot interface holds the memory lock until it is deleted.
        std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
        // A slot past the snapshot count the manager reports is left alone.
        if (!snapshots || n >= snapshots->getNumOfSnapshot()) {
            break;
        }
        if (which == SnapshotName) {
            std::string name;
            bool locked = false;
            if (!snapshots->getSnapshot(n, name, locked) || name != value) {
                m_applyingSnapshotName.store(true);
                snapshots->rename(n, value);
                m_applyingSnapshotName.store(false);
            }
        } else if (snapshots->isLock(n) != lock) {
            m_applyingSnapshotLock.store(true);
            snapshots->lock(n, lock);
            m_applyingSnapshotLock.store(false);
        }
        break;
    }
    default:
        break;
    }
}

// ---- meters and run mode ----

void VeskSCPDeviceModel::onMeter(const Tokens& t)
{
    // One entry per meter: its address word, its kind word, the member that holds its readings and
    // the member that holds its observer.
    struct MeterRow
    {
        const char* address;
        const char* kind;
        std::vector<int> VeskSCPDeviceModel::*values;
        std::atomic<IVeskMeterObserver*> VeskSCPDeviceModel::*observer;
    };
    static const MeterRow kMeters[] = {
        {scp::kMonitorOutLevelMeter, scp::kLevel, &VeskSCPDeviceModel::m_monitorMeter,
         &VeskSCPDeviceModel::m_monitorMeterObserver},
        {scp::kChannelMeter, scp::kLevel, &VeskSCPDeviceModel::m_channelMeter,
         &VeskSCPDeviceModel::m_channelMeterObserver},
        {scp::kGainReductionMeter, scp::kGr, &VeskSCPDeviceModel::m_gainReductionMeter,
         &VeskSCPDeviceModel::m_gainReductionMeterObserver},
        {scp::kCompOutMeter, scp::kLevel, &VeskSCPDeviceModel::m_compressorOutputMeter,
         &VeskSCPDeviceModel::m_compressorOutputMeterObserver},
    };
    // The first entry matching tokens 2 and 3 takes the line; an unknown meter is ignored.
    for (const MeterRow& row : kMeters) {
        if (t[2] != row.address || t[3] != row.kind) {
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_semaphore);
            std::vector<int>& values = this->*row.values;
            // Readings from token 4 on, in hexadecimal, replace the previous set completely. A
            // line of exactly four tokens empties it.
            values.clear();
            for (std::size_t k = 4; k < t.size(); ++k) {
                values.push_back(readSCPHex(t[k]));
            }
        }
        // The observer is told after the lock is released.
        if (IVeskMeterObserver* o = (this->*row.observer).load()) {
            o->updateMeter();
        }
        return;
    }
}

void VeskSCPDeviceModel::onDevMode(const Tokens& t)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // The mode is kept as its text; a repeated mode tells no observer.
        if (m_runMode == t[2]) {
            return;
        }
        m_runMode = t[2];
    }
    if (IVeskDeviceStatusObserver* o = m_deviceStatusObserver.load()) {
        o->updateRunMode();
    }
}

// ---- scenes and snapshots ----

void VeskSCPDeviceModel::storeNotice(bool scene, int n)
{
    // Library numbers on the wire are 1-based: only 1..kLibrarySize is accepted, and each is
    // turned into a 0-based slot below.
    if (n < 1 || n > kLibrarySize) {
        return;
    }
    if (!scene) {
        startSynchronize(DeviceToEditor, SnapshotData, n - 1);
    } else if (m_synchronizeAll.load()) {
        startSynchronize(DeviceToEditor, SceneData, n - 1);
    } else {
        getSceneInformation(n - 1);
    }
}

void VeskSCPDeviceModel::localSnapshotRecall(int n)
{
    SceneManager* scenes = m_sceneManager.load();
    if (scenes == nullptr || n < 0 || n > kLibrarySize) {
        return;
    }
    std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
    if (!snapshots) {
        return;
    }
    // recallSnapshot answers true without a line while this is set: the recall came from the processor.
    const bool outer = m_applyingSnapshotRecall.exchange(true);
    snapshots->recall(n - 1);
    m_applyingSnapshotRecall.store(outer);
    // From here until run status returns to 0, every reported non-status value marks the recall as
    // disturbed; applyRunStatus then fetches the current snapshot again.
    m_snapshotRecallWatch = true;
    m_snapshotRecallChanged = false;
}

void VeskSCPDeviceModel::setCurrentNumber(bool scene, int n)
{
    SceneManager* scenes = m_sceneManager.load();
    if (scenes == nullptr || n < 0 || n > kLibrarySize) {
        return;
    }
    if (scene) {
        // The wire number is 1-based; the scene manager is given n-1.
        scenes->setCurrentSceneNumber(n - 1);
    } else {
        scenes->setCurrentSnapshotNumber(n - 1);
    }
}

void VeskSCPDeviceModel::onStoreNotice(const Tokens& t)
{
    storeNotice(t[2] == scp::kScene, readSCPInt(t[3]));
}

void VeskSCPDeviceModel::onStoreAnswer(const Tokens& t)
{
    // The answer to a store of scene or snapshot n is handled like the processor's own notice, and
    // then the store flag is cleared.
    onStoreNotice(t);
    m_storeRequested.store(false);
}

void VeskSCPDeviceModel::onStoreAnswerOther(const Tokens&)
{
    m_storeRequested.store(false);
}

void VeskSCPDeviceModel::onStoreAnswerModified(const Tokens& t)
{
    // "OKM" means the processor changed the request, so the current scene or snapshot number is
    // asked for again.
    sendLine(std::string(scp::kSsCurrentEx) + " " + t[2]);
    m_storeRequested.store(false);
}

void VeskSCPDeviceModel::onRecallNotice(const Tokens& t)
{
    if (t[2] == scp::kScene) {
        // A scene recall is followed by fetching the whole current scene; a snapshot recall is
        // applied to the local memory.
        startSynchronize(DeviceToEditor, CurrentSceneData, -1);
    } else {
        localSnapshotRecall(readSCPInt(t[3]));
    }
}

void VeskSCPDeviceModel::onRecallAnswer(const Tokens& t)
{
    onRecallNotice(t);
    m_recallRequested.store(false);
}

void VeskSCPDeviceModel::onRecallAnswerOther(const Tokens&)
{
    m_recallRequested.store(false);
}

void VeskSCPDeviceModel::onRecallAnswerModified(const Tokens& t)
{
    const bool scene = t[2] == scp::kScene;
    sendLine(std::string(scp::kSsCurrentEx) + " " + t[2]);
    // After a changed recall, the current number is asked for again and the current scene or
    // snapshot data is fetched.
    startSynchronize(DeviceToEditor, scene ? CurrentSceneData : CurrentSnapshotData, -1);
    m_recallRequested.store(false);
}

void VeskSCPDeviceModel::onCurrentNotice(const Tokens& t)
{
    const bool scene = t[2] == scp::kScene;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // During a transfer the number is not applied; only the fact that it changed is recorded,
        // for scene and snapshot separately.
        if (m_synchronizeTransfer.load()) {
            (scene ? m_deferredCurrentScene : m_deferredCurrentSnapshot) = true;
            return;
        }
    }
    setCurrentNumber(scene, readSCPInt(t[3]));
}

void VeskSCPDeviceModel::onCurrentAnswer(const Tokens& t)
{
    // Unlike the notice, an answer is applied even during a transfer.
    setCurrentNumber(t[2] == scp::kScene, readSCPInt(t[3]));
}

void VeskSCPDeviceModel::onClearSnapshotLib(const Tokens&)
{
    SceneManager* scenes = m_sceneManager.load();
    if (scenes == nullptr) {
        return;
    }
    std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
    if (snapshots) {
        snapshots->clear();
    }
}

void VeskSCPDeviceModel::onTransSyncNotice(const Tokens& t)
{
    // Any such notice restarts the synchronize timer while a synchronize runs, even one ignored
    // below.
    if (m_synchronizing.load()) {
        restartSynchronizeTimer();
    }
    // Only notices in direction kEd2Vsk with a fifth scope token are acted on, and only while a
    // serializer is set.
    if (t.size() < 5 || m_serialize.load() == nullptr || t[3] != scp::kEd2Vsk) {
        return;
    }
    const std::string& scope = t[4];
    const bool all = m_synchronizeAll.load();
    // Both scopes fetch everything when all data is synchronized, and otherwise only the current
    // setup.
    if (scope == scp::kScopeAll || scope == scp::kScopeCurrentSetup) {
        startSynchronize(DeviceToEditor, all ? AllData : CurrentSetupData, -1);
    } else if (scope == scp::kFileSetup) {
        startSynchronize(DeviceToEditor, SetupData, -1);
    } else if (scope == scp::kFileSceneCurrent) {
        startSynchronize(DeviceToEditor, CurrentSceneData, -1);
    } else if (scope == scp::kFileSnapshotCurrent) {
        startSynchronize(DeviceToEditor, CurrentSnapshotData, -1);
    } else if (const int scene = scp::sceneFileIndex(scope); scene >= 0) {
        if (all) {
            startSynchronize(DeviceToEditor, SceneData, scene);
        } else {
            getSceneInformation(scene);
        }
    } else if (const int snapshot = scp::snapshotFileIndex(scope); snapshot >= 0) {
        startSynchronize(DeviceToEditor, SnapshotData, snapshot);
    }
}

// ---- error answers ----

void VeskSCPDeviceModel::onError(const Tokens& t)
{
    // Token 1 names the refused command; commands other than the three below are ignored.
    const std::string& command = t[1];
    if (command == scp::kSet) {
        // Answers come in the order the lines went out: this one refuses the oldest unanswered "set".
        std::lock_guard<std::mutex> lock(m_semaphore);
        // With no "set" outstanding the error is ignored.
        if (!m_sentSets.empty()) {
            const SentSet s = m_sentSets.front();
            m_sentSets.pop_front();
            releaseCell(s.text, s.x, s.y);
        }
    } else if (command == scp::kSsUpdateEx) {
        // A refused store or recall clears its flag, so another request can be made.
        m_storeRequested.store(false);
    } else if (command == scp::kSsRecallEx) {
        m_recallRequested.store(false);
    }
}
