// Range selection menus: one choice spread over a range of patch rows with setMultiValue.
#include "AbstractMenuModule.h"

#include <QAbstractButton>

#include "PatchAddress.h"
#include "PatchMemory.h"
#include "PatchValueWriters.h"
#include "RoutingMenuPopup.h"

namespace {

// -1 passes no lock table to setMultiValue; the other callers pass the address of a per-row lock
// or type table instead.
constexpr int kNoLock = -1;
constexpr int kTbMicInputs = 2;

// Opens kind's menu without a tick; write(fs, id) runs only for a choice made at the rate the menu was
// built for, so a run never follows block ends that no longer hold.
template <typename Write>
void multiSelect(QWidget* parent, QAbstractButton* button, IMemAPI* api, RoutingMenu kind, Write write)
{
    // A null or hidden button opens no menu.
    if (!button || !button->isVisible()) {
        return;
    }
    // The rate is read before the menu is built so its block ends match fs. It is read again after
    // the menu returns, and a changed rate drops the choice.
    const int fs = getFs(api);
    const std::optional<int> chosen =
        execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
            // A current ID of -1 means no entry is ticked.
            addRoutingMenu(menu, actions, kind, fs, api, -1);
        });
    if (chosen && getFs(api) == fs) {
        write(fs, *chosen);
    }
}

void multiSelectRows(QWidget* parent, QAbstractButton* button, IMemAPI* api, RoutingMenu kind, int address,
                     int first, int count, int y, int lock)
{
    multiSelect(parent, button, api, kind, [&](int fs, int id) {
        // count becomes an inclusive last row: first 4 with count 3 writes rows 4..6.
        setMultiValue(api, fs, address, first, first + count - 1, y, id, lock);
    });
}

} // namespace

void AbstractMenuModule::multiSelectMonitorSource(QWidget* parent, int first, int count,
                                                  QAbstractButton* button, IMemAPI* api)
{
    multiSelectRows(parent, button, api, RoutingMenu::MonitorSource, PatchAddress::MonMtrxMtrxInInPatch,
                    first, count, 0, kNoLock);
}

void AbstractMenuModule::multiSelectSpeakerSource(QWidget* parent, int first, int count,
                                                  QAbstractButton* button, IMemAPI* api, bool sub, bool any)
{
    // The sub table never passes a lock. The matrix table passes its input type table unless any
    // is set.
    multiSelectRows(parent, button, api, RoutingMenu::SpeakerSource,
                    sub ? PatchAddress::SpProcSubInInPatch : PatchAddress::SpProcMtrxInInPatch, first, count,
                    0, sub || any ? kNoLock : PatchAddress::SpProcMtrxInType);
}

void AbstractMenuModule::multiSelectTbMicSource(QWidget* parent, int mic, int input, int count,
                                                QAbstractButton* button, IMemAPI* api)
{
    // The last cell of the run in reading order over two inputs per mic.
    const int lastCell = mic * kTbMicInputs + input + count - 1;
    const int lastMic = lastCell / kTbMicInputs;
    const int lastInput = lastCell % kTbMicInputs;
    multiSelect(parent, button, api, RoutingMenu::TbMicSource, [&](int fs, int id) {
        setMultiValue(api, fs, PatchAddress::ComProcTbMicInPatch, mic, lastMic, input, lastInput,
                      kTbMicInputs, id, kNoLock);
    });
}

void AbstractMenuModule::multiSelectChannelStripSource(QWidget* parent, int first, int count, int ab,
                                                       QAbstractButton* button, IMemAPI* api)
{
    multiSelectRows(parent, button, api, RoutingMenu::ChannelStripSource, PatchAddress::ChProcInInPatch,
                    first, count, ab, kNoLock);
}

void AbstractMenuModule::multiSelectDanteSource(QWidget* parent, int first, int count,
                                                QAbstractButton* button, IMemAPI* api)
{
    // Each output table passes its own lock table, so the write leaves locked outputs on their
    // current source.
    multiSelectRows(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchDanteOutPatch,
                    first, count, 0, PatchAddress::OutPatchDanteLock);
}

void AbstractMenuModule::multiSelectAES_EBUSource(QWidget* parent, int first, int count,
                                                  QAbstractButton* button, IMemAPI* api)
{
    multiSelectRows(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchAesOutPatch, first,
                    count, 0, PatchAddress::OutPatchAesLock);
}

void AbstractMenuModule::multiSelectAnalogSource(QWidget* parent, int first, int count,
                                                 QAbstractButton* button, IMemAPI* api)
{
    multiSelectRows(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchAnalogOutPatch,
                    first, count, 0, PatchAddress::OutPatchAnalogLock);
}
