/*
 * Maps a gain-reduction meter value to a bar height through a table of empty fractions and fills
 * that many rows from the top in orange; the initial value 126 draws nothing.
 */
#include "GainReductionBar.h"

#include <QPainter>

#include "GraphPixel.h"

namespace {

const QColor kBar(255, 153, 0, 255);
constexpr int kFullFrom = 85;
constexpr int kEmptyFrom = 126;

// Empty fraction for meter values 86..126.
const double kEmptyFraction[kEmptyFrom - kFullFrom] = {
    0.001, 0.013, 0.024, 0.035, 0.046, 0.057, 0.068, 0.079, 0.09,  0.101, 0.112, // 86..96
    0.131, 0.149, 0.168, 0.186, 0.205, 0.223, 0.242, 0.26,  0.279, 0.297, 0.316, // 97..107
    0.334, 0.371, 0.408, 0.445, 0.482, 0.519, 0.556, 0.593, 0.63,  0.667, 0.704, // 108..118
    0.741, 0.778, 0.815, 0.852, 0.889, 0.926, 0.963, 1.0, // 119..126
};

} // namespace

GainReductionBar::GainReductionBar(QWidget* parent)
    : QWidget(parent)
{
}

void GainReductionBar::setGainReductionValue(int value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    update();
}

double GainReductionBar::emptyFraction(int value)
{
    if (value <= kFullFrom) {
        return 0.0;
    }
    if (value >= kEmptyFrom) {
        return 1.0;
    }
    // Value 86 reads index 0 and value 125 reads index 39.
    return kEmptyFraction[value - kFullFrom - 1];
}

int GainReductionBar::barHeight(int value, int h)
{
    // Negative values and values above 125 give no bar before the table is consulted.
    if (value < 0 || value > kEmptyFrom - 1) {
        return 0;
    }
    return graphPixel(h * (1.0 - emptyFraction(value)) + 0.5);
}

void GainReductionBar::paintEvent(QPaintEvent*)
{
    const int h = barHeight(m_value, height());
    // Skips creating a painter when nothing would be filled.
    if (h <= 0) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), h), kBar);
}
