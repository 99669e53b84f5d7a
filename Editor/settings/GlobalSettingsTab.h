// The "Global" tab set of the settings view: a strip of three tab buttons over the General, IO Label and GPI
// tabs, all built once and shown one at a time. GUI thread only.
#pragma once

#include <QWidget>

class EditorWindow;
class GPISettingsTab;
class GeneralSettingsTab;
class IOLabelSettingsTab;
class Ui_GlobalSettingsTab;
class VeskMemAPI;

class GlobalSettingsTab : public QWidget
{
    Q_OBJECT

public:
    GlobalSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~GlobalSettingsTab() override;
    GlobalSettingsTab(const GlobalSettingsTab&) = delete;
    GlobalSettingsTab& operator=(const GlobalSettingsTab&) = delete;

    GeneralSettingsTab* generalTab() const { return m_pGeneralTab; }

public slots:
    void updateTab();

private:
    Ui_GlobalSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    int m_currentTab = -1;
    GeneralSettingsTab* m_pGeneralTab = nullptr;
    IOLabelSettingsTab* m_pIOLabelTab = nullptr;
    GPISettingsTab* m_pGPITab = nullptr;
};
