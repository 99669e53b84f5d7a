// The middle block of the main view: the selected-channel page and the monitor control page in one place, and
// two tab buttons that choose which one shows (a local choice, not a parameter). It passes the main view's
// calls to the page that owns the matter, shown or not.
#pragma once

#include <QWidget>

#include "IMemAPIValueObserver.h"

class EditorWindow;
class MonitorControlTab;
class SelectedChannelTab;
class Ui_CenterSection;
class VeskMemAPI;

class CenterSection : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    CenterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memory);
    ~CenterSection() override;
    CenterSection(const CenterSection&) = delete;
    CenterSection& operator=(const CenterSection&) = delete;

    void selectStrip(int ch);
    void setShowVoiceOver(int ch, bool show);
    void showVoiceOver();
    void setChannelMeter(int value);
    void setGainReduction(int value);
    void setCompressorOutputMeter(int value);
    void setLockSPLLevel(bool lock);
    void initCUE58Button();

    int currentTab() const { return m_currentTab; }
    SelectedChannelTab* selectedChannelTab() const { return m_pSelectedChannelTab; }
    MonitorControlTab* monitorControlTab() const { return m_pMonitorControlTab; }
    Ui_CenterSection* form() const { return m_pUi; }

public slots:
    void updateTab();
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

private:
    Ui_CenterSection* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    int m_currentTab = -1;
    SelectedChannelTab* m_pSelectedChannelTab;
    MonitorControlTab* m_pMonitorControlTab;
    int m_fsAddress;
};
