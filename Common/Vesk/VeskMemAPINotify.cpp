// Value observers and change notification of VeskMemAPI.
#include "VeskMemAPI.h"

#include <algorithm>

#include "AccessLock.h"
#include "CsmdApi.h"
#include "IMemAPIValueObserver.h"
#include "VeskSCPDeviceModel.h"
#include "smd_item_table.h"

namespace {
constexpr int kItemCount = 199;
constexpr unsigned short kEditorTask = 1;
constexpr unsigned short kModeSilent = 0;
constexpr unsigned short kModeEveryone = 6;

struct PatchRange {
    unsigned short address;
    unsigned short count;
};

// Patch parameters whose displayed text names a monitor matrix output.
const PatchRange kMatrixOutPatches[] = {{157, 32}, {150, 6}, {168, 64}, {165, 16}, {162, 8}};
// The output patches, checked last for every kind of change.
const PatchRange kOutputPatches[] = {{168, 64}, {165, 16}, {162, 8}};
}

std::uint32_t VeskMemAPI::observerKey(int address, int x)
{
    return (static_cast<std::uint32_t>(x) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(address) & 0xFFFF);
}

bool VeskMemAPI::registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int)
{
    AccessLock lock(m_engine.get());
    try {
        auto& list = m_observers[observerKey(address, x)];
        if (!list) {
            list = std::make_unique<ObserverList>();
        }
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
    const std::uint64_t limit = m_nextSerial;
    auto find = [&list](std::uint64_t serial) {
        return std::lower_bound(list.begin(), list.end(), serial,
                                [](const Registration& r, std::uint64_t s) { return r.serial < s; });
    };
    std::uint64_t last = 0;
    for (;;) {
        auto next = find(last + 1);
        if (next == list.end() || next->serial >= limit) {
            return;
        }
        last = next->serial;
        IMemAPIValueObserver* observer = next->observer;
        if (observer == nullptr) {
            continue;
        }
        for (int y = 0; y < elements; ++y) {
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
    auto it = m_observers.find(observerKey(address, x));
    if (it != m_observers.end()) {
        notifyList(*it->second, address, x, elementCount(address));
    }
    if (address == 121 || address == 122) {
        // The shown trim of an LFE input includes the LFE trim.
        for (unsigned short in = 0; in < 32; ++in) {
            if (getValue(126, in, 0, nullptr) == 2) {
                notifyPrm(127, in);
            }
        }
    } else if (address == 175) {
        notifyForUASnapshotRecall();
    }
    notifyLibrary(address);
}

void VeskMemAPI::checkRelationParameter(unsigned short address) const
{
    auto notifyRange = [this](const PatchRange& r, int lo, int hi) {
        for (unsigned short x = 0; x < r.count; ++x) {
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
    case 5: case 10: case 11:
        for (const PatchRange& r : kMatrixOutPatches) {
            notifyRange(r, 144, 175);
        }
        break;
    case 123: case 124:
        for (unsigned short x = 0; x < 8; ++x) {
            for (unsigned short patch : {152, 154}) {
                const int id = getValue(patch, x, 0, nullptr);
                if (id >= 181 && id <= 219) {
                    notifyPrm(patch, x);
                }
            }
        }
        notifyRange({155, 32}, 181, 219);
        for (const PatchRange& r : kOutputPatches) {
            notifyRange(r, 181, 219);
        }
        break;
    case 12: case 137: case 159: case 160: case 161: case 164: case 167: case 170:
        for (unsigned short x = 0; x < 8; ++x) {
            checkLabel(152, x, 0, address);
            checkLabel(154, x, 0, address);
        }
        labelRange({155, 32});
        labelRange({157, 32});
        labelRange({150, 6});
        for (unsigned short x = 0; x < 2; ++x) {
            for (unsigned short y = 0; y < 2; ++y) {
                checkLabel(148, x, y, address);
            }
        }
        for (const PatchRange& r : kOutputPatches) {
            labelRange(r);
        }
        break;
    case 177:
        for (unsigned short x = 0; x < 32; ++x) {
            notifyPrm(139, x);
        }
        break;
    case 28:
        notifyPrm(31, 0);
        break;
    default:
        break;
    }
}

void VeskMemAPI::checkLabel(unsigned short address, unsigned short x, unsigned short y,
                            unsigned short labelItem) const
{
    const int v = getValue(address, x, y, nullptr);
    const bool names = (v <= 8 && labelItem == 159) || (v >= 9 && v <= 24 && labelItem == 160)
                       || (v >= 25 && v <= 88 && labelItem == 161)
                       || (v >= 97 && v <= 104 && (labelItem == 164 || labelItem == 167 || labelItem == 170))
                       || (v >= 144 && v <= 175 && labelItem == 12) || (v >= 181 && v <= 219 && labelItem == 137);
    if (names) {
        notifyPrm(address, x);
    }
}

void VeskMemAPI::onSetDirtyFlag()
{
    VeskMemAPI* api = instance();
    if (api != nullptr) {
        api->checkDirtyFlag();
    }
}

bool VeskMemAPI::checkDirtyFlag()
{
    if (m_engine == nullptr) {
        return false;
    }
    AccessLock lock(m_engine.get());
    unsigned blocks = 0;
    if (m_engine->GetDetailFlg(kEditorTask, &blocks) < 0 || blocks == 0) {
        return false;
    }
    bool notified = false;
    bool snapshotDirtied = false;
    for (int uid = 0; uid < kItemCount; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        if ((item->block & blocks) == 0) {
            continue;
        }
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
            notifyPrm(static_cast<unsigned short>(uid), c);
            notified = true;
            if (first) {
                checkRelationParameter(static_cast<unsigned short>(uid));
                first = false;
            }
            if (isSnapshotParameter(uid) && !m_snapshotDirty) {
                m_snapshotDirty = true;
                snapshotDirtied = true;
            }
        }
    }
    if (snapshotDirtied) {
        notifyForUASnapshotRecall();
    }
    return notified;
}

void VeskMemAPI::setSnapshotDirtyFlag(bool dirty)
{
    AccessLock lock(m_engine.get());
    m_snapshotDirty = dirty;
    notifyForUASnapshotRecall();
}

bool VeskMemAPI::isSnapshotDirty() const
{
    AccessLock lock(m_engine.get());
    return m_snapshotDirty;
}

void VeskMemAPI::updateValue(SCPDeviceModel* model, int address, int x, int y)
{
    AccessLock lock(m_engine.get());
    if (m_model == nullptr || model != m_model || address < 0 || address >= kItemCount) {
        return;
    }
    bool ok = false;
    if (isString(address, x, y)) {
        const std::string text = m_model->getString(address, x, y, &ok);
        if (ok && static_cast<int>(text.size()) <= elementCount(address)) {
            writeText(address, x, text);
        }
        return;
    }
    int value = m_model->getValue(address, x, y, &ok);
    if (!ok) {
        return;
    }
    if ((address == 0 || address == 13) && value != 0) {
        // A source selection must always change the memory so that the engine's rules run again.
        int zero = 0;
        writeItem(address, x, y, zero, kModeSilent);
    }
    const int reported = value;
    if (writeItem(address, x, y, value, kModeEveryone) >= 0 && address == 171) {
        setUserAssignableFunction(x, reported);
    }
}
