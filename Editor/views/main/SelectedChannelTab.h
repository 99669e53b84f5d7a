// The "Selected Channel" page of the centre section: the full editor of the strip selected in the main view.
// The form's controls are bound by name; this class rebinds them to the selected strip, switches the Q knobs
// of the EQ bands between the peak, shelf and notch parameters, lays out the signal-chain labels, shows the
// curve-type colour, the insert routing captions, the meters and the talk state.
#pragma once

#include <array>

#include "AbstractChStripModule.h"
#include "AbstractMenuModule.h"

class ChannelCompressorGraphWidget;
class ChannelFilterEqualizerGraphWidget;
class EditorWindow;
class GainReductionBar;
class MeterBar;
class QRegExpValidator;
class Ui_SelectedChannelTab;

class SelectedChannelTab : public AbstractChStripModule, public AbstractMenuModule
{
    Q_OBJECT

public:
    static constexpr int kChannels = 8;

    // window may be null: the send-destination menu then never counts the editor as busy.
    SelectedChannelTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memory);
    ~SelectedChannelTab() override;
    SelectedChannelTab(const SelectedChannelTab&) = delete;
    SelectedChannelTab& operator=(const SelectedChannelTab&) = delete;

    void selectStrip(int strip);
    void setShowVoiceOver(int channel, bool show);
    void showVoiceOver();
    void setChannelMeter(int level);
    void setGainReduction(int value);
    void setCompressorOutputMeter(int level);
    void existRtnSourceChannel();
    void existSndDestChannel();

    void updateEffectOrder();
    void updateEQCurveTypeColor();
    void changeEqQAddress();

    bool voiceOverFlag(int channel) const
    {
        return channel >= 0 && channel < kChannels && m_voiceOver[channel];
    }
    Ui_SelectedChannelTab* form() const { return m_pUi; }
    MeterBar* levelBar() const { return m_pLevelBar; }
    GainReductionBar* gainReductionBar() const { return m_pGainReductionBar; }
    MeterBar* compressorOutputBar() const { return m_pCompOutBar; }
    ChannelFilterEqualizerGraphWidget* equalizerGraph() const { return m_pEqualizerGraph; }
    ChannelCompressorGraphWidget* compressorGraph() const { return m_pCompressorGraph; }

public slots:
    void updateValue(int address, int x, int y) override;
    void selectRtnSource();
    void selectSndDestination();

signals:
    void _updateValue(int address, int x, int y);

private:
    class BusyState;

    // The five registrations of the selected strip besides the effect and send-destination sets.
    void observeStrip(int strip, bool on);
    void redrawVoiceOver();
    void refreshRoutingCaptions();

    Ui_SelectedChannelTab* m_pUi;
    EditorWindow* m_pWindow;
    std::array<bool, kChannels> m_voiceOver{};
    ChannelFilterEqualizerGraphWidget* m_pEqualizerGraph;
    ChannelCompressorGraphWidget* m_pCompressorGraph;
    MeterBar* m_pLevelBar;
    GainReductionBar* m_pGainReductionBar;
    MeterBar* m_pCompOutBar;
    QRegExpValidator* m_pNameValidator;
    BusyState* m_pBusyState;
    // -1 until the first selectStrip: nothing to withdraw then.
    int m_observedStrip = -1;
};
