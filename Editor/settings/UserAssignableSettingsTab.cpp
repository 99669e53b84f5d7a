/*
 * Builds and drives the tab from 35 sets of key controls found by object name, each wired to the
 * slot carrying its key number. Item notices reach updateValue on any thread, are relayed to the
 * GUI thread and end in updateUserAssignable, which redraws one whole key from memory. The
 * pull-down handlers write function codes back, except while m_redrawing is set during a redraw.
 * Right-button drags pass from eventFilter to mouseEvent and m_selection, and end in a function
 * menu or the colour pop-up. The pop-up's Hide event is turned into a queued colorPaletteClose,
 * and the run is drawn both by paintEvent and on the place panel.
 */
#include "UserAssignableSettingsTab.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegExpValidator>
#include <QScreen>
#include <QThread>

#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorWindow.h"
#include "IMemAPI.h"
#include "MultiLineTextEditController.h"
#include "PullDownButtonController.h"
#include "UserAssignableColorPopup.h"
#include "VeskMemAPI.h"
#include "ui_UserAssignableSettingsTab.h"

using SettingsTabToolkit::functionCode;
using SettingsTabToolkit::functionIndex;
using SettingsTabToolkit::functionType;
using SettingsTabToolkit::showListPosition;

const char* const g_uaFunctionNames[21] = {"---",
                                           "Custom Function",
                                           "Headphone Source",
                                           "Headphone Source\nSum",
                                           "Main Monitor\nCH Solo/Mute",
                                           "Main Monitor\nCH Solo/Mute Mode",
                                           "Speaker Select",
                                           "Talkback\nDestination",
                                           "Cough Mute",
                                           "Cough Status",
                                           "Cough Mute\nOverride",
                                           "RTB Status",
                                           "Oscillator Source",
                                           "Headphone Mute",
                                           "Cue Mute",
                                           "Studio Speaker Mute",
                                           "LFE Filter",
                                           "LFE Trim",
                                           "Snapshot Recall",
                                           "Filter Type Change to IIR",
                                           "Generic Function"};

// Position p of the function list holds this type: position 0 is type 0, position 1 is type 2
// ("Headphone Source"), and so on, so type 1 is skipped.
const int g_uaFunctionListTypes[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

namespace {

const QString pulldownColorWhitePath = QStringLiteral(":/Editor/Images/pulldown_color_white.png");
const QString pulldownColorBlackPath = QStringLiteral(":/Editor/Images/pulldown_color_black.png");

constexpr int kKeys = 35;
constexpr int kLeftRows = 18;
constexpr int kRowPitch = 34;
constexpr int kFunctionPositions = 20;
constexpr int kUserAssignFunction = 171;
constexpr int kUserAssignLabel = 172;
constexpr int kUserAssignColor = 173;

QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list << QString::number(i);
    }
    return list;
}

const QStringList& functionTexts()
{
    // Built once on first use: the 20 display names in list order, which is the text list every
    // function pull-down and the run menu share.
    static const QStringList list = [] {
        QStringList out;
        for (int type : g_uaFunctionListTypes) {
            out << QString::fromLocal8Bit(g_uaFunctionNames[type]);
        }
        return out;
    }();
    return list;
}

// The list position of a function type; -1 for a type the list does not offer.
int functionPosition(int type)
{
    // A linear search over the positions: type 5 gives position 4, while type 1 or any type above
    // 20 gives -1.
    for (int p = 0; p < kFunctionPositions; ++p) {
        if (g_uaFunctionListTypes[p] == type) {
            return p;
        }
    }
    return -1;
}

void setPaletteIfChanged(QWidget* widget, const QPalette& palette)
{
    // Equal brushes are not enough, because a different resolve mask changes what the widget
    // inherits. Skipping an identical set avoids a palette change event and repaint on every
    // refresh.
    if (!(widget->palette() == palette) || widget->palette().resolve() != palette.resolve()) {
        widget->setPalette(palette);
    }
}

} // namespace

QStringList UserAssignableSettingsTab::parameterTexts(int type)
{
    // Example: type 4 gives "1" to "32" and type 6 gives "A" to "D". Types 0, 1, 3, 5, 13, 16, 17
    // and 19 fall to the single "---", which later disables the parameter pull-down.
    switch (type) {
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
        return numbered(8);
    case 4:
        return numbered(32);
    case 6:
        return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    case 12:
        return {QStringLiteral("50"),        QStringLiteral("100"), QStringLiteral("400"),
                QStringLiteral("1k"),        QStringLiteral("10k"), QStringLiteral("Pink20-20k"),
                QStringLiteral("Pink500-2k")};
    case 18:
        return numbered(20);
    case 20:
        return numbered(10);
    default:
        return {QStringLiteral("---")};
    }
}

UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow* window,
                                                     VeskMemAPI* memAPI)
    : UserAssignableSettingsTab(parent, window, static_cast<IMemAPI*>(memAPI))
{
}

UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_UserAssignableSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
    , m_selection(this)
    , m_registrations(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);

    // One validator, owned by the tab, serves all 35 label editors.
    auto* validator = new QRegExpValidator(SettingsTabToolkit::keyLabelRegExp(), this);
    for (int n = 1; n <= kKeys; ++n) {
        findChild<MultiLineTextEditController*>(QStringLiteral("m_pUserAssignable%1Label").arg(n))
            ->setValidator(validator);
    }

    auto collect = [this](auto& list, const char* pattern) {
        using T = std::remove_pointer_t<typename std::decay_t<decltype(list)>::value_type>;
        for (int n = 1; n <= kKeys; ++n) {
            list << findChild<T*>(QString::fromLatin1(pattern).arg(n));
        }
    };
    collect(m_placeList, "m_pUserAssignablePlace%1");
    collect(m_placeLabelList, "m_pUserAssignablePlace%1Label");
    collect(m_rowList, "m_pUserAssignable%1");
    collect(m_colorList, "m_pUserAssignable%1Color");
    collect(m_functionList, "m_pUserAssignable%1Function");
    collect(m_parameterList, "m_pUserAssignable%1Parameter");

    // Each control n to the slot numbered n; the slot names carry the key.
    auto connectColumn = [this](const auto& list, QMetaMethod signal, const char* slot) {
        for (int n = 1; n <= kKeys; ++n) {
            // Example: n = 3 and "changeFunction" give "changeFunction3()", the exact signature
            // indexOfSlot needs; that slot calls changeFunction(2).
            const QByteArray name = QByteArray(slot) + QByteArray::number(n) + "()";
            connect(list.at(n - 1), signal, this,
                    metaObject()->method(metaObject()->indexOfSlot(name.constData())));
        }
    };
    connectColumn(m_colorList, QMetaMethod::fromSignal(&QPushButton::clicked), "openColorPalette");
    connectColumn(m_functionList, QMetaMethod::fromSignal(&PushButtonController::valueUpdated),
                  "changeFunction");
    connectColumn(m_parameterList, QMetaMethod::fromSignal(&PushButtonController::valueUpdated),
                  "changeParameter");

    m_pWhitePulldownPixmap = new QPixmap(pulldownColorWhitePath);
    m_pBlackPulldownPixmap = new QPixmap(pulldownColorBlackPath);

    QList<QWidget*> colourCells, functionCells;
    for (int k = 0; k < kKeys; ++k) {
        colourCells << m_colorList.at(k);
        functionCells << m_functionList.at(k);
    }
    // The order of these two calls is what lines column() up with ColorMode and FunctionMode in
    // mouseEvent.
    m_selection.addColumn(colourCells); // ColorMode
    m_selection.addColumn(functionCells); // FunctionMode

    // The relay first: a notice from another thread between a key's registration and the end of the
    // constructor is queued, not lost (a lost one would leave its key's pending flag set for good).
    SettingsTabToolkit::connectRelay(this, &UserAssignableSettingsTab::_updateValue,
                                     &UserAssignableSettingsTab::updateValue);
    for (int k = 0; k < kKeys; ++k) {
        m_placeList.at(k)->installEventFilter(this);
        m_rowList.at(k)->installEventFilter(this);
        m_colorList.at(k)->installEventFilter(this);
        m_functionList.at(k)->installEventFilter(this);
        m_parameterList.at(k)->installEventFilter(this);
        {
            // Filling the list may report a value change, and m_redrawing makes changeFunction
            // ignore it. The saved value is restored afterwards rather than cleared, so nesting
            // inside another redraw stays correct.
            const bool held = m_redrawing;
            m_redrawing = true;
            m_functionList.at(k)->setTextList(functionTexts());
            m_redrawing = held;
        }
        // The key is drawn from the stored values before its items are registered, so it shows
        // current data even if no notice ever comes.
        updateUserAssignable(k);
        m_registrations.add(kUserAssignColor, k, 0);
        m_registrations.add(kUserAssignColor, k, 1);
        m_registrations.add(kUserAssignColor, k, 2);
        m_registrations.add(kUserAssignLabel, k, 0);
        m_registrations.add(kUserAssignFunction, k, 0);
    }
    m_pUi->m_pUserAssignablePlace->installEventFilter(this);

    // Queued so the pop-up is deleted only after the delivery of its Hide event has finished, not
    // from inside the filter that is handling it.
    connect(this, &UserAssignableSettingsTab::colorPaletteClosed, this,
            &UserAssignableSettingsTab::colorPaletteClose, Qt::QueuedConnection);
    // The window may be null; then only a left press or a pointer leaving a control ends a running
    // selection.
    if (m_pEditorWindow) {
        connect(m_pEditorWindow, &EditorWindow::interrupted, this,
                &UserAssignableSettingsTab::cancelMultiSelect);
    }
}

UserAssignableSettingsTab::~UserAssignableSettingsTab()
{
    // Registrations go first, so no notice arrives while the controls and the pop-up are torn
    // down.
    m_registrations.release();
    if (m_pColorPalette) {
        // With the filter removed, events the pop-up sends while being deleted no longer reach
        // this half-destroyed tab.
        m_pColorPalette->removeEventFilter(this);
        delete m_pColorPalette;
        m_pColorPalette = nullptr;
    }
    delete m_pWhitePulldownPixmap;
    delete m_pBlackPulldownPixmap;
    delete m_pUi;
}

int UserAssignableSettingsTab::readValue(int address, int x, int y) const
{
    // Without a memory interface every item reads as 0.
    return m_pMemAPI ? m_pMemAPI->getValue(address, x, y, nullptr) : 0;
}

void UserAssignableSettingsTab::updateValue(int address, int addressX, int addressY)
{
    const bool keyItem =
        address == kUserAssignFunction || address == kUserAssignLabel || address == kUserAssignColor;
    // The unsigned cast also rejects negative indices, so a key needs both a key item and x in 0
    // to 34.
    const bool key = keyItem && unsigned(addressX) < unsigned(kKeys);
    if (QThread::currentThread() != thread()) {
        // A synchronisation reports each key 21 times; one queued refresh per key serves them all.
        if (!key || !m_refreshPending[size_t(addressX)].exchange(true)) {
            emit _updateValue(address, addressX, addressY);
        }
        return;
    }
    if (key) {
        // Cleared before the reads, so a change that comes in meanwhile queues a refresh of its own.
        m_refreshPending[size_t(addressX)] = false;
        updateUserAssignable(addressX);
    }
}

// ---- One key
// ------------------------------------------------------------------------------------------------

void UserAssignableSettingsTab::updateUserAssignable(int index)
{
    // The unsigned cast turns a negative index into a huge one, so the same test rejects it.
    if (unsigned(index) >= unsigned(kKeys)) {
        return;
    }
    const int red = readValue(kUserAssignColor, index, 0);
    const int green = readValue(kUserAssignColor, index, 1);
    const int blue = readValue(kUserAssignColor, index, 2);
    const int code = readValue(kUserAssignFunction, index);

    // Only the low 8 bits of each channel count: a stored red of 0x1FF draws as 0xFF.
    const QColor colour(red & 0xFF, green & 0xFF, blue & 0xFF);
    const QColor text = UserAssignableColorPopup::textColor(colour);
    // The text colour also picks the pull-down arrow: the white arrow on a dark colour, the black
    // one otherwise.
    const bool dark = text == QColor(Qt::white);

    QWidget* cell = m_placeList.at(index);
    QPalette cellPalette = cell->palette();
    cellPalette.setBrush(QPalette::All, QPalette::Window, colour);
    cellPalette.setBrush(QPalette::All, QPalette::WindowText, text);
    setPaletteIfChanged(cell, cellPalette);
    // Direct children get the same palette so their text follows the cell's colour even if they
    // set palettes of their own.
    for (QWidget* child : cell->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        setPaletteIfChanged(child, cellPalette);
    }
    if (m_pMemAPI) {
        m_placeLabelList.at(index)->setText(
            QString::fromLocal8Bit(m_pMemAPI->getString(kUserAssignLabel, index, 0, nullptr).c_str()));
    }

    ColorPushButtonController* button = m_colorList.at(index);
    QPalette buttonPalette = button->palette();
    buttonPalette.setBrush(QPalette::All, QPalette::Button, colour);
    buttonPalette.setBrush(QPalette::All, QPalette::Highlight, colour.lighter(140));
    setPaletteIfChanged(button, buttonPalette);
    const QPixmap* arrow = dark ? m_pWhitePulldownPixmap : m_pBlackPulldownPixmap;
    // The pixmap is replaced only when its cache key differs, so repeated refreshes do not reset
    // an unchanged arrow.
    if (arrow && button->pixmaps().cacheKey() != arrow->cacheKey()) {
        button->setPixmaps(*arrow);
    }

    // The code splits into type and parameter position. Example: code 0x40005 gives type 4 and
    // position 5, the list "1".."32", and "6" shown.
    const int type = functionType(code);
    const int position = functionIndex(code);
    const QStringList parameters = parameterTexts(type);
    const bool held = m_redrawing;
    m_redrawing = true;
    // Type 1 has no position (-1), so its pull-down shows the "Custom Function" caption; any other
    // type without a position shows an empty caption.
    const int functionAt = functionPosition(type);
    showListPosition(m_functionList.at(index), functionAt,
                     type == 1 ? QString::fromLocal8Bit(g_uaFunctionNames[1]) : QString());
    PullDownButtonController* parameter = m_parameterList.at(index);
    if (parameter->textList() != parameters) {
        parameter->setTextList(parameters);
    }
    showListPosition(parameter, position, QString());
    // A single-entry list ("---") leaves nothing to choose, so the pull-down is disabled.
    parameter->setEnabled(parameters.size() > 1);
    m_redrawing = held;
}

void UserAssignableSettingsTab::changeFunction(int index)
{
    if (m_redrawing || unsigned(index) >= unsigned(kKeys) || !m_pMemAPI) {
        return;
    }
    const int code = readValue(kUserAssignFunction, index);
    const int p = m_functionList.at(index)->value();
    // A value outside the 20 positions, such as an empty selection, writes nothing.
    if (unsigned(p) >= unsigned(kFunctionPositions)) {
        return;
    }
    const int type = g_uaFunctionListTypes[p];
    // A new type stores parameter position 0. Choosing the type already stored writes nothing, so
    // its parameter is kept.
    if (type != functionType(code)) {
        m_pMemAPI->setValue(kUserAssignFunction, index, 0, functionCode(type, 0));
    }
}

void UserAssignableSettingsTab::changeParameter(int index)
{
    if (m_redrawing || unsigned(index) >= unsigned(kKeys) || !m_pMemAPI) {
        return;
    }
    const int code = readValue(kUserAssignFunction, index);
    const int chosen = m_parameterList.at(index)->value();
    // The type is kept and only the position changes; picking the stored position writes nothing.
    if (chosen == functionIndex(code)) {
        return;
    }
    m_pMemAPI->setValue(kUserAssignFunction, index, 0, functionCode(functionType(code), chosen));
}

void UserAssignableSettingsTab::selectUserAssignable(int index)
{
    // The place marker moves over cell index on a five-wide grid, and the row frame to column x.
    // Example: index 20 puts the marker at (5, 330) and the frame at x 940, y 33 + 34 * 2 = 101.
    m_pUi->m_pSelectPlace->move(5 + 74 * (index % 5), 30 + 75 * (index / 5));
    const int x = index < kLeftRows ? 585 : 940;
    const int y = 33 + kRowPitch * (index % kLeftRows);
    m_pUi->m_pSelectFrameTop->move(x, y);
    m_pUi->m_pSelectFrameLeft->move(x, y + 2);
    m_pUi->m_pSelectFrameRight->move(x + 330, y + 2);
    m_pUi->m_pSelectFrameBottom->move(x, y + 35);
}

// ---- Selection and colour pop-up
// ------------------------------------------------------------------------------

QPolygon UserAssignableSettingsTab::placeOutline(int lo, int hi)
{
    auto left = [](int c) { return 4 + 74 * c; };
    auto right = [](int c) { return 79 + 74 * c; };
    auto top = [](int r) { return 29 + 75 * r; };
    auto bottom = [](int r) { return 104 + 75 * r; };
    // Rows and columns of the first and last key; x 4 is left(0) and 375 is right(4). Example lo
    // 3, hi 7: (226,29), (375,29), (375,104), (227,104), (227,179), (4,179), (4,104), (226,104)
    // and back to (226,29). A run within one row gives a plain rectangle.
    const int rL = lo / 5, cL = lo % 5, rH = hi / 5, cH = hi % 5;
    QPolygon p;
    p << QPoint(left(cL), top(rL));
    if (rL < rH) {
        p << QPoint(375, top(rL));
        if (cH < 4) {
            p << QPoint(375, top(rH)) << QPoint(right(cH), top(rH));
        }
    } else {
        p << QPoint(right(cH), top(rL));
    }
    p << QPoint(right(cH), bottom(rH));
    if (rL < rH) {
        p << QPoint(4, bottom(rH));
        if (cL > 0) {
            p << QPoint(4, bottom(rL)) << QPoint(left(cL), bottom(rL));
        }
    } else {
        p << QPoint(left(cL), bottom(rH));
    }
    p << p.first();
    return p;
}

QPoint UserAssignableSettingsTab::clampToScreen(const QPoint& anchor, const QSize& size, const QRect& screen)
{
    // An anchor left of or above the screen snaps to that edge; otherwise it is pulled back just
    // enough to fit. Example: screen 1920x1080 at the origin, size 200x300, anchor (1800,900)
    // gives (1720,780).
    const int x = anchor.x() < screen.left()
                      ? screen.left()
                      : qMin(anchor.x(), screen.left() + screen.width() - size.width());
    const int y = anchor.y() < screen.top()
                      ? screen.top()
                      : qMin(anchor.y(), screen.top() + screen.height() - size.height());
    return QPoint(x, y);
}

void UserAssignableSettingsTab::openColorPalette(int first, int last)
{
    if (last == -1) {
        last = first;
    }
    // A reversed or out-of-range run opens nothing and leaves m_pColorPalette as it was;
    // mouseEvent then resets the selection.
    if (last < first || first < 0 || last >= kKeys) {
        return;
    }
    auto* popup = new UserAssignableColorPopup(this, m_pMemAPI, first, last);
    EditorWindow::initializeWidget(popup);
    QWidget* button = m_colorList.at(first);
    // The anchor is the button's bottom-left corner in global coordinates. An anchor on no screen
    // falls back to the primary screen, and with no screen at all it is used unclamped.
    const QPoint anchor = button->mapToGlobal(QPoint(0, button->height()));
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    popup->move(screen ? clampToScreen(anchor, popup->size(), screen->geometry()) : anchor);
    popup->show();
    popup->raise();
    popup->activateWindow();
    m_pColorPalette = popup;
    // Installed after show, so only a later hide (a colour chosen, Escape, a click outside) emits
    // colorPaletteClosed.
    popup->installEventFilter(this);
}

void UserAssignableSettingsTab::colorPaletteClose()
{
    if (!m_pColorPalette) {
        return;
    }
    delete m_pColorPalette;
    m_pColorPalette = nullptr;
    // A run kept drawn while the pop-up was open is cleared with it.
    if (m_selection.isActive()) {
        resetMultiSelect();
    }
}

void UserAssignableSettingsTab::cancelMultiSelect()
{
    if (m_selection.isActive()) {
        resetMultiSelect();
    }
}

void UserAssignableSettingsTab::resetMultiSelect()
{
    m_selection.clear();
    repaintSelection();
    // The markers were hidden when the drag began, in mouseEvent.
    setMarkersVisible(true);
}

void UserAssignableSettingsTab::setMarkersVisible(bool visible)
{
    for (QWidget* marker : {m_pUi->m_pSelectPlace, m_pUi->m_pSelectFrameTop, m_pUi->m_pSelectFrameLeft,
                            m_pUi->m_pSelectFrameRight, m_pUi->m_pSelectFrameBottom}) {
        marker->setVisible(visible);
    }
}

void UserAssignableSettingsTab::repaintSelection()
{
    // The run is drawn in two places: the outline on the place panel by eventFilter and the row
    // frames by paintEvent.
    m_pUi->m_pUserAssignablePlace->update();
    update();
}

void UserAssignableSettingsTab::runFunctionMenu(int lo, int hi)
{
    // The run menu opens at the run's first function pull-down with the same 20 entries; chosen is
    // a list position, or negative when nothing is chosen.
    const int chosen = ColumnSelection::execMenu(this, m_functionList.at(lo), functionTexts());
    // The menu runs its own event loop: a run ended meanwhile (the window's interruption) sets nothing.
    if (chosen < 0 || !m_selection.isActive()) {
        return;
    }
    for (int k = lo; k <= hi; ++k) {
        m_functionList.at(k)->setValue(chosen);
    }
}

bool UserAssignableSettingsTab::mouseEvent(QWidget* control, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a right press without the left button starts a run. The tab takes focus, and a
        // control anchor refuses lets the press go on to it.
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            setFocus(Qt::OtherFocusReason);
            if (!m_selection.anchor(control)) {
                return false; // a parameter pull-down: the press goes on
            }
            repaintSelection();
            setMarkersVisible(false);
            return true;
        }
        // Any other press ends a running selection but still reaches the control.
        cancelMultiSelect();
        return false;
    case QEvent::MouseMove:
        // Moves count only with the right button held during a run; follow reports whether the run
        // changed, and only then is it repainted.
        if (!(mouse->buttons() & Qt::RightButton) || !m_selection.isActive()) {
            return false;
        }
        if (m_selection.follow(control, mouse->localPos())) {
            repaintSelection();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::RightButton || !m_selection.isActive()) {
            return false;
        }
        // A release without a range, a single control, does nothing but reset. A function run runs
        // the menu, and a colour run opens the pop-up.
        const bool range = m_selection.hasRange();
        if (m_selection.column() == FunctionMode) {
            if (range) {
                runFunctionMenu(m_selection.top(), m_selection.bottom());
            }
        } else if (range) {
            openColorPalette(m_selection.top(), m_selection.bottom());
            if (m_pColorPalette) {
                return true; // the run stays drawn until the pop-up closes
            }
        }
        resetMultiSelect();
        return true;
    }
    default:
        return false;
    }
}

bool UserAssignableSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Drawn before the panel's own paint handler, since the event then goes on to the panel;
        // with OddEvenFill overlapping parts of the outline stay unfilled.
        if (watched == m_pUi->m_pUserAssignablePlace && m_selection.hasRange()) {
            QPainter painter(m_pUi->m_pUserAssignablePlace);
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
            painter.drawPolygon(placeOutline(m_selection.top(), m_selection.bottom()), Qt::OddEvenFill);
        }
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Any focused control of a key, whichever list holds it, moves both markers to that
            // key.
            int k = m_placeList.indexOf(widget);
            if (k < 0) {
                k = m_rowList.indexOf(widget);
            }
            if (k < 0) {
                k = m_colorList.indexOf(qobject_cast<ColorPushButtonController*>(widget));
            }
            if (k < 0) {
                k = m_functionList.indexOf(qobject_cast<PullDownButtonController*>(widget));
            }
            if (k < 0) {
                k = m_parameterList.indexOf(qobject_cast<PullDownButtonController*>(widget));
            }
            if (k >= 0) {
                selectUserAssignable(k);
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Only enabled controls that cast to ColorPushButtonController reach the drag handling; a
        // true result swallows the event.
        if (auto* control = qobject_cast<ColorPushButtonController*>(watched)) {
            if (control->isEnabled() && mouseEvent(control, event)) {
                return true;
            }
        }
        break;
    case QEvent::Leave:
        if (auto* control = qobject_cast<ColorPushButtonController*>(watched)) {
            // While a popup such as the run menu is open, leaving a control does not end the run.
            if (control->isEnabled() && !QApplication::activePopupWidget() && m_selection.isActive()) {
                resetMultiSelect();
            }
        }
        break;
    default:
        break;
    }
    if (watched == m_pColorPalette && event->type() == QEvent::Hide) {
        emit colorPaletteClosed();
    }
    // Every event, including a handled paint or focus event, still goes on to its target.
    return QWidget::eventFilter(watched, event);
}

void UserAssignableSettingsTab::paintEvent(QPaintEvent*)
{
    if (!m_selection.hasRange()) {
        return;
    }
    const QList<QWidget*>& column = m_selection.cells(m_selection.column());
    const int lo = m_selection.top();
    const int hi = m_selection.bottom();
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // A run in the left column (keys 0 to 17) gets one frame. A run reaching key 18 or beyond also
    // gets a frame in the right column, with rows counted from that column's first cell. Example:
    // lo 15, hi 20 draws rows 15 to 17 on the left and rows 0 to 2 on the right.
    if (lo < kLeftRows) {
        painter.drawRect(ColumnSelection::frame(this, column.at(0), kRowPitch, lo, qMin(hi, kLeftRows - 1)));
    }
    if (hi >= kLeftRows) {
        painter.drawRect(ColumnSelection::frame(this, column.at(kLeftRows), kRowPitch,
                                                qMax(lo, kLeftRows) - kLeftRows, hi - kLeftRows));
    }
}
