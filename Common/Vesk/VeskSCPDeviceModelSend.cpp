// VeskSCPDeviceModel, sending side: recording edits, the idle pass that turns them into "set" lines and paste
// events with at most one unanswered line per cell or group, the brackets, and the release of waiting cells
// by their answer, an ERROR answer or the reply time-out.
#include "VeskSCPDeviceModel.h"

#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"

namespace {

template <class Map, class Key> bool holds(const Map& m, const Key& k)
{
    return m.find(k) != m.end();
}

// Removes one cell and then prunes the x map and the address map if they became empty, so an
// address with no cells left does not linger as an empty branch that later loops would walk or
// that would keep the outer map from being empty.
template <class T> void eraseCell(std::map<int, std::map<int, std::map<int, T>>>& cells, int a, int x, int y)
{
    auto ia = cells.find(a);
    if (ia == cells.end()) {
        return;
    }
    auto ix = ia->second.find(x);
    if (ix == ia->second.end()) {
        return;
    }
    ix->second.erase(y);
    if (ix->second.empty()) {
        ia->second.erase(ix);
    }
    if (ia->second.empty()) {
        cells.erase(ia);
    }
}

// Looks the cell up level by level without inserting anything (unlike operator[]), returning
// nullptr as soon as the address, x or y is missing; the pointer stays valid only until that map
// is next changed.
template <class T>
const T* findCell(const std::map<int, std::map<int, std::map<int, T>>>& cells, int a, int x, int y)
{
    auto ia = cells.find(a);
    if (ia == cells.end()) {
        return nullptr;
    }
    auto ix = ia->second.find(x);
    if (ix == ia->second.end()) {
        return nullptr;
    }
    auto iy = ix->second.find(y);
    return iy != ix->second.end() ? &iy->second : nullptr;
}

// A waiting mark that is present is set false; an absent one already means "not waiting", so a reply never
// creates entries (a peer cannot grow the maps by answering lines that were never sent).
void clearMark(std::map<int, std::map<int, std::map<int, bool>>>& cells, int a, int x, int y)
{
    auto ia = cells.find(a);
    if (ia != cells.end()) {
        auto ix = ia->second.find(x);
        if (ix != ia->second.end()) {
            auto iy = ix->second.find(y);
            if (iy != ix->second.end()) {
                iy->second = false;
            }
        }
    }
}

// Same rule for groups waiting per (address, x), such as effect orders and colours.
void clearMark(std::map<int, std::map<int, bool>>& groups, int a, int x)
{
    auto ia = groups.find(a);
    if (ia != groups.end()) {
        auto ix = ia->second.find(x);
        if (ix != ia->second.end()) {
            ix->second = false;
        }
    }
}

// Same rule for marks kept per number only, such as library indexes and scene or snapshot names
// and locks.
void clearMark(std::map<int, bool>& marks, int n)
{
    auto it = marks.find(n);
    if (it != marks.end()) {
        it->second = false;
    }
}

// An absent entry counts as not waiting, exactly as a present false does.
bool isMarked(const std::map<int, bool>& marks, int n)
{
    auto it = marks.find(n);
    return it != marks.end() && it->second;
}

bool isMarked(const std::map<int, std::map<int, bool>>& groups, int a, int x)
{
    auto ia = groups.find(a);
    return ia != groups.end() && isMarked(ia->second, x);
}

bool isMarked(const std::map<int, std::map<int, std::map<int, bool>>>& cells, int a, int x, int y)
{
    const bool* b = findCell(cells, a, x, y);
    return b != nullptr && *b;
}

// Members 0..count-1 of a group all present.
bool complete(const std::map<int, int>& members, int count)
{
    // With count 3 and members {0, 2}, the loop stops at k = 1 and returns false; with count 0 it
    // returns true at once.
    for (int k = 0; k < count; ++k) {
        if (!holds(members, k)) {
            return false;
        }
    }
    return true;
}

// Drops members beyond the group.
void trim(std::map<int, int>& members, int count)
{
    // With count 3 and members {0, 1, 2, 5}, lower_bound(3) finds 5 and only that entry is erased;
    // negative keys lie below the bound and are kept.
    members.erase(members.lower_bound(count), members.end());
}

using Collection = std::map<int, std::map<std::string, std::string>>; // x -> group -> entries

// operator[] creates the x and group entries on first use; later entries for the same pair are
// joined with "/", so "a:1" then "b:2" gives "a:1/b:2".
void addEntry(Collection& c, int x, const char* group, const std::string& entry)
{
    std::string& text = c[x][group];
    if (!text.empty()) {
        text += "/";
    }
    text += entry;
}

} // namespace

// ---- recording ----

bool VeskSCPDeviceModel::setValue(int address, int x, int y, int value)
{
    // Negative indices and read-only addresses are rejected before the lock is taken, and nothing
    // is stored for them.
    if (x < 0 || y < 0 || g_scpReadOnlyAddressMap.contains(address)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_semaphore);
    // The address tables are tried in a fixed order and the first match wins, so an address is
    // recorded as one kind only.
    if (g_scpAddressMap.contains(address)) {
        // While pasting, a key that has a paste entry in either table goes to m_pasteValues
        // instead of m_pendingValues, and the cell's pending value and waiting mark are dropped so
        // that no separate "set" line follows for it.
        if (m_pasting &&
            (g_chProcPasteKeyMap.contains(address, y) || g_spManagePasteKeyMap.contains(address, y))) {
            m_pasteValues[address][x][y] = value;
            eraseCell(m_pendingValues, address, x, y);
            eraseCell(m_waitingValues, address, x, y);
        } else {
            m_pendingValues[address][x][y] = value;
        }
        // The cached value is updated on every path, so getValue returns the edit at once, before
        // any answer arrives.
        m_values[address][x][y] = value;
        return true;
    }
    if (g_scpHexAddressMap.contains(address)) {
        m_pendingHexValues[address][x][y] = value;
        m_hexValues[address][x][y] = value;
        return true;
    }
    // For effect orders the paste entry is looked up at y 0 for the whole group, and only slots 0
    // to 4 take the paste path; the waiting mark for the whole x is erased, not only one slot.
    if (g_scpEffectOrderAddressMap.contains(address)) {
        if (m_pasting && y <= 4 &&
            (g_chProcPasteKeyMap.contains(address, 0) || g_spManagePasteKeyMap.contains(address, 0))) {
            m_pasteEffectOrders[address][x][y] = value;
            eraseCell(m_pendingEffectOrders, address, x, y);
            auto it = m_waitingEffectOrders.find(address);
            if (it != m_waitingEffectOrders.end()) {
                it->second.erase(x);
            }
        } else {
            // Slots beyond the group still land here and are dropped later by trim in sendGroups.
            m_pendingEffectOrders[address][x][y] = value;
        }
        m_effectOrders[address][x][y] = value;
        return true;
    }
    if (g_scpLibIndexAddressMap.contains(address)) {
        // Library indexes are kept per address and x only, so y is ignored.
        m_pendingLibIndexes[address][x] = value;
        m_libIndexes[address][x] = value;
        return true;
    }
    if (g_scpColorAddressMap.contains(address)) {
        m_pendingColors[address][x][y] = value;
        m_colors[address][x][y] = value;
        return true;
    }
    // An address in none of the tables is not stored and gives false.
    return false;
}

int VeskSCPDeviceModel::getValue(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    // The caches are searched in the same order setValue uses; library indexes ignore y, and a
    // miss returns 0 with *ok set false when ok is given.
    const int* v = findCell(m_values, address, x, y);
    if (v == nullptr) {
        v = findCell(m_hexValues, address, x, y);
    }
    if (v == nullptr) {
        v = findCell(m_effectOrders, address, x, y);
    }
    if (v == nullptr) {
        auto ia = m_libIndexes.find(address);
        if (ia != m_libIndexes.end()) {
            auto ix = ia->second.find(x);
            if (ix != ia->second.end()) {
                v = &ix->second;
            }
        }
    }
    if (v == nullptr) {
        v = findCell(m_colors, address, x, y);
    }
    if (ok != nullptr) {
        *ok = v != nullptr;
    }
    return v != nullptr ? *v : 0;
}

bool VeskSCPDeviceModel::setString(int address, int x, int y, const std::string& text)
{
    // Only addresses in the string table are accepted; there is no paste path for text.
    if (!g_scpStringAddressMap.contains(address) || x < 0 || y < 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_semaphore);
    m_pendingStrings[address][x][y] = text;
    m_strings[address][x][y] = text;
    return true;
}

std::string VeskSCPDeviceModel::getString(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    const std::string* s = findCell(m_strings, address, x, y);
    if (ok != nullptr) {
        *ok = s != nullptr;
    }
    return s != nullptr ? *s : std::string();
}

// ---- brackets ----

void VeskSCPDeviceModel::suspendSend()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    // While set, idle skips both sending steps, but edits keep collecting in the pending maps and
    // go out once this is cleared.
    m_sendSuspended = true;
}

void VeskSCPDeviceModel::resumeSend()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    m_sendSuspended = false;
}

void VeskSCPDeviceModel::suspendReceive()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    // Only the flag is stored here.
    m_receiveSuspended = true;
}

void VeskSCPDeviceModel::resumeReceive()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    m_receiveSuspended = false;
}

void VeskSCPDeviceModel::updateAll()
{
    // With no synchronization running and m_serialize non-null, a full editor-to-device
    // synchronization starts and receiving is not resumed here; otherwise receiving is resumed
    // directly.
    if (!m_synchronizing.load() && m_serialize.load() != nullptr) {
        startSynchronize(EditorToDevice, AllData, -1);
        return;
    }
    resumeReceive();
}

void VeskSCPDeviceModel::startPaste()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    // While set, sendPasteEvents returns early, so pasted values pile up in the paste maps until
    // endPaste and the next idle pass.
    m_pasting = true;
}

void VeskSCPDeviceModel::endPaste()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    m_pasting = false;
}

void VeskSCPDeviceModel::flush()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    // Drops every cached, pending, paste, waiting and synchronization-change map, together with
    // the deferred and store or recall flags, so the next idle pass sends nothing left over from
    // before.
    m_deferredCurrentScene = false;
    m_deferredCurrentSnapshot = false;
    m_storeRequested.store(false);
    m_recallRequested.store(false);
    m_values.clear();
    m_pendingValues.clear();
    m_pasteValues.clear();
    m_waitingValues.clear();
    m_syncChangedValues.clear();
    m_hexValues.clear();
    m_pendingHexValues.clear();
    m_waitingHexValues.clear();
    m_syncChangedHexValues.clear();
    m_effectOrders.clear();
    m_pendingEffectOrders.clear();
    m_pasteEffectOrders.clear();
    m_waitingEffectOrders.clear();
    m_syncChangedEffectOrders.clear();
    m_libIndexes.clear();
    m_pendingLibIndexes.clear();
    m_waitingLibIndexes.clear();
    m_syncChangedLibIndexes.clear();
    m_colors.clear();
    m_pendingColors.clear();
    m_waitingColors.clear();
    m_syncChangedColors.clear();
    m_strings.clear();
    m_pendingStrings.clear();
    m_waitingStrings.clear();
    m_syncChangedStrings.clear();
    m_syncChangedSceneFs.clear();
    m_pendingSceneNames.clear();
    m_waitingSceneNames.clear();
    m_syncChangedSceneNames.clear();
    m_pendingSceneLocks.clear();
    m_waitingSceneLocks.clear();
    m_syncChangedSceneLocks.clear();
    m_pendingSnapshotNames.clear();
    m_waitingSnapshotNames.clear();
    m_syncChangedSnapshotNames.clear();
    m_pendingSnapshotLocks.clear();
    m_waitingSnapshotLocks.clear();
    m_syncChangedSnapshotLocks.clear();
    // m_sentSets stays: answers to lines already sent still arrive in order and must meet their record.
}

// ---- the idle pass ----

void VeskSCPDeviceModel::idle()
{
    {
        // The lock covers only the release and the sending; checkTimers runs after it has been let
        // go.
        std::lock_guard<std::mutex> lock(m_semaphore);
        // Overdue lines are released first, so that a cell whose answer timed out can go out again
        // in this same pass.
        releaseOverdue();
        const bool uploading = m_synchronizing.load() && m_synchronizeDirection == EditorToDevice;
        // Nothing is sent during an editor-to-device synchronization or while sending is
        // suspended; the pending maps are left intact.
        if (!uploading && !m_sendSuspended) {
            // Paste events go before the pending pass because incomplete pasted effect orders are
            // moved into m_pendingEffectOrders, which sendPending can then send in the same pass.
            sendPasteEvents();
            sendPending();
        }
    }
    checkTimers();
}

// m_semaphore held.
void VeskSCPDeviceModel::sendSet(const std::string& text, int x, int y, const std::string& operands)
{
    // The record is queued in send order with its send time, so the front is always the oldest
    // unanswered line, which releaseOverdue relies on.
    m_sentSets.push_back(SentSet{text, x, y, nowMs()});
    // The line reads kSet, the address text, x, y and the formatted operands, separated by single
    // spaces.
    sendLine(std::string(scp::kSet) + " " + text + " " + formatSCPInt(x) + " " + formatSCPInt(y) + " " +
             operands);
}

// m_semaphore held.
void VeskSCPDeviceModel::sendPasteEvents()
{
    // Nothing is collected while a paste is still running or when both paste maps are empty.
    if (m_pasting || (m_pasteValues.empty() && m_pasteEffectOrders.empty())) {
        return;
    }
    Collection chProc;
    Collection spManage;
    // One value can be added to both collections when both paste tables hold an entry for its
    // address and y.
    for (const auto& a : m_pasteValues) {
        for (const auto& x : a.second) {
            for (const auto& y : x.second) {
                if (const SCPPasteKeyEntry* e = g_chProcPasteKeyMap.find(a.first, y.first)) {
                    addEntry(chProc, x.first, e->group, std::string(e->key) + ":" + formatSCPInt(y.second));
                }
                if (const SCPPasteKeyEntry* e = g_spManagePasteKeyMap.find(a.first, y.first)) {
                    addEntry(spManage, x.first, e->group, std::string(e->key) + ":" + formatSCPInt(y.second));
                }
            }
        }
    }
    // The paste values are cleared only after they have been collected.
    m_pasteValues.clear();
    for (const auto& a : m_pasteEffectOrders) {
        for (const auto& x : a.second) {
            // Pasted orders that have all their slots are encoded and added to the paste events;
            // the other orders go to the pending map.
            if (!complete(x.second, static_cast<int>(scp::kEffectOrderSlots))) {
                // An incomplete order goes out later as an ordinary "set" line once its slots are all there.
                for (const auto& slot : x.second) {
                    m_pendingEffectOrders[a.first][x.first][slot.first] = slot.second;
                }
                continue;
            }
            // The codes are taken in slot order 0 to kEffectOrderSlots - 1, which complete has
            // just proved present.
            int codes[scp::kEffectOrderSlots];
            for (std::size_t k = 0; k < scp::kEffectOrderSlots; ++k) {
                codes[k] = x.second.at(static_cast<int>(k));
            }
            const std::string order = scp::encodeEffectOrder(codes);
            if (const SCPPasteKeyEntry* e = g_chProcPasteKeyMap.find(a.first, 0)) {
                addEntry(chProc, x.first, e->group, std::string(e->key) + ":" + order);
            }
            if (const SCPPasteKeyEntry* e = g_spManagePasteKeyMap.find(a.first, 0)) {
                addEntry(spManage, x.first, e->group, std::string(e->key) + ":" + order);
            }
        }
    }
    m_pasteEffectOrders.clear();
    // One event line is sent per x, with groups in the map's string order, each written as
    // "[group]/entries" and joined by "/"; x is sent one-based, so x 0 with group G holding
    // "a:1/b:2" gives "... 1 <mute> [G]/a:1/b:2".
    auto sendEvents = [this](const Collection& c, const char* target) {
        for (const auto& x : c) {
            std::string items;
            for (const auto& group : x.second) {
                if (!items.empty()) {
                    items += "/";
                }
                items += "[" + group.first + "]/" + group.second;
            }
            sendLine(std::string(scp::kEvent) + " " + scp::kPasteParamEx + " " + target + " " +
                     formatSCPInt(x.first + 1) + " " + scp::kMute + " " + items);
        }
    };
    sendEvents(chProc, scp::kChProc);
    sendEvents(spManage, scp::kSPManageProc);
}

// m_semaphore held.
void VeskSCPDeviceModel::sendPending()
{
    // One cell per line: main, hex-valued and text kinds.
    auto sendCells = [this](auto& pending, auto& waiting, const SCPAddressTable& table, auto format) {
        // Entries are erased while walking, so iterators advance either by the return of erase or
        // by hand, never both.
        for (auto ia = pending.begin(); ia != pending.end();) {
            const char* text = table.addressText(ia->first);
            for (auto ix = ia->second.begin(); ix != ia->second.end();) {
                for (auto iy = ix->second.begin(); iy != ix->second.end();) {
                    // A cell whose earlier line is still unanswered stays pending and is skipped,
                    // so at most one line per cell is in flight, and its latest value goes out
                    // after the answer.
                    if (isMarked(waiting, ia->first, ix->first, iy->first)) {
                        ++iy;
                        continue;
                    }
                    // An address with no text is dropped without a line and is never marked
                    // waiting.
                    if (text != nullptr) {
                        sendSet(text, ix->first, iy->first, format(iy->second));
                        waiting[ia->first][ix->first][iy->first] = true;
                    }
                    iy = ix->second.erase(iy);
                }
                // Empty x and address maps are pruned so that the pending maps empty fully once
                // all cells are sent.
                ix = ix->second.empty() ? ia->second.erase(ix) : std::next(ix);
            }
            ia = ia->second.empty() ? pending.erase(ia) : std::next(ia);
        }
    };
    sendCells(m_pendingValues, m_waitingValues, g_scpAddressMap, [](int v) { return formatSCPInt(v); });
    sendCells(m_pendingHexValues, m_waitingHexValues, g_scpHexAddressMap,
              [](int v) { return formatSCPHex(v); });

    // Groups: effect orders (five slots) and colours (three components) per (address, x).
    auto sendGroups = [this](Cells<int>& pending, Groups<bool>& waiting, const SCPAddressTable& table,
                             int count, auto format) {
        for (auto ia = pending.begin(); ia != pending.end();) {
            const char* text = table.addressText(ia->first);
            for (auto ix = ia->second.begin(); ix != ia->second.end();) {
                // Slots or components at or beyond count are discarded first, and a group left
                // with none is removed.
                trim(ix->second, count);
                if (ix->second.empty()) {
                    ix = ia->second.erase(ix);
                    continue;
                }
                // A group that is incomplete or still waiting stays pending unchanged and is tried
                // again on a later pass.
                if (!complete(ix->second, count) || isMarked(waiting, ia->first, ix->first)) {
                    ++ix;
                    continue;
                }
                if (text != nullptr) {
                    // A group is always sent with y 0, which is why releaseCell ignores y for
                    // effect orders and colours.
                    sendSet(text, ix->first, 0, format(ix->second));
                    waiting[ia->first][ix->first] = true;
                }
                ix = ia->second.erase(ix);
            }
            ia = ia->second.empty() ? pending.erase(ia) : std::next(ia);
        }
    };
    sendGroups(m_pendingEffectOrders, m_waitingEffectOrders, g_scpEffectOrderAddressMap,
               static_cast<int>(scp::kEffectOrderSlots), [](const std::map<int, int>& slots) {
                   int codes[scp::kEffectOrderSlots];
                   for (std::size_t k = 0; k < scp::kEffectOrderSlots; ++k) {
                       codes[k] = slots.at(static_cast<int>(k));
                   }
                   // The encoded order is sent inside double quotes.
                   return "\"" + scp::encodeEffectOrder(codes) + "\"";
               });

    // The whole library goes out as one line with x 0 and y 0, once indexes 0 to kLibrarySize - 1
    // are all present, and the waiting mark is kept per address only.
    for (auto ia = m_pendingLibIndexes.begin(); ia != m_pendingLibIndexes.end();) {
        trim(ia->second, kLibrarySize);
        if (ia->second.empty()) {
            ia = m_pendingLibIndexes.erase(ia);
            continue;
        }
        if (isMarked(m_waitingLibIndexes, ia->first) || !complete(ia->second, kLibrarySize)) {
            ++ia;
            continue;
        }
        if (const char* text = g_scpLibIndexAddressMap.addressText(ia->first)) {
            std::string values;
            for (int k = 0; k < kLibrarySize; ++k) {
                // The values are joined by single spaces with none in front, in index order.
                values += (k == 0 ? "" : " ") + formatSCPInt(ia->second.at(k));
            }
            sendSet(text, 0, 0, values);
            m_waitingLibIndexes[ia->first] = true;
        }
        ia = m_pendingLibIndexes.erase(ia);
    }

    // Colours go out as three space-separated components in the order 0, 1, 2.
    sendGroups(m_pendingColors, m_waitingColors, g_scpColorAddressMap, 3, [](const std::map<int, int>& rgb) {
        return formatSCPInt(rgb.at(0)) + " " + formatSCPInt(rgb.at(1)) + " " + formatSCPInt(rgb.at(2));
    });
    sendCells(m_pendingStrings, m_waitingStrings, g_scpStringAddressMap,
              [](const std::string& s) { return quoteSCPText(s); });

    // Names and locks are kept by number, with no completeness check: the number is sent as x with
    // y 0, and one line per number is in flight.
    auto sendLibrary = [this](auto& pending, ByNumber<bool>& waiting, const char* text, auto format) {
        for (auto it = pending.begin(); it != pending.end();) {
            if (isMarked(waiting, it->first)) {
                ++it;
                continue;
            }
            sendSet(text, it->first, 0, format(it->second));
            waiting[it->first] = true;
            it = pending.erase(it);
        }
    };
    auto name = [](const std::string& s) { return quoteSCPText(s); };
    // A lock goes out as "1" or "0".
    auto lock = [](bool b) { return std::string(b ? "1" : "0"); };
    sendLibrary(m_pendingSceneNames, m_waitingSceneNames, scp::kSceneName, name);
    sendLibrary(m_pendingSceneLocks, m_waitingSceneLocks, scp::kSceneLock, lock);
    sendLibrary(m_pendingSnapshotNames, m_waitingSnapshotNames, scp::kSnapshotName, name);
    sendLibrary(m_pendingSnapshotLocks, m_waitingSnapshotLocks, scp::kSnapshotLock, lock);
}

// ---- answers ----

// m_semaphore held. Clears the waiting mark a "set" line of this address text, x and y set.
void VeskSCPDeviceModel::releaseCell(const std::string& text, int x, int y)
{
    // Every table is checked rather than only the first match, so a text listed in several tables
    // clears each of its marks; effect orders and colours ignore y, and library indexes ignore
    // both x and y.
    int a = g_scpAddressMap.addressOf(text);
    if (a >= 0) {
        clearMark(m_waitingValues, a, x, y);
    }
    if ((a = g_scpHexAddressMap.addressOf(text)) >= 0) {
        clearMark(m_waitingHexValues, a, x, y);
    }
    if ((a = g_scpEffectOrderAddressMap.addressOf(text)) >= 0) {
        clearMark(m_waitingEffectOrders, a, x);
    }
    if ((a = g_scpLibIndexAddressMap.addressOf(text)) >= 0) {
        clearMark(m_waitingLibIndexes, a);
    }
    if ((a = g_scpColorAddressMap.addressOf(text)) >= 0) {
        clearMark(m_waitingColors, a, x);
    }
    if ((a = g_scpStringAddressMap.addressOf(text)) >= 0) {
        clearMark(m_waitingStrings, a, x, y);
    }
    // The library marks are keyed by number and were sent with y 0, so other y values and numbers
    // outside 0 to kLibrarySize - 1 end the release here.
    if (y != 0 || x < 0 || x >= kLibrarySize) {
        return;
    }
    if (text == scp::kSceneName) {
        clearMark(m_waitingSceneNames, x);
    } else if (text == scp::kSceneLock) {
        clearMark(m_waitingSceneLocks, x);
    } else if (text == scp::kSnapshotName) {
        clearMark(m_waitingSnapshotNames, x);
    } else if (text == scp::kSnapshotLock) {
        clearMark(m_waitingSnapshotLocks, x);
    }
}

void VeskSCPDeviceModel::releaseWait(const std::vector<std::string>& tokens, std::size_t i)
{
    // The answer must hold text, x, y and at least one more token from i on; a shorter answer
    // releases nothing.
    if (tokens.size() < i + 4) {
        return;
    }
    const std::string& text = tokens[i];
    // The tokens are parsed before the lock is taken.
    const int x = readSCPInt(tokens[i + 1]);
    const int y = readSCPInt(tokens[i + 2]);
    std::lock_guard<std::mutex> lock(m_semaphore);
    releaseCell(text, x, y);
    // Only the first matching record, which is the oldest, is removed, matching answers that
    // arrive in send order; when no record matches, the marks are still cleared.
    for (auto it = m_sentSets.begin(); it != m_sentSets.end(); ++it) {
        if (it->x == x && it->y == y && it->text == text) {
            m_sentSets.erase(it);
            break;
        }
    }
}

// m_semaphore held. Lines whose answer did not come within the reply time-out release their cell, and a store
// or recall request its flag, so that the cell is not frozen for the rest of the session.
void VeskSCPDeviceModel::releaseOverdue()
{
    const uint64_t now = nowMs();
    // The queue is in send order, so the loop stops at the first record that is not yet overdue.
    while (!m_sentSets.empty() && now - m_sentSets.front().sentMs >= kReplyTimeoutMs) {
        // The record is copied out before pop_front, because releaseCell needs its fields after
        // the element is destroyed.
        const SentSet s = m_sentSets.front();
        m_sentSets.pop_front();
        releaseCell(s.text, s.x, s.y);
    }
    // A store or recall flag that has waited past the time-out is cleared, just as a cell's mark
    // is.
    if (m_storeRequested.load() && now - m_storeRequestedMs >= kReplyTimeoutMs) {
        m_storeRequested.store(false);
    }
    if (m_recallRequested.load() && now - m_recallRequestedMs >= kReplyTimeoutMs) {
        m_recallRequested.store(false);
    }
}
