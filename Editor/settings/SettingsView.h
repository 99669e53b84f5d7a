// The seventh view, reachable by the Administrator only: a strip of three tab buttons over the "Scene" and
// "Global" tab sets and the "Editor" tab. Every tab set and page is built once with the view; switching only
// shows and hides them, so hidden pages keep following their parameters. Besides switching, the view passes
// the editor preferences the window hands it at start-up to the Editor tab, and the two scene-list requests
// to the MISC tab, whether or not anything is shown. GUI thread only.
#pragma once

#include "EditorView.h"
#include "EditorWindow.h"

class EditorSettingsTab;
class GlobalSettingsTab;
class SceneSettingsTab;
class Ui_SettingsView;

class SettingsView : public EditorView
{
    Q_OBJECT

public:
    SettingsView(EditorWindow* window, VeskMemAPI* memAPI);
    ~SettingsView() override;
    SettingsView(const SettingsView&) = delete;
    SettingsView& operator=(const SettingsView&) = delete;

    // Editor preferences, each passed unchanged to the Editor tab.
    void setKnobOperationType(KnobController::OperationType type);
    void setRecallConfirmation(bool confirm);
    void setStoreConfirmation(bool confirm);
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

    // Scene-list requests for the MISC tab.
    void setMISCNonSelect();
    void updateMISCSelect();

    // What the Editor tab's controls show.
    KnobController::OperationType knobOperationType() const;
    bool recallConfirmation() const;
    bool storeConfirmation() const;
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const;
    bool showsVoiceOver(int channel) const;
    bool lockSPLLevel() const;

    SceneSettingsTab* sceneTab() const { return m_pSceneTab; }
    GlobalSettingsTab* globalTab() const { return m_pGlobalTab; }
    EditorSettingsTab* editorTab() const { return m_pEditorTab; }

public slots:
    void updateTab();

private:
    Ui_SettingsView* m_pUi;
    int m_currentTab = -1;
    SceneSettingsTab* m_pSceneTab = nullptr;
    GlobalSettingsTab* m_pGlobalTab = nullptr;
    EditorSettingsTab* m_pEditorTab = nullptr;
};
