/*
 * Holds a one-column selection over lists of cell widgets, together with the geometry to outline
 * it. The host drives it with anchor on press, follow on move and clear on release, and draws the
 * outline with paintFrame.
 */
#include "ColumnSelection.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QWidget>

ColumnSelection::ColumnSelection(QWidget* host)
    : m_host(host)
{
}

int ColumnSelection::addColumn(const QList<QWidget*>& cells)
{
    m_columns.append(cells);
    // The returned number is the new size, so the first column added is 1 and 0 stays free to mean
    // no selection.
    return m_columns.size();
}

const QList<QWidget*>& ColumnSelection::cells(int column) const
{
    // Column 0 (no selection) and any unknown number give this shared empty list, so callers can
    // test isEmpty instead of checking the number.
    static const QList<QWidget*> none;
    return column >= 1 && column <= m_columns.size() ? m_columns.at(column - 1) : none;
}

bool ColumnSelection::locate(const QObject* cell, int* column, int* row) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        const QList<QWidget*>& cells = m_columns.at(c);
        for (int r = 0; r < cells.size(); ++r) {
            if (static_cast<const QObject*>(cells.at(r)) == cell) {
                *column = c + 1;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

bool ColumnSelection::anchor(const QObject* cell)
{
    int column = 0;
    int row = -1;
    if (!locate(cell, &column, &row)) {
        return false;
    }
    m_column = column;
    m_start = row;
    // An end of -1 keeps hasRange false until the pointer moves onto another row of the same
    // column.
    m_end = -1;
    return true;
}

int ColumnSelection::rowAt(const QWidget* watched, const QPointF& pos) const
{
    if (!isActive()) {
        return -1;
    }
    // Mapped through the host because the pointer has usually left the watched cell; a point over
    // a cell's own child widget gives -1, since only the cells are in the list.
    const QPoint inHost = watched->mapTo(m_host, pos.toPoint());
    QWidget* child = m_host->childAt(inHost);
    return child ? cells(m_column).indexOf(child) : -1;
}

bool ColumnSelection::follow(const QWidget* watched, const QPointF& pos)
{
    const int row = rowAt(watched, pos);
    // An unchanged row, including staying at -1 off the column, needs no repaint.
    if (row == m_end) {
        return false;
    }
    m_end = row;
    return true;
}

void ColumnSelection::clear()
{
    m_column = 0;
    m_start = -1;
    m_end = -1;
}

QRect ColumnSelection::frame(const QWidget* host, const QWidget* reference, int pitch, int firstRow,
                             int lastRow)
{
    const QPoint p = reference->mapTo(host, QPoint(0, 0));
    // Example: a row-0 cell at (10,20) in the host, 16 by 16, pitch 17, rows 2 to 4: top left
    // (9,53), bottom right (25,103).
    const QPoint topLeft(p.x() - 1, p.y() + pitch * firstRow - 1);
    const QPoint bottomRight(p.x() + reference->width() - 1,
                             p.y() + pitch * lastRow + reference->height() - 1);
    if (bottomRight.x() < topLeft.x() || bottomRight.y() < topLeft.y()) {
        return QRect();
    }
    return QRect(topLeft, bottomRight);
}

void ColumnSelection::paintFrame(QPainter& painter, int pitch) const
{
    const QList<QWidget*>& column = cells(m_column);
    if (!hasRange() || column.isEmpty()) {
        return;
    }
    const QRect outline = frame(m_host, column.first(), pitch, top(), bottom());
    if (outline.isNull()) {
        return;
    }
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    painter.restore();
}

int ColumnSelection::execMenu(QWidget* host, QWidget* under, const QStringList& entries)
{
    // The guard becomes null if the host, and the menu with it, is destroyed while exec runs; the
    // delete of a null pointer then does nothing.
    QPointer<QMenu> menu = new QMenu(host);
    menu->setFont(under->font());
    for (const QString& entry : entries) {
        menu->addAction(entry);
    }
    // Taken before exec, so the chosen action maps back to the position of its entry.
    const QList<QAction*> actions = menu->actions();
    QAction* chosen = menu->exec(under->mapToGlobal(QPoint(0, under->height())));
    const int position = chosen ? actions.indexOf(chosen) : -1;
    delete menu.data();
    return position;
}
