// The first view: the channel section, the centre section and the user key section, and the one consumer of
// the channel level, gain-reduction and compressor-output meter streams. It requests them while it is shown
// and the editor is online, renews the requests every 8000 ms, and passes each changed value on.
#pragma once

#include <array>

#include <QTimer>

#include "EditorView.h"
#include "EditorWindow.h"
#include "IMemAPIValueObserver.h"
#include "IVeskMeterObserver.h"

class CenterSection;
class ChannelSection;
class CustomSection;
class Ui_MainView;

class MainView : public EditorView, public IMemAPIValueObserver, public IVeskMeterObserver
{
    Q_OBJECT

public:
    static constexpr int kStrips = 8;
    static constexpr int kMeterInterval = 8000;
    static constexpr int kMeterRate = 30;
    // The gain reduction shown while nothing reduces (compressor off, no data).
    static constexpr int kIdleGainReduction = 126;

    MainView(EditorWindow* window, VeskMemAPI* memAPI);
    ~MainView() override;
    MainView(const MainView&) = delete;
    MainView& operator=(const MainView&) = delete;

    void selectStrip(int ch);
    void setShowVoiceOver(int ch, bool show);
    void showVoiceOver();
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    void setLockSPLLevel(bool lock);
    void channelCopy();
    void channelPaste();
    void initCUE58Button();

    int selectedStrip() const { return m_selectedStrip; }
    ChannelSection* channelSection() const { return m_pChannelSection; }
    CenterSection* centerSection() const { return m_pCenterSection; }
    CustomSection* customSection() const { return m_pCustomSection; }
    const QTimer& meterTimer() const { return m_meterTimer; }

public slots:
    void updateValue(int address, int x, int y) override;
    void updateMeter() override;
    void meterTimeout();
    void updateOnline();

signals:
    void _updateValue(int address, int x, int y);
    void _updateMeter();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The main window's online flag as last announced (false without a window); tests play the connection
    // through it. Cached so that hide events during the window's own destruction never call into it.
    virtual bool isOnline() const;

private:
    void startMeters();
    void stopMeters();

    Ui_MainView* m_pUi;
    int m_selectedStrip = 0;
    QTimer m_meterTimer;
    std::array<int, kStrips> m_channelLevels{};
    int m_selectedLevel = 0;
    int m_gainReduction = kIdleGainReduction;
    int m_compressorOutput = 0;
    ChannelSection* m_pChannelSection;
    CenterSection* m_pCenterSection;
    CustomSection* m_pCustomSection;
    int m_compOnAddress;
    bool m_windowOnline = false;
};
