// The routing mix-in: views, tabs and wizard pages that offer routing menus derive from it. It has no data,
// no base and no virtual operations; every operation reads the parameter memory afresh and runs on the GUI
// thread. A memory interface passed in may be the editor's VeskMemAPI or any other IMemAPI.
//
// Queries and names are class-level. The button texts set a button's caption from the patch cell it shows;
// the selection menus open a pop-up under a button and write the chosen routing menu ID; the range menus
// spread the choice over rows first .. first + count - 1 (count is a number of rows, not the last row).
#pragma once

#include <QString>

#include "RoutingMenuBuilders.h"

class IBusyState;
class IMemAPI;
class IWizardRoutingMarks;
class QAbstractButton;
class QWidget;

class AbstractMenuModule
{
public:
    AbstractMenuModule() = default;

    // --- Menu-ID space ---
    // The last ID of menuID's block that exists at sample-rate index fs; 0 when menuID is in no block.
    static int getEndMenuID(int menuID, int fs);
    // False exactly when menuID lies in a shrinking block beyond its part at the current rate.
    static bool existSourceChannel(int menuID, IMemAPI* api);
    // Whether the first Dante output carrying channel strip n's insert send exists at the current rate;
    // true when no Dante output carries it.
    static bool existSndDestChannel(int n, IMemAPI* api);
    // The output patch address of the output port menuID names (162, 165, 168) and its index; 0 and index
    // unchanged for any other ID.
    static int getOutPatchMessageID(int menuID, int& index);
    // Whether an output of the output patch address carries channel strip n's insert send at fs; the first
    // such output goes to *index.
    static bool getOutPatchAddress(int n, int fs, int address, int* index, IMemAPI* api);

    // --- Composite menus ---
    static void addMenuMonitorSource(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api,
                                     int current, bool defaultName, IWizardRoutingMarks* wizard);
    static void addMenuOutput(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                              bool defaultName, IWizardRoutingMarks* wizard);

    // --- Names (n is a 0-based port or output index) ---
    static QString getDanteInLabel(int n, IMemAPI* api, bool defaultName);
    static QString getDanteOutLabel(int n, IMemAPI* api, bool defaultName);
    static QString getAnalogInLabel(int n, IMemAPI* api, bool defaultName);
    static QString getAnalogOutLabel(int n, IMemAPI* api, bool defaultName);
    static QString getAES_EBUInLabel(int n, IMemAPI* api, bool defaultName);
    static QString getAES_EBUOutLabel(int n, IMemAPI* api, bool defaultName);
    static QString getSpMatrixOutLabel(int n, IMemAPI* api, bool defaultName);
    static QString getMonitorMatrixOutLabel(int n, IMemAPI* api, bool defaultName);
    static QString getAltSpkOutLabel(int n, IMemAPI* api);
    // The display name of menuID at fs; output names the output ports for IDs 1..88. "---" for an ID that
    // names nothing or does not exist at fs.
    static QString getChannelName(int fs, int menuID, IMemAPI* api, bool output, bool defaultName,
                                  IWizardRoutingMarks* wizard);
    // The name of the ID held in cell (address, x, y) at the current rate; "---" for address 0.
    static QString getSourceName(int x, int address, IMemAPI* api, int y);

    // --- Button texts ---
    void updateMonitorSource(int n, QAbstractButton* button, IMemAPI* api);
    void updateSpeakerSource(int n, QAbstractButton* button, IMemAPI* api, bool sub);
    void updateReturnSource(int n, QAbstractButton* button, IMemAPI* api);
    void updateSendDestination(int n, QAbstractButton* button, IMemAPI* api);
    void updateChannelStripSource(int channel, int ab, QAbstractButton* button, IMemAPI* api);
    void updateTbMicSource(int x, int y, QAbstractButton* button, IMemAPI* api);
    void updateDanteSource(int n, QAbstractButton* button, IMemAPI* api);
    void updateAES_EBUSource(int n, QAbstractButton* button, IMemAPI* api);
    void updateAnalogSource(int n, QAbstractButton* button, IMemAPI* api);

    // --- Selection menus: nothing happens while the button is hidden or when the menu is dismissed; an
    // output locked once its menu returns, or whose menu was built at another rate, keeps its source ---
    void selectMonitorSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api);
    void selectSpeakerSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api, bool sub);
    void selectReturnSource(QWidget* parent, int ch, QAbstractButton* button, IMemAPI* api);
    void selectChannelStripSource(QWidget* parent, int ch, int ab, QAbstractButton* button, IMemAPI* api);
    void selectTbMicSource(QWidget* parent, int x, int y, QAbstractButton* button, IMemAPI* api);
    void selectDanteSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api);
    void selectAES_EBUSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api);
    void selectAnalogSource(QWidget* parent, int n, QAbstractButton* button, IMemAPI* api);
    // Moves channel strip ch's insert send (ID 97 + ch) to the chosen output, with the lock, in-use and busy
    // rules; a null window counts as never busy.
    void selectSendDestination(QWidget* parent, int ch, QAbstractButton* button, IMemAPI* api,
                               IBusyState* window);

    // --- The setup wizard's menus: default names, the wizard's marks, no visibility test and no write. The
    // chosen ID (0 for "---"), or -1 when the menu was dismissed ---
    int selectWizardMonitorSource(QWidget* parent, int fs, QAbstractButton* button, IMemAPI* api, int current,
                                  IWizardRoutingMarks* wizard);
    int selectWizardOutput(QWidget* parent, int fs, QAbstractButton* button, IMemAPI* api, int current,
                           IWizardRoutingMarks* wizard);
    int selectWizardTbMicSource(QWidget* parent, int fs, QAbstractButton* button, IMemAPI* api, int current,
                                IWizardRoutingMarks* wizard);

    // --- Range menus: no tick; a choice made after the sample rate changed is dropped ---
    void multiSelectMonitorSource(QWidget* parent, int first, int count, QAbstractButton* button,
                                  IMemAPI* api);
    // any: the user may patch every input (Administrator); otherwise speaker matrix inputs of a non-zero
    // type keep their source.
    void multiSelectSpeakerSource(QWidget* parent, int first, int count, QAbstractButton* button,
                                  IMemAPI* api, bool sub, bool any);
    // A run over the talkback inputs in the order (0,0), (0,1), (1,0), (1,1) from (mic, input).
    void multiSelectTbMicSource(QWidget* parent, int mic, int input, int count, QAbstractButton* button,
                                IMemAPI* api);
    void multiSelectChannelStripSource(QWidget* parent, int first, int count, int ab, QAbstractButton* button,
                                       IMemAPI* api);
    void multiSelectDanteSource(QWidget* parent, int first, int count, QAbstractButton* button, IMemAPI* api);
    void multiSelectAES_EBUSource(QWidget* parent, int first, int count, QAbstractButton* button,
                                  IMemAPI* api);
    void multiSelectAnalogSource(QWidget* parent, int first, int count, QAbstractButton* button,
                                 IMemAPI* api);
};

// The sample-rate index (DevFsInfo).
int getFs(IMemAPI* api);
// Makes action checkable and ticked exactly when menuID is current; returns that.
bool setCheckMark(QAction* action, int menuID, int current);
