// The seventh view, reachable by the Administrator only. Empty until the settings view replaces it; it keeps
// the editor preferences the window hands it and announces the scene-list refreshes the window asks for.
#pragma once

#include <array>

#include "EditorView.h"
#include "EditorWindow.h"

class SettingsView : public EditorView
{
    Q_OBJECT

public:
    SettingsView(EditorWindow* window, VeskMemAPI* memAPI);

    void setKnobOperationType(KnobController::OperationType type) { m_knobOperationType = type; }
    void setRecallConfirmation(bool confirm) { m_recallConfirmation = confirm; }
    void setStoreConfirmation(bool confirm) { m_storeConfirmation = confirm; }
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
    {
        m_talkbackBehavior = behavior;
    }
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock) { m_lockSPLLevel = lock; }
    void setMISCNonSelect();
    void updateMISCSelect();

    KnobController::OperationType knobOperationType() const { return m_knobOperationType; }
    bool recallConfirmation() const { return m_recallConfirmation; }
    bool storeConfirmation() const { return m_storeConfirmation; }
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const { return m_talkbackBehavior; }
    bool showsVoiceOver(int channel) const;
    bool lockSPLLevel() const { return m_lockSPLLevel; }

signals:
    void sceneListRebuilt();
    void sceneSelectionUpdated();

private:
    KnobController::OperationType m_knobOperationType = KnobController::Linear;
    bool m_recallConfirmation = true;
    bool m_storeConfirmation = true;
    EditorWindow::TalkbackButtonBehavior m_talkbackBehavior = EditorWindow::Latch;
    std::array<bool, 8> m_voiceOver{};
    bool m_lockSPLLevel = false;
};
