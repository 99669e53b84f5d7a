// The left block of the main view: eight channel strips with a white frame around the selected one, and the
// cover that replaces strips 5-8 at the two highest sample rates (only four strips exist there).
#pragma once

#include <array>

#include <QWidget>

#include "IMemAPIValueObserver.h"

class ChEdit;
class ChannelStrip;
class EditorWindow;
class Ui_ChannelSection;
class VeskMemAPI;

class ChannelSection : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    static constexpr int kStrips = 8;
    static constexpr int kPitch = 55;
    // From this sample-rate index on, only strips 1-4 exist.
    static constexpr int kFourStripFs = 4;

    ChannelSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memory);
    ~ChannelSection() override;
    ChannelSection(const ChannelSection&) = delete;
    ChannelSection& operator=(const ChannelSection&) = delete;

    void selectStrip(int ch);
    void setShowVoiceOver(int ch, bool show);
    void setChannelMeter(int ch, int value);
    void channelCopy();
    void channelPaste();
    void refreshView();

    int selectedStrip() const { return m_selectedStrip; }
    ChannelStrip* strip(int ch) const { return ch >= 0 && ch < kStrips ? m_strips[ch] : nullptr; }
    Ui_ChannelSection* form() const { return m_pUi; }

public slots:
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

private:
    Ui_ChannelSection* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    std::array<ChannelStrip*, kStrips> m_strips{};
    int m_selectedStrip = 0;
    int m_lastFs = -1;
    ChEdit* m_pChEdit;
    int m_fsAddress;
};
