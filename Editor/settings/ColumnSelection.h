// The right-button drag down one column of a settings tab's cells (speaker matrix inputs, user keys, GPI
// rows): the selection state, the hit test through the host, the white frame in the gaps around the selected
// rows and the menu under the top row. The host tab keeps its event filter: it decides which events it
// consumes, what it greys and what a menu choice writes, and calls these pieces on the GUI thread.
//
// Typical use in a host's eventFilter: right press -> anchor(cell); move with the right button held ->
// follow(cell, position), repaint when it returns true; right release -> when hasRange(), execMenu(host,
// cells(column())[top()], entries) and write rows top() to bottom(); then clear(). paintEvent -> paintFrame.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>

class QObject;
class QPainter;
class QWidget;

class ColumnSelection
{
public:
    // Row pitch of the settings forms' cell grids: 16-pixel cells with one-pixel gaps.
    static constexpr int kRowPitch = 17;

    explicit ColumnSelection(QWidget* host);

    // Adds a column of cells, row 0 first; columns are numbered from 1 in the order added.
    int addColumn(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells(int column) const;
    // The first column (in the order added) holding cell, and its row there; false when none does.
    bool locate(const QObject* cell, int* column, int* row) const;

    // Starts a selection on cell: its column, start row its row, no end yet. False, and nothing changes,
    // when the cell is in no column. A selection in progress is replaced.
    bool anchor(const QObject* cell);
    // The row of the active column under pos (in watched's coordinates, rounded to whole pixels), found as
    // the host's deepest visible child there; -1 over anything else (another column, a gap, a hidden row).
    int rowAt(const QWidget* watched, const QPointF& pos) const;
    // Moves the end to rowAt(watched, pos); true when it changed (the host then repaints).
    bool follow(const QWidget* watched, const QPointF& pos);
    // Back to no selection.
    void clear();

    bool isActive() const { return m_column != 0; }
    int column() const { return m_column; }
    int start() const { return m_start; }
    int end() const { return m_end; }
    // A range: start and end both rows, and different.
    bool hasRange() const { return m_start >= 0 && m_end >= 0 && m_start != m_end; }
    int top() const { return qMin(m_start, m_end); }
    int bottom() const { return qMax(m_start, m_end); }

    // The outline one pixel outside rows firstRow..lastRow of a column whose row-0 cell is reference, rows
    // pitch pixels apart, in host coordinates (as QPainter::drawRect takes it with a one-pixel pen). Empty
    // when the rows are reversed.
    static QRect frame(const QWidget* host, const QWidget* reference, int pitch, int firstRow, int lastRow);
    // Draws the white outline of the current range of the active column (nothing without a range).
    void paintFrame(QPainter& painter, int pitch = kRowPitch) const;

    // A menu of entries in under's font, as a child of host, run modally at under's lower left corner; the
    // position of the chosen entry, or -1 when it closed without a choice.
    static int execMenu(QWidget* host, QWidget* under, const QStringList& entries);

private:
    QWidget* m_host;
    QList<QList<QWidget*>> m_columns;
    int m_column = 0;
    int m_start = -1;
    int m_end = -1;
};
