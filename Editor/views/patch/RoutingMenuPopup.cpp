/*
 * Runs a routing menu and maps between insert-send carriers and routing menu IDs. execRoutingMenu
 * builds a throw-away menu through the caller's fill function and reads the chosen action back
 * through the action map. findSendCarrier and outputOf share the kOutputs table: the first goes
 * from a channel strip to the output that carries its send, the second from a destination ID to
 * the output it names.
 */
#include "RoutingMenuPopup.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include "AbstractMenuModule.h"
#include "PatchAddress.h"
#include "RoutingBlocks.h"

std::optional<int> execRoutingMenu(QWidget* parent, QAbstractButton* button,
                                   const std::function<void(QMenu*, RoutingActionMap*)>& fill)
{
    QPointer<QMenu> menu = new QMenu(parent);
    menu->setFont(button->font());
    RoutingActionMap actions;
    fill(menu, &actions);
    // The parent (and the menu with it) may be destroyed while the menu is open.
    QAction* chosen = menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    std::optional<int> id;
    // A null QPointer means the menu was destroyed during exec, so the chosen action is not looked
    // up and no ID is reported.
    if (menu && chosen) {
        const auto it = actions.find(chosen);
        id = it == actions.end() ? 0 : it->second;
    }
    delete menu.data();
    return id;
}

namespace {

struct OutputKind
{
    int address;
    int lock;
    RoutingBlockId block;
};

// In the order the insert-send scan visits them.
const OutputKind kOutputs[] = {
    {PatchAddress::OutPatchDanteOutPatch, PatchAddress::OutPatchDanteLock, RoutingBlockId::Dante},
    {PatchAddress::OutPatchAnalogOutPatch, PatchAddress::OutPatchAnalogLock, RoutingBlockId::Analog},
    {PatchAddress::OutPatchAesOutPatch, PatchAddress::OutPatchAesLock, RoutingBlockId::AesEbu},
};

} // namespace

SendCarrier findSendCarrier(int ch, int fs, IMemAPI* api)
{
    for (const OutputKind& o : kOutputs) {
        int index = 0;
        if (AbstractMenuModule::getOutPatchAddress(ch, fs, o.address, &index, api)) {
            // The carrier's menu ID is the first ID of the output's routing block plus the port
            // index, so index 0 is the block's first entry.
            return {o.address, o.lock, index, routingBlock(o.block).first + index};
        }
    }
    return {};
}

SendCarrier outputOf(int menuID)
{
    int index = 0;
    const int address = AbstractMenuModule::getOutPatchMessageID(menuID, index);
    for (const OutputKind& o : kOutputs) {
        if (o.address == address) {
            return {o.address, o.lock, index, menuID};
        }
    }
    return {};
}
