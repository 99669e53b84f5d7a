// The one top-level window: a frameless 1360 x 760 window with its own title bar above a view area that shows
// one of eight views. It owns the views, the meter section and the device dialog, keeps the editor
// preferences, holds the user type and the two user-type passwords, tracks the busy states (synchronisation,
// firmware update, processor busy) and observes the device status, run status, Dante lock, synchronisation,
// firmware update and scene list that VeskMemAPI reports.
//
// Threads: everything runs on the GUI thread except the observer operations, which a device task may call;
// called there they only emit their private queued signal (named with a leading underscore).
//
// Sources: EditorWindow.cpp (construction, walkers, preferences), EditorWindowViews.cpp (views, user types,
// input), EditorWindowCommands.cpp (scene pull-down, copy and paste, device selection, emergency mode),
// EditorWindowOnline.cpp (online state and processor notifications), EditorWindowFiles.cpp (setup files and
// the wizard's answers).
#pragma once

#include <atomic>

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QWidget>

#include "IEditorWindow.h"
#include "IMemAPIValueObserver.h"
#include "ISceneListObserver.h"
#include "IVeskDanteStatusObserver.h"
#include "IVeskDeviceStatusObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskRunStatusObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "KnobController.h"

class InformationView;
class MainView;
class MeterSection;
class MonitorMatrixView;
class PasscodeStore;
class PatchView;
class QAction;
class QTimer;
class QWindow;
class SCPDeviceManager;
class SelectDeviceDialog;
class SettingsView;
class SetupWizard;
class SpeakerManagementView;
class SpeakerMatrixView;
class SubView;
class Ui_EditorWindow;
class VeskMemAPI;

class EditorWindow : public QWidget,
                     public IEditorWindow,
                     public IVeskDeviceStatusObserver,
                     public IVeskRunStatusObserver,
                     public IVeskDanteStatusObserver,
                     public IMemAPIValueObserver,
                     public IVeskSynchronizeObserver,
                     public IVeskFirmwareUpdateObserver,
                     public ISceneListObserver
{
    Q_OBJECT

public:
    // UserType and its values come from IEditorWindow.
    enum TalkbackButtonBehavior { Latch = 0, Momentary = 1 };

    // Parameter addresses the window observes.
    static constexpr int kDevSceneRecentNum = 174;
    static constexpr int kDevSystemAlarm = 189;
    static constexpr int kViewCount = 8;
    static constexpr int kSceneCount = 20;

    EditorWindow(VeskMemAPI* memAPI, SCPDeviceManager* deviceManager);
    ~EditorWindow() override;
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Widget-tree walkers.
    static void initializeWidget(QWidget* widget);
    static void setKnobOperationType(QWidget* widget, KnobController::OperationType type);
    static void setMemAPI(QWidget* widget, VeskMemAPI* memAPI);
    static void setStrip(QWidget* widget, int channel);

    // Preferences: each stores its key, then passes the value on.
    void setKnobOperationType(KnobController::OperationType type);
    void setRecallConfirmation(bool confirm);
    void setStoreConfirmation(bool confirm);
    void setTalkbackButtonBehavior(TalkbackButtonBehavior behavior);
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

    // User type and passwords.
    // Also read on a device task when a connection completes.
    UserType userType() const override { return m_userType.load(); }
    void setUserType(UserType type) override;
    void setAdministratorPassword(const QString& password) override;
    void setAdvancedUserPassword(const QString& password) override;
    bool checkAdministratorPassword(const QString& password) const override;
    bool checkAdvancedUserPassword(const QString& password) const override;

    // The processor passcode, kept in the platform credential store (never in the settings file).
    QString passcode() const;
    void storePasscode(const QString& passcode);

    // Accessors for the other subsystems.
    bool isOnline() const { return m_online; }
    bool isSynchronizing() const { return m_synchronizing; }
    bool isFirmwareUpdating() const { return m_firmwareUpdating; }
    int runStatus() const { return m_runStatus; }
    bool isBusy() const { return m_synchronizing || m_firmwareUpdating || m_runStatus != 0; }
    bool recallConfirmation() const { return m_recallConfirmation; }
    bool storeConfirmation() const { return m_storeConfirmation; }
    int recentSceneNumber() const { return m_recentSceneNumber; }
    bool danteLockStatus() const { return m_danteLockStatus; }
    KnobController::OperationType knobOperationType() const { return m_knobOperationType; }
    QString deviceMACAddress() const { return m_deviceMACAddress; }
    QString deviceVersion() const { return m_deviceVersion; }
    bool isSelectingUserType() const { return m_selectingUserType; }
    void setSelectingUserType(bool selecting) override { m_selectingUserType = selecting; }
    void setDeviceInformation(const QString& mac, const QString& version);
    int currentView() const { return m_currentView; }
    int selectedStrip() const { return m_selectedStrip; }
    QString filePath() const { return m_filePath; }

    void selectStrip(int channel);
    QFont menuFont() const;
    void showSelectDevice() override;
    QWidget* widget() override { return this; }
    QMetaObject::Connection onUserTypeChanged(QObject* context, std::function<void()> slot) override;
    void updateSelectedSceneMenu(int scene);

    // Setup files (EditorWindowFiles.cpp).
    bool fileOpen(const QString& path);
    // Saves under a name chosen in a dialog that proposes the current file; before a firmware update.
    bool fileBackup();
    // true: go on (saved, or nothing to save, or not asked); false: cancelled or the save failed.
    bool confirmSave();
    void showBusyConfirmMessage();
    // The selections that point into the memory, after the memory was replaced.
    void resetSnapshotAndSceneList(int recentSceneNumber);

    // Online state (EditorWindowOnline.cpp). setOnline(false) reports a lost connection; offline() is the
    // silent form for a user disconnect.
    void setOnline(bool online) override;
    void offline() override;

    MainView* mainView() const { return m_pMainView; }
    SubView* subView() const { return m_pSubView; }
    SettingsView* settingsView() const { return m_pSettingsView; }
    MeterSection* meterSection() const { return m_pMeterSection; }
    SelectDeviceDialog* selectDeviceDialog() const { return m_pSelectDeviceDialog; }
    // View i in the order Main .. Information.
    QWidget* view(int index) const;

    // IVeskDeviceStatusObserver, IVeskRunStatusObserver, IVeskDanteStatusObserver
    void updateRunMode() override;
    void updateError() override;
    void updateFs() override;
    void updateLockStatus() override;
    void updatePower1() override;
    void updatePower2() override;
    void updateRunStatus() override;
    void updateDanteLockStatus() override;
    // IMemAPIValueObserver
    void updateValue(int address, int x, int y) override;
    // IVeskSynchronizeObserver
    void synchronizeEnter() override;
    void synchronizeComplete() override;
    void synchronizeProgress(int percent) override;
    void synchronizeError() override;
    void compatibleCodeMismatch(bool editorOutdated) override;
    // IVeskFirmwareUpdateObserver
    void firmwareUpdateEnter() override;
    void firmwareUpdateComplete() override;
    void firmwareUpdateProgress(int a, int b, int mainPercent, int subPercent) override;
    void firmwareUpdateError() override;
    // ISceneListObserver
    void onUpdateList() override;

public slots:
    void updateView();
    void selectMainView();
    void selectSubView();
    void selectMonitorMatrixView();
    void selectSpeakerMatrixView();
    void selectSpeakerManagementView();
    void selectPatchView();
    void selectSettingsView();
    void selectInformationView();
    void focusWindowChange(QWindow* window);

    void selectSceneMenu();
    bool channelCopy();
    bool channelPaste();
    void selectDevice();
    void shiftEmergencyMode();

    void blinkEmergencyMode();
    void blinkAlarm();
    void updateAlarm();

    void openFileMenu();
    bool fileNew();
    bool fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void wizardNew(SetupWizard* wizard);
    void initUserAsignable(SetupWizard* wizard);
    void setSpeakerOutputLabel(SetupWizard* wizard);
    void setBassManagement(SetupWizard* wizard);
    void setLFEProcessSetting(SetupWizard* wizard, int input);

signals:
    void userTypeChanged();
    void onlineChanged();
    void danteLockChanged();
    void interrupted();
    void alarmUpdated();

    void _onUpdateList();
    void _updateRunMode();
    void _updateRunStatus();
    void _updateDanteLockStatus();
    void _updateValue(int address, int x, int y);
    void _synchronizeEnter();
    void _synchronizeComplete();
    void _synchronizeProgress(int percent);
    void _synchronizeError();
    void _compatibleCodeMismatch(bool editorOutdated);
    void _firmwareUpdateEnter();
    void _firmwareUpdateComplete();
    void _firmwareUpdateProgress(int a, int b, int mainPercent, int subPercent);
    void _firmwareUpdateError();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool onGuiThread() const;
    void readPreferences();
    void restoreWindowPosition();
    void createActions();
    void connectSignals();
    void selectViewByIndex(int index);
    // Online state: the button, the client-type and alarm items, the signal (EditorWindowOnline.cpp).
    void changeOnline(bool online);
    // The busy overlay.
    void enterBusyOverlay(bool progress, bool subProgress, const QString& message);
    void leaveOverlayAfterSynchronize();
    void leaveOverlayAfterFirmwareUpdate();
    void hideBusyOverlay();
    QString syncingMessage() const;
    void showBox(int icon, const QString& text);
    const QPixmap* alarmPixmap(int kind) const;
    // Setup files (EditorWindowFiles.cpp).
    bool loadFile(const QString& path);
    bool saveAs(bool backup);
    QString startDirectory() const;
    void setFilePath(const QString& path);
    bool filterTitleBar(QObject* watched, QEvent* event);
    void paintAlarmIcon();
    void restoreSceneMenuText();

    Ui_EditorWindow* m_pUi;
    VeskMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    QSettings m_settings;
    bool m_recallConfirmation = true;
    bool m_storeConfirmation = true;
    QString m_administratorPasswordHash;
    QString m_advancedUserPasswordHash;
    bool m_online = false;
    QString m_deviceMACAddress;
    QString m_deviceVersion;
    int m_runStatus = 0;
    bool m_danteLockStatus = false;
    QObject* m_pDragObject = nullptr;
    QPoint m_dragStartPosition;
    QPoint m_dragWindowPosition;
    QTimer* m_pEmergencyModeTimer = nullptr;
    QTimer* m_pAlarmTimer = nullptr;
    int m_currentView = -1;
    MainView* m_pMainView = nullptr;
    SubView* m_pSubView = nullptr;
    MonitorMatrixView* m_pMonitorMatrixView = nullptr;
    SpeakerMatrixView* m_pSpeakerMatrixView = nullptr;
    SpeakerManagementView* m_pSpeakerManagementView = nullptr;
    PatchView* m_pPatchView = nullptr;
    SettingsView* m_pSettingsView = nullptr;
    InformationView* m_pInformationView = nullptr;
    MeterSection* m_pMeterSection = nullptr;
    SelectDeviceDialog* m_pSelectDeviceDialog = nullptr;
    QPixmap m_fanStopPixmap;
    QPixmap m_lowBatteryPixmap;
    QPixmap m_systemErrorPixmap;
    QPixmap m_danteErrorPixmap;
    QPixmap m_powerErrorPixmap;
    const QPixmap* m_pAlarmPixmap = nullptr;
    bool m_alarmIconDimmed = false;
    int m_selectedStrip = 0;
    int m_recentSceneNumber = -1;
    QString m_filePath;
    bool m_closeConfirmed = false;
    QList<int> m_pendingAlarms;
    QList<int> m_activeAlarms;
    bool m_synchronizing = false;
    int m_synchronizeError = 0;
    bool m_firmwareUpdating = false;
    int m_firmwareUpdateError = 0;
    QAction* m_pNewAction = nullptr;
    QAction* m_pOpenAction = nullptr;
    QAction* m_pSaveAction = nullptr;
    bool m_updatingSceneList = false;
    bool m_selectingUserType = false;
    KnobController::OperationType m_knobOperationType = KnobController::Linear;
    // Held here and written through to "UserType": other threads and a second instance never change the
    // rights of this window behind its back.
    std::atomic<UserType> m_userType{Administrator};
    PasscodeStore* m_pPasscodeStore = nullptr;
};
