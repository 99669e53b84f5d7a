// One compact console strip of the channel section: processing order with its indicators, small filter/EQ and
// compressor curves, PFL, AFL, MUTE, pan, talk state, fader with level bar and readout, and the channel name.
// Clicking into it selects the strip; its context menu copies, pastes and resets the whole channel.
#pragma once

#include "AbstractChStripModule.h"
#include "AbstractMenuModule.h"

class ChEdit;
class ChannelCompressorGraphWidget;
class ChannelFilterEqualizerGraphWidget;
class EditorWindow;
class MeterBar;
class QMouseEvent;
class QRegExpValidator;
class Ui_ChannelStrip;

class ChannelStrip : public AbstractChStripModule, public AbstractMenuModule
{
    Q_OBJECT

public:
    // Effect codes of the processing order: 1 filter, 2 EQ, 3 compressor, 4 insert, 5 fader.
    static constexpr int kEffectSlots = 5;

    // edit is shared by all strips and outlives them; window may be null (nothing to select then).
    ChannelStrip(QWidget* parent, EditorWindow* window, VeskMemAPI* memory, int ch, ChEdit* edit);
    ~ChannelStrip() override;
    ChannelStrip(const ChannelStrip&) = delete;
    ChannelStrip& operator=(const ChannelStrip&) = delete;

    void setShowVoiceOver(bool show);
    void setChannelMeter(int value);
    void updateEffectOrder();

    Ui_ChannelStrip* form() const { return m_pUi; }
    MeterBar* levelBar() const { return m_pLevelBar; }
    ChannelFilterEqualizerGraphWidget* equalizerGraph() const { return m_pEqualizerGraph; }
    ChannelCompressorGraphWidget* compressorGraph() const { return m_pCompressorGraph; }

public slots:
    void chCopy();
    void chPaste();
    void chDefault();
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showMenu(QMouseEvent* event);
    void selectThisStrip();
    void updateVoiceOverLabels();
    void observe(bool on);

    Ui_ChannelStrip* m_pUi;
    EditorWindow* m_pWindow;
    ChannelFilterEqualizerGraphWidget* m_pEqualizerGraph;
    ChannelCompressorGraphWidget* m_pCompressorGraph;
    MeterBar* m_pLevelBar;
    ChEdit* m_pChEdit;
    QRegExpValidator* m_pNameValidator;
};
