/*
 * Builds the speaker management view: one output row and one EQ list per matrix output, the
 * direct-output rows, eight bar widgets and a mask that dims the view behind the EQ pop-up. Memory
 * notifications about the sample rate and each speaker set's format and process can arrive on any
 * thread and are re-queued to the view's thread. refreshView shows 16 or 32 outputs by sample
 * rate; updateSpeakerMatrixOut packs the sets onto the rows, giving them set letters and protect
 * looks. The view keeps a single highlighted output line (m_highlighted) in step with the rows,
 * and opens the EQ pop-up, reused while it exists, centred on the view and kept on a screen.
 */
#include "SpeakerManagementView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include "EditorWindow.h"
#include "SpeakerAltSourceWidget.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEQList.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "SpeakerOutSourceWidget.h"
#include "SpeakerViewAddress.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerManagementView.h"

namespace {

// Vertical distance in pixels between consecutive rows of every list.
constexpr int kPitch = 17;
const char* const kSetLetters[] = {"A", "B", "C", "D"};

QRect outputRowRect(int line)
{
    return QRect(QPoint(12, 56 + kPitch * line), QPoint(424, 71 + kPitch * line));
}

} // namespace

SpeakerManagementView::SpeakerManagementView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_SpeakerManagementView)
{
    m_pUi->setupUi(this);
    m_pUi->m_pEqualizerPopupMask->hide();
    // Sized for 32 outputs first; the content height is 17 × 32 + 50 = 594.
    m_pUi->m_pScrollArea->resize(m_pUi->m_pScrollArea->width(), 608);
    m_pUi->m_pScrollAreaView->resize(m_pUi->m_pScrollAreaView->width(), kPitch * 32 + 50);

    // Rows and EQ lists are made for every output whatever the sample rate; refreshView hides
    // those beyond the current count.
    for (int i = 0; i < SpeakerEq::kOutputs; ++i) {
        auto* row = new SpeakerOutSourceWidget(memAPI, i, outputRowRect(i), this);
        row->installEventFilter(this);
        m_outRows.append(row);
        auto* list = new SpeakerManagementEQList(
            memAPI, i, QRect(QPoint(0, 49 + kPitch * i), QPoint(1292, 64 + kPitch * i)), this,
            m_pUi->m_pScrollAreaView);
        list->installEventFilter(this);
        m_eqLists.append(list);
        // Direct, so the pop-up opens within the row's own emitting call.
        connect(row, &SpeakerOutSourceWidget::popupEqualizerRequest, this,
                &SpeakerManagementView::popupEqualizer, Qt::DirectConnection);
    }
    // Just below the last output row: 17 × 32 + 56 = 600.
    m_pUi->m_AltSpeakerSendLabel->move(20, kPitch * 32 + 56);
    for (int j = 0; j < SpeakerView::kDirectOutputs; ++j) {
        auto* row = new SpeakerAltSourceWidget(
            memAPI, j, QRect(QPoint(12, 617 + kPitch * j), QPoint(319, 632 + kPitch * j)), this);
        row->installEventFilter(this);
        m_altRows.append(row);
    }
    for (int k = 0; k < 8; ++k) {
        // The first four bars belong to the view, the other four to the scroll area's contents;
        // they start hidden with an empty geometry.
        m_bars[k] = createBarWidget(k < 4 ? static_cast<QWidget*>(this) : m_pUi->m_pScrollAreaView, QRect());
    }
    // Raised after every row exists, so the mask lies above all of them.
    m_pUi->m_pEqualizerPopupMask->raise();
    refreshView();

    if (memAPI) {
        memAPI->registerValueObserver(this, SpeakerEq::DevFsInfo, 0, 0);
        for (int s = 0; s < SpeakerView::kSets; ++s) {
            memAPI->registerValueObserver(this, SpeakerView::Format, s, 0);
            memAPI->registerValueObserver(this, SpeakerView::Process, s, 0);
        }
    }
    // Rows get their set letters and protect looks now, without waiting for a notification.
    updateSpeakerMatrixOut();
    if (window) {
        connect(window, &EditorWindow::interrupted, this, &SpeakerManagementView::cancelMultiSelect);
        // The protect looks follow the user type of the moment, not the one at the last set change.
        connect(window, &EditorWindow::userTypeChanged, this, &SpeakerManagementView::updateSpeakerMatrixOut);
    }
    connect(this, &SpeakerManagementView::_updateValue, this, &SpeakerManagementView::updateValue,
            Qt::QueuedConnection);
}

SpeakerManagementView::~SpeakerManagementView()
{
    if (VeskMemAPI* api = memAPI()) {
        for (int s = 0; s < SpeakerView::kSets; ++s) {
            api->unregisterValueObserver(this, SpeakerView::Format, s, 0);
            api->unregisterValueObserver(this, SpeakerView::Process, s, 0);
        }
        api->unregisterValueObserver(this, SpeakerEq::DevFsInfo, 0, 0);
    }
    delete m_pUi;
}

int SpeakerManagementView::userType() const
{
    // No window counts as user type 0, which every check in this view treats as the Administrator.
    return window() ? static_cast<int>(window()->userType()) : 0;
}

void SpeakerManagementView::refreshView()
{
    // Without memory fs is 0; an unchanged rate returns at once, so repeated notifications cost
    // nothing.
    const int fs = memAPI() ? memAPI()->getValue(SpeakerEq::DevFsInfo, 0, 0, nullptr) : 0;
    if (fs == m_fs) {
        return;
    }
    const int old = m_fs;
    m_fs = fs;
    // A rate of 3 or less shows 32 outputs, above 3 shows 16; with 16, the output area ends at y
    // 17 × 16 + 54 = 326 and the content is 322 high.
    m_outputCount = fs <= 3 ? 32 : 16;
    const int n = m_outputCount;
    m_outputArea = QRect(QPoint(12, 56), QPoint(424, kPitch * n + 54));
    m_directArea = QRect(QPoint(12, 617), QPoint(319, 717));
    m_eqArea = QRect(QPoint(427, 56), QPoint(1351, kPitch * n + 54));
    m_pUi->m_pScrollArea->resize(m_pUi->m_pScrollArea->width(), fs <= 3 ? 608 : 337);
    m_pUi->m_pScrollAreaView->resize(m_pUi->m_pScrollAreaView->width(), kPitch * n + 50);
    for (int i = 0; i < SpeakerEq::kOutputs; ++i) {
        m_outRows[i]->setVisible(i < n);
        m_eqLists[i]->setVisible(i < n);
    }
    // Only a change from above 3 to 3 or below reassigns sets, because rows 16..31 reappear then.
    if (old >= 4 && fs <= 3) {
        updateSpeakerMatrixOut();
    }
}

void SpeakerManagementView::updateSpeakerMatrixOut()
{
    // An open pop-up is closed first, since its output list and protected outputs may change below
    // it.
    if (m_popup) {
        m_popup->close();
    }
    const bool admin = userType() == 0;
    VeskMemAPI* api = memAPI();
    // Without memory every read is 0, so no set gets rows and every row is cleared.
    auto read = [api](int address, int s) { return api ? api->getValue(address, s, 0, nullptr) : 0; };

    int next = 0;
    // Sets with a nonzero process fill output rows one after another in set order, each taking
    // Format rows: A with 4 and C with 2 take rows 0..3 and 4..5, and rows 6..31 are cleared.
    for (int s = 0; s < SpeakerView::kSets; ++s) {
        const int k = read(SpeakerView::Format, s);
        if (read(SpeakerView::Process, s) == 0 || k <= 0 || next > 31) {
            continue;
        }
        const int end = std::min(next + k, SpeakerEq::kOutputs);
        for (int i = next; i < end; ++i) {
            SpeakerOutSourceWidget* row = m_outRows[i];
            // A row in a set is shown even if refreshView hid it for the sample rate.
            if (row->isHidden()) {
                row->show();
            }
            row->updateSpeakerSet(QString::fromLatin1(kSetLetters[s]));
            // For the Administrator every protect look is cleared: the user type may have just changed.
            row->protectSel(!admin);
            m_eqLists[i]->protectSel(!admin);
            // A line that becomes protected loses the view's highlight.
            if (!admin && i == m_highlighted) {
                m_highlighted = -1;
            }
            row->updateSpMatrixOutLabel();
        }
        next = end;
    }
    for (int i = next; i < SpeakerEq::kOutputs; ++i) {
        m_outRows[i]->updateSpeakerSet(QString());
        m_outRows[i]->updateSpMatrixOutLabel();
        m_outRows[i]->protectSel(false);
        m_eqLists[i]->protectSel(false);
    }

    next = 0;
    // Sets with process 0 are packed the same way onto the direct-output rows instead.
    for (int s = 0; s < SpeakerView::kSets; ++s) {
        const int k = read(SpeakerView::Format, s);
        if (read(SpeakerView::Process, s) != 0 || k <= 0 || next > 5) {
            continue;
        }
        const int end = std::min(next + k, SpeakerView::kDirectOutputs);
        for (int j = next; j < end; ++j) {
            if (m_altRows[j]->isHidden()) {
                m_altRows[j]->show();
            }
            m_altRows[j]->updateSpeakerSet(QString::fromLatin1(kSetLetters[s]));
            m_altRows[j]->protectSel(!admin);
        }
        next = end;
    }
    for (int j = next; j < SpeakerView::kDirectOutputs; ++j) {
        m_altRows[j]->updateSpeakerSet(QString());
        m_altRows[j]->protectSel(false);
    }
    // Protecting clears a row's highlight; keep the view's line and the rows in step.
    if (m_highlighted >= 0) {
        highlightSel(true, m_highlighted);
    }
}

void SpeakerManagementView::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == SpeakerEq::DevFsInfo) {
        // Any multi-selection is cancelled before the rows change size or visibility.
        cancelMultiSelect();
        refreshView();
    } else if (address == SpeakerView::Format || address == SpeakerView::Process) {
        updateSpeakerMatrixOut();
    }
}

bool SpeakerManagementView::isProtect(int index, bool direct) const
{
    // For the Administrator nothing is protected; a negative or too-large index is never
    // protected.
    if (userType() == 0 || index < 0) {
        return false;
    }
    if (direct) {
        return index < m_altRows.size() && m_altRows[index]->isProtected();
    }
    return index < m_outRows.size() && m_outRows[index]->isProtected();
}

void SpeakerManagementView::pressedEQType(int line)
{
    updateHighlight(line);
}

void SpeakerManagementView::updateHighlight(int line)
{
    // An out-of-range line leaves the old highlight in place; otherwise exactly one line stays
    // highlighted.
    if (line < 0 || line >= m_outRows.size()) {
        return;
    }
    if (m_highlighted >= 0) {
        highlightSel(false, m_highlighted);
    }
    m_highlighted = line;
    highlightSel(true, line);
}

void SpeakerManagementView::highlightSel(bool on, int line)
{
    if (line < 0 || line >= m_outRows.size()) {
        return;
    }
    m_outRows[line]->highlightSel(on);
    m_eqLists[line]->highlightSel(on);
}

void SpeakerManagementView::updateProtect(bool on, int index, bool direct)
{
    // Ignored for the Administrator; protecting the highlighted output line also drops the view's
    // highlight index.
    if (userType() == 0 || index < 0) {
        return;
    }
    if (direct) {
        if (index < m_altRows.size()) {
            m_altRows[index]->protectSel(on);
        }
        return;
    }
    if (index < m_outRows.size()) {
        m_outRows[index]->protectSel(on);
        m_eqLists[index]->protectSel(on);
        if (on && index == m_highlighted) {
            m_highlighted = -1;
        }
    }
}

int SpeakerManagementView::getLineNo(QObject* widget) const
{
    // A row and the EQ list of the same output give the same line; any other object gives -1.
    for (int i = 0; i < m_outRows.size(); ++i) {
        if (m_outRows[i] == widget) {
            return i;
        }
    }
    for (int i = 0; i < m_eqLists.size(); ++i) {
        if (m_eqLists[i] == widget) {
            return i;
        }
    }
    return -1;
}

int SpeakerManagementView::getAltLineNo(QObject* widget) const
{
    for (int j = 0; j < m_altRows.size(); ++j) {
        if (m_altRows[j] == widget) {
            return j;
        }
    }
    return -1;
}

QWidget* SpeakerManagementView::createBarWidget(QWidget* parent, const QRect& rect)
{
    auto* bar = new QWidget(parent);
    bar->setGeometry(rect);
    QPalette p = bar->palette();
    // White in all three colour groups, so a bar looks the same in an inactive or disabled window.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setBrush(g, QPalette::Window, QBrush(Qt::white));
    }
    bar->setPalette(p);
    bar->setAutoFillBackground(true);
    bar->hide();
    return bar;
}

// Keeps a popup of size inside screen using QRect's inclusive right and bottom: with a screen
// 0..1919 wide, width 840 and x 1500, the right edge 2339 overflows and x becomes 1080.
QPoint SpeakerManagementView::placePopup(QPoint p, QSize size, const QRect& screen)
{
    if (p.x() < screen.left()) {
        p.setX(screen.left());
    } else if (p.x() + size.width() - 1 > screen.right()) {
        p.setX(screen.right() - size.width() + 1);
    }
    if (p.y() < screen.top()) {
        p.setY(screen.top());
    } else if (p.y() + size.height() - 1 > screen.bottom()) {
        p.setY(screen.bottom() - size.height() + 1);
    }
    return p;
}

void SpeakerManagementView::popupEqualizer(int line)
{
    // The mask is shown, painted at once and given focus before the pop-up is built or moved.
    updateHighlight(line);
    QWidget* mask = m_pUi->m_pEqualizerPopupMask;
    mask->show();
    mask->repaint();
    mask->setFocus(Qt::OtherFocusReason);
    // Created on the first request, as a child of the mask, and reused while m_popup holds it.
    if (!m_popup) {
        m_popup = new SpeakerManagementEqualizerPopup(mask, this, memAPI());
        m_popupObject = m_popup.data();
        m_popup->installEventFilter(this);
    }
    // The list is rebuilt first so that selectNumber maps the line with the current hidden count.
    m_popup->updateSpeakerMatrixOutputList();
    m_popup->selectNumber(line);

    const QPoint centred =
        mapToGlobal(QPoint((width() - m_popup->width()) / 2, (height() - m_popup->height()) / 2));
    // The screen under the centred point is used, else the primary screen; with neither, the point
    // is used unclamped.
    QScreen* screen = QGuiApplication::screenAt(centred);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QPoint p = screen ? placePopup(centred, m_popup->size(), screen->geometry()) : centred;
    if (window()) {
        EditorWindow::setKnobOperationType(m_popup, window()->knobOperationType());
    }
    m_popup->move(p);
    m_popup->show();
    m_popup->raise();
    m_popup->activateWindow();
}

SpeakerManagementEqualizerPopup* SpeakerManagementView::popup() const
{
    return m_popup.data();
}
