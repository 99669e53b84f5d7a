// The "Scene" tab set of the settings view: a strip of six tab buttons over the MISC, System, Monitor Matrix,
// Speaker Matrix, Talkback Destination and User Assignable tabs, all built once and shown one at a time. It
// passes the view's two scene-list requests on to the MISC tab. GUI thread only.
#pragma once

#include <QWidget>

class EditorWindow;
class MISCSettingsTab;
class MonitorMatrixSettingsTab;
class SpeakerMatrixSettingsTab;
class SystemSettingsTab;
class TalkbackDestinationSettingsTab;
class Ui_SceneSettingsTab;
class UserAssignableSettingsTab;
class VeskMemAPI;

class SceneSettingsTab : public QWidget
{
    Q_OBJECT

public:
    SceneSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~SceneSettingsTab() override;
    SceneSettingsTab(const SceneSettingsTab&) = delete;
    SceneSettingsTab& operator=(const SceneSettingsTab&) = delete;

    void setMISCNonSelect();
    void updateMISCSelect();

    MISCSettingsTab* miscTab() const { return m_pMISCTab; }
    SystemSettingsTab* systemTab() const { return m_pSystemTab; }
    TalkbackDestinationSettingsTab* talkbackDestinationTab() const { return m_pTalkbackDestinationTab; }

public slots:
    void updateTab();

private:
    Ui_SceneSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    int m_currentTab = -1;
    MISCSettingsTab* m_pMISCTab = nullptr;
    SystemSettingsTab* m_pSystemTab = nullptr;
    MonitorMatrixSettingsTab* m_pMonitorMatrixTab = nullptr;
    SpeakerMatrixSettingsTab* m_pSpeakerMatrixTab = nullptr;
    TalkbackDestinationSettingsTab* m_pTalkbackDestinationTab = nullptr;
    UserAssignableSettingsTab* m_pUserAssignableTab = nullptr;
};
