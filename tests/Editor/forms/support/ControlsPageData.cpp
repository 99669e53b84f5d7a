/*
 * Defines seven named addresses in the fake memory and fills their cells, then walks a widget
 * tree, handing the memory to each controller and counting those that report themselves bound.
 */
#include "ControlsPageData.h"

#include <QWidget>

#include "AbstractController.h"
#include "FakeMemAPI.h"

namespace ControlsPageData {

void define(FakeMemAPI& mem)
{
    mem.defineAddress(1, "SMD_ITEM_UID_ChGain");
    mem.defineAddress(2, "SMD_ITEM_UID_ChPan");
    mem.defineAddress(3, "SMD_ITEM_UID_ChFaderLv");
    mem.defineAddress(4, "SMD_ITEM_UID_ChMute");
    mem.defineAddress(5, "SMD_ITEM_UID_ChName");
    mem.defineAddress(6, "SMD_ITEM_UID_ChMode");
    mem.defineAddress(7, "SMD_ITEM_UID_Memo");
    // The channel cells sit at x index 2 and y 0, matching the form's addressX of 2; mode and memo
    // sit at x 0.
    FakeMemAPI::Cell& gain = mem.cell(1, 2, 0);
    gain.minimum = -60;
    gain.maximum = 12;
    gain.value = -6;
    FakeMemAPI::Cell& pan = mem.cell(2, 2, 0);
    pan.minimum = -63;
    pan.maximum = 63;
    pan.value = 20;
    FakeMemAPI::Cell& fader = mem.cell(3, 2, 0);
    fader.maximum = 255;
    fader.value = 180;
    fader.defaultValue = 200;
    mem.cell(4, 2, 0).maximum = 1;
    mem.cell(4, 2, 0).value = 1;
    FakeMemAPI::Cell& name = mem.cell(5, 2, 0);
    name.isString = true;
    name.text = "Vocal 3";
    mem.cell(6, 0, 0).maximum = 1;
    mem.cell(6, 0, 0).value = 1;
    FakeMemAPI::Cell& memo = mem.cell(7, 0, 0);
    memo.isString = true;
    memo.maxLength = 200;
    memo.text = "Lead vocal, wireless 3\nCheck battery before the show";
}

int bindAll(QWidget* root, FakeMemAPI* mem)
{
    int bound = 0;
    // Widgets that are not controllers give null here and are only descended into.
    if (auto* control = dynamic_cast<AbstractController*>(root)) {
        control->setMemAPI(mem);
        bound += control->isBound() ? 1 : 0;
    }
    // Non-widget children, such as layouts, are skipped; widgets are bound depth-first.
    for (QObject* child : root->children()) {
        if (child->isWidgetType()) {
            bound += bindAll(static_cast<QWidget*>(child), mem);
        }
    }
    // For the demo form this comes to 9, one for each control with an addressName.
    return bound;
}

} // namespace ControlsPageData
