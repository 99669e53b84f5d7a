// The "Editor" tab of the settings view: the editor's own preferences (knob operation, recall and store
// confirmation, talkback button behaviour, cough status of channels 1 to 8, SPL level lock) and the two
// password changes. The tab keeps no preference: its controls are unbound, the window's stored values reach
// them through the setters once at start-up, and every change of a control goes to the window at once. It
// follows the sample-rate index, which hides channels 5 to 8 at the two highest rates.
// GUI thread only, except updateValue, which may be called on any thread.
#pragma once

#include <QWidget>

#include "EditorWindow.h"
#include "IMemAPIValueObserver.h"

class ColorPushButtonController;
class Ui_EditorSettingsTab;
class VeskMemAPI;

class EditorSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    static constexpr int kDevFsInfo = 177;
    static constexpr int kChannels = 8;

    EditorSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~EditorSettingsTab() override;
    EditorSettingsTab(const EditorSettingsTab&) = delete;
    EditorSettingsTab& operator=(const EditorSettingsTab&) = delete;

    // Each sets one control; a change of its state reaches the window like a click.
    void setKnobOperationType(KnobController::OperationType type);
    void setRecallConfirmation(bool on);
    void setStoreConfirmation(bool on);
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    // Channels outside 0..7 are ignored.
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

    // What the controls show.
    KnobController::OperationType knobOperationType() const;
    bool recallConfirmation() const;
    bool storeConfirmation() const;
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const;
    bool showsVoiceOver(int channel) const;
    bool lockSPLLevel() const;

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y) override;
    void updateKnobOperationType();
    void updateRecallConfirmation();
    void updateStoreConfirmation();
    void updateTalkbackButtonBehavior();
    void updateShowVoiceOverChannel1();
    void updateShowVoiceOverChannel2();
    void updateShowVoiceOverChannel3();
    void updateShowVoiceOverChannel4();
    void updateShowVoiceOverChannel5();
    void updateShowVoiceOverChannel6();
    void updateShowVoiceOverChannel7();
    void updateShowVoiceOverChannel8();
    void updateLockSPLLevel();
    void openChangeAdministratorPasswordDialog();
    void openChangeAdvancedUserPasswordDialog();

private:
    ColorPushButtonController* voiceOverButton(int channel) const;
    void updateShowVoiceOver(int channel);
    void openChangePasswordDialog(EditorWindow::UserType type);

    Ui_EditorSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
};
