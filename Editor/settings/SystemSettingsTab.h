// The "System" page of the scene settings: the studio speaker auto-mute grid, the metering point of the
// monitor matrix outputs, the talkback filter link and the output patch locks. The form's controls bind
// themselves by address name; this class only enables each auto-mute column by whether its studio speaker
// output has a format (the column rule), shows or hides three containers by the sample-rate index and moves
// observer calls from other threads to the GUI thread. It writes no parameter itself.
// All operations run on the GUI thread except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>

#include "IMemAPIValueObserver.h"
#include "SettingsTabToolkit.h"

class ColorPushButtonController;
class EditorWindow;
class QLabel;
class Ui_SystemSettingsTab;
class VeskMemAPI;
class IMemAPI;

class SystemSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // window is not used; memAPI must outlive the tab.
    SystemSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    // The same on any memory interface (tests).
    SystemSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~SystemSettingsTab() override;
    SystemSettingsTab(const SystemSettingsTab&) = delete;
    SystemSettingsTab& operator=(const SystemSettingsTab&) = delete;

    // The column rule for studio speaker column index (0..7); other indices do nothing.
    void updateStudioListenSpeakerAutoMute(int index);

    const Ui_SystemSettingsTab* ui() const { return m_pUi; }

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y) override;

private:
    Ui_SystemSettingsTab* m_pUi;
    IMemAPI* m_pMemAPI;
    QList<QLabel*> m_slsLabelList;
    QList<QList<QWidget*>> m_slsBaseList;
    QList<QList<ColorPushButtonController*>> m_slsButtonList;
    SettingsTabToolkit::ObserverRegistrations m_registrations;
};
