// Base of the two widgets that show one channel strip (the compact strip and the selected-channel page): the
// channel shown, the voice-over switch, the processing indicators, the talk-state labels and the two sets of
// observer registrations they share. It has no widgets of its own; the derived class passes its labels in
// and undoes its registrations before the channel changes and before it is destroyed.
#pragma once

#include <QString>
#include <QWidget>

#include "IMemAPIValueObserver.h"

class QLabel;
class VeskMemAPI;

// Channel-strip parameter addresses, looked up by name once per widget (-1 for a name the memory lacks).
struct ChStripAddress
{
    explicit ChStripAddress(const VeskMemAPI* memory);

    int eqOn, compOn, insertOn, hpfOn, lpfOn, eqType, eqCurveType, eqQPeak, eqQShelv, eqQNotch, effectOrder;
    int coughOn, coughForceOn, insertReturn, meterPosition, devFsInfo;
    int danteOutPatch, analogOutPatch, aesOutPatch;
};

class AbstractChStripModule : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // Indicator text colours: off, filter, EQ, insert, compressor.
    static const char* const kIndicatorColors[5];
    static constexpr int kDanteOutputs = 64;
    static constexpr int kAnalogOutputs = 8;
    static constexpr int kAesOutputs = 16;

    AbstractChStripModule(QWidget* parent, VeskMemAPI* memory);

    int channel() const { return m_channel; }
    bool showVoiceOverFlag() const { return m_showVoiceOver; }

    // Sets only the WindowText role of the widget's palette, in every colour group.
    static void setWindowTextColor(QWidget* widget, int state, const QString& onColor,
                                   const QString& offColor);
    void updateFilterLED(QWidget* indicator);
    void updateEQLED(QWidget* indicator);
    void updateInsertLED(QWidget* indicator);
    void updateCompLED(QWidget* indicator);
    // The switches the indicators follow and the four band types, for the current channel.
    void setEffectObserver(bool on);
    // Every output patch point (Dante, Analog, AES/EBU); the channel plays no part.
    void setSendDestinationObserver(bool on);
    void updateVoiceOver(QLabel* onIcon, QLabel* onLabel, QLabel* offIcon, QLabel* offLabel,
                         QLabel* disableIcon, QLabel* disableLabel);

protected:
    int value(int address, int y = 0) const;

    VeskMemAPI* m_pMemAPI;
    const ChStripAddress m_addr;
    int m_channel = 0;
    bool m_showVoiceOver = false;
};
