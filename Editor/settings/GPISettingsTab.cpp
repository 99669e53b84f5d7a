/*
 * Edits the GPI input and output assignments kept in the memory API: 16 input rows with function,
 * parameter and trigger pull-downs, and 10 output rows with function, parameter and behaviour
 * pull-downs. A stored function code is split by the toolkit into a function type, shown in the
 * function column, and an index, shown in the parameter column. Notices from the memory API redraw
 * a row under the m_redrawing flag, so values set while redrawing are not written back; a user's
 * choice writes a new code or trigger only when it differs from what is stored, and the notice
 * that follows redraws the row. A right-button drag down the function, trigger or behaviour column
 * selects rows through ColumnSelection and sets one menu choice in all of them, greying trigger
 * rows of another kind while the drag lasts.
 */
#include "GPISettingsTab.h"

#include <QEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "EditorImages.h"
#include "EditorWindow.h"
#include "IMemAPI.h"
#include "PullDownButtonController.h"
#include "VeskMemAPI.h"
#include "ui_GPISettingsTab.h"

using SettingsTabToolkit::functionCode;
using SettingsTabToolkit::functionIndex;
using SettingsTabToolkit::functionType;
using SettingsTabToolkit::showListPosition;

// A name's position is its input function type: the function pull-down's list position and the
// case labels of inParameterTexts and triggerTypeOfCode all use it, so entries cannot be reordered
// on their own.
const char* const g_gpiInFunctionNames[16] = {"---",
                                              "Cough Mute",
                                              "Cough Mute Override",
                                              "CH Strip RTB",
                                              "Scene Recall",
                                              "Snapshot Recall",
                                              "Talkback Destination",
                                              "Main Monitor Mute",
                                              "Main Monitor Dim",
                                              "Cue Mute",
                                              "Studio Speaker Mute",
                                              "Generic Function",
                                              "Monitor Source Select",
                                              "All Mute Mode",
                                              "Monitor Source Summing",
                                              "Speaker Select"};

// A name's position is its output function type, used the same way by outParameterTexts.
const char* const g_gpiOutFunctionNames[21] = {"---",
                                               "Talkback Destination Status",
                                               "Talkback Status",
                                               "CH Strip RTB Status",
                                               "RTB Status",
                                               "Cough Status",
                                               "Cough Mute Override Status",
                                               "CH Strip Out Status",
                                               "Generic Function",
                                               "System Alarm",
                                               "Monitor Source Select Status",
                                               "All Mute Mode Status",
                                               "Fan Status",
                                               "Scene Recall Status",
                                               "Snapshot Recall Status",
                                               "Main Monitor Mute Status",
                                               "Main Monitor Dim Status",
                                               "Cue Mute Status",
                                               "Studio Speaker Mute Status",
                                               "Monitor Source Summing Status",
                                               "Speaker Select Status"};

// The single entry of a parameter or trigger list for a function that has none; a one-entry list
// disables its cell.
const QString g_noAssignText = QStringLiteral("---");

namespace {

constexpr int kOutFunc = 75; // SMD_ITEM_UID_ComProcGpiOutFunc
constexpr int kInTrig = 77; // SMD_ITEM_UID_ComProcGpiInTrig
constexpr int kInFunc = 78; // SMD_ITEM_UID_ComProcGpiInFunc
// Row counts equal the number of pull-downs per column that the constructor looks up by name.
constexpr int kInRows = 16;
constexpr int kOutRows = 10;
constexpr int kInFunctions = 16;
constexpr int kOutFunctions = 21;

// Equal to the numbers addColumn returns, because the constructor adds the four columns in this
// order; ColumnSelection::column() is compared with these.
enum Column { NoColumn = 0, InFunction = 1, InTrigger = 2, OutFunction = 3, OutBehavior = 4 };

// Example: numbered(3) gives "1", "2", "3".
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list << QString::number(i);
    }
    return list;
}

const QStringList& letters()
{
    static const QStringList list{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D")};
    return list;
}

// Example: Scene Recall (4) and Snapshot Recall (5) offer 1 to 20, Generic Function (11) 1 to 10,
// Speaker Select (15) A to D, and a type without a parameter only "---".
QStringList inParameterTexts(int function)
{
    switch (function) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
    case 10:
    case 12:
        return numbered(8);
    case 4:
    case 5:
        return numbered(20);
    case 11:
        return numbered(10);
    case 15:
        return letters();
    default:
        return {g_noAssignText};
    }
}

// Example: Generic Function (8) offers 1 to 10, Scene and Snapshot Recall Status (13, 14) 1 to 20,
// Speaker Select Status (20) A to D.
QStringList outParameterTexts(int function)
{
    switch (function) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 10:
    case 17:
    case 18:
        return numbered(8);
    case 8:
        return numbered(10);
    case 13:
    case 14:
        return numbered(20);
    case 20:
        return letters();
    default:
        return {g_noAssignText};
    }
}

QStringList names(const char* const* table, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        // Each table entry is decoded with the local 8-bit codec.
        list << QString::fromLocal8Bit(table[i]);
    }
    return list;
}

// Stored triggers run 0 to 3 as High, Low, On Edge, Off Edge; an edge-only function lists only the
// last two, so its list position is the stored value minus 2.
QStringList triggerTexts(int type)
{
    switch (type) {
    case GPISettingsTab::EdgeOnly:
        return {QStringLiteral("On Edge"), QStringLiteral("Off Edge")};
    case GPISettingsTab::LevelAndEdge:
        return {QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("On Edge"),
                QStringLiteral("Off Edge")};
    default:
        return {g_noAssignText};
    }
}

// Used only as the menu of the behaviour column; the menu position becomes each selected cell's
// value.
const QStringList& behaviourTexts()
{
    static const QStringList list{QStringLiteral("Make"), QStringLiteral("Break"), QStringLiteral("Pulse")};
    return list;
}

// Both the normal and the disabled colour group are set, so a disabled cell takes the colours too.
void setCellColours(QWidget* cell, const QColor& button, const QColor& text, const QColor& disabledButton,
                    const QColor& disabledText)
{
    QPalette p = cell->palette();
    p.setBrush(QPalette::Button, button);
    p.setBrush(QPalette::ButtonText, text);
    p.setBrush(QPalette::Disabled, QPalette::Button, disabledButton);
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    cell->setPalette(p);
}

// Copies the typed cell pointers into the QWidget list that ColumnSelection takes.
template <typename T> QList<QWidget*> widgets(const QList<T*>& list)
{
    QList<QWidget*> out;
    for (T* w : list) {
        out << w;
    }
    return out;
}

} // namespace

// Delegates with the memory API seen through its IMemAPI base, so both constructors share one
// body.
GPISettingsTab::GPISettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : GPISettingsTab(parent, window, static_cast<IMemAPI*>(memAPI))
{
}

GPISettingsTab::GPISettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GPISettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
    , m_selection(this)
    , m_registrations(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);

    // Looks up cells 1 to count by object name, such as "m_pGPIIn3Function"; the list index is the
    // row, one less than the number in the name.
    auto column = [this](const char* kind, int count) {
        QList<PullDownButtonController*> list;
        for (int n = 1; n <= count; ++n) {
            list << findChild<PullDownButtonController*>(QString::fromLatin1(kind).arg(n));
        }
        return list;
    };
    m_GPIInFunctionList = column("m_pGPIIn%1Function", kInRows);
    m_GPIInParameterList = column("m_pGPIIn%1Parameter", kInRows);
    m_GPIInTriggerList = column("m_pGPIIn%1Trigger", kInRows);
    m_GPIOutFunctionList = column("m_pGPIOut%1Function", kOutRows);
    m_GPIOutParameterList = column("m_pGPIOut%1Parameter", kOutRows);
    m_GPIOutBehaviorList = column("m_pGPIOut%1Behavior", kOutRows);
    // Added in the order of the Column enum, so the numbers match: input functions 1, triggers 2,
    // output functions 3, behaviours 4.
    m_selection.addColumn(widgets(m_GPIInFunctionList));
    m_selection.addColumn(widgets(m_GPIInTriggerList));
    m_selection.addColumn(widgets(m_GPIOutFunctionList));
    m_selection.addColumn(widgets(m_GPIOutBehaviorList));

    // Each pull-down n to the slot numbered n; the slot names carry the row.
    auto connectColumn = [this](const QList<PullDownButtonController*>& list, const char* slot) {
        for (int n = 1; n <= list.size(); ++n) {
            // Example: n 3 of the input functions builds "changeGPIOInFunction3()", whose
            // meta-method is then connected to that cell's valueUpdated.
            const QByteArray name = QByteArray(slot) + QByteArray::number(n) + "()";
            const int index = metaObject()->indexOfSlot(name.constData());
            connect(list.at(n - 1), QMetaMethod::fromSignal(&PushButtonController::valueUpdated), this,
                    metaObject()->method(index));
        }
    };
    connectColumn(m_GPIInFunctionList, "changeGPIOInFunction");
    connectColumn(m_GPIInParameterList, "changeGPIOInParameter");
    connectColumn(m_GPIInTriggerList, "changeGPIOInTrigger");
    connectColumn(m_GPIOutFunctionList, "changeGPIOOutFunction");
    connectColumn(m_GPIOutParameterList, "changeGPIOOutParameter");
    if (m_pEditorWindow) {
        // An interruption from the window ends a drag in progress; the release handler checks for
        // this after the menu returns.
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &GPISettingsTab::cancelMultiSelect);
    }

    // The relay first: a notice from another thread between a registration and the end of the constructor
    // is queued, not lost.
    SettingsTabToolkit::connectRelay(this, &GPISettingsTab::_updateValue, &GPISettingsTab::updateValue);
    // Each function cell gets its names before updateGPIOIn, so the row's first redraw can show a
    // position; the event filter goes only on the columns the drag can select.
    const QStringList inNames = names(g_gpiInFunctionNames, kInFunctions);
    for (int r = 0; r < kInRows; ++r) {
        m_GPIInFunctionList.at(r)->setTextList(inNames);
        updateGPIOIn(r);
        m_GPIInFunctionList.at(r)->installEventFilter(this);
        m_GPIInTriggerList.at(r)->installEventFilter(this);
        // Input rows watch both their function and trigger addresses, output rows only their
        // function address.
        m_registrations.add(kInFunc, r);
        m_registrations.add(kInTrig, r);
    }
    const QStringList outNames = names(g_gpiOutFunctionNames, kOutFunctions);
    for (int r = 0; r < kOutRows; ++r) {
        m_GPIOutFunctionList.at(r)->setTextList(outNames);
        updateGPIOOut(r);
        m_GPIOutFunctionList.at(r)->installEventFilter(this);
        m_GPIOutBehaviorList.at(r)->installEventFilter(this);
        m_registrations.add(kOutFunc, r);
    }
}

GPISettingsTab::~GPISettingsTab()
{
    // The registrations end before the UI they redraw is deleted.
    m_registrations.release();
    delete m_pUi;
}

int GPISettingsTab::readValue(int address, int x) const
{
    // Without a memory API every value reads as 0, and writeValue drops every write.
    return m_pMemAPI ? m_pMemAPI->getValue(address, x, 0, nullptr) : 0;
}

void GPISettingsTab::writeValue(int address, int x, int y, int value)
{
    if (m_pMemAPI) {
        m_pMemAPI->setValue(address, x, y, value);
    }
}

void GPISettingsTab::updateValue(int address, int addressX, int addressY)
{
    // Off the tab's thread the toolkit relays the notice and this call returns; the relayed call
    // then takes the path below.
    if (SettingsTabToolkit::relayToGuiThread(this, &GPISettingsTab::_updateValue, address, addressX,
                                             addressY)) {
        return;
    }
    // A function change can change the trigger list, so both input addresses redraw the whole row;
    // x is the row.
    if (address == kInTrig || address == kInFunc) {
        updateGPIOIn(addressX);
    } else if (address == kOutFunc) {
        updateGPIOOut(addressX);
    }
}

// ---- Input rows -------------------------------------------------------------------------------------------

int GPISettingsTab::triggerTypeOfCode(int code) const
{
    // Function type 0 (---) takes no trigger; Scene Recall, Snapshot Recall, Monitor Source Select
    // and Speaker Select (4, 5, 12, 15) take edges only; all others take level and edge.
    switch (functionType(code)) {
    case 0:
        return NoTrigger;
    case 4:
    case 5:
    case 12:
    case 15:
        return EdgeOnly;
    default:
        return LevelAndEdge;
    }
}

int GPISettingsTab::getGPIInTriggerType(int row) const
{
    // A row out of range reads as taking no trigger.
    if (row < 0 || row >= kInRows) {
        return NoTrigger;
    }
    return triggerTypeOfCode(readValue(kInFunc, row));
}

void GPISettingsTab::updateGPIOIn(int row)
{
    if (row < 0 || row >= kInRows) {
        return;
    }
    const int code = readValue(kInFunc, row);
    const int trigger = readValue(kInTrig, row);
    const int function = functionType(code);
    {
        // The previous flag is kept and restored, so a redraw nested in another one does not lift
        // the guard early.
        const bool held = m_redrawing;
        m_redrawing = true;
        showListPosition(m_GPIInFunctionList.at(row), function, QString());

        PullDownButtonController* parameter = m_GPIInParameterList.at(row);
        const QStringList parameters = inParameterTexts(function);
        parameter->setTextList(parameters);
        // The parameter list is replaced before its position is shown, so the index lands in the
        // list of the current function.
        showListPosition(parameter, functionIndex(code), QString());
        parameter->setEnabled(parameters.size() > 1);

        const int type = triggerTypeOfCode(code);
        const QStringList triggers = triggerTexts(type);
        // Example: an edge-only function with stored trigger 3 shows position 1, Off Edge; stored
        // 0 (High) gives -2, falls back to 0 (On Edge), and the call below then stores 2. With no
        // trigger the cell shows "---" at 0.
        int position = type == LevelAndEdge ? trigger : type == EdgeOnly ? trigger - 2 : 0;
        if (position < 0 || position >= triggers.size()) {
            position = 0;
        }
        PullDownButtonController* triggerCell = m_GPIInTriggerList.at(row);
        triggerCell->setTextList(triggers);
        triggerCell->setValue(position);
        triggerCell->setEnabled(triggers.size() > 1);
        m_redrawing = held;
    }
    // A stored trigger the function does not allow is corrected at once, whoever stored it.
    changeGPIOInTrigger(row);
}

void GPISettingsTab::changeGPIOInFunction(int row)
{
    if (m_redrawing || row < 0 || row >= kInRows) {
        return;
    }
    // A new function is written with index 0, so the parameter resets to its first entry; the
    // notice that follows redraws the row.
    const int chosen = m_GPIInFunctionList.at(row)->value();
    if (functionType(readValue(kInFunc, row)) != chosen) {
        writeValue(kInFunc, row, 0, functionCode(chosen, 0));
    }
}

void GPISettingsTab::changeGPIOInParameter(int row)
{
    if (m_redrawing || row < 0 || row >= kInRows) {
        return;
    }
    const int chosen = m_GPIInParameterList.at(row)->value();
    const int code = readValue(kInFunc, row);
    // Keeps the function type and replaces only the index.
    if (functionIndex(code) != chosen) {
        writeValue(kInFunc, row, 0, functionCode(functionType(code), chosen));
    }
}

void GPISettingsTab::changeGPIOInTrigger(int row)
{
    if (m_redrawing || row < 0 || row >= kInRows) {
        return;
    }
    const int code = readValue(kInFunc, row);
    const int stored = readValue(kInTrig, row);
    // The shown position turns back into the stored value: plus 2 for an edge-only function,
    // unchanged for level and edge; with no trigger nothing is written.
    const int shown = m_GPIInTriggerList.at(row)->value();
    switch (triggerTypeOfCode(code)) {
    case EdgeOnly:
        if (stored != shown + 2) {
            writeValue(kInTrig, row, 0, shown + 2);
        }
        break;
    case LevelAndEdge:
        if (stored != shown) {
            writeValue(kInTrig, row, 0, shown);
        }
        break;
    default:
        break;
    }
}

// ---- Output rows ------------------------------------------------------------------------------------------

void GPISettingsTab::updateGPIOOut(int row)
{
    if (row < 0 || row >= kOutRows) {
        return;
    }
    const int code = readValue(kOutFunc, row);
    const int function = functionType(code);
    // The same guard as in the input rows; the behaviour cell is not redrawn here.
    const bool held = m_redrawing;
    m_redrawing = true;
    showListPosition(m_GPIOutFunctionList.at(row), function, QString());
    PullDownButtonController* parameter = m_GPIOutParameterList.at(row);
    const QStringList parameters = outParameterTexts(function);
    parameter->setTextList(parameters);
    showListPosition(parameter, functionIndex(code), QString());
    parameter->setEnabled(parameters.size() > 1);
    m_redrawing = held;
}

void GPISettingsTab::changeGPIOOutFunction(int row)
{
    if (m_redrawing || row < 0 || row >= kOutRows) {
        return;
    }
    const int chosen = m_GPIOutFunctionList.at(row)->value();
    if (functionType(readValue(kOutFunc, row)) != chosen) {
        writeValue(kOutFunc, row, 0, functionCode(chosen, 0));
    }
}

void GPISettingsTab::changeGPIOOutParameter(int row)
{
    if (m_redrawing || row < 0 || row >= kOutRows) {
        return;
    }
    const int chosen = m_GPIOutParameterList.at(row)->value();
    const int code = readValue(kOutFunc, row);
    if (functionIndex(code) != chosen) {
        writeValue(kOutFunc, row, 0, functionCode(functionType(code), chosen));
    }
}

// ---- Multi-selection --------------------------------------------------------------------------------------

void GPISettingsTab::setTriggerGreying(int startType)
{
    // Cells whose function takes another kind of trigger than the start row's are drawn grey on
    // black while the drag lasts; applyChoice skips those rows.
    for (int r = 0; r < kInRows; ++r) {
        if (getGPIInTriggerType(r) != startType) {
            setCellColours(m_GPIInTriggerList.at(r), QColor(0, 0, 0), QColor(153, 153, 153), QColor(0, 0, 0),
                           QColor(153, 153, 153));
        }
    }
}

void GPISettingsTab::restoreTriggerColours()
{
    // Every trigger cell goes back to the standard colours, greyed or not.
    for (PullDownButtonController* cell : m_GPIInTriggerList) {
        setCellColours(cell, QColor(102, 102, 102), QColor(255, 255, 255), QColor(102, 102, 102),
                       QColor(204, 204, 204));
    }
}

void GPISettingsTab::cancelMultiSelect()
{
    if (!m_selection.isActive()) {
        return;
    }
    // Read before clear, which resets the column to 0.
    const bool triggers = m_selection.column() == InTrigger;
    m_selection.clear();
    // The repaint removes the frame.
    update();
    if (triggers) {
        restoreTriggerColours();
    }
}

void GPISettingsTab::applyChoice(int column, int top, int bottom, int value, int startType)
{
    const QList<QWidget*>& cells = m_selection.cells(column);
    // Rows top to bottom inclusive get the menu position as their value; in the trigger column,
    // rows of another kind are left alone, since that position would mean another trigger there.
    for (int r = top; r <= bottom; ++r) {
        if (column == InTrigger && getGPIInTriggerType(r) != startType) {
            continue;
        }
        // The cast holds because every column was built from pull-down cells.
        static_cast<PullDownButtonController*>(cells.at(r))->setValue(value);
    }
}

bool GPISettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<PullDownButtonController*>(watched);
    // Only enabled pull-down cells take part; a disabled cell, one with a one-entry list, neither
    // starts a drag nor handles its events here.
    if (!cell || !cell->isEnabled()) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);

    if (type == QEvent::MouseButtonPress) {
        // A right press without the left button held starts a drag; returning true keeps the press
        // from the cell, so its own pull-down does not open.
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            setFocus(Qt::OtherFocusReason);
            if (!m_selection.anchor(cell)) {
                return false;
            }
            update();
            if (m_selection.column() == InTrigger) {
                setTriggerGreying(getGPIInTriggerType(m_selection.start()));
            }
            return true;
        }
        // Any other press ends a drag and is passed on to the cell as usual.
        cancelMultiSelect();
        return false;
    }

    if (type == QEvent::MouseMove) {
        // Moves arrive at the pressed cell while the button is held, so watched is the anchor cell
        // and rowAt maps the position through the host.
        if (!(mouse->buttons() & Qt::RightButton) || !m_selection.isActive()) {
            return false;
        }
        if (m_selection.follow(cell, mouse->localPos())) {
            update();
        }
        return true;
    }

    // Release
    if (mouse->button() != Qt::RightButton || !m_selection.isActive()) {
        // A release of another button, or with no drag going on, passes through.
        return false;
    }
    const int column = m_selection.column();
    // Without a range, a press and release on one row or a release off the column, no menu opens,
    // yet the release is still consumed.
    if (m_selection.hasRange()) {
        int top = m_selection.top();
        int bottom = m_selection.bottom();
        QStringList entries;
        int startType = NoTrigger;
        switch (column) {
        case InFunction:
            entries = names(g_gpiInFunctionNames, kInFunctions);
            break;
        case OutFunction:
            entries = names(g_gpiOutFunctionNames, kOutFunctions);
            break;
        case OutBehavior:
            entries = behaviourTexts();
            break;
        default:
            startType = getGPIInTriggerType(m_selection.start());
            // Example: start row 5 edge-only, range 2 to 7, rows 2 and 3 level and edge: top moves
            // to 4, so the menu opens under a row of the start kind; the bottom is trimmed the
            // same way.
            while (top < bottom && getGPIInTriggerType(top) != startType) {
                ++top;
            }
            while (bottom > top && getGPIInTriggerType(bottom) != startType) {
                --bottom;
            }
            // The trigger menu lists the start kind's texts, so the chosen position is valid for
            // every row applyChoice sets.
            entries = triggerTexts(startType);
            break;
        }
        // The menu opens under the top row's cell.
        const int chosen = ColumnSelection::execMenu(this, m_selection.cells(column).at(top), entries);
        // The menu runs its own event loop: a run ended meanwhile (the window's interruption) sets nothing.
        if (chosen >= 0 && m_selection.isActive()) {
            applyChoice(column, top, bottom, chosen, startType);
        }
    }
    // Cleared whether or not a choice was made.
    m_selection.clear();
    update();
    if (column == InTrigger) {
        restoreTriggerColours();
    }
    return true;
}

void GPISettingsTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the drag frame is painted here; the cells paint themselves.
    m_selection.paintFrame(painter);
}
