/*
 * Builds the main editor window over one memory API and device list. The constructor creates the
 * views, device dialog and meter section, loads the bundled fonts, converts the form's fonts and
 * palettes, reads preferences and registers the window for status, synchronisation, firmware
 * update, value and scene reports. Queued self-connections let a report raised on another thread
 * run its slot later on the window's thread. The destructor drops those registrations first, then
 * saves the position and interface; the preference setters write the settings store and pass
 * values on to the views.
 */
#include "EditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "AbstractController.h"
#include "EditorImages.h"
#include "EditorStyle.h"
#include "ISceneManager.h"
#include "InformationView.h"
#include "MainView.h"
#include "MeterSection.h"
#include "MonitorMatrixView.h"
#include "PasscodeStore.h"
#include "PatchView.h"
#include "SelectDeviceDialog.h"
#include "SettingsView.h"
#include "SpeakerManagementView.h"
#include "SpeakerMatrixView.h"
#include "SubView.h"
#include "VeskMemAPI.h"
#include "ui_EditorWindow.h"

namespace {

// Appended to the executable's directory, so the fonts are read from Resources/Font in that
// directory's parent.
const char* const kFontFiles[] = {"/../Resources/Font/mplus-1c-regular.ttf",
                                  "/../Resources/Font/mplus-1c-medium.ttf",
                                  "/../Resources/Font/mplus-1c-bold.ttf"};

// Keys count from 1: channel 0 is stored as ShowVoiceOverChannel1 and channel 7 as
// ShowVoiceOverChannel8.
QString voiceOverKey(int channel)
{
    return QStringLiteral("ShowVoiceOverChannel%1").arg(channel + 1);
}

// A preference of two choices, 0 and 1; anything else, or no number at all, gives the default.
int storedChoice(const QSettings& settings, const char* key, int defaultValue)
{
    bool ok = false;
    // Text that is no number fails toInt and gives the default; a number such as 2 converts but is
    // replaced by the default as well.
    const int value = settings.value(QLatin1String(key), defaultValue).toInt(&ok);
    return ok && (value == 0 || value == 1) ? value : defaultValue;
}

} // namespace

EditorWindow::EditorWindow(VeskMemAPI* memAPI, SCPDeviceManager* deviceManager)
    : QWidget(nullptr)
    , m_pUi((EditorImages::initialize(), new Ui_EditorWindow))
    , m_pMemAPI(memAPI)
    , m_pDeviceManager(deviceManager)
    , m_settings(QStringLiteral("Norval"), QStringLiteral("Vesk Editor"))
    , m_fanStopPixmap(QStringLiteral(":/Editor/Images/icon_Fan_stop.png"))
    , m_lowBatteryPixmap(QStringLiteral(":/Editor/Images/icon_Low_Battery.png"))
    , m_systemErrorPixmap(QStringLiteral(":/Editor/Images/icon_System_Error.png"))
    , m_danteErrorPixmap(QStringLiteral(":/Editor/Images/icon_Dante_Error.png"))
    , m_powerErrorPixmap(QStringLiteral(":/Editor/Images/icon_Power_Error.png"))
{
    // No system frame: the form's own close and minimize buttons, connected below, take its place.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    m_pUi->setupUi(this);
    connect(m_pUi->m_pCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pUi->m_pMinimizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    m_pUi->m_pEmergencyModeLabel->hide();
    m_pUi->m_pTitleBarMask->hide();
    m_pUi->m_pViewMask->hide();
    // The overlay shows the processor's texts: never as markup.
    m_pUi->m_pMessageLabel->setTextFormat(Qt::PlainText);
    m_pUi->m_pProgressBar->setRange(0, 100);
    m_pUi->m_pSubProgressBar->setRange(0, 100);

    // Both timers are children of the window and are deleted with it.
    m_pEmergencyModeTimer = new QTimer(this);
    m_pEmergencyModeTimer->setInterval(500);
    m_pAlarmTimer = new QTimer(this);
    m_pAlarmTimer->setInterval(500);

    m_pMainView = new MainView(this, m_pMemAPI);
    m_pSubView = new SubView(this, m_pMemAPI);
    m_pMonitorMatrixView = new MonitorMatrixView(this, m_pMemAPI);
    m_pSpeakerMatrixView = new SpeakerMatrixView(this, m_pMemAPI);
    m_pSpeakerManagementView = new SpeakerManagementView(this, m_pMemAPI);
    m_pPatchView = new PatchView(this, m_pMemAPI);
    m_pSettingsView = new SettingsView(this, m_pMemAPI);
    m_pInformationView = new InformationView(this, m_pMemAPI);
    m_pSelectDeviceDialog = new SelectDeviceDialog(this, m_pMemAPI, m_pDeviceManager);
    m_pSelectDeviceDialog->hide();
    m_pMeterSection = new MeterSection(this, this, m_pMemAPI);
    m_pMeterSection->move(0, 34);
    // Raised above the views created just before it, so the mask covers them whenever it is shown.
    m_pUi->m_pViewMask->raise();

    const QString appDir = QCoreApplication::applicationDirPath();
    for (const char* file : kFontFiles) {
        QFontDatabase::addApplicationFont(appDir + QLatin1String(file)); // a missing face is ignored
    }
    // Runs after the fonts are added, so the database lookup in initializeFontStyle can find the
    // bundled faces.
    initializeWidget(this);

    // Built before readPreferences, on the same settings object; readPreferences needs every view
    // created above.
    m_pPasscodeStore = new PasscodeStore(m_settings, this);
    readPreferences();
    restoreWindowPosition();
    // Gives the memory API to every AbstractController anywhere under the window.
    setMemAPI(this, m_pMemAPI);
    updateView();
    // A saved interface is passed to the dialog only when one is present.
    if (m_settings.contains(QStringLiteral("InterfaceAddress"))) {
        m_pSelectDeviceDialog->setInterfaceAddress(
            m_settings.value(QStringLiteral("InterfaceAddress")).toString());
    }
    createActions();
    connectSignals();

    // Without a memory API the window still builds but registers for no reports.
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->setDeviceStatusObserver(this);
        m_pMemAPI->setRunStatusObserver(this);
        m_pMemAPI->setDanteStatusObserver(this);
        m_pMemAPI->setSynchronizeObserver(this);
        m_pMemAPI->setFirmwareUpdateObserver(this);
    }
    // Emitting one of these underscore signals from any thread runs the matching slot later in the
    // window's event loop.
    connect(this, &EditorWindow::_onUpdateList, this, &EditorWindow::onUpdateList, Qt::QueuedConnection);
    connect(this, &EditorWindow::_updateRunMode, this, &EditorWindow::updateRunMode, Qt::QueuedConnection);
    connect(this, &EditorWindow::_updateRunStatus, this, &EditorWindow::updateRunStatus,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_updateDanteLockStatus, this, &EditorWindow::updateDanteLockStatus,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_updateValue, this, qOverload<int, int, int>(&EditorWindow::updateValue),
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_synchronizeEnter, this, &EditorWindow::synchronizeEnter,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_synchronizeComplete, this, &EditorWindow::synchronizeComplete,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_synchronizeProgress, this, &EditorWindow::synchronizeProgress,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_synchronizeError, this, &EditorWindow::synchronizeError,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_compatibleCodeMismatch, this, &EditorWindow::compatibleCodeMismatch,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_firmwareUpdateEnter, this, &EditorWindow::firmwareUpdateEnter,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_firmwareUpdateComplete, this, &EditorWindow::firmwareUpdateComplete,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_firmwareUpdateProgress, this, &EditorWindow::firmwareUpdateProgress,
            Qt::QueuedConnection);
    connect(this, &EditorWindow::_firmwareUpdateError, this, &EditorWindow::firmwareUpdateError,
            Qt::QueuedConnection);

    updateSelectedSceneMenu(-1);
    if (m_pMemAPI != nullptr) {
        // Watches the recent scene number and the system alarm; the destructor unregisters the
        // same two keys with the same indices.
        m_pMemAPI->registerValueObserver(this, kDevSceneRecentNum, 0, 0);
        m_pMemAPI->registerValueObserver(this, kDevSystemAlarm, 0, 0);
        if (ISceneManager* scenes = m_pMemAPI->getSceneIF()) {
            scenes->registerObserver(this);
        }
    }
}

EditorWindow::~EditorWindow()
{
    // Observers go first, so no report from a device task reaches a window being taken apart.
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->unregisterValueObserver(this, kDevSystemAlarm, 0, 0);
        m_pMemAPI->unregisterValueObserver(this, kDevSceneRecentNum, 0, 0);
        m_pMemAPI->setDeviceStatusObserver(nullptr);
        m_pMemAPI->setRunStatusObserver(nullptr);
        m_pMemAPI->setDanteStatusObserver(nullptr);
        m_pMemAPI->setSynchronizeObserver(nullptr);
        m_pMemAPI->setFirmwareUpdateObserver(nullptr);
        if (ISceneManager* scenes = m_pMemAPI->getSceneIF()) {
            scenes->unregisterObserver(this);
        }
    }
    // Saved only after the observers are gone; restoreWindowPosition reads these keys on the next
    // start.
    m_settings.setValue(QStringLiteral("WindowPositionX"), x());
    m_settings.setValue(QStringLiteral("WindowPositionY"), y());
    const QString interfaceAddress = m_pSelectDeviceDialog->interfaceAddress();
    // With no interface listed (no network at all) the interface chosen on an earlier run is kept.
    if (!interfaceAddress.isEmpty()) {
        m_settings.setValue(QStringLiteral("InterfaceAddress"), interfaceAddress);
    }
    // Writes the settings out now rather than when the settings object is destroyed.
    m_settings.sync();
    // The generated form class is no QObject child, so the window frees it itself.
    delete m_pUi;
}

bool EditorWindow::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

QWidget* EditorWindow::view(int index) const
{
    QWidget* const views[kViewCount] = {
        m_pMainView,  m_pSubView,      m_pMonitorMatrixView, m_pSpeakerMatrixView, m_pSpeakerManagementView,
        m_pPatchView, m_pSettingsView, m_pInformationView};
    return index >= 0 && index < kViewCount ? views[index] : nullptr;
}

// ---- walkers ----

void EditorWindow::initializeWidget(QWidget* widget)
{
    // Each style walker returns at once for a top-level window, which the window itself is, so the
    // walk starts from its direct children, sharing one font database; each child's palette is
    // completed from the window's.
    const QFontDatabase database;
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType()) {
            continue;
        }
        auto* child = static_cast<QWidget*>(object);
        initializeFontStyle(child, database);
        initializeFontSize(child);
        initializePalette(child, widget->palette());
    }
}

namespace {

// Visits widget first and then every descendant depth-first, windows parented into the tree
// included, unlike the style walkers, which stop at top-level windows.
template <typename Fn> void walk(QWidget* widget, const Fn& fn)
{
    fn(widget);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            walk(static_cast<QWidget*>(child), fn);
        }
    }
}

} // namespace

// Every KnobController in the tree, widget included, gets the type.
void EditorWindow::setKnobOperationType(QWidget* widget, KnobController::OperationType type)
{
    walk(widget, [type](QWidget* w) {
        if (auto* knob = qobject_cast<KnobController*>(w)) {
            knob->setOperationType(type);
        }
    });
}

void EditorWindow::setMemAPI(QWidget* widget, VeskMemAPI* memAPI)
{
    walk(widget, [memAPI](QWidget* w) {
        if (auto* controller = dynamic_cast<AbstractController*>(w)) {
            controller->setMemAPI(memAPI);
        }
    });
}

// Points every AbstractController in the tree, widget included, at channel through setAddressX.
void EditorWindow::setStrip(QWidget* widget, int channel)
{
    walk(widget, [channel](QWidget* w) {
        if (auto* controller = dynamic_cast<AbstractController*>(w)) {
            controller->setAddressX(channel);
        }
    });
}

// ---- preferences ----

void EditorWindow::readPreferences()
{
    // The settings file is the user's to edit: a stored choice the buttons do not offer counts as the
    // default.
    m_knobOperationType = KnobController::OperationType(storedChoice(m_settings, "KnobOperationType", 1));
    // Applied to the knobs across the window tree and mirrored in the settings view.
    setKnobOperationType(this, m_knobOperationType);
    m_pSettingsView->setKnobOperationType(m_knobOperationType);
    // Both confirmations default to on when never saved.
    m_recallConfirmation = m_settings.value(QStringLiteral("RecallConfirmation"), true).toBool();
    m_pSettingsView->setRecallConfirmation(m_recallConfirmation);
    m_storeConfirmation = m_settings.value(QStringLiteral("StoreConfirmation"), true).toBool();
    m_pSettingsView->setStoreConfirmation(m_storeConfirmation);
    // Defaults to choice 0, which a stored value other than 0 or 1 also gives.
    const auto talkback = TalkbackButtonBehavior(storedChoice(m_settings, "TalkbackButtonBehavior", 0));
    m_pMainView->setTalkbackButtonBehavior(talkback);
    m_pSubView->setTalkbackButtonBehavior(talkback);
    m_pSettingsView->setTalkbackButtonBehavior(talkback);
    // Eight voice-over channels, each hidden by default; the main view's showVoiceOver runs once
    // after all eight are set.
    for (int channel = 0; channel < 8; ++channel) {
        const bool show = m_settings.value(voiceOverKey(channel), false).toBool();
        m_pMainView->setShowVoiceOver(channel, show);
        m_pSettingsView->setShowVoiceOver(channel, show);
    }
    m_pMainView->showVoiceOver();
    const bool lockSPL = m_settings.value(QStringLiteral("LockSPLLevel"), false).toBool();
    m_pMainView->setLockSPLLevel(lockSPL);
    m_pSettingsView->setLockSPLLevel(lockSPL);
    // Missing keys give empty strings.
    m_administratorPasswordHash = m_settings.value(QStringLiteral("AdministratorPassword")).toString();
    m_advancedUserPasswordHash = m_settings.value(QStringLiteral("AdvancedUserPassword")).toString();
    const int type = m_settings.value(QStringLiteral("UserType"), 0).toInt();
    // A stored type outside Administrator..BasicUser falls back to Administrator.
    m_userType = type >= Administrator && type <= BasicUser ? UserType(type) : Administrator;
}

void EditorWindow::restoreWindowPosition()
{
    const QString keyX = QStringLiteral("WindowPositionX");
    const QString keyY = QStringLiteral("WindowPositionY");
    if (!m_settings.contains(keyX) || !m_settings.contains(keyY)) {
        return;
    }
    int x = m_settings.value(keyX).toInt();
    int y = m_settings.value(keyY).toInt();
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    x = x < area.left() ? area.left() : qMin(x, area.right() - width() + 1);
    y = y < area.top() ? area.top() : qMin(y, area.bottom() - height() + 1);
    move(x, y);
}

// Stores, saves and applies the type to the knobs; the settings view is not updated here.
void EditorWindow::setKnobOperationType(KnobController::OperationType type)
{
    m_knobOperationType = type;
    m_settings.setValue(QStringLiteral("KnobOperationType"), int(type));
    setKnobOperationType(this, type);
}

void EditorWindow::setRecallConfirmation(bool confirm)
{
    m_settings.setValue(QStringLiteral("RecallConfirmation"), confirm);
    m_recallConfirmation = confirm;
}

void EditorWindow::setStoreConfirmation(bool confirm)
{
    m_settings.setValue(QStringLiteral("StoreConfirmation"), confirm);
    m_storeConfirmation = confirm;
}

// Saved and given to the main and sub views only; unlike readPreferences, the settings view is not
// told.
void EditorWindow::setTalkbackButtonBehavior(TalkbackButtonBehavior behavior)
{
    m_settings.setValue(QStringLiteral("TalkbackButtonBehavior"), int(behavior));
    m_pMainView->setTalkbackButtonBehavior(behavior);
    m_pSubView->setTalkbackButtonBehavior(behavior);
}

// Channels outside 0..7 are ignored; showVoiceOver runs after each change so the main view follows
// at once.
void EditorWindow::setShowVoiceOver(int channel, bool show)
{
    if (channel < 0 || channel >= 8) {
        return;
    }
    m_settings.setValue(voiceOverKey(channel), show);
    m_pMainView->setShowVoiceOver(channel, show);
    m_pMainView->showVoiceOver();
}

void EditorWindow::setLockSPLLevel(bool lock)
{
    m_settings.setValue(QStringLiteral("LockSPLLevel"), lock);
    m_pMainView->setLockSPLLevel(lock);
}

// Kept by the passcode store, which works on the window's settings object.
QString EditorWindow::passcode() const
{
    return m_pPasscodeStore->passcode();
}

void EditorWindow::storePasscode(const QString& passcode)
{
    m_pPasscodeStore->setPasscode(passcode);
}

void EditorWindow::setDeviceInformation(const QString& mac, const QString& version)
{
    m_deviceMACAddress = mac;
    m_deviceVersion = version;
}
