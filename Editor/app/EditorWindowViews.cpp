// The interactive side of the main window: view switching, shortcuts, user types and passwords, the selected
// strip, the title-bar drag, the alarm icon, closing and focus changes.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "EditorStyle.h"
#include "EditorWindow.h"
#include "MainView.h"
#include "MeterSection.h"
#include "SelectDeviceDialog.h"
#include "ui_EditorWindow.h"

// Wires the window's input and reacts to it. createActions builds the keyboard actions, and
// connectSignals makes the button, timer, focus and alarm connections; the view shortcuts set the
// view button group, whose valueUpdated drives updateView to show one view and the meter section.
// setUserType stores the user type, enables view buttons and file shortcuts by it, and announces
// it through userTypeChanged. Event filters on the title bar, its mask and the alarm icon turn
// presses into window drags and route double clicks and paints to the alarm handling, while isBusy
// blocks view changes and closing.
void EditorWindow::createActions()
{
    // A null slot yields an action with only a shortcut, which the caller then connects itself.
    auto makeAction = [this](const QKeySequence& keys, void (EditorWindow::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        addAction(action);
        if (slot != nullptr) {
            connect(action, &QAction::triggered, this, slot);
        }
        return action;
    };
    // The file commands report a result; their actions drop it.
    m_pNewAction = makeAction(QKeySequence(Qt::CTRL | Qt::Key_N), nullptr);
    connect(m_pNewAction, &QAction::triggered, this, [this] { fileNew(); });
    m_pOpenAction = makeAction(QKeySequence(Qt::CTRL | Qt::Key_O), nullptr);
    connect(m_pOpenAction, &QAction::triggered, this, [this] { fileOpen(); });
    m_pSaveAction = makeAction(QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    connect(m_pSaveAction, &QAction::triggered, this, [this] { fileSave(); });
    // Ctrl+1 selects the first entry, Ctrl+2 the second and so on; the order matches the button
    // array in selectViewByIndex, so index 5, the patch view, is on Ctrl+6.
    void (EditorWindow::*const viewSlots[kViewCount])() = {&EditorWindow::selectMainView,
                                                           &EditorWindow::selectSubView,
                                                           &EditorWindow::selectMonitorMatrixView,
                                                           &EditorWindow::selectSpeakerMatrixView,
                                                           &EditorWindow::selectSpeakerManagementView,
                                                           &EditorWindow::selectPatchView,
                                                           &EditorWindow::selectSettingsView,
                                                           &EditorWindow::selectInformationView};
    for (int i = 0; i < kViewCount; ++i) {
        makeAction(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), viewSlots[i]);
    }
    makeAction(QKeySequence(Qt::CTRL | Qt::Key_M), &EditorWindow::selectDevice);
    makeAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &EditorWindow::shiftEmergencyMode);
    // These filters send title bar and mask mouse events to filterTitleBar, and alarm icon events
    // to the alarm handling in eventFilter.
    m_pUi->m_pTitleBarMask->installEventFilter(this);
    m_pUi->m_pTitleBar->installEventFilter(this);
    m_pUi->m_pAlarmIcon->installEventFilter(this);
    // Copy and paste report a result; their actions drop it.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { channelCopy(); });
    auto* paste = new QAction(this);
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    addAction(paste);
    connect(paste, &QAction::triggered, this, [this] { channelPaste(); });
    // The shortcuts of the file commands follow the user type read at construction.
    setUserType(m_userType.load());
}

void EditorWindow::connectSignals()
{
    // The focus hook is connected only when the application object is a QGuiApplication.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::focusWindowChanged, this, &EditorWindow::focusWindowChange);
    }
    connect(m_pUi->m_pFileButton, &QPushButton::clicked, this, &EditorWindow::openFileMenu);
    connect(m_pUi->m_pFileLabel, &QPushButton::clicked, this, &EditorWindow::selectSceneMenu);
    connect(m_pUi->m_pSelectDeviceButton, &QPushButton::clicked, this, &EditorWindow::selectDevice);
    connect(m_pUi->m_pViewButtonGroup, &ButtonGroupController::valueUpdated, this, &EditorWindow::updateView);
    connect(m_pEmergencyModeTimer, &QTimer::timeout, this, &EditorWindow::blinkEmergencyMode);
    connect(m_pAlarmTimer, &QTimer::timeout, this, &EditorWindow::blinkAlarm);
    // Queued even though both ends are this window, so updateAlarm never runs inside the
    // updateValue call that emitted the signal.
    connect(this, &EditorWindow::alarmUpdated, this, &EditorWindow::updateAlarm, Qt::QueuedConnection);
}

// ---- views ----

void EditorWindow::updateView()
{
    const int v = m_pUi->m_pViewButtonGroup->value();
    // Repeated values are ignored, so popups are closed and interrupted is emitted only on a real
    // change.
    if (v == m_currentView) {
        return;
    }
    m_currentView = v;
    cancelPushButton(this);
    // Only the one active popup is closed here, unlike the loop in enterBusyOverlay.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    for (int i = 0; i < kViewCount; ++i) {
        view(i)->setVisible(i == v);
    }
    // The meter section shows only with the main and sub views, indices 0 and 1.
    m_pMeterSection->setVisible(v == 0 || v == 1);
    emit interrupted();
}

void EditorWindow::selectViewByIndex(int index)
{
    QAbstractButton* const buttons[kViewCount] = {m_pUi->m_pMainButton,
                                                  m_pUi->m_pSubButton,
                                                  m_pUi->m_pMonitorMatrixButton,
                                                  m_pUi->m_pSpeakerMatrixButton,
                                                  m_pUi->m_pSpeakerManagementButton,
                                                  m_pUi->m_pPatchButton,
                                                  m_pUi->m_pSettingsButton,
                                                  m_pUi->m_pInformationButton};
    // A view disabled by the user type, or any view while the window is busy, ignores its
    // shortcut; a change goes through the group, whose valueUpdated is connected to updateView.
    if (!buttons[index]->isEnabled() || isBusy()) {
        return;
    }
    m_pUi->m_pViewButtonGroup->setValue(index);
}

void EditorWindow::selectMainView()
{
    selectViewByIndex(0);
}
void EditorWindow::selectSubView()
{
    selectViewByIndex(1);
}
void EditorWindow::selectMonitorMatrixView()
{
    selectViewByIndex(2);
}
void EditorWindow::selectSpeakerMatrixView()
{
    selectViewByIndex(3);
}
void EditorWindow::selectSpeakerManagementView()
{
    selectViewByIndex(4);
}
void EditorWindow::selectPatchView()
{
    selectViewByIndex(5);
}
void EditorWindow::selectSettingsView()
{
    selectViewByIndex(6);
}
void EditorWindow::selectInformationView()
{
    selectViewByIndex(7);
}

// ---- user types and passwords ----

void EditorWindow::setUserType(UserType type)
{
    m_userType = type;
    m_settings.setValue(QStringLiteral("UserType"), int(type));
    // Basic users keep only the main and information buttons; advanced users gain every other
    // button except settings, which only administrators get.
    const bool notBasic = type != BasicUser;
    m_pUi->m_pSubButton->setEnabled(notBasic);
    m_pUi->m_pMonitorMatrixButton->setEnabled(notBasic);
    m_pUi->m_pSpeakerMatrixButton->setEnabled(notBasic);
    m_pUi->m_pSpeakerManagementButton->setEnabled(notBasic);
    m_pUi->m_pPatchButton->setEnabled(notBasic);
    m_pUi->m_pSettingsButton->setEnabled(type == Administrator);
    const bool admin = type == Administrator;
    // Non-administrators get empty key sequences, so Ctrl+N, Ctrl+O and Ctrl+S do nothing for
    // them.
    m_pNewAction->setShortcut(admin ? QKeySequence(Qt::CTRL | Qt::Key_N) : QKeySequence());
    m_pOpenAction->setShortcut(admin ? QKeySequence(Qt::CTRL | Qt::Key_O) : QKeySequence());
    m_pSaveAction->setShortcut(admin ? QKeySequence(Qt::CTRL | Qt::Key_S) : QKeySequence());
    emit userTypeChanged();
}

void EditorWindow::setAdministratorPassword(const QString& password)
{
    // Only the hash is kept, in memory and in the settings under AdministratorPassword; the check
    // methods compare hashes as well.
    m_administratorPasswordHash = createPasswordHash(password);
    m_settings.setValue(QStringLiteral("AdministratorPassword"), m_administratorPasswordHash);
}

void EditorWindow::setAdvancedUserPassword(const QString& password)
{
    m_advancedUserPasswordHash = createPasswordHash(password);
    m_settings.setValue(QStringLiteral("AdvancedUserPassword"), m_advancedUserPasswordHash);
}

bool EditorWindow::checkAdministratorPassword(const QString& password) const
{
    // True only when the hash of the input equals the stored administrator hash.
    return createPasswordHash(password) == m_administratorPasswordHash;
}

bool EditorWindow::checkAdvancedUserPassword(const QString& password) const
{
    return createPasswordHash(password) == m_advancedUserPasswordHash;
}

QMetaObject::Connection EditorWindow::onUserTypeChanged(QObject* context, std::function<void()> slot)
{
    // Connected with context as receiver, so the slot is dropped when context is destroyed; the
    // returned connection allows an earlier disconnect.
    return connect(this, &EditorWindow::userTypeChanged, context, std::move(slot));
}

// ---- other operations ----

void EditorWindow::selectStrip(int channel)
{
    // Selecting the same channel again does not reach the main view.
    if (channel == m_selectedStrip) {
        return;
    }
    m_selectedStrip = channel;
    m_pMainView->selectStrip(channel);
}

QFont EditorWindow::menuFont() const
{
    QFont f = font();
    // Menus use the window font at a fixed 12 pixels.
    f.setPixelSize(12);
    return f;
}

void EditorWindow::showSelectDevice()
{
    // Deferred by 100 ms; the timer is tied to this window and does not fire once the window is
    // destroyed.
    QTimer::singleShot(100, this, &EditorWindow::selectDevice);
}

// ---- input ----

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Title bar events that filterTitleBar handles are consumed; everything else goes on to the
    // watched widget.
    if (watched == m_pUi->m_pTitleBar || watched == m_pUi->m_pTitleBarMask) {
        if (filterTitleBar(watched, event)) {
            return true;
        }
    } else if (watched == m_pUi->m_pAlarmIcon) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click dismisses the most recent active alarm only while no alarm box is
            // waiting; updateAlarm then shows the next active kind dimmed or hides the icon.
            if (m_pendingAlarms.isEmpty() && !m_activeAlarms.isEmpty()) {
                m_activeAlarms.removeLast();
                updateAlarm();
            }
        } else if (event->type() == QEvent::Paint) {
            // The pixmap is drawn during the icon's own paint event, and the event still passes on
            // to the icon.
            paintAlarmIcon();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool EditorWindow::filterTitleBar(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        // The press records which widget started the drag, the cursor's screen position and the
        // window position.
        m_pDragObject = watched;
        m_dragStartPosition = mouse->screenPos().toPoint();
        m_dragWindowPosition = pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves count only while the left button is held and only on the widget that took the
        // press.
        if (!(mouse->buttons() & Qt::LeftButton) || watched != m_pDragObject) {
            return false;
        }
        // The window follows the cursor offset: pressed at (500, 300) with the window at (100,
        // 50), a move to (520, 310) places it at (120, 60).
        move(m_dragWindowPosition + (mouse->screenPos().toPoint() - m_dragStartPosition));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        m_pDragObject = nullptr;
        return true;
    default:
        return false;
    }
}

void EditorWindow::paintAlarmIcon()
{
    if (m_pAlarmPixmap == nullptr) {
        return;
    }
    QWidget* area = m_pUi->m_pAlarmIcon;
    QPainter painter(area);
    if (m_alarmIconDimmed) {
        // The dimmed state is the settled one that updateAlarm leaves; undimmed means an alarm box
        // is open.
        painter.setOpacity(0.2);
    }
    // The pixmap is centred: a 40-pixel-wide area and a 24-pixel-wide pixmap give x = 8.
    painter.drawPixmap((area->width() - m_pAlarmPixmap->width()) / 2,
                       (area->height() - m_pAlarmPixmap->height()) / 2, *m_pAlarmPixmap);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while the window is busy.
    if (isBusy()) {
        event->ignore();
        return;
    }
    // Once the user has confirmed, further close events pass without asking again.
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    // confirmSave decides; a false result keeps the window open.
    if (confirmSave()) {
        m_closeConfirmed = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void EditorWindow::focusWindowChange(QWindow* window)
{
    if (window != nullptr) {
        // Focus moving to this window or to its own active popup is no interruption; any other
        // window, or none, cancels the push button and emits interrupted.
        if (window == windowHandle()) {
            return;
        }
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr && window == popup->windowHandle()) {
            return;
        }
    }
    cancelPushButton(this);
    emit interrupted();
}
