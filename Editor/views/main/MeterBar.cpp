/*
 * Paints the bar from the stored value. setMeterValue repaints only on change. paintEvent turns
 * the value into rows on a scale whose height is the widget height minus 6: it draws the over mark
 * first, then a yellow segment above value 105, then a green one from there to the bottom.
 */
#include "MeterBar.h"

#include <QPainter>

namespace {

// Thousandths of the scale height for values 0..126; 0..39 are never drawn.
constexpr short kLevelTable[MeterBar::kTableSize] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   14,  15,  16,  16,  17,  18,  18,  19,  20,  20,  21,  22,  23,  23,  24,  25,  25,
    26,  28,  28,  29,  30,  30,  31,  32,  32,  33,  34,  34,  37,  40,  44,  49,  54,  60,  67,
    74,  83,  91,  99,  109, 120, 130, 142, 153, 166, 180, 193, 206, 221, 236, 252, 268, 285, 302,
    320, 338, 356, 375, 395, 415, 435, 456, 477, 499, 522, 544, 567, 590, 613, 636, 658, 681, 704,
    727, 749, 771, 795, 818, 840, 862, 886, 908, 931, 953, 977, 1000};

constexpr int kLowest = 40;
constexpr int kYellowFrom = 106;
constexpr int kTop = 126;
constexpr int kOver = 127;

void fill(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2)
{
    // The outlined rectangle covers rows y1..y2 + 1; a top below that bottom (no rows at all) would still
    // come out as one row.
    if (y1 > y2 + 1 || x1 > x2 + 1) {
        return;
    }
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    const QRect r(QPoint(x1, y1), QPoint(x2, y2));
    painter.drawRects(&r, 1);
}

// Rounds to the nearest row: a fraction of 0.5 on a scale of 198 rows gives int(99.5 + 0.5), which
// is 100 rows.
int rows(int value, double scaleHeight)
{
    return int(MeterBar::levelFraction(value) * scaleHeight + 0.5);
}

} // namespace

MeterBar::MeterBar(QWidget* parent)
    : QWidget(parent)
{
}

double MeterBar::levelFraction(int value)
{
    // Values outside the table give 0, so their column has no rows.
    if (value < 0 || value >= kTableSize) {
        return 0.0;
    }
    return kLevelTable[value] / 1000.0;
}

void MeterBar::setMeterValue(int value)
{
    if (value != m_meterValue) {
        m_meterValue = value;
        update();
    }
}

void MeterBar::paintEvent(QPaintEvent*)
{
    int v = m_meterValue;
    if (v <= 0) {
        return;
    }
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (v >= kOver) {
        fill(painter, QColor(255, 0, 0), 0, 0, w - 2, 2);
        // After the red mark the column is drawn full, as for 126.
        v = kTop;
    }
    if (v < kLowest) {
        return;
    }
    const double scaleHeight = h - 6;
    if (v >= kYellowFrom) {
        // The yellow segment ends one row above the green top, since the pen adds a row below y2,
        // so the two meet without overlap.
        fill(painter, QColor(255, 204, 0), 0, h - rows(v, scaleHeight), w - 2,
             h - 2 - rows(105, scaleHeight));
        v = 105;
    }
    fill(painter, QColor(38, 166, 91), 0, h - rows(v, scaleHeight), w - 2, h - 2);
}
