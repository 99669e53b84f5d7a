// The setup wizard's selection menus. The wizard keeps its answers until it is accepted, so these only
// return the choice; the sample-rate index is the wizard's, not the processor's.
#include "AbstractMenuModule.h"

#include "RoutingMenuPopup.h"

namespace {

// Turns a menu result into the int the wizard callers take: the chosen routing ID, or -1 when
// execRoutingMenu returns no value.
int choice(const std::optional<int>& chosen)
{
    return chosen ? *chosen : -1;
}

} // namespace

// Nothing is written to memory here; the rate index comes from the caller rather than from api,
// and wizard is passed on so the builders can mark IDs the wizard's other rows already take.
int AbstractMenuModule::selectWizardMonitorSource(QWidget* parent, int fs, QAbstractButton* button,
                                                  IMemAPI* api, int current, IWizardRoutingMarks* wizard)
{
    return choice(execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
        addMenuMonitorSource(menu, actions, fs, api, current, true, wizard);
    }));
}

int AbstractMenuModule::selectWizardOutput(QWidget* parent, int fs, QAbstractButton* button, IMemAPI* api,
                                           int current, IWizardRoutingMarks* wizard)
{
    return choice(execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
        addMenuOutput(menu, actions, fs, api, current, true, wizard);
    }));
}

// The menu is put together from separate builders, starting with the no-assign entry; the Analog
// and AES/EBU builders take no rate index.
int AbstractMenuModule::selectWizardTbMicSource(QWidget* parent, int fs, QAbstractButton* button,
                                                IMemAPI* api, int current, IWizardRoutingMarks* wizard)
{
    return choice(execRoutingMenu(parent, button, [&](QMenu* menu, RoutingActionMap* actions) {
        addMenuNoAssign(menu, actions, current);
        addMenuDante(menu, actions, fs, api, current, true, wizard);
        addMenuAnalog(menu, actions, api, current, true, wizard);
        addMenuAES_EBU(menu, actions, api, current, true, wizard);
        addMenuChStripOut(menu, actions, fs, current, wizard);
        addMenuOSC(menu, actions, current, wizard);
    }));
}
