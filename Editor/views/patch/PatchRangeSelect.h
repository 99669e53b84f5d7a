// The right-button range selection of the patch tabs: a press on a source button arms it, moves with the
// right button held follow the rows of the pressed group, the release opens the tab's range menu for the rows
// between. A tab derives from it alongside QWidget, installs itself as the event filter of its source buttons
// and supplies its groups, its press rule and its range menus. Group 0 means no selection is in progress; the
// tab's groups are 1 .. groupCount - 1. GUI thread only.
#pragma once

#include <QList>

class ColorPushButtonController;
class QEvent;
class QObject;
class QPoint;
class QWidget;

class PatchRangeSelect
{
public:
    PatchRangeSelect(const PatchRangeSelect&) = delete;
    PatchRangeSelect& operator=(const PatchRangeSelect&) = delete;

    // The source buttons of a group, row 0 first (empty for group 0).
    virtual const QList<ColorPushButtonController*>& sources(int group) const = 0;
    int multiSelectGroup() const { return m_multiSelectGroup; }
    int multiSelectStart() const { return m_multiSelectStart; }

protected:
    // tab is the deriving widget itself: it is repainted, and searched for the button under the pointer.
    PatchRangeSelect(QWidget* tab, int groupCount);
    virtual ~PatchRangeSelect() = default;

    // The tab's event filter: the right-button press, move and release on a source button.
    bool filterRangeEvent(QObject* watched, QEvent* event);
    // The group and row of a source button; false for any other object.
    bool locate(const QObject* button, int* group, int* row) const;
    // Arms the selection at row of group.
    void startMultiSelect(int group, int row);
    void clearMultiSelect();
    // Ends a selection in progress.
    void cancelRangeSelect();

    // Arms the selection on a press of watched, or refuses; true consumes the press.
    virtual bool pressRight(QObject* watched) = 0;
    // Whether a drag may end on row of group; a row that may not counts as no row.
    virtual bool canEndRange(int group, int row) const;
    // Opens group's range menu for rows first .. first + count - 1 under button. It may delete the tab.
    virtual void openRangeMenu(int group, int first, int count, ColorPushButtonController* button) = 0;

    int m_multiSelectGroup = 0;
    int m_multiSelectStart = -1;
    // The row under the pointer during the drag; -1 for none.
    int m_multiSelectCurrent = -1;

private:
    bool moveRight(QWidget* watched, const QPoint& position);
    bool releaseRight();

    QWidget* m_pTab;
    int m_groupCount;
};
