/*
 * Draws one channel's compressor static curve. Five parameter addresses are looked up once and
 * observed for the selected channel, and any change triggers a repaint. paintEvent reads the
 * switch, threshold, ratio, knee and output gain, turns the ratio into a slope, evaluates
 * outputLevel for every second pixel column and draws each result as a bar rising from the bottom.
 * selectChannel moves the observations from the old channel to the new one.
 */
#include "ChannelCompressorGraphWidget.h"

#include <QPainter>
#include <QThread>

#include <cmath>

#include "GraphPixel.h"
#include "IMemAPI.h"

namespace {

const QColor kCurveOn(255, 153, 0, 128);
const QColor kCurveOff(80, 80, 80, 128);
// Both axes span -72..+18 dB.
constexpr double kLevelBottom = -72.0;
// kLevelBottom plus kLevelSpan gives the top of the range, +18 dB.
constexpr double kLevelSpan = 90.0;
// With the hard knee the infinite ratio still rises slightly, as the processor's largest finite ratio does.
constexpr double kInfiniteRatioHardSlope = 0.0015259021896696422;

} // namespace

ChannelCompressorGraphWidget::ChannelCompressorGraphWidget(QWidget* parent, IMemAPI* api, int margin)
    : QWidget(parent)
    , m_api(api)
    , m_margin(margin)
{
    m_on = api ? api->getAddress("SMD_ITEM_UID_ChProcInCompOn") : -1;
    m_threshold = api ? api->getAddress("SMD_ITEM_UID_ChProcInCompThreshold") : -1;
    m_ratio = api ? api->getAddress("SMD_ITEM_UID_ChProcInCompRatio") : -1;
    m_knee = api ? api->getAddress("SMD_ITEM_UID_ChProcInCompKnee") : -1;
    m_outGain = api ? api->getAddress("SMD_ITEM_UID_ChProcInCompOutGain") : -1;
    // Observes channel 0 from construction, because m_channel starts at 0.
    observe(true);
    connect(this, &ChannelCompressorGraphWidget::_updateValue, this,
            &ChannelCompressorGraphWidget::updateValue, Qt::QueuedConnection);
}

ChannelCompressorGraphWidget::~ChannelCompressorGraphWidget()
{
    observe(false);
}

void ChannelCompressorGraphWidget::observe(bool on)
{
    // Does nothing without an api or for a negative channel, and skips any address that failed to
    // resolve.
    if (!m_api || m_channel < 0) {
        return;
    }
    for (int address : {m_on, m_threshold, m_ratio, m_knee, m_outGain}) {
        if (address < 0) {
            continue;
        }
        if (on) {
            m_api->registerValueObserver(this, address, m_channel, 0);
        } else {
            m_api->unregisterValueObserver(this, address, m_channel, 0);
        }
    }
}

void ChannelCompressorGraphWidget::selectChannel(int channel)
{
    // Unregisters before m_channel changes, because observe() uses the current channel in both
    // directions.
    observe(false);
    m_channel = channel;
    observe(true);
    update();
}

void ChannelCompressorGraphWidget::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Ignores which value changed; every observed change only schedules a repaint.
    update();
}

double ChannelCompressorGraphWidget::number(int address) const
{
    if (!m_api || address < 0 || m_channel < 0) {
        return 0.0;
    }
    return QString::fromStdString(m_api->getString(address, m_channel, 0, nullptr)).toDouble();
}

double ChannelCompressorGraphWidget::outputLevel(double x, double t, double s, double kw, double out)
{
    // Hard-knee example: t -20, s 0.25, out 0 and x -8 give -20 + 12 × 0.25 = -17. Below the
    // threshold the output equals the input plus out.
    double y = x < t ? x : t + (x - t) * s;
    y += out;
    if (kw > 0.0) {
        // The soft-knee term is largest at the threshold, where it is kw/2 × (1 - s), and it fades
        // exponentially on either side. With kw 4 and s 0.25 the curve sits 1.5 dB lower at x = t.
        y -= (kw / 2.0) * (1.0 - s) * std::exp(-std::fabs(x - t) / kw);
    }
    return y;
}

void ChannelCompressorGraphWidget::paintEvent(QPaintEvent*)
{
    const bool bound = m_api && m_channel >= 0;
    const bool on = bound && m_on >= 0 && m_api->getValue(m_on, m_channel, 0, nullptr) != 0;
    const double threshold = number(m_threshold);

    // Slope above the threshold: 1/ratio from the ratio's text ("4.00:1"), 0 for the infinite ratio.
    double inverseRatio = 1.0;
    if (bound && m_ratio >= 0) {
        // A raw ratio value at its maximum is taken as the infinite ratio.
        if (m_api->getValue(m_ratio, m_channel, 0, nullptr) ==
            m_api->getMaximumValue(m_ratio, m_channel, 0, nullptr)) {
            inverseRatio = 0.0;
        } else {
            QString text = QString::fromStdString(m_api->getString(m_ratio, m_channel, 0, nullptr));
            // Removes the last two characters, the ":1" suffix.
            text.chop(2);
            const double ratio = text.toDouble();
            // A ratio without a usable text is drawn as 1:1 rather than divided by zero.
            inverseRatio = ratio > 0.0 ? 1.0 / ratio : 1.0;
        }
    }
    const int knee = bound && m_knee >= 0 ? m_api->getValue(m_knee, m_channel, 0, nullptr) : 0;
    const double kneeWidth = 2.0 * knee;
    const double out = number(m_outGain);
    // For the infinite ratio the slope is 0 with a soft knee and the small fixed slope with a hard
    // knee. A finite ratio keeps its inverse.
    const double slope = inverseRatio != 0.0 ? inverseRatio : knee > 0 ? 0.0 : kInfiniteRatioHardSlope;

    const QRect r(QPoint(m_margin, m_margin), QPoint(width() - 1 - m_margin, height() - 1 - m_margin));
    QPainter painter(this);
    painter.setClipRect(r);
    painter.setPen(QPen(on ? kCurveOn : kCurveOff, 1, Qt::SolidLine));
    if (r.right() - r.left() + 2 < 2) {
        return;
    }
    // One bar on every second pixel. For example, a rect from left 2 to right 97 gives n = (95 +
    // 2) / 2 = 48.
    const int n = (r.right() - r.left() + 2) / 2;
    const int rows = r.bottom() + 1 - r.top();
    for (int i = 0; i < n; ++i) {
        // A single column shows the left end rather than dividing by zero.
        const double x = n > 1 ? static_cast<double>(i) / (n - 1) * kLevelSpan + kLevelBottom : kLevelBottom;
        const double y = outputLevel(x, threshold, slope, knee > 0 ? kneeWidth : 0.0, out);
        // Maps dB to a height in rows before graphPixel. For example, -17 dB over 56 rows gives 56
        // × 55 / 90 ≈ 34.2.
        const int h = graphPixel(rows * (y - kLevelBottom) / kLevelSpan);
        const int column = r.left() + 2 * i;
        painter.drawLine(column, r.bottom() + 1, column, r.bottom() + 1 - h);
    }
}
