/*
 * Implements the right-button range selection that the patch tabs share, with the tab supplying
 * sources, pressRight, canEndRange and openRangeMenu. The state is a group (0 while idle), a start
 * row and a current row (-1 for none). filterRangeEvent sends a right press to pressRight, which
 * may call startMultiSelect; moves with the right button held set the current row; the release
 * opens the tab's menu for the rows between and then clears the state. Each change of state calls
 * update on the tab so its paintEvent redraws the frame.
 */
#include "PatchRangeSelect.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "ColorPushButtonController.h"

PatchRangeSelect::PatchRangeSelect(QWidget* tab, int groupCount)
    : m_pTab(tab)
    , m_groupCount(groupCount)
{
}

bool PatchRangeSelect::filterRangeEvent(QObject* watched, QEvent* event)
{
    if (!qobject_cast<ColorPushButtonController*>(watched)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a right press with the left button up can start a range; pressing right while
        // dragging with the left falls through to the cancel below.
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            return pressRight(watched);
        }
        // Any other press ends a selection and goes on to the button, so a left click still clicks.
        cancelRangeSelect();
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::RightButton)) {
            return false;
        }
        // The position is local to the watched button, which moveRight maps into tab coordinates
        // before looking up the child under it.
        return moveRight(static_cast<QWidget*>(watched), mouse->localPos().toPoint());
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            return false;
        }
        return releaseRight();
    default:
        return false;
    }
}

bool PatchRangeSelect::locate(const QObject* button, int* group, int* row) const
{
    // Starts at 1 because group 0 means no selection, and so never has buttons to match.
    for (int g = 1; g < m_groupCount; ++g) {
        const QList<ColorPushButtonController*>& buttons = sources(g);
        for (int r = 0; r < buttons.size(); ++r) {
            if (buttons.at(r) == button) {
                *group = g;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

void PatchRangeSelect::startMultiSelect(int group, int row)
{
    m_multiSelectGroup = group;
    m_multiSelectStart = row;
    // The current row starts at -1, so a right click released without a move onto another button
    // opens no menu.
    m_multiSelectCurrent = -1;
    m_pTab->update();
}

void PatchRangeSelect::clearMultiSelect()
{
    m_multiSelectGroup = 0;
    m_multiSelectStart = -1;
    m_multiSelectCurrent = -1;
    m_pTab->update();
}

void PatchRangeSelect::cancelRangeSelect()
{
    if (m_multiSelectGroup != 0) {
        clearMultiSelect();
    }
}

bool PatchRangeSelect::canEndRange(int, int) const
{
    return true;
}

bool PatchRangeSelect::moveRight(QWidget* watched, const QPoint& position)
{
    if (m_multiSelectGroup == 0) {
        return false;
    }
    // The pressed button receives every move while a mouse button is held.
    auto* under = qobject_cast<ColorPushButtonController*>(m_pTab->childAt(watched->mapTo(m_pTab, position)));
    // A button of another group, or no button at all, gives -1: the range then has no end, and the
    // frame disappears until the pointer comes back.
    int row = under ? sources(m_multiSelectGroup).indexOf(under) : -1;
    if (row >= 0 && !canEndRange(m_multiSelectGroup, row)) {
        row = -1;
    }
    if (row != m_multiSelectCurrent) {
        m_multiSelectCurrent = row;
        m_pTab->update();
    }
    return true;
}

bool PatchRangeSelect::releaseRight()
{
    if (m_multiSelectGroup == 0) {
        return false;
    }
    const int start = m_multiSelectStart;
    const int current = m_multiSelectCurrent;
    // Example: start 5 and current 2 give first 2 and count 4, the rows 2, 3, 4 and 5, with the
    // menu placed at row 2's button.
    if (start >= 0 && current >= 0 && current != start) {
        const int first = qMin(start, current);
        const int count = qAbs(current - start) + 1;
        ColorPushButtonController* button = sources(m_multiSelectGroup).value(first);
        // The menu's loop may delete the tab (with the window); the frame stays while the menu is open.
        QPointer<QWidget> alive(m_pTab);
        openRangeMenu(m_multiSelectGroup, first, count, button);
        // The tab is gone, and this object is part of it, so the members must not be touched
        // again.
        if (!alive) {
            return true;
        }
    }
    clearMultiSelect();
    return true;
}
