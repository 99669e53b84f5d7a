// The "Monitor Matrix" page of the scene settings: how many channels each monitor source, cue source, the
// main monitor, each cue and each studio speaker output carries. The tab reads the five format parameters
// into its pull-downs, follows them and the sample-rate index, and writes the user's choice itself, after
// the channel budget of that side of the matrix and the snapshot question. Values the tab sets itself (stored
// values, list rebuilds, set-backs) never run a format handler. Disabled while the editor is online.
// All operations run on the GUI thread except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>

#include "IMemAPIValueObserver.h"
#include "SettingsTabToolkit.h"

class EditorWindow;
class PullDownButtonController;
class Ui_MonitorMatrixSettingsTab;
class VeskMemAPI;

class MonitorMatrixSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // window may be null (then the tab stays enabled); memAPI must outlive the tab.
    MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~MonitorMatrixSettingsTab() override;
    MonitorMatrixSettingsTab(const MonitorMatrixSettingsTab&) = delete;
    MonitorMatrixSettingsTab& operator=(const MonitorMatrixSettingsTab&) = delete;

    // Rebuilds the monitor source and main monitor lists for the current sample-rate index.
    void updateFormats();
    void updateMonitorSourceFormat(int index);
    void updateCueSourceFormat(int index);
    void updateCueFormat(int index);
    void updateSlsFormat(int index);

    const Ui_MonitorMatrixSettingsTab* ui() const { return m_pUi; }

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y) override;
    void updateOnline();
    void updateMonitorSource1Format();
    void updateMonitorSource2Format();
    void updateMonitorSource3Format();
    void updateMonitorSource4Format();
    void updateMonitorSource5Format();
    void updateMonitorSource6Format();
    void updateMonitorSource7Format();
    void updateMonitorSource8Format();
    void updateCueSource1Format();
    void updateCueSource2Format();
    void updateCueSource3Format();
    void updateCueSource4Format();
    void updateCueSource5Format();
    void updateCueSource6Format();
    void updateCueSource7Format();
    void updateCueSource8Format();
    void updateMainMonitorFormat();
    void updateCue1Format();
    void updateCue2Format();
    void updateCue3Format();
    void updateCue4Format();
    void updateCue5Format();
    void updateCue6Format();
    void updateCue7Format();
    void updateCue8Format();
    void updateSls1Format();
    void updateSls2Format();
    void updateSls3Format();
    void updateSls4Format();
    void updateSls5Format();
    void updateSls6Format();
    void updateSls7Format();
    void updateSls8Format();

protected:
    // The window's online state; a seam for tests that have no main window.
    virtual bool isEditorOnline() const;

private:
    enum class Side { Input, Output };
    // Shows value in control without running its format handler.
    void showFormat(PullDownButtonController* control, int value);
    // The user's choice in control for parameter (address, x): budget, question, write.
    void changeFormat(PullDownButtonController* control, int address, int x, int minimum, Side side);
    int sideSum(Side side, int address, int x, int value) const;

    Ui_MonitorMatrixSettingsTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    VeskMemAPI* m_pMemAPI;
    bool m_updatingFormats = false;
    QList<PullDownButtonController*> m_monitorSourceFormatList;
    QList<PullDownButtonController*> m_cueSourceFormatList;
    QList<PullDownButtonController*> m_cueFormatList;
    QList<PullDownButtonController*> m_slsFormatList;
    // True while the tab sets a pull-down itself (a shown value or a set-back).
    bool m_showing = false;
    SettingsTabToolkit::ObserverRegistrations m_registrations;
};
