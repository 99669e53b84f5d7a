/*
 * Section curves come from calcSectionCoef and sectionMagnitudeDb sampled at the grid frequencies,
 * so setPoints must run before any curve, handle or pixel mapping yields anything. Drawing puts
 * grid point i at column left + i * columnStep, and getPoint, getPointFrequency and getPointGain
 * share that mapping, so a handle dragged to a pixel reads back the grid frequency and gain drawn
 * there.
 */
#include "EqualizerGraphWidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QThread>

#include <cmath>

#include "GraphPixel.h"
#include "SectionCoef.h"

EqualizerGraphWidget::EqualizerGraphWidget(QWidget* parent, IMemAPI* api, unsigned int minFreq,
                                           unsigned int maxFreq, float minGain, float maxGain)
    : QWidget(parent)
    , m_api(api)
    , m_minFreq(minFreq)
    , m_maxFreq(maxFreq)
    , m_minGain(minGain)
    , m_maxGain(maxGain)
{
    // The 7-point font sizes the handle labels that drawHandle measures.
    QFont f = font();
    f.setPointSize(7);
    setFont(f);
    connect(this, &EqualizerGraphWidget::_updateValue, this, &EqualizerGraphWidget::updateValue,
            Qt::QueuedConnection);
}

void EqualizerGraphWidget::setPoints(int n)
{
    if (n < 2) {
        n = 0;
    }
    if (n == m_points) {
        return;
    }
    m_frequencies.clear();
    m_points = n;
    if (n == 0) {
        return;
    }
    // Example: 20 Hz to 20000 Hz with n 4 gives ratio 10 and the grid 20, 200, 2000, 20000.
    const double ratio = std::pow(static_cast<double>(m_maxFreq) / m_minFreq, 1.0 / (n - 1));
    m_frequencies.reserve(n);
    double f = m_minFreq;
    m_frequencies.append(f);
    for (int i = 0; i < n - 2; ++i) {
        f *= ratio;
        m_frequencies.append(f);
    }
    // The last point is the maximum itself rather than the last product, so rounding in the
    // repeated multiplication cannot move the top edge.
    m_frequencies.append(m_maxFreq);
}

QList<double> EqualizerGraphWidget::getCurveList(int fs, float freq, float gain, float q, int type,
                                                 int curveType) const
{
    QList<double> curve;
    curve.reserve(m_points);
    // A gain of exactly 0 returns m_points zeros without computing coefficients.
    if (gain == 0.0f) {
        for (int i = 0; i < m_points; ++i) {
            curve.append(0.0);
        }
        return curve;
    }
    SectionCoef coef{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    calcSectionCoef(&coef, fs, type, curveType, q, gain, freq);
    for (double f : m_frequencies) {
        curve.append(sectionMagnitudeDb(coef, f, fs));
    }
    // Show a bell's peak and a notch's depth at the handle's column, whether or not a grid point hits the
    // centre.
    if (type == EqBell || type == EqNotchBandPass) {
        // With the grid 20, 200, 2000, 20000 a bell at 1000 Hz writes its gain into point 2; above
        // 20000 Hz no point is set.
        const int i = gridIndexAtOrAbove(freq);
        if (i >= 0) {
            curve[i] = gain;
        }
    }
    return curve;
}

QList<double> EqualizerGraphWidget::mergeCurveList(int n,
                                                   std::initializer_list<const QList<double>*> curves) const
{
    QList<double> sum;
    if (n <= 0 || curves.size() == 0) {
        return sum;
    }
    sum.reserve(n);
    // Example: curves of 3 and 2 values with n 3 give a third value taken from the first curve
    // alone; null curve pointers are skipped.
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        for (const QList<double>* c : curves) {
            if (c && i < c->size()) {
                v += c->at(i);
            }
        }
        sum.append(v);
    }
    return sum;
}

int EqualizerGraphWidget::columnStep(const QRect& rect) const
{
    // Step 2 needs 2n - 1 pixels because the last point lands at left + 2(n - 1); with 100 points
    // a 199-pixel rectangle gives 2 and a 198-pixel one gives 1.
    return rect.right() - rect.left() + 1 >= 2 * m_points - 1 ? 2 : 1;
}

int EqualizerGraphWidget::gridIndexAtOrAbove(float freq) const
{
    for (int i = 0; i < m_frequencies.size(); ++i) {
        if (m_frequencies.at(i) >= freq) {
            return i;
        }
    }
    return -1;
}

int EqualizerGraphWidget::gainRow(const QRect& rect, float gain) const
{
    const float h = static_cast<float>(rect.bottom() - rect.top() + 1);
    // The maximum gain maps to the top row and the minimum to one row below the bottom; with -20
    // to +20 dB and 41 rows, 0 dB sits 20.5 rows down before graphPixel.
    return graphPixel(rect.top() + h * (m_maxGain - gain) / (m_maxGain - m_minGain));
}

void EqualizerGraphWidget::drawGraph(QPainter* painter, const QRect& rect, const QColor& colour,
                                     const QList<double>& curve)
{
    painter->save();
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->setPen(QPen(colour, 1, Qt::SolidLine));
    if (m_points > 0) {
        const int h = rect.bottom() - rect.top() + 1;
        const double span = m_maxGain - m_minGain;
        // y0 is the 0 dB row; each point becomes a vertical line from it to the curve value, so
        // boosts rise above it and cuts hang below it.
        const int y0 = graphPixel(rect.top() + static_cast<float>(h) * m_maxGain / (m_maxGain - m_minGain));
        const int step = columnStep(rect);
        const int n = std::min(m_points, static_cast<int>(curve.size()));
        for (int i = 0; i < n; ++i) {
            const int x = rect.left() + i * step;
            const int y = graphPixel(rect.top() + h * ((m_maxGain - curve.at(i)) / span));
            painter->drawLine(x, y0, x, y);
        }
    }
    painter->restore();
}

void EqualizerGraphWidget::drawHandle(QPainter* painter, const QRect& rect, const QColor& colour,
                                      const QString& label, float freq, float gain)
{
    bool ok = false;
    const QPoint p = getPoint(rect, freq, gain, &ok);
    if (!ok) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(colour));
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    // A 4-by-4 dot around the point; the label goes below a handle at 0 dB or above, and above a
    // handle with negative gain.
    painter->drawEllipse(QRect(QPoint(p.x() - 2, p.y() - 2), QPoint(p.x() + 1, p.y() + 1)));
    const QSize size = fontMetrics().size(Qt::TextSingleLine, label);
    const int top = gain >= 0.0f ? p.y() + 3 : p.y() - 3 - size.height();
    painter->drawText(QRect(p.x() - size.width() / 2, top, size.width(), size.height()),
                      Qt::AlignCenter | Qt::TextSingleLine, label);
    painter->restore();
}

QPoint EqualizerGraphWidget::getPoint(const QRect& rect, float freq, float gain, bool* ok) const
{
    const int i = gridIndexAtOrAbove(freq);
    if (ok) {
        *ok = i >= 0;
    }
    if (i < 0) {
        return QPoint(0, 0);
    }
    return QPoint(rect.left() + i * columnStep(rect), gainRow(rect, gain));
}

float EqualizerGraphWidget::getPointFrequency(const QRect& rect, const QPoint& point) const
{
    // Integer division truncates toward zero, so a point less than one step left of the rectangle
    // still gives index 0; with step 2, x = left + 5 gives point 2.
    const int i = (point.x() - rect.left()) / columnStep(rect);
    if (i < 0) {
        return static_cast<float>(m_minFreq);
    }
    if (i >= m_points) {
        return static_cast<float>(m_maxFreq);
    }
    return static_cast<float>(m_frequencies.at(i));
}

float EqualizerGraphWidget::getPointGain(const QRect& rect, const QPoint& point) const
{
    const int y = point.y();
    if (y < rect.top()) {
        return m_maxGain;
    }
    if (y >= rect.bottom() + 1) {
        return m_minGain;
    }
    const float h = static_cast<float>(rect.bottom() - rect.top() + 1);
    // Example: -20 to +20 dB, top 0 and 40 rows: y 10 gives -20 + 40 * 0.75 = 10 dB.
    return m_minGain + (m_maxGain - m_minGain) * (1.0f - static_cast<float>(y - rect.top()) / h);
}

void EqualizerGraphWidget::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Any registered address repaints the whole graph; none is filtered out.
    update();
}
