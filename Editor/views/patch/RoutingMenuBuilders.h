// The port menu builders: each adds one block of the routing menu-ID space to a menu under construction,
// as a titled sub-menu or a direct entry, with only the IDs that exist at the sample-rate index fs. Every
// entry goes into the caller's action map (entry -> ID); sub-menu actions never do. Only the entry of the
// current ID is checkable and ticked, and so is the sub-menu that holds it. Labels are escaped so that an
// '&' shows as typed. A non-null wizard marks the IDs its other rows already take.
#pragma once

#include <map>

class IMemAPI;
class IWizardRoutingMarks;
class QAction;
class QMenu;

using RoutingActionMap = std::map<QAction*, int>;

void addMenuNoAssign(QMenu* menu, RoutingActionMap* actions, int current);
void addMenuDante(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current, bool defaultName,
                  IWizardRoutingMarks* wizard);
void addMenuDanteOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                     bool defaultName, IWizardRoutingMarks* wizard);
void addMenuAnalog(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                   IWizardRoutingMarks* wizard);
void addMenuAnalogOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                      IWizardRoutingMarks* wizard);
void addMenuAES_EBU(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                    IWizardRoutingMarks* wizard);
void addMenuAES_EBUOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                       IWizardRoutingMarks* wizard);
void addMenuChStripOut(QMenu* menu, RoutingActionMap* actions, int fs, int current,
                       IWizardRoutingMarks* wizard);
void addMenuChStripInsSend(QMenu* menu, RoutingActionMap* actions, int fs, int current,
                           IWizardRoutingMarks* wizard);
void addMenuPFLBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard);
void addMenuAFLBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard);
void addMenuRTBBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard);
void addMenuOSC(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard);
void addMenuSpMatrixOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                        bool defaultName, IWizardRoutingMarks* wizard);
void addMenuAltSpeakerOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current,
                          IWizardRoutingMarks* wizard);
void addMenuMonitorMatrixMeterOut(QMenu* menu, RoutingActionMap* actions, int fs, int current);
void addMenuDownMixMeterOut(QMenu* menu, RoutingActionMap* actions, int current);
void addMenuHeadphoneMeterOut(QMenu* menu, RoutingActionMap* actions, int current);
void addMenuDownMixOut(QMenu* menu, RoutingActionMap* actions, int current);
void addMenuHeadphoneOut(QMenu* menu, RoutingActionMap* actions, int current);
void addMenuMonitorMatrixOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                             bool defaultName);

// The menus of the patch points, each a fixed sequence of the builders above.
enum class RoutingMenu {
    MonitorSource, // monitor matrix inputs
    SpeakerSource, // speaker matrix inputs and direct speaker sends
    ReturnSource, // channel strip insert returns
    ChannelStripSource, // channel strip inputs A and B
    TbMicSource, // talkback mic inputs
    OutputSource, // Dante, AES/EBU and Analog outputs
    OutputPort, // the output that carries an insert send
    Count
};

// Adds the builders of menu in order, with the configured labels and no wizard.
void addRoutingMenu(QMenu* menu, RoutingActionMap* actions, RoutingMenu kind, int fs, IMemAPI* api,
                    int current);
