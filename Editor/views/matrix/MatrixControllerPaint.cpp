// Painting of the crosspoint grid: every cell from the memory, then the translucent shading that spares the
// pointer's row and column or the dragged block.
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStaticText>
#include <algorithm>
#include <vector>

#include "MatrixController.h"

// Paints in two passes. First every cell comes from the memory. Then, while the pointer is
// strictly inside the widget, a shade of the overlay colour is laid over the whole grid at alpha
// m_fadeLevel, with holes cut out where the grid should stay bright. A pointer on the border or
// outside leaves the cells unshaded.
void MatrixController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawPressedButton(&painter);

    const QPoint p = m_pointer;
    if (p.x() <= 0 || p.x() >= width() || p.y() <= 0 || p.y() >= height() || m_outside) {
        return;
    }
    // This snaps the pointer to the origin of its cell. For example, a pointer at x 60 gives 60 /
    // 25 = 2, and 2 × 25 = 50.
    const int x = (p.x() / kPitchX) * kPitchX;
    const int y = (p.y() / kPitchY) * kPitchY;
    QImage shade(size(), QImage::Format_ARGB32_Premultiplied);
    QColor overlay = m_overlayColor;
    overlay.setAlpha(m_fadeLevel);
    shade.fill(overlay);
    {
        QPainter clear(&shade);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        // The block is spared only once the drag has left its anchor cell. While the drag is still
        // on the anchor cell, the shade spares the cross through that cell.
        if (m_dragging && m_rangeValid && getPointToMatrixNo(p) != m_anchor) {
            drawDragSelectTetragon(&clear);
        } else {
            // Clear mode ignores the colour. The strip runs from x − 1 to x + 24, so it covers the
            // 24-pixel cell and the one-pixel gap on each side.
            clear.fillRect(QRect(QPoint(x - 1, 0), QPoint(x + kCellWidth, height() - 1)), overlay);
            clear.fillRect(QRect(QPoint(0, y - 1), QPoint(width() - 1, y + kCellHeight)), overlay);
        }
    }
    painter.drawImage(0, 0, shade);
}

// Cuts the dragged rectangle out of the shade, from the anchor cell to the cell under the pointer.
// The column count here comes from the widget width, so 399 pixels gives (399 + 1) / 25 = 16
// columns.
void MatrixController::drawDragSelectTetragon(QPainter* painter)
{
    const int columns = (width() + 1) / kPitchX;
    const int current = getPointToMatrixNo(m_pointer);
    if (m_anchor < 0 || current < 0) {
        return;
    }
    const int r1 = m_anchor / columns;
    const int c1 = m_anchor % columns;
    const int r2 = current / columns;
    const int c2 = current % columns;
    const int rmin = std::min(r1, r2);
    const int rmax = std::max(r1, r2);
    const int cmin = std::min(c1, c2);
    const int cmax = std::max(c1, c2);
    // With 16 columns, anchor 3 and pointer cell 37 span rows 0–2 and columns 3–5. The hole then
    // runs from pixel 74 to 149 across and from 0 to 50 down. Columns and rows at the grid edge
    // start at 0 rather than −1.
    const int left = cmin > 0 ? cmin * kPitchX - 1 : 0;
    const int right = std::min((cmax + 1) * kPitchX, width()) - 1;
    const int top = rmin > 0 ? rmin * kPitchY - 1 : 0;
    const int bottom = std::min((rmax + 1) * kPitchY, height()) - 1;
    painter->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), m_overlayColor);
}

// Draws a triangle only on strip cells whose value is 2 or 3. A value of 2 puts the base on the
// left edge and 3 puts it on the right edge. The apex sits at the cell centre, 12 pixels in and 8
// pixels down. The brush is put back afterwards, but the pen keeps the triangle colour.
void MatrixController::drawChStripButton(QPainter* painter, int index, const QRect& rect, bool locked)
{
    const int value = getPatch(index);
    if (!isChStrip(index) || (value != 2 && value != 3)) {
        return;
    }
    const QColor colour(locked ? QStringLiteral("#0e0f40") : QStringLiteral("#1d2088"));
    const int edge = value == 2 ? rect.left() : rect.left() + kCellWidth - 1;
    const int top = rect.top();
    const int bottom = rect.top() + kCellHeight - 1;
    const QBrush previous = painter->brush();
    painter->setPen(colour);
    painter->setBrush(colour);
    const QPolygon triangle(
        {QPoint(edge, top), QPoint(rect.left() + 12, top + 8), QPoint(edge, bottom), QPoint(edge, top)});
    painter->drawPolygon(triangle, Qt::WindingFill);
    painter->setBrush(previous);
}

// For a cell that is on, the strip colour takes priority, then cue, then the plain on colour; each
// has a darker locked variant. For a cell that is off, a locked cell is black or cue locked off,
// and a free cell is the off or cue off colour.
void MatrixController::drawPressedButton(QPainter* painter)
{
    // One reading of the lock and cue state per column serves every row of this paint.
    const LockRule rule = lockRule();
    std::vector<int> locks(static_cast<size_t>(m_columns));
    std::vector<int> cues(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c) {
        locks[static_cast<size_t>(c)] = lockOf(rule, c);
        cues[static_cast<size_t>(c)] = isCuePoint(c);
    }
    const QColor black(Qt::black);
    const QColor stripOn(QStringLiteral("#0068b7"));
    const QColor stripLockedOn(QStringLiteral("#003c6a"));
    const QColor text(QStringLiteral("#ffffff"));
    painter->setFont(font());
    QHash<QString, QStaticText> texts;
    for (int i = 0; i < m_cells; ++i) {
        const int column = i % m_columns;
        const int row = i / m_columns;
        const QRect rect(column * kPitchX, row * kPitchY, kCellWidth, kCellHeight);
        const bool locked = locks[static_cast<size_t>(column)] != 0;
        const int cueMask = cues[static_cast<size_t>(column)];
        // A cue column is drawn as cue only while its own cue mode is selected: bit 0 needs
        // m_cueActive and bit 1 needs m_hpCueActive.
        const bool cue = ((cueMask & 1) != 0 && m_cueActive) || ((cueMask & 2) != 0 && m_hpCueActive);
        const bool strip = isChStrip(i);
        const int value = getPatch(i);
        QColor fill;
        if (value != 0) {
            if (strip) {
                fill = locked ? stripLockedOn : stripOn;
            } else if (cue) {
                fill = locked ? m_cueLockedOnColor : m_cueOnColor;
            } else {
                fill = locked ? m_lockedOnColor : m_onColor;
            }
        } else if (locked) {
            fill = cue ? m_cueLockedOffColor : black;
        } else {
            fill = cue ? m_cueOffColor : m_offColor;
        }
        painter->fillRect(rect, fill);
        // Cells that are off get no triangle and no level text.
        if (value == 0) {
            continue;
        }
        drawChStripButton(painter, i, rect, locked);
        // The speaker matrix shows no level text. Only the monitor matrix reads a send level for
        // each cell.
        if (!isMonitor()) {
            continue;
        }
        int x = 0;
        int y = 0;
        getAddressXY(i, &x, &y);
        const std::string level = strip ? m_api->getString(m_stripLevelAddress, stripIndex(x), y, nullptr)
                                        : m_api->getString(m_levelAddress, x, y, nullptr);
        QString shown = QString::fromLocal8Bit(level.c_str());
        // Zero levels are left blank.
        if (shown == QLatin1String("0.0")) {
            continue;
        }
        // Texts of six characters or more are cut to five, so "-12.50" becomes "-12.5".
        if (shown.size() >= 6) {
            shown = shown.left(5);
        }
        // Laid out once per distinct text in this paint: most cells of a grid share a few levels.
        auto laid = texts.find(shown);
        if (laid == texts.end()) {
            QStaticText staticText(shown);
            staticText.setTextFormat(Qt::PlainText);
            staticText.prepare(QTransform(), font());
            laid = texts.insert(shown, staticText);
        }
        const QSizeF size = laid->size();
        painter->setPen(text);
        painter->drawStaticText(QPointF(rect.x() + (rect.width() - size.width()) / 2,
                                        rect.y() + (rect.height() - size.height()) / 2),
                                *laid);
    }
}
