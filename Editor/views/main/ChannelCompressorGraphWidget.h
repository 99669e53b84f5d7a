// Static transfer curve of one channel's compressor (output against input level, -72..+18 dB on both axes)
// from its on switch, threshold, ratio, knee and output gain, as a field of vertical bars.
#pragma once

#include <QWidget>

#include "IMemAPIValueObserver.h"

class IMemAPI;

class ChannelCompressorGraphWidget : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    ChannelCompressorGraphWidget(QWidget* parent, IMemAPI* api, int margin);
    ~ChannelCompressorGraphWidget() override;

    // Observes channel (0..7) from now on; a negative channel observes nothing.
    void selectChannel(int channel);
    int channel() const { return m_channel; }

    // Output level in dB for an input level x in dB: threshold t, slope s (1/ratio), knee width kw (0 hard),
    // output gain out.
    static double outputLevel(double x, double t, double s, double kw, double out);

public slots:
    // Any thread: repaints on the GUI thread.
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void observe(bool on);
    double number(int address) const;

    IMemAPI* m_api;
    int m_margin;
    int m_channel = 0;
    int m_on;
    int m_threshold;
    int m_ratio;
    int m_knee;
    int m_outGain;
};
