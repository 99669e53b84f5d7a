// Single selection menus: one patch point gets the chosen source; the insert send moves to the chosen output.
#include "AbstractMenuModule.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "IBusyState.h"
#include "PatchAddress.h"
#include "PatchMemory.h"
#include "RoutingBlocks.h"
#include "RoutingMenuPopup.h"

namespace {

constexpr int kNoLock = -1;

// lock: the output's lock item, or kNoLock for a patch point without one.
void selectSource(QWidget* parent, QAbstractButton* button, IMemAPI* api, RoutingMenu kind, int address,
                  int x, int y, int lock = kNoLock)
{
    if (!button || !button->isVisible()) {
        return;
    }
    const int current = readCell(api, address, x, y);
    const int fs = getFs(api);
    const std::optional<int> chosen =
        execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
            addRoutingMenu(menu, actions, kind, fs, api, current);
        });
    if (!chosen) {
        return;
    }
    // The menu's loop lets device notices in: a locked output keeps its source, and a choice made from a
    // menu of another rate (the output's row may be gone with it) is dropped.
    if (lock != kNoLock && (readCell(api, lock, x, y) != 0 || getFs(api) != fs)) {
        return;
    }
    writeCell(api, address, x, y, *chosen);
}

QString outputName(int fs, int menuID, IMemAPI* api)
{
    return AbstractMenuModule::getChannelName(fs, menuID, api, true, false, nullptr);
}

void showLocked(const QString& name)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(name + QStringLiteral(" is locked."));
    box.exec();
}

bool confirmInUse(const QString& name)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(name + QStringLiteral(" is already used. Continue?"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

bool busy(IBusyState* window)
{
    if (window && window->isBusy()) {
        window->showBusyConfirmMessage();
        return true;
    }
    return false;
}

// Clears the previous destination only while it still carries the send: another client may have
// repatched it while the menu or a box was open.
void clearPrevious(IMemAPI* api, const SendCarrier& previous, int send)
{
    if (previous.address && readCell(api, previous.address, previous.index) == send) {
        writeCell(api, previous.address, previous.index, 0, 0);
    }
}

} // namespace

void AbstractMenuModule::selectMonitorSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::MonitorSource, PatchAddress::MonMtrxMtrxInInPatch, n, 0);
}

void AbstractMenuModule::selectSpeakerSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api,
                                             bool sub)
{
    selectSource(parent, button, api, RoutingMenu::SpeakerSource,
                 sub ? PatchAddress::SpProcSubInInPatch : PatchAddress::SpProcMtrxInInPatch, n, 0);
}

void AbstractMenuModule::selectReturnSource(QWidget* parent, int ch, QAbstractButton* button, IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::ReturnSource, PatchAddress::ChProcInInsertRtnInPatch, ch,
                 0);
}

void AbstractMenuModule::selectChannelStripSource(QWidget* parent, int ch, int ab, QAbstractButton* button,
                                                  IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::ChannelStripSource, PatchAddress::ChProcInInPatch, ch, ab);
}

void AbstractMenuModule::selectTbMicSource(QWidget* parent, int x, int y, QAbstractButton* button,
                                           IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::TbMicSource, PatchAddress::ComProcTbMicInPatch, x, y);
}

void AbstractMenuModule::selectDanteSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchDanteOutPatch, n, 0,
                 PatchAddress::OutPatchDanteLock);
}

void AbstractMenuModule::selectAES_EBUSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchAesOutPatch, n, 0,
                 PatchAddress::OutPatchAesLock);
}

void AbstractMenuModule::selectAnalogSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api)
{
    selectSource(parent, button, api, RoutingMenu::OutputSource, PatchAddress::OutPatchAnalogOutPatch, n, 0,
                 PatchAddress::OutPatchAnalogLock);
}

void AbstractMenuModule::selectSendDestination(QWidget* parent, int ch, QAbstractButton* button, IMemAPI* api,
                                               IBusyState* window)
{
    if (!button || !button->isVisible()) {
        return;
    }
    const int fs = getFs(api);
    const int send = kFirstInsertSendID + ch;
    const SendCarrier previous = findSendCarrier(ch, fs, api);
    const std::optional<int> chosen =
        execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
            addRoutingMenu(menu, actions, RoutingMenu::OutputPort, fs, api, previous.menuID);
        });
    if (!chosen) {
        return;
    }
    const bool previousLocked = previous.address && readCell(api, previous.lock, previous.index) != 0;

    const SendCarrier target = outputOf(*chosen);
    if (!target.address) {
        // "---": take the send off its output.
        if (previousLocked) {
            showLocked(outputName(fs, previous.menuID, api));
        } else if (previous.address && !busy(window)) {
            clearPrevious(api, previous, send);
        }
        return;
    }
    if (target.address == previous.address && target.index == previous.index) {
        // The send stays where it is: nothing to write, and no momentary unpatch of the output.
        return;
    }
    const bool locked = previousLocked || readCell(api, target.lock, target.index) != 0;
    const int held = readCell(api, target.address, target.index);
    const RoutingBlock* heldBlock = routingBlockOf(held);
    const bool heldSend = heldBlock && heldBlock->id == RoutingBlockId::ChStripInsSend;
    // This channel's own send (a duplicate) and a send that does not exist at this rate count as free.
    const bool inUse = held != 0 && !(heldSend && (held == send || !routingIDExists(held, fs)));
    if (locked) {
        showLocked(outputName(fs, previousLocked ? previous.menuID : target.menuID, api));
        return;
    }
    if (inUse && !confirmInUse(outputName(fs, target.menuID, api))) {
        return;
    }
    if (busy(window)) {
        return;
    }
    clearPrevious(api, previous, send);
    writeCell(api, target.address, target.index, 0, send);
}
