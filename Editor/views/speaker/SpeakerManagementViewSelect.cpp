// The mouse handling of the speaker management view: right-button range selection over one column of rows,
// the selection frame, the copy and paste menu, the speaker clipboard and the direct-source range menu.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "SpeakerAltSourceWidget.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEQList.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "SpeakerManagementView.h"
#include "SpeakerOutSourceWidget.h"
#include "SpeakerViewAddress.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerManagementView.h"

namespace {

constexpr int kPitch = 17;

struct Column
{
    // first..last is the x range that counts as a hit on the item inside a row. left and width
    // give the column the frame outlines, drawn from left + 13 to left + width + 11 in view
    // coordinates.
    int first, last, left, width;
};
// Items 1..5 of a row: the cell's x range and the column the frame outlines.
constexpr Column kColumns[] = {
    {20, 190, 19, 172}, {192, 242, 191, 52}, {244, 306, 243, 64}, {308, 370, 307, 64}, {373, 412, 372, 41}};

// Indexed by the pressed item number. Entries 0 and 2 stay empty because item 0 means nothing was
// pressed and item 2, the set letter, never starts a selection. Entries 6..11 are the single EQ
// bands.
const QStringList& copyTexts()
{
    static const QStringList texts = {
        QString(),
        QStringLiteral("Copy All"),
        QString(),
        QStringLiteral("Copy Trim"),
        QStringLiteral("Copy Delay"),
        QStringLiteral("Copy EQ All"),
        QStringLiteral("Copy EQ1"),
        QStringLiteral("Copy EQ2"),
        QStringLiteral("Copy EQ3"),
        QStringLiteral("Copy EQ4"),
        QStringLiteral("Copy EQ5"),
        QStringLiteral("Copy EQ6"),
    };
    return texts;
}

// Indexed by the clipboard's copyType, 0..5. Type 5 means nothing has been copied yet, so its
// entry is a bare "Paste".
const QStringList& pasteTexts()
{
    static const QStringList texts = {QStringLiteral("Paste Trim"), QStringLiteral("Paste Delay"),
                                      QStringLiteral("Paste EQ"),   QStringLiteral("Paste EQAll"),
                                      QStringLiteral("Paste All"),  QStringLiteral("Paste")};
    return texts;
}

// A paste is offered only on a cell that matches what was copied: trim on the trim cell, delay on
// the delay cell, all bands on the EQ button and everything on the label. A single band may land
// on any band cell from 6 to 11, so it can move to another band. Type 5 never fits.
bool pasteFits(int copyType, int item)
{
    switch (copyType) {
    case 0:
        return item == 3;
    case 1:
        return item == 4;
    case 2:
        return item >= 6 && item <= 11;
    case 3:
        return item == 5;
    case 4:
        return item == 1;
    default:
        return false;
    }
}

// Bands {0, 5} shelve, {1..4} notch: a band's non-peaking Q lives in its family's item.
bool sameFamily(int a, int b)
{
    return SpeakerEq::isEdgeBand(a) == SpeakerEq::isEdgeBand(b);
}

} // namespace

// EQ bands sit 216 pixels apart and each is 212 pixels wide, so the gaps between them return -1.
// For example, x = 440 gives b = 2 and item 8, while x = 430 gives -1. Direct rows test only the
// first three columns, so they never yield trim, delay or EQ button items 4 and 5.
int SpeakerManagementView::itemAt(int x, int widgetKind)
{
    if (widgetKind == 1) {
        for (int b = 0; b < SpeakerEq::kBands; ++b) {
            if (x >= 216 * b && x <= 216 * b + 211) {
                return 6 + b;
            }
        }
        return -1;
    }
    const int items = widgetKind == 2 ? 3 : 5;
    for (int k = 0; k < items; ++k) {
        if (x >= kColumns[k].first && x <= kColumns[k].last) {
            return k + 1;
        }
    }
    return -1;
}

int SpeakerManagementView::getItemNo(QMouseEvent* event, QObject* widget, bool direct)
{
    const int x = event->localPos().toPoint().x();
    int kind;
    if (direct) {
        kind = 2;
    } else if (getLineNo(widget) < 0) {
        return -1;
    } else {
        // getLineNo searches the output rows first: a line found there with this very widget is a row.
        const int line = getLineNo(widget);
        kind = widget == static_cast<QObject*>(m_outRows[line]) ? 0 : 1;
    }
    const int item = itemAt(x, kind);
    if (item >= 1 && item <= 5) {
        m_columnLeft = kColumns[item - 1].left;
        m_columnWidth = kColumns[item - 1].width;
    }
    return item;
}

// The filter never swallows an event: every event still goes on to EditorView::eventFilter. A hide
// of the pop-up hides the dimming mask 100 ms later. Only right-button releases reach
// releaseEvent.
bool SpeakerManagementView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popupObject && event->type() == QEvent::Hide) {
        QTimer::singleShot(100, m_pUi->m_pEqualizerPopupMask, &QWidget::hide);
        // Let go of it at once: an opening before the event loop deletes it builds a new one instead of
        // showing the one about to go, and the hide its destructor sends is not taken for another close.
        m_popupObject = nullptr;
        m_popup.clear();
        watched->deleteLater();
    } else if (event->type() == QEvent::MouseButtonPress) {
        pressEvent(watched, static_cast<QMouseEvent*>(event));
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        releaseEvent(watched, static_cast<QMouseEvent*>(event));
    }
    return EditorView::eventFilter(watched, event);
}

// The return value is not used by eventFilter.
bool SpeakerManagementView::pressEvent(QObject* watched, QMouseEvent* event)
{
    const bool admin = userType() == 0;
    int altLine = -1;
    bool direct = false;
    const int line = getLineNo(watched);
    if (line >= 0) {
        // A user other than the Administrator pressing a protected row gets nothing: no highlight
        // and no selection start.
        if (!admin && m_outRows[line]->isProtected()) {
            return false;
        }
        // Any press on an output row highlights it. The highlighted line then serves as the anchor
        // of an output range.
        updateHighlight(line);
    } else {
        altLine = getAltLineNo(watched);
        // Stored even when it is -1, so a press outside the direct rows leaves no stale direct
        // anchor behind.
        m_pressedDirectLine = altLine;
        if (altLine >= 0) {
            if (!admin && m_altRows[altLine]->isProtected()) {
                return false;
            }
            direct = true;
        }
    }
    // Only a pure right press starts a selection. A left press, or a right press with the left
    // button held, clears any selection instead.
    if (event->button() == Qt::RightButton && !(event->buttons() & Qt::LeftButton)) {
        m_pressedItem = 0;
        const int item = getItemNo(event, watched, direct);
        // Misses and the set letter leave m_pressedItem at 0, so showMenu returns on release
        // without a menu.
        if (item >= 0 && item != 2) {
            m_currentLine = -1;
            m_pressedItem = item;
            m_pressing = true;
            m_direct = direct;
            m_pressedWidget = watched;
            if (direct) {
                m_directStart = altLine;
            }
        }
        m_frameShown = false;
    } else {
        cancelMultiSelect();
    }
    return true;
}

// Qt delivers the release to the widget that took the press, so watched is the row the drag
// started on.
void SpeakerManagementView::releaseEvent(QObject* watched, QMouseEvent* event)
{
    const bool admin = userType() == 0;
    const int line = getLineNo(watched);
    if (line >= 0) {
        if (!admin && m_outRows[line]->isProtected()) {
            return;
        }
        if (isVisible()) {
            showMenu(event, line, false);
        }
        cancelMultiSelect();
        return;
    }
    const int altLine = getAltLineNo(watched);
    if (altLine >= 0) {
        if (!admin && m_altRows[altLine]->isProtected()) {
            return;
        }
        if (isVisible()) {
            // On direct rows, a drag that starts on the source item opens the range source chooser
            // instead of the copy menu.
            if (m_pressedItem != 1) {
                showMenu(event, altLine, true);
            } else if (m_frameShown && m_direct) {
                // The drag can go up or down. For example, start 5 and end 2 give first 2 and a
                // count of 4.
                const int first = std::min(m_directStart, m_directEnd);
                const int last = std::max(m_directStart, m_directEnd);
                // When the drag never reached another row, m_directEnd is still -1, first becomes
                // -1 and nothing opens.
                if (first >= 0) {
                    multiSelectSpeakerSource(this, first, last - first + 1, m_altRows[first]->sourceButton(),
                                             memAPI(), true, true);
                }
            }
        }
    }
    cancelMultiSelect();
}

void SpeakerManagementView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right release on the view itself, outside any row, ends the selection.
    if (event->button() == Qt::RightButton) {
        cancelMultiSelect();
    }
}

// Leaving the valid area sets m_cancelled, so a release there opens no menu. m_pressing stays set,
// so moving back in draws the frame again.
void SpeakerManagementView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressing && !m_frameShown) {
        return;
    }
    if (!isValidMoveArea(event)) {
        hideBars();
        m_frameShown = false;
        m_cancelled = true;
        m_currentLine = -1;
        return;
    }
    moveSelectFrame(event);
}

bool SpeakerManagementView::isValidMoveArea(QMouseEvent* event) const
{
    const QPoint p = event->localPos().toPoint();
    // The x test allows a 12-pixel offset from the recorded column. The y test uses the output or
    // direct area depending on the row kind.
    if (m_direct || (m_pressedItem >= 1 && m_pressedItem <= 5)) {
        if (p.x() < m_columnLeft + 12 || p.x() > m_columnLeft + m_columnWidth + 11) {
            return false;
        }
        return (m_direct ? m_directArea : m_outputArea).contains(p);
    }
    if (m_pressedItem >= 6) {
        const int b = m_pressedItem - 6;
        // For band items the point is mapped into the scroll area. With 32 outputs, y may run from
        // 49 to 17 * 32 + 47 = 591.
        const QPoint q = m_pUi->m_pScrollAreaView->mapFrom(this, p);
        return q.x() >= 216 * b && q.x() <= 216 * b + 212 && q.y() >= 49 &&
               q.y() <= kPitch * m_outputCount + 47;
    }
    return false;
}

QWidget* SpeakerManagementView::getSpeakerOutSourceWidget(QMouseEvent* event) const
{
    const QPoint p = event->localPos().toPoint();
    // Direct rows are tested as they are; output rows and EQ lists are tested with one extra pixel
    // at the bottom.
    if (m_direct) {
        for (SpeakerAltSourceWidget* row : m_altRows) {
            if (row->geometry().contains(p)) {
                return row;
            }
        }
        return nullptr;
    }
    for (SpeakerOutSourceWidget* row : m_outRows) {
        if (row->geometry().adjusted(0, 0, 0, 1).contains(p)) {
            return row;
        }
    }
    // EQ lists are tested after shifting the point by the scroll area's position.
    const QPoint q = p - m_pUi->m_pScrollArea->pos();
    for (SpeakerManagementEQList* list : m_eqLists) {
        if (list->geometry().adjusted(0, 0, 0, 1).contains(q)) {
            return list;
        }
    }
    return nullptr;
}

void SpeakerManagementView::moveSelectFrame(QMouseEvent* event)
{
    if (!m_pressing) {
        return;
    }
    QWidget* found = getSpeakerOutSourceWidget(event);
    // Being back on the pressed row hides the frame without cancelling, so the release still opens
    // a menu for the anchor line alone.
    if (!found || found == m_pressedWidget) {
        hideBars();
        m_frameShown = false;
        m_cancelled = false;
        m_currentLine = -1;
        return;
    }
    int line = getLineNo(found);
    const bool directKind = line < 0;
    if (directKind) {
        line = getAltLineNo(found);
    }
    m_cancelled = false;
    const bool content = m_pressedItem >= 6;
    const int first = content ? 4 : 0;
    if (m_bars[first]->isHidden()) {
        for (int k = first; k < first + 4; ++k) {
            m_bars[k]->show();
        }
    }
    m_currentLine = line;
    if (m_direct) {
        m_directEnd = line;
    }
    // The anchor is the highlighted line for outputs and the pressed line for direct rows.
    const int anchor = m_direct ? m_pressedDirectLine : m_highlighted;
    const int lo = std::min(anchor, line);
    const int hi = std::max(anchor, line);
    // Only the first line of the range is checked for protection here.
    if (lo >= 0 && userType() != 0 &&
        (directKind ? m_altRows[lo]->isProtected() : m_outRows[lo]->isProtected())) {
        hideBars();
        m_frameShown = false;
        m_cancelled = true;
        m_currentLine = -1;
        return;
    }
    if (!content) {
        const int base = m_direct ? 616 : 55;
        const int left = m_columnLeft + 13;
        const int right = m_columnLeft + m_columnWidth + 11;
        const int top = base + kPitch * lo + 1;
        const int bottom = base + kPitch * (hi + 1) - 1;
        m_bars[0]->setGeometry(QRect(QPoint(left, top), QPoint(right, top)));
        m_bars[1]->setGeometry(QRect(QPoint(left, bottom), QPoint(right, bottom)));
        m_bars[2]->setGeometry(QRect(QPoint(left, top), QPoint(left, bottom)));
        m_bars[3]->setGeometry(QRect(QPoint(right, top), QPoint(right, bottom)));
        for (int k = 0; k < 4; ++k) {
            m_bars[k]->raise();
        }
        // Raising the mask after the bars keeps an open pop-up's dimming above the frame.
        m_pUi->m_pEqualizerPopupMask->raise();
    } else {
        const int b = m_pressedItem - 6;
        const int left = 216 * b + 1;
        const int right = 216 * b + 212;
        const int top = 49 + kPitch * lo;
        const int bottom = 64 + kPitch * hi;
        m_bars[4]->setGeometry(QRect(QPoint(left, top), QPoint(right, top)));
        m_bars[5]->setGeometry(QRect(QPoint(left, bottom), QPoint(right, bottom)));
        m_bars[6]->setGeometry(QRect(QPoint(left, top), QPoint(left, bottom)));
        m_bars[7]->setGeometry(QRect(QPoint(right, top), QPoint(right, bottom)));
        for (int k = 4; k < 8; ++k) {
            m_bars[k]->raise();
        }
    }
    m_frameShown = true;
}

void SpeakerManagementView::hideBars()
{
    for (QWidget* bar : m_bars) {
        bar->hide();
    }
}

// Resets the whole press state but keeps m_highlighted and m_pressedDirectLine.
void SpeakerManagementView::cancelMultiSelect()
{
    hideBars();
    m_currentLine = -1;
    m_pressedItem = 0;
    m_frameShown = false;
    m_pressing = false;
    m_direct = false;
    m_cancelled = false;
    m_pressedWidget = nullptr;
    m_directStart = -1;
    m_directEnd = -1;
}

// Unlike cancelMultiSelect, this hides only the frame and leaves the press in progress.
void SpeakerManagementView::hideSelectFrame(bool cancelled)
{
    hideBars();
    m_frameShown = false;
    m_cancelled = cancelled;
    m_currentLine = -1;
}

void SpeakerManagementView::showMenu(QMouseEvent* event, int line, bool direct)
{
    // No menu when nothing was pressed, when the drag was cancelled, or when an output row is
    // released on a line other than the highlighted one.
    if (m_pressedItem == 0 || m_cancelled || (!direct && line != m_highlighted)) {
        return;
    }
    // The menu acts on what the user framed: the anchor, the range and the row kind as they are now.
    MenuTarget target;
    target.anchor = direct ? m_pressedDirectLine : m_highlighted;
    target.direct = direct;
    target.item = m_pressedItem;
    if (m_currentLine >= 0) {
        target.lo = std::min(target.anchor, m_currentLine);
        target.hi = std::max(target.anchor, m_currentLine);
    } else {
        target.lo = target.hi = target.anchor;
    }
    m_menuTarget = target;

    QMenu menu(this);
    if (window()) {
        menu.setFont(window()->menuFont());
    }
    QAction* copy = menu.addAction(copyTexts().value(m_pressedItem));
    // Copy is enabled only when the framed range is the anchor line alone.
    copy->setEnabled(!(m_currentLine >= 0 && m_currentLine != target.anchor));
    connect(copy, &QAction::triggered, this, &SpeakerManagementView::spkCopy);
    QAction* paste = menu.addAction(pasteTexts().value(m_clipboard.copyType));
    paste->setEnabled(m_clipboard.valid && pasteFits(m_clipboard.copyType, m_pressedItem));
    connect(paste, &QAction::triggered, this, &SpeakerManagementView::spkPaste);
    // exec runs the menu modally and the chosen slot runs inside it. Clearing the target
    // afterwards leaves anchor at -1, so the slots do nothing when called outside a menu.
    menu.exec(event->globalPos());
    m_menuTarget = MenuTarget();
}

void SpeakerManagementView::spkCopy()
{
    const MenuTarget& t = m_menuTarget;
    VeskMemAPI* api = memAPI();
    if (t.anchor < 0 || !api) {
        return;
    }
    auto get = [api](int address, int x, int y) { return api->getValue(address, x, y, nullptr); };
    const int line = t.anchor;
    Clipboard& c = m_clipboard;
    // valid is set only when one of the cases below copied something. Fields from earlier copies
    // stay behind, but copyType decides what a paste uses.
    switch (t.item) {
    case 1:
        // Item 1 on a direct row is its source, which is not copied.
        if (t.direct) {
            return;
        }
        c.copyType = 4;
        c.trim = get(SpeakerView::MtrxOutTrim, line, 0);
        c.delay = get(SpeakerView::MtrxOutDelay, line, 0);
        for (int b = 0; b < SpeakerEq::kBands; ++b) {
            spkCopyEQ(line, b);
        }
        break;
    case 3:
        c.copyType = 0;
        // A direct row's trim is read from SubOutTrim.
        c.trim = get(t.direct ? SpeakerView::SubOutTrim : SpeakerView::MtrxOutTrim, line, 0);
        break;
    case 4:
        c.copyType = 1;
        c.delay = get(SpeakerView::MtrxOutDelay, line, 0);
        break;
    case 5:
        c.copyType = 3;
        for (int b = 0; b < SpeakerEq::kBands; ++b) {
            spkCopyEQ(line, b);
        }
        break;
    default:
        if (t.item < 6 || t.item > 11) {
            return;
        }
        c.copyType = 2;
        c.copiedBand = t.item - 6;
        spkCopyEQ(line, c.copiedBand);
        break;
    }
    c.valid = true;
}

void SpeakerManagementView::spkCopyEQ(int line, int band)
{
    VeskMemAPI* api = memAPI();
    Clipboard& c = m_clipboard;
    c.frequency[band] = api->getValue(SpeakerEq::Freq, line, band, nullptr);
    c.gain[band] = api->getValue(SpeakerEq::Gain, line, band, nullptr);
    c.type[band] = api->getValue(SpeakerEq::Type, line, band, nullptr);
    // The Q is read from the cell that matches the band and whether its type is nonzero.
    const SpeakerEq::QCell q = SpeakerEq::qCell(band, c.type[band] != 0);
    c.q[band] = api->getValue(q.address, line, q.y, nullptr);
}

void SpeakerManagementView::spkPaste()
{
    // The target is taken by value, and all writes are wrapped between startPaste and endPaste.
    const MenuTarget t = m_menuTarget;
    VeskMemAPI* api = memAPI();
    if (t.anchor < 0 || !api || !m_clipboard.valid) {
        return;
    }
    const Clipboard& c = m_clipboard;
    api->startPaste();
    for (int i = t.lo; i <= t.hi; ++i) {
        // A set may have changed while the menu was open: a line protected since is left alone.
        if (isProtect(i, t.direct)) {
            continue;
        }
        switch (c.copyType) {
        case 0:
            api->setValue(t.direct ? SpeakerView::SubOutTrim : SpeakerView::MtrxOutTrim, i, 0, c.trim);
            break;
        case 1:
            api->setValue(SpeakerView::MtrxOutDelay, i, 0, c.delay);
            break;
        case 2:
            // A band goes to the band cell that was pressed. For example, copying EQ2 and pasting
            // on EQ5 gives s = 1 and d = 4.
            spkPasteEQ(i, c.copiedBand, t.item - 6);
            break;
        case 3:
            for (int b = 0; b < SpeakerEq::kBands; ++b) {
                spkPasteEQ(i, b, b);
            }
            break;
        case 4:
            api->setValue(SpeakerView::MtrxOutTrim, i, 0, c.trim);
            api->setValue(SpeakerView::MtrxOutDelay, i, 0, c.delay);
            for (int b = 0; b < SpeakerEq::kBands; ++b) {
                spkPasteEQ(i, b, b);
            }
            break;
        default:
            break;
        }
    }
    api->endPaste();
}

// Frequency and gain are always written. Type and Q are written when both bands are in the same
// family, or when the source type is 0. Example: a shelf band 0 with a nonzero type pasted onto
// band 2 changes only frequency and gain.
void SpeakerManagementView::spkPasteEQ(int line, int s, int d)
{
    if (s < 0 || s >= SpeakerEq::kBands || d < 0 || d >= SpeakerEq::kBands) {
        return;
    }
    VeskMemAPI* api = memAPI();
    const Clipboard& c = m_clipboard;
    const int t = c.type[s];
    if (sameFamily(s, d)) {
        api->setValue(SpeakerEq::Type, line, d, t);
        const SpeakerEq::QCell q = SpeakerEq::qCell(d, t != 0);
        api->setValue(q.address, line, q.y, c.q[s]);
    } else if (t == 0) {
        api->setValue(SpeakerEq::Type, line, d, 0);
        api->setValue(SpeakerEq::QPeak, line, d, c.q[s]);
    }
    api->setValue(SpeakerEq::Freq, line, d, c.frequency[s]);
    api->setValue(SpeakerEq::Gain, line, d, c.gain[s]);
}
