// Value observers and change notification of VeskMemAPI.
#include "VeskMemAPI.h"

#include <algorithm>

#include "AccessLock.h"
#include "CsmdApi.h"
#include "IMemAPIValueObserver.h"
#include "VeskSCPDeviceModel.h"
#include "smd_item_table.h"
#include "smd_item_uid.h"

namespace {
constexpr unsigned short kEditorTask = 1;
constexpr unsigned short kModeSilent = 0;
constexpr unsigned short kModeEveryone = 6;

// A patch item and the number of x indices that the loops below walk, from 0 to count - 1.
struct PatchRange
{
    unsigned short address;
    unsigned short count;
};

// Patch parameters whose displayed text names a monitor matrix output.
const PatchRange kMatrixOutPatches[] = {
    {SMD_ITEM_UID_SpProcMtrxInInPatch, 32},   {SMD_ITEM_UID_SpProcSubInInPatch, 6},
    {SMD_ITEM_UID_OutPatchDanteOutPatch, 64}, {SMD_ITEM_UID_OutPatchAesOutPatch, 16},
    {SMD_ITEM_UID_OutPatchAnalogOutPatch, 8},
};
// The output patches, checked last for every kind of change.
const PatchRange kOutputPatches[] = {
    {SMD_ITEM_UID_OutPatchDanteOutPatch, 64},
    {SMD_ITEM_UID_OutPatchAesOutPatch, 16},
    {SMD_ITEM_UID_OutPatchAnalogOutPatch, 8},
};
} // namespace

// The low 16 bits of x go in the upper half and the low 16 bits of address in the lower half. For
// example, address 0x0123 with x 2 gives 0x00020123. The element index y plays no part.
std::uint32_t VeskMemAPI::observerKey(int address, int x)
{
    return (static_cast<std::uint32_t>(x) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(address) & 0xFFFF);
}

// The fourth argument is ignored, so an observer hears every element of its address and x.
bool VeskMemAPI::registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int)
{
    AccessLock lock(m_engine.get());
    try {
        // The list is created the first time a key is used and is kept afterwards, even when it
        // becomes empty.
        auto& list = m_observers[observerKey(address, x)];
        if (!list) {
            list = std::make_unique<ObserverList>();
        }
        // Serials only grow, so each list stays sorted by serial, which the binary search in
        // notifyList relies on. Registering the same observer twice adds two entries, and it is
        // then called twice.
        list->push_back({observer, m_nextSerial++});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool VeskMemAPI::unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int)
{
    AccessLock lock(m_engine.get());
    auto it = m_observers.find(observerKey(address, x));
    if (it == m_observers.end()) {
        return false;
    }
    ObserverList& list = *it->second;
    // Only the first matching entry, which is the oldest one, is removed. Other registrations of
    // the same observer stay.
    auto entry = std::find_if(list.begin(), list.end(),
                              [observer](const Registration& r) { return r.observer == observer; });
    if (entry == list.end()) {
        return false;
    }
    list.erase(entry);
    return true;
}

// Observers may register and unregister (themselves or others) while they are called. The walk therefore
// follows registration serials instead of positions: every registration present when the walk starts and
// still present when its turn comes is called exactly once, for all its elements unless it is removed on the
// way; registrations made during the walk wait for the next change.
void VeskMemAPI::notifyList(const ObserverList& list, unsigned short address, unsigned short x,
                            int elements) const
{
    // Registrations made during the walk get serials at or above this limit, so they are not
    // reached.
    const std::uint64_t limit = m_nextSerial;
    auto find = [&list](std::uint64_t serial) {
        return std::lower_bound(list.begin(), list.end(), serial,
                                [](const Registration& r, std::uint64_t s) { return r.serial < s; });
    };
    std::uint64_t last = 0;
    for (;;) {
        // The list is searched again on each turn, because an observer may have erased entries and
        // left any saved iterator invalid.
        auto next = find(last + 1);
        // For example, with serials 3, 5 and 8 and a limit of 9, an observer at 5 that removes 3
        // and registers serial 9 causes 8 to be called next; 9 then ends the walk.
        if (next == list.end() || next->serial >= limit) {
            return;
        }
        last = next->serial;
        IMemAPIValueObserver* observer = next->observer;
        // A null entry still advances the walk, so it does not stop the observers after it.
        if (observer == nullptr) {
            continue;
        }
        for (int y = 0; y < elements; ++y) {
            // Before each further element, checks that this registration still exists. If its
            // observer unregistered itself during an update, its remaining elements are skipped.
            if (y > 0) {
                auto still = find(last);
                if (still == list.end() || still->serial != last) {
                    break;
                }
            }
            observer->updateValue(address, x, y);
        }
    }
}

void VeskMemAPI::notifyPrm(unsigned short address, unsigned short x) const
{
    AccessLock lock(m_engine.get());
    // The direct observers hear every element of address and x, up to elementCount.
    auto it = m_observers.find(observerKey(address, x));
    if (it != m_observers.end()) {
        notifyList(*it->second, address, x, elementCount(address));
    }
    // Trims are re-announced only for inputs whose type value in memory is 2. The recursive call
    // uses a different address, so it goes no further than this.
    if (address == SMD_ITEM_UID_SpProcLfeTrimOn || address == SMD_ITEM_UID_SpProcLfeTrim) {
        // The shown trim of an LFE input includes the LFE trim.
        for (unsigned short in = 0; in < 32; ++in) {
            if (getValue(SMD_ITEM_UID_SpProcMtrxInType, in, 0, nullptr) == 2) {
                notifyPrm(SMD_ITEM_UID_SpProcMtrxInTrim, in);
            }
        }
    } else if (address == SMD_ITEM_UID_DevSnapshotRecentNum) {
        notifyForUASnapshotRecall();
    }
    // The library is told about every change, whether or not any observer is registered for it.
    notifyLibrary(address);
}

// Re-announces parameters whose displayed value depends on the changed item, even though their own
// memory did not change.
void VeskMemAPI::checkRelationParameter(unsigned short address) const
{
    auto notifyRange = [this](const PatchRange& r, int lo, int hi) {
        for (unsigned short x = 0; x < r.count; ++x) {
            // A patch is re-announced only when its current value lies in lo to hi, which
            // checkLabel pairs with one label item.
            const int id = getValue(r.address, x, 0, nullptr);
            if (id >= lo && id <= hi) {
                notifyPrm(r.address, x);
            }
        }
    };
    auto labelRange = [this, address](const PatchRange& r) {
        for (unsigned short x = 0; x < r.count; ++x) {
            checkLabel(r.address, x, 0, address);
        }
    };
    switch (address) {
    case SMD_ITEM_UID_MonMtrxMainMonOutFormat:
    case SMD_ITEM_UID_MonMtrxCueOutFormat:
    case SMD_ITEM_UID_MonMtrxSlsOutFormat:
        for (const PatchRange& r : kMatrixOutPatches) {
            // 144 to 175 is the range that checkLabel ties to SpProcMtrxOutLabel's neighbour
            // MonMtrxOutLabel.
            notifyRange(r, 144, 175);
        }
        break;
    case SMD_ITEM_UID_SpProcFormat:
    case SMD_ITEM_UID_SpProcProcess:
        // Both input patches of each of the first 8 channels are checked against the same range as
        // the speaker outputs below.
        for (unsigned short x = 0; x < 8; ++x) {
            for (unsigned short patch :
                 {SMD_ITEM_UID_ChProcInInPatch, SMD_ITEM_UID_ChProcInInsertRtnInPatch}) {
                const int id = getValue(patch, x, 0, nullptr);
                if (id >= 181 && id <= 219) {
                    notifyPrm(patch, x);
                }
            }
        }
        // 181 to 219 is the value range that checkLabel ties to SpProcMtrxOutLabel.
        notifyRange({SMD_ITEM_UID_MonMtrxMtrxInInPatch, 32}, 181, 219);
        for (const PatchRange& r : kOutputPatches) {
            notifyRange(r, 181, 219);
        }
        break;
    case SMD_ITEM_UID_MonMtrxOutLabel:
    case SMD_ITEM_UID_SpProcMtrxOutLabel:
    case SMD_ITEM_UID_InPatchAnalogDescript:
    case SMD_ITEM_UID_InPatchAesDescript:
    case SMD_ITEM_UID_InPatchDanteDescript:
    case SMD_ITEM_UID_OutPatchAnalogDescript:
    case SMD_ITEM_UID_OutPatchAesDescript:
    case SMD_ITEM_UID_OutPatchDanteDescript:
        // For a label change, each patch is checked by checkLabel, which re-announces it only when
        // its value falls in the range that label names.
        for (unsigned short x = 0; x < 8; ++x) {
            checkLabel(SMD_ITEM_UID_ChProcInInPatch, x, 0, address);
            checkLabel(SMD_ITEM_UID_ChProcInInsertRtnInPatch, x, 0, address);
        }
        labelRange({SMD_ITEM_UID_MonMtrxMtrxInInPatch, 32});
        labelRange({SMD_ITEM_UID_SpProcMtrxInInPatch, 32});
        labelRange({SMD_ITEM_UID_SpProcSubInInPatch, 6});
        // The talkback patch is the only one whose checks cover two elements.
        for (unsigned short x = 0; x < 2; ++x) {
            for (unsigned short y = 0; y < 2; ++y) {
                checkLabel(SMD_ITEM_UID_ComProcTbMicInPatch, x, y, address);
            }
        }
        for (const PatchRange& r : kOutputPatches) {
            labelRange(r);
        }
        break;
    // A sample-rate change re-announces the delay of all 32 speaker matrix outputs.
    case SMD_ITEM_UID_DevFsInfo:
        for (unsigned short x = 0; x < 32; ++x) {
            notifyPrm(SMD_ITEM_UID_SpProcMtrxOutDelay, x);
        }
        break;
    case SMD_ITEM_UID_MonProcMainMonOutLevel:
        notifyPrm(SMD_ITEM_UID_MonProcMainMonSplOffsetLevel, 0);
        break;
    default:
        break;
    }
}

// Re-announces the patch at address and x when its value lies in the range paired with labelItem.
// For example, a value of 30 with InPatchDanteDescript falls in 25 to 88, so it is announced.
void VeskMemAPI::checkLabel(unsigned short address, unsigned short x, unsigned short y,
                            unsigned short labelItem) const
{
    const int v = getValue(address, x, y, nullptr);
    const bool names =
        (v <= 8 && labelItem == SMD_ITEM_UID_InPatchAnalogDescript) ||
        (v >= 9 && v <= 24 && labelItem == SMD_ITEM_UID_InPatchAesDescript) ||
        (v >= 25 && v <= 88 && labelItem == SMD_ITEM_UID_InPatchDanteDescript) ||
        (v >= 97 && v <= 104 &&
         (labelItem == SMD_ITEM_UID_OutPatchAnalogDescript || labelItem == SMD_ITEM_UID_OutPatchAesDescript ||
          labelItem == SMD_ITEM_UID_OutPatchDanteDescript)) ||
        (v >= 144 && v <= 175 && labelItem == SMD_ITEM_UID_MonMtrxOutLabel) ||
        (v >= 181 && v <= 219 && labelItem == SMD_ITEM_UID_SpProcMtrxOutLabel);
    // Only y selects which value is checked; the announcement covers every element of address and
    // x.
    if (names) {
        notifyPrm(address, x);
    }
}

void VeskMemAPI::onSetDirtyFlag()
{
    // A static callback without an object of its own: it forwards to the instance and does nothing
    // when there is none.
    VeskMemAPI* api = instance();
    if (api != nullptr) {
        api->checkDirtyFlag();
    }
}

bool VeskMemAPI::checkDirtyFlag()
{
    // Checked before the lock is taken, because the lock is built from the engine.
    if (m_engine == nullptr) {
        return false;
    }
    AccessLock lock(m_engine.get());
    unsigned blocks = 0;
    // The result is a bit mask of dirty blocks. A failure or an empty mask means there is nothing
    // to announce, and false is returned.
    if (m_engine->GetDetailFlg(kEditorTask, &blocks) < 0 || blocks == 0) {
        return false;
    }
    bool notified = false;
    bool snapshotDirtied = false;
    // Every item whose block shares a bit with the mask is checked, channel by channel.
    for (int uid = 0; uid < SMD_ITEM_UID_NUM; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        if ((item->block & blocks) == 0) {
            continue;
        }
        // Starts at 1 before the engine is asked for the item's channel count.
        unsigned short channels = 1;
        m_engine->GetChNum(item, &channels);
        bool first = true;
        for (unsigned short c = 0; c < channels; ++c) {
            if (m_engine->GetDirtyFlg(kEditorTask, c, item) == 0) {
                continue;
            }
            if (isDocumentParameter(uid)) {
                m_dirty = true;
            }
            // Each dirty channel is announced separately.
            notifyPrm(static_cast<unsigned short>(uid), c);
            notified = true;
            // Related parameters are re-announced once per item, after its first dirty channel,
            // not once per channel.
            if (first) {
                checkRelationParameter(static_cast<unsigned short>(uid));
                first = false;
            }
            // Only the change from clean to dirty counts, so the snapshot recall is announced at
            // most once per call, after the loop.
            if (isSnapshotParameter(uid) && !m_snapshotDirty) {
                m_snapshotDirty = true;
                snapshotDirtied = true;
            }
        }
    }
    if (snapshotDirtied) {
        notifyForUASnapshotRecall();
    }
    // True if at least one parameter was announced.
    return notified;
}

void VeskMemAPI::setSnapshotDirtyFlag(bool dirty)
{
    AccessLock lock(m_engine.get());
    // The recall is announced even when the flag keeps its value.
    m_snapshotDirty = dirty;
    notifyForUASnapshotRecall();
}

bool VeskMemAPI::isSnapshotDirty() const
{
    AccessLock lock(m_engine.get());
    return m_snapshotDirty;
}

// Called by the connected model when one of its values changes. The value is copied into memory,
// and the write then notifies in the usual way.
void VeskMemAPI::updateValue(SCPDeviceModel* model, int address, int x, int y)
{
    AccessLock lock(m_engine.get());
    // Calls from a model that is no longer the connected one, and addresses outside the item
    // table, are ignored.
    if (m_model == nullptr || model != m_model || address < 0 || address >= SMD_ITEM_UID_NUM) {
        return;
    }
    bool ok = false;
    if (isString(address, x, y)) {
        const std::string text = m_model->getString(address, x, y, &ok);
        // A text longer than the item's element count is dropped, and the old text is kept.
        if (ok && static_cast<int>(text.size()) <= elementCount(address)) {
            writeText(address, x, text);
        }
        return;
    }
    int value = m_model->getValue(address, x, y, &ok);
    if (!ok) {
        return;
    }
    // A zero selection skips the silent reset.
    if ((address == SMD_ITEM_UID_MonMtrxMainMonSourceSel ||
         address == SMD_ITEM_UID_MonMtrxHpMainMonSourceSel) &&
        value != 0) {
        // A source selection must always change the memory so that the engine's rules run again.
        int zero = 0;
        // Written without notifying anyone, so observers see only the final value.
        writeItem(address, x, y, zero, kModeSilent);
    }
    // Copied before the write, so that setUserAssignableFunction receives the value the model
    // reported, whatever writeItem does with its argument.
    const int reported = value;
    // The user-assign function is applied only when the write succeeds.
    if (writeItem(address, x, y, value, kModeEveryone) >= 0 && address == SMD_ITEM_UID_UserAssignFunction) {
        setUserAssignableFunction(x, reported);
    }
}
