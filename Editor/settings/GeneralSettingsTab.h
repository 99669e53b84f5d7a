// The "General" tab of the global settings: word clock source, emergency mode, the main monitor's behaviour
// at launch and at a scene recall, and the talkback dim link, all bound controls. The tab itself only decides
// which lock-status cell shows: while online, the one of the chosen word clock source; otherwise none, so
// each cell lets the "---" beneath it show. GUI thread only, except updateValue, which may be called on any
// thread.
#pragma once

#include <QWidget>

#include "IMemAPIValueObserver.h"

class EditorWindow;
class Ui_GeneralSettingsTab;
class VeskMemAPI;

class GeneralSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    static constexpr int kDevWclkSource = 178;
    static constexpr int kSources = 5;

    GeneralSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~GeneralSettingsTab() override;
    GeneralSettingsTab(const GeneralSettingsTab&) = delete;
    GeneralSettingsTab& operator=(const GeneralSettingsTab&) = delete;

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y) override;
    void updateWordClockSource();

private:
    Ui_GeneralSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
};
