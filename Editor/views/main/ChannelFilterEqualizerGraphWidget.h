// Response of one input channel's high-pass and low-pass filter and four-band EQ over 20 Hz..20 kHz and
// -20..+20 dB: the filter sum and the band sum as two interleaved translucent bar fields. The strip variant
// only draws; the interactive variant (selected channel tab) has six handles to drag and whose Q the wheel
// steps. Every value is read from and written to the memory interface.
#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

#include <string>

#include "EqualizerGraphWidget.h"

class ChannelFilterEqualizerGraphWidget : public EqualizerGraphWidget
{
    Q_OBJECT

public:
    enum Handle {
        NoHandle = 0,
        HpfHandle = 1,
        LpfHandle = 2,
        Band1Handle = 3,
        Band2Handle,
        Band3Handle,
        Band4Handle
    };

    ChannelFilterEqualizerGraphWidget(QWidget* parent, IMemAPI* api, bool interactive, int margin);
    ~ChannelFilterEqualizerGraphWidget() override;

    // Observes channel (0..7) from now on; a negative channel observes nothing.
    void selectChannel(int channel);
    int channel() const { return m_channel; }
    int activeHandle() const { return m_activeHandle; }

    // Handle at a widget position, 0 when none is within 6 pixels (Manhattan); offset = position - handle.
    int getHandle(const QPoint& position, QPoint* offset) const;

    QRect filterRect() const;
    QRect equalizerRect() const;
    QRect handleRect() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell
    {
        int address;
        int y;
    };
    struct Addresses
    {
        int hpfOn, hpfFreq, lpfOn, lpfFreq, eqOn, curveType, freq, gain, qPeak, qShelv, qNotch, type;
    };
    // What one band draws and where its handle sits.
    struct Band
    {
        int filterType;
        float freq;
        float gain;
        float q;
        bool notch;
    };

    void observe(bool on);
    bool interactiveEnabled() const;
    int value(int address, int y) const;
    double number(int address, int y) const;
    double frequency(int address, int y) const;
    Band band(int b) const;
    // The Q parameter the wheel steps over a band handle; address -1 for none.
    Cell wheelTarget(int handle) const;
    void writeDrag(const QPoint& point);

    bool m_interactive;
    int m_margin;
    int m_channel = 0;
    int m_activeHandle = NoHandle;
    QPoint m_grabOffset;
    Addresses m_addr;
    QVector<Cell> m_observed;
};
