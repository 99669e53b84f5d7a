/*
 * Binds the editor-preference controls to the window. Setters put stored values into the controls,
 * each control's valueUpdated goes to a slot that passes the new state to the window, and getters
 * read back what the controls show. The two-button groups pass on only 0 or 1 in either direction.
 * A memory-API observer on the sample-rate index shows or hides the block of channels 5 to 8,
 * moving notices from other threads onto the tab's thread through a queued self-connection;
 * password changes run one modal dialog per click.
 */
#include "EditorSettingsTab.h"

#include <QPointer>
#include <QThread>

#include "ChangePasswordDialog.h"
#include "VeskMemAPI.h"
#include "ui_EditorSettingsTab.h"

namespace {

// The sample-rate indexes from 176.4 kHz up, at which the main view has channel strips 1 to 4 only.
constexpr int kFirstHighRate = 4;

// The two-button groups offer 0 and 1 only; a value beyond selects no button.
bool offered(int value)
{
    return value == 0 || value == 1;
}

} // namespace

EditorSettingsTab::EditorSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_EditorSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    // setupUi comes first, because every connection below takes its sender from the generated UI.
    m_pUi->setupUi(this);
    connect(m_pUi->m_pKnobOperationGroup, &ButtonGroupController::valueUpdated, this,
            &EditorSettingsTab::updateKnobOperationType);
    connect(m_pUi->m_pConfirmationRecallButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateRecallConfirmation);
    connect(m_pUi->m_pConfirmationStoreButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateStoreConfirmation);
    connect(m_pUi->m_pTalkbackButtonBehaviorGroup, &ButtonGroupController::valueUpdated, this,
            &EditorSettingsTab::updateTalkbackButtonBehavior);
    // Member pointers in channel order, so entry n pairs with voiceOverButton(n) and each button
    // calls the slot of its own channel.
    void (EditorSettingsTab::*const voiceOver[kChannels])() = {
        &EditorSettingsTab::updateShowVoiceOverChannel1, &EditorSettingsTab::updateShowVoiceOverChannel2,
        &EditorSettingsTab::updateShowVoiceOverChannel3, &EditorSettingsTab::updateShowVoiceOverChannel4,
        &EditorSettingsTab::updateShowVoiceOverChannel5, &EditorSettingsTab::updateShowVoiceOverChannel6,
        &EditorSettingsTab::updateShowVoiceOverChannel7, &EditorSettingsTab::updateShowVoiceOverChannel8};
    for (int channel = 0; channel < kChannels; ++channel) {
        connect(voiceOverButton(channel), &PushButtonController::valueUpdated, this, voiceOver[channel]);
    }
    connect(m_pUi->m_pSPLLevelLockButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateLockSPLLevel);
    connect(m_pUi->m_pPasswordAdministratorButton, &QPushButton::clicked, this,
            &EditorSettingsTab::openChangeAdministratorPasswordDialog);
    connect(m_pUi->m_pPasswordAdvancedUserButton, &QPushButton::clicked, this,
            &EditorSettingsTab::openChangeAdvancedUserPasswordDialog);
    // The block of channels 5 to 8 starts shown, as at the default rate, and follows the first change.
    if (m_pMemAPI != nullptr) {
        // Registered only when there is a memory API; without one the block keeps its initial
        // state and no notice ever arrives.
        m_pMemAPI->registerValueObserver(this, kDevFsInfo, 0, 0);
    }
    // Queued, so an emit in updateValue from another thread runs this slot later on the tab's
    // thread with the same arguments.
    connect(this, &EditorSettingsTab::_updateValue, this, &EditorSettingsTab::updateValue,
            Qt::QueuedConnection);
}

EditorSettingsTab::~EditorSettingsTab()
{
    // The registration, made only with a memory API, is dropped before the UI is deleted.
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->unregisterValueObserver(this, kDevFsInfo, 0, 0);
    }
    delete m_pUi;
}

ColorPushButtonController* EditorSettingsTab::voiceOverButton(int channel) const
{
    // Rebuilt from the UI pointers on each call; the array order is channel order, matching the
    // slot table in the constructor.
    ColorPushButtonController* const buttons[kChannels] = {
        m_pUi->m_pShowVoiceOverChannel1Button, m_pUi->m_pShowVoiceOverChannel2Button,
        m_pUi->m_pShowVoiceOverChannel3Button, m_pUi->m_pShowVoiceOverChannel4Button,
        m_pUi->m_pShowVoiceOverChannel5Button, m_pUi->m_pShowVoiceOverChannel6Button,
        m_pUi->m_pShowVoiceOverChannel7Button, m_pUi->m_pShowVoiceOverChannel8Button};
    // An out-of-range channel gives null, which the setter and the getter both test for.
    return channel >= 0 && channel < kChannels ? buttons[channel] : nullptr;
}

// ---- setters ----

void EditorSettingsTab::setKnobOperationType(KnobController::OperationType type)
{
    // A type beyond 0 and 1 leaves the group as it was instead of clearing its selection.
    if (offered(type)) {
        m_pUi->m_pKnobOperationGroup->setValue(type);
    }
}

void EditorSettingsTab::setRecallConfirmation(bool on)
{
    m_pUi->m_pConfirmationRecallButton->setChecked(on);
}

void EditorSettingsTab::setStoreConfirmation(bool on)
{
    m_pUi->m_pConfirmationStoreButton->setChecked(on);
}

void EditorSettingsTab::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    if (offered(behavior)) {
        m_pUi->m_pTalkbackButtonBehaviorGroup->setValue(behavior);
    }
}

void EditorSettingsTab::setShowVoiceOver(int channel, bool show)
{
    if (ColorPushButtonController* button = voiceOverButton(channel)) {
        button->setChecked(show);
    }
}

void EditorSettingsTab::setLockSPLLevel(bool lock)
{
    m_pUi->m_pSPLLevelLockButton->setChecked(lock);
}

// ---- what the controls show ----

KnobController::OperationType EditorSettingsTab::knobOperationType() const
{
    // The group's value is cast as it stands; no range check is made on the way out.
    return KnobController::OperationType(m_pUi->m_pKnobOperationGroup->value());
}

bool EditorSettingsTab::recallConfirmation() const
{
    return m_pUi->m_pConfirmationRecallButton->isChecked();
}

bool EditorSettingsTab::storeConfirmation() const
{
    return m_pUi->m_pConfirmationStoreButton->isChecked();
}

EditorWindow::TalkbackButtonBehavior EditorSettingsTab::talkbackButtonBehavior() const
{
    return EditorWindow::TalkbackButtonBehavior(m_pUi->m_pTalkbackButtonBehaviorGroup->value());
}

bool EditorSettingsTab::showsVoiceOver(int channel) const
{
    const ColorPushButtonController* button = voiceOverButton(channel);
    // An unknown channel reads as not shown.
    return button != nullptr && button->isChecked();
}

bool EditorSettingsTab::lockSPLLevel() const
{
    return m_pUi->m_pSPLLevelLockButton->isChecked();
}

// ---- observer ----

void EditorSettingsTab::updateValue(int address, int x, int y)
{
    // On a foreign thread the notice is re-sent through the queued connection and handled there,
    // so widgets are touched only on the tab's own thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == kDevFsInfo) {
        // The index itself is read here; the notice only says which address changed. Example:
        // index 3 shows channels 5 to 8, index 4 hides them.
        const int fs = m_pMemAPI->getValue(kDevFsInfo, 0, 0, nullptr);
        m_pUi->m_pShowVoiceOverChannel5To8->setVisible(fs < kFirstHighRate);
    }
}

// ---- changes to the window ----

void EditorSettingsTab::updateKnobOperationType()
{
    const int value = m_pUi->m_pKnobOperationGroup->value();
    // A group value outside 0 and 1, with no button chosen, is not passed on, so the window keeps
    // its current type.
    if (offered(value)) {
        m_pWindow->setKnobOperationType(KnobController::OperationType(value));
    }
}

void EditorSettingsTab::updateRecallConfirmation()
{
    m_pWindow->setRecallConfirmation(m_pUi->m_pConfirmationRecallButton->isChecked());
}

void EditorSettingsTab::updateStoreConfirmation()
{
    m_pWindow->setStoreConfirmation(m_pUi->m_pConfirmationStoreButton->isChecked());
}

void EditorSettingsTab::updateTalkbackButtonBehavior()
{
    const int value = m_pUi->m_pTalkbackButtonBehaviorGroup->value();
    if (offered(value)) {
        m_pWindow->setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior(value));
    }
}

void EditorSettingsTab::updateShowVoiceOver(int channel)
{
    // Reached only from the eight slots with channels 0 to 7, so the button is never null here.
    m_pWindow->setShowVoiceOver(channel, voiceOverButton(channel)->isChecked());
}

void EditorSettingsTab::updateShowVoiceOverChannel1()
{
    // The slots count channels from 1, updateShowVoiceOver from 0.
    updateShowVoiceOver(0);
}

void EditorSettingsTab::updateShowVoiceOverChannel2()
{
    updateShowVoiceOver(1);
}

void EditorSettingsTab::updateShowVoiceOverChannel3()
{
    updateShowVoiceOver(2);
}

void EditorSettingsTab::updateShowVoiceOverChannel4()
{
    updateShowVoiceOver(3);
}

void EditorSettingsTab::updateShowVoiceOverChannel5()
{
    updateShowVoiceOver(4);
}

void EditorSettingsTab::updateShowVoiceOverChannel6()
{
    updateShowVoiceOver(5);
}

void EditorSettingsTab::updateShowVoiceOverChannel7()
{
    updateShowVoiceOver(6);
}

void EditorSettingsTab::updateShowVoiceOverChannel8()
{
    updateShowVoiceOver(7);
}

void EditorSettingsTab::updateLockSPLLevel()
{
    m_pWindow->setLockSPLLevel(m_pUi->m_pSPLLevelLockButton->isChecked());
}

void EditorSettingsTab::openChangeAdministratorPasswordDialog()
{
    openChangePasswordDialog(EditorWindow::Administrator);
}

void EditorSettingsTab::openChangeAdvancedUserPasswordDialog()
{
    openChangePasswordDialog(EditorWindow::AdvancedUser);
}

void EditorSettingsTab::openChangePasswordDialog(EditorWindow::UserType type)
{
    // A fresh dialog for each click, gone when it closes; the guard covers a tab torn down while it runs.
    QPointer<ChangePasswordDialog> dialog = new ChangePasswordDialog(this, m_pWindow, type);
    // exec runs a nested event loop until the dialog closes, so other events and slots keep
    // running meanwhile.
    dialog->exec();
    delete dialog;
}
