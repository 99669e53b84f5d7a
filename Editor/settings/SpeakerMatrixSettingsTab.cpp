/*
 * Builds and drives the speaker-matrix settings tab: 32 input rows (source, channel type, process
 * method, filter, cut-off, slope) and four speaker sets, each with a process button and a format
 * pull-down. Values come from the memory interface; the constructor registers observers, and
 * updateValue relays reports from other threads before rebuilding only the affected row or
 * allocation. updateSpeakerMatrix decides, from the input's type, method, filter and low-pass
 * frequency, which row controls are bound, editable, fixed or blacked out. Allocation edits pass a
 * channel-budget test and the snapshot question before they are written. A right-button drag down
 * one column selects rows, and one menu choice is then written to every selected row that edits
 * the same parameter.
 */
#include "SpeakerMatrixSettingsTab.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "AbstractMenuModule.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorWindow.h"
#include "PullDownButtonController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

constexpr int kSpFormat = 123; // SMD_ITEM_UID_SpProcFormat, x = speaker set
constexpr int kSpProcess = 124; // SMD_ITEM_UID_SpProcProcess, x = speaker set
constexpr int kInType = 126; // SMD_ITEM_UID_SpProcMtrxInType, x = input
constexpr int kChangeIIR = 128; // SMD_ITEM_UID_SpProcMtrxInFilterChangeIIR
constexpr int kMethod = 129; // SMD_ITEM_UID_SpProcMtrxInFilterMethod
constexpr int kFilter = 130; // SMD_ITEM_UID_SpProcMtrxInFilterType
constexpr int kFilterLfe = 131; // SMD_ITEM_UID_SpProcMtrxInFilterTypeLfe
constexpr int kLpfFreq = 133; // SMD_ITEM_UID_SpProcMtrxInFilterLpfFreq
constexpr int kHpfSlope = 134; // SMD_ITEM_UID_SpProcMtrxInFilterHpfSlope
constexpr int kLpfSlope = 135; // SMD_ITEM_UID_SpProcMtrxInFilterLpfSlope
constexpr int kInPatch = 157; // SMD_ITEM_UID_SpProcMtrxInInPatch
constexpr int kFsInfo = 177; // SMD_ITEM_UID_DevFsInfo
constexpr int kInputs = 32;
constexpr int kSets = 4;
// A set whose process value is 0 shares 6 channels; any other process value uses the sample-rate
// dependent channel budget.
constexpr int kDirectPool = 6;
constexpr int kFirstHiddenRate = 4; // inputs 17 to 32 exist only below this sample-rate index

// The numbers follow the order in which the constructor adds columns to m_selection. Tests such as
// column >= Filter depend on Filter, CutOff and Slope coming last.
enum Column { NoColumn = 0, ChannelType = 1, ProcessType = 2, Filter = 3, CutOff = 4, Slope = 5 };
// These are the kInType values; entries(kInType) lists "---", "Monitor" and "LFE" at indices 0, 1
// and 2.
enum ChannelKind { None = 0, Monitor = 1, Lfe = 2 };

// The tab's choice texts, made once at start-up and never translated (the two messages are the toolkit's).
const QString kNone = QStringLiteral("---");
const QString kThru = QStringLiteral("THRU");
const QString kMonitor = QStringLiteral("Monitor");
const QString kLfe = QStringLiteral("LFE");
const QString kIIR = QStringLiteral("IIR");
const QString kFIR = QStringLiteral("FIR");
const QString kHPF = QStringLiteral("HPF");
const QString kLPF = QStringLiteral("LPF");
const QString k80Hz = QStringLiteral("80Hz");
const QString k120Hz = QStringLiteral("120Hz");
const QString k12Butt = QStringLiteral("12dB/Butt");
const QString k12Link = QStringLiteral("12dB/Link");
const QString k24Butt = QStringLiteral("24dB/Butt");
const QString k24Link = QStringLiteral("24dB/Link");
const QString k48Butt = QStringLiteral("48dB/Butt");

// The entries of each list or menu, value 0 first; empty for an address no column edits.
QStringList entries(int address)
{
    // A list index is the value written, so entry order must match the stored codes.
    // finishMultiSelect treats an empty list as "no menu" and writes nothing.
    switch (address) {
    case kInType:
        return {kNone, kMonitor, kLfe};
    case kMethod:
        return {kIIR, kFIR};
    case kFilter:
        return {kHPF, kLPF, kThru};
    case kFilterLfe:
        return {kLPF, kThru};
    case kLpfFreq:
        return {k80Hz, k120Hz};
    case kHpfSlope:
        return {k12Butt, k12Link, k24Butt, k24Link};
    case kLpfSlope:
        return {k24Butt, k24Link};
    default:
        return {};
    }
}

// The channels a speaker set of process p may share at sample-rate index f: the matrix's budget, or the
// direct outputs.
int pool(int process, int fsIndex)
{
    // Examples: process 1 at sample-rate index 2 gives 32, process 1 at index 5 gives 16, and
    // process 0 gives 6 at any rate.
    return process != 0 ? SettingsTabToolkit::channelBudget(fsIndex) : kDirectPool;
}

QStringList numbers(int last)
{
    // Builds "0" up to "last" inclusive, which is last + 1 entries: a pool of 6 yields seven
    // format choices, 0 to 6.
    QStringList list;
    for (int k = 0; k <= last; ++k) {
        list << QString::number(k);
    }
    return list;
}

template <typename T> QList<QWidget*> widgets(const QList<T*>& list)
{
    // Copies a typed control list into the plain QWidget list that ColumnSelection::addColumn
    // takes.
    QList<QWidget*> out;
    for (T* w : list) {
        out << w;
    }
    return out;
}

// Input n's widget of one column, by the form's object name.
template <typename T> T* rowWidget(const QWidget* tab, int n, const char* suffix)
{
    // Example: n = 3 with "Filter" looks up "m_pSpeakerMatrix3Filter". A name the form lacks
    // yields null.
    return tab->findChild<T*>(QStringLiteral("m_pSpeakerMatrix%1%2").arg(n).arg(QLatin1String(suffix)));
}

// Binds a row control to address (or leaves it unbound for -1) and gives it its list.
void bind(PullDownButtonController* control, int address, const QStringList& list)
{
    // The address is set before the list, matching the order used elsewhere in this file.
    control->setAddress(address);
    control->setTextList(list);
}

} // namespace

void setSpeakerMatrixPullDownButtonState(PullDownButtonController* control, bool active, bool enabled)
{
    // Every call unbinds the control and resets its list to "---", so callers that want an
    // editable control must bind it afterwards. An active control keeps grey colours and takes the
    // `enabled` argument; an inactive one is always disabled and drawn black.
    QPalette palette = control->palette();
    control->setAddress(-1);
    control->setTextList({kNone});
    if (active) {
        control->setEnabled(enabled);
        palette.setBrush(QPalette::Button, QColor(0x66, 0x66, 0x66));
        palette.setBrush(QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
        palette.setBrush(QPalette::Disabled, QPalette::Button, QColor(0x66, 0x66, 0x66));
        palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(0xcc, 0xcc, 0xcc));
    } else {
        control->setEnabled(false);
        palette.setBrush(QPalette::Button, QColor(0x00, 0x00, 0x00));
        palette.setBrush(QPalette::ButtonText, QColor(0x99, 0x99, 0x99));
    }
    control->setPalette(palette);
}

SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SpeakerMatrixSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
    , m_selection(this)
    , m_registrations(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);

    // Form rows are numbered from 1, so list index i belongs to row i + 1.
    for (int n = 1; n <= kInputs; ++n) {
        m_sourceList << rowWidget<TextLabelController>(this, n, "Source");
        m_channelTypeList << rowWidget<PullDownButtonController>(this, n, "ChannelType");
        m_processTypeList << rowWidget<PullDownButtonController>(this, n, "ProcessType");
        m_changeToIIRBaseList << rowWidget<QWidget>(this, n, "ChangeToIIRBase");
        m_changeToIIRButtonList << rowWidget<ColorPushButtonController>(this, n, "ChangeToIIRButton");
        m_filterList << rowWidget<PullDownButtonController>(this, n, "Filter");
        m_cutOffList << rowWidget<PullDownButtonController>(this, n, "CutOff");
        m_slopeList << rowWidget<PullDownButtonController>(this, n, "Slope");
    }
    // The source text runs 5 pixels in from either side and one pixel beyond top and bottom.
    for (TextLabelController* source : qAsConst(m_sourceList)) {
        SettingsTabToolkit::setTextMargins(source, 5);
    }
    const Ui_SpeakerMatrixSettingsTab* ui = m_pUi;
    m_speakerMatrixButtonList = {
        ui->m_pSpeakerAllocationSpeakerAMatrixButton, ui->m_pSpeakerAllocationSpeakerBMatrixButton,
        ui->m_pSpeakerAllocationSpeakerCMatrixButton, ui->m_pSpeakerAllocationSpeakerDMatrixButton};
    m_speakerFormatList = {ui->m_pSpeakerAllocationSpeakerAFormat, ui->m_pSpeakerAllocationSpeakerBFormat,
                           ui->m_pSpeakerAllocationSpeakerCFormat, ui->m_pSpeakerAllocationSpeakerDFormat};
    // Columns are registered even without a memory interface, so the selection can locate the
    // controls in every case.
    m_selection.addColumn(widgets(m_channelTypeList));
    m_selection.addColumn(widgets(m_processTypeList));
    m_selection.addColumn(widgets(m_filterList));
    m_selection.addColumn(widgets(m_cutOffList));
    m_selection.addColumn(widgets(m_slopeList));
    // Without a memory interface the rows keep their form state; nothing is registered or
    // connected, the allocation controls and window signals included.
    if (!m_pMemAPI) {
        return;
    }
    // The relay first: a change reported from another thread between a registration and the end of the
    // constructor is queued, not lost.
    SettingsTabToolkit::connectRelay(this, &SpeakerMatrixSettingsTab::_updateValue,
                                     &SpeakerMatrixSettingsTab::updateValue);

    const AbstractMenuModule routing;
    for (int i = 0; i < kInputs; ++i) {
        // Each row's source name is read before its controls are built, and again on every
        // kInPatch report.
        m_sourceList.at(i)->setString(routing.getSourceName(i, kInPatch, m_pMemAPI, 0));
        updateSpeakerMatrix(i);
        for (PullDownButtonController* control :
             {m_channelTypeList.at(i), m_processTypeList.at(i), m_filterList.at(i), m_cutOffList.at(i),
              m_slopeList.at(i)}) {
            // Only the five pull-downs of a row take part in the right-button drag; the source
            // label and the change button do not.
            control->installEventFilter(this);
        }
        for (int address : {kInPatch, kInType, kMethod, kFilter, kFilterLfe, kLpfFreq}) {
            // Six addresses per input, 32 inputs: 192 registrations. With the 8 for the sets and 1
            // for the sample rate below, the total is 201.
            m_registrations.add(address, i);
        }
    }
    // The format lists are built first, because a list's length limits the value it can show.
    updateSpeakerAllocations();
    for (int k = 0; k < kSets; ++k) {
        // showValue raises m_showing, so the handlers connected below would ignore these sets even
        // if they were already connected.
        showValue(m_speakerMatrixButtonList.at(k), value(kSpProcess, k));
        showValue(m_speakerFormatList.at(k), value(kSpFormat, k));
        m_registrations.add(kSpProcess, k);
        m_registrations.add(kSpFormat, k);
    }
    m_registrations.add(kFsInfo, 0);

    using Tab = SpeakerMatrixSettingsTab;
    using Slot = void (Tab::*)();
    const Slot matrixSlots[kSets] = {
        &Tab::updateSpeakerAllocationSpeakerAMatrix, &Tab::updateSpeakerAllocationSpeakerBMatrix,
        &Tab::updateSpeakerAllocationSpeakerCMatrix, &Tab::updateSpeakerAllocationSpeakerDMatrix};
    const Slot formatSlots[kSets] = {
        &Tab::updateSpeakerAllocationSpeakerAFormat, &Tab::updateSpeakerAllocationSpeakerBFormat,
        &Tab::updateSpeakerAllocationSpeakerCFormat, &Tab::updateSpeakerAllocationSpeakerDFormat};
    for (int k = 0; k < kSets; ++k) {
        // Each set gets its own slot; the four slots are assumed to call
        // updateSpeakerAllocationMatrix or updateSpeakerAllocationFormat with the index listed
        // here.
        connect(m_speakerMatrixButtonList.at(k), &PushButtonController::valueUpdated, this, matrixSlots[k]);
    }
    for (int k = 0; k < kSets; ++k) {
        connect(m_speakerFormatList.at(k), &PushButtonController::valueUpdated, this, formatSlots[k]);
    }
    // Without a window, online changes are not followed and nothing interrupts a drag.
    if (m_pEditorWindow) {
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &Tab::updateOnline);
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &Tab::cancelMultiSelect);
    }
}

SpeakerMatrixSettingsTab::~SpeakerMatrixSettingsTab()
{
    // Observers are unregistered before the form is deleted, so no report arrives at a
    // half-destroyed tab. The member's own destructor then finds an empty list.
    m_registrations.release();
    delete m_pUi;
}

int SpeakerMatrixSettingsTab::value(int address, int x) const
{
    // Every read uses y = 0. Without a memory interface every value reads as 0.
    return m_pMemAPI ? m_pMemAPI->getValue(address, x, 0, nullptr) : 0;
}

void SpeakerMatrixSettingsTab::showValue(AbstractController* control, int value)
{
    // The previous flag is restored rather than cleared, so a nested call does not end an outer
    // call's guard early.
    const bool was = m_showing;
    m_showing = true;
    control->setValue(value);
    m_showing = was;
}

// ---- Input rows -------------------------------------------------------------------------------------------

void SpeakerMatrixSettingsTab::updateSpeakerMatrix(int input)
{
    // An index from an observer report outside 0–31 is ignored.
    if (input < 0 || input >= kInputs || !m_pMemAPI) {
        return;
    }
    const int type = value(kInType, input);
    // A stored type outside the three known kinds leaves the row exactly as it was.
    if (type != None && type != Monitor && type != Lfe) {
        return;
    }
    PullDownButtonController* process = m_processTypeList.at(input);
    QWidget* changeBase = m_changeToIIRBaseList.at(input);
    ColorPushButtonController* changeButton = m_changeToIIRButtonList.at(input);
    PullDownButtonController* filter = m_filterList.at(input);
    PullDownButtonController* cutOff = m_cutOffList.at(input);
    PullDownButtonController* slope = m_slopeList.at(input);
    // A row of type None has every control blacked out and disabled, and its change button
    // unbound.
    if (type == None) {
        for (PullDownButtonController* control : {process, filter, cutOff, slope}) {
            setSpeakerMatrixPullDownButtonState(control, false, true);
        }
        changeBase->setEnabled(false);
        changeButton->setEnabled(false);
        changeButton->setAddress(-1);
        return;
    }

    // While a drag runs over a column, its controls of another parameter and its fixed values grey out.
    const int column = m_selection.column();
    // Example: a drag running in the Slope column that started on a control bound to kHpfSlope
    // blacks out any row whose slope edits kLpfSlope. Rows are left alone outside that column and
    // whenever no drag runs.
    const auto active = [&](int c, int address) { return column != c || m_multiSelectAddress == address; };
    const auto fixedActive = [&](int c) { return column != c; };

    // The process control is never greyed by a drag; it edits kMethod with the choices IIR and
    // FIR.
    setSpeakerMatrixPullDownButtonState(process, true, true);
    bind(process, kMethod, entries(kMethod));

    // Method value 1 is the second entry, FIR. Only then does the change button get the kChangeIIR
    // address and become usable.
    const bool fir = value(kMethod, input) == 1;
    changeBase->setEnabled(fir);
    changeButton->setEnabled(fir);
    changeButton->setAddress(fir ? kChangeIIR : -1);

    // A Monitor row picks from HPF, LPF or THRU; an LFE row picks from LPF or THRU.
    const int filterAddress = type == Monitor ? kFilter : kFilterLfe;
    setSpeakerMatrixPullDownButtonState(filter, active(Filter, filterAddress), true);
    bind(filter, filterAddress, entries(filterAddress));

    const int filterValue = value(filterAddress, input);
    const auto notApplicable = [&] {
        setSpeakerMatrixPullDownButtonState(cutOff, false, true);
        setSpeakerMatrixPullDownButtonState(slope, false, true);
    };
    if (type == Monitor) {
        // For a Monitor row, filter 2 (THRU) or any unknown value has no cut-off or slope to set.
        if (filterValue != 0 && filterValue != 1) {
            notApplicable();
            return;
        }
        // The Monitor cut-off is a fixed 80Hz: it stays unbound and disabled, and it is blacked
        // out only while a drag runs in the CutOff column.
        setSpeakerMatrixPullDownButtonState(cutOff, fixedActive(CutOff), false);
        cutOff->setTextList({k80Hz});
        // Filter 0 (HPF) edits kHpfSlope with four slopes; filter 1 (LPF) edits kLpfSlope with
        // two.
        const int slopeAddress = filterValue == 0 ? kHpfSlope : kLpfSlope;
        setSpeakerMatrixPullDownButtonState(slope, active(Slope, slopeAddress), true);
        bind(slope, slopeAddress, entries(slopeAddress));
        return;
    }
    // For an LFE row only filter 0 (LPF) has a cut-off; THRU or an unknown value does not.
    if (filterValue != 0) {
        notApplicable();
        return;
    }
    setSpeakerMatrixPullDownButtonState(cutOff, active(CutOff, kLpfFreq), true);
    bind(cutOff, kLpfFreq, entries(kLpfFreq));
    // At cut-off 0 (80Hz) the slope can be chosen. At 1 (120Hz) it is fixed at 48dB/Butt. Any
    // other stored value blacks the slope out.
    switch (value(kLpfFreq, input)) {
    case 0:
        setSpeakerMatrixPullDownButtonState(slope, active(Slope, kLpfSlope), true);
        bind(slope, kLpfSlope, entries(kLpfSlope));
        break;
    case 1:
        setSpeakerMatrixPullDownButtonState(slope, fixedActive(Slope), false);
        slope->setTextList({k48Butt});
        break;
    default:
        setSpeakerMatrixPullDownButtonState(slope, false, true);
        break;
    }
}

void SpeakerMatrixSettingsTab::updateValue(int address, int addressX, int addressY)
{
    // Off the GUI thread this only queues the same call and returns; everything below runs on the
    // tab's own thread.
    if (SettingsTabToolkit::relayToGuiThread(this, &SpeakerMatrixSettingsTab::_updateValue, address, addressX,
                                             addressY)) {
        return;
    }
    switch (address) {
    case kInType:
    case kMethod:
    case kFilter:
    case kFilterLfe:
    case kLpfFreq:
        // Every row parameter rebuilds the whole row, because each one can change which controls
        // the later columns bind.
        updateSpeakerMatrix(addressX);
        break;
    case kInPatch:
        if (addressX >= 0 && addressX < kInputs) {
            const AbstractMenuModule routing;
            m_sourceList.at(addressX)->setString(routing.getSourceName(addressX, kInPatch, m_pMemAPI, 0));
        }
        break;
    case kFsInfo:
        // A running drag ends before rows 17–32 may disappear, since a change of sample rate can
        // reset the inputs the drag named.
        if (m_selection.isActive()) {
            endMultiSelect();
        }
        // Example: a sample-rate index of 3 shows rows 17–32, and 4 or more hides them.
        m_pUi->m_pSpeakerMatrix17To32->setVisible(value(kFsInfo, 0) < kFirstHiddenRate);
        // The sample rate changes every pool, so all four format lists are rebuilt.
        updateSpeakerAllocations();
        break;
    case kSpFormat:
    case kSpProcess:
        if (addressX >= 0 && addressX < kSets) {
            // A process change can change this set's pool, so the lists are rebuilt before the
            // stored value is shown again.
            updateSpeakerAllocations();
            AbstractController* control =
                address == kSpFormat ? static_cast<AbstractController*>(m_speakerFormatList.at(addressX))
                                     : m_speakerMatrixButtonList.at(addressX);
            showValue(control, value(address, addressX));
        }
        break;
    default:
        break;
    }
}

void SpeakerMatrixSettingsTab::updateOnline()
{
    // The speaker allocation group is editable only while the editor is offline, including when
    // there is no window.
    m_pUi->m_pSpeakerAllocation->setEnabled(!isEditorOnline());
}

bool SpeakerMatrixSettingsTab::isEditorOnline() const
{
    return m_pEditorWindow && m_pEditorWindow->isOnline();
}

// ---- Speaker allocation -----------------------------------------------------------------------------------

void SpeakerMatrixSettingsTab::setFormatList(int set, int fsIndex)
{
    // A shorter list lowers the shown value; the guard keeps that from reaching the format handler. The
    // stored format is shown again: a longer list may now hold a value a shorter one showed clipped.
    const bool was = m_updatingAllocations;
    m_updatingAllocations = true;
    PullDownButtonController* format = m_speakerFormatList.at(set);
    // Example: a set whose process value is 0 gets "0" to "6" at any sample rate.
    format->setTextList(numbers(pool(value(kSpProcess, set), fsIndex)));
    format->setValue(value(kSpFormat, set));
    m_updatingAllocations = was;
}

void SpeakerMatrixSettingsTab::updateSpeakerAllocations()
{
    const int fsIndex = value(kFsInfo, 0);
    for (int k = 0; k < kSets; ++k) {
        setFormatList(k, fsIndex);
    }
}

void SpeakerMatrixSettingsTab::updateSpeakerAllocationMatrix(int set)
{
    // Values being shown, or lists being rebuilt, must never reach the memory interface as edits.
    if (m_updatingAllocations || m_showing || set < 0 || set >= kSets || !m_pMemAPI) {
        return;
    }
    ColorPushButtonController* box = m_speakerMatrixButtonList.at(set);
    const int fsIndex = value(kFsInfo, 0);
    const int chosen = box->value();
    const int stored = value(kSpProcess, set);
    // Picking the stored process again changes nothing and asks nothing.
    if (chosen == stored) {
        return;
    }
    // A set without outputs moves without a budget test.
    if (value(kSpFormat, set) > 0) {
        // Example at sample-rate index 5 (pool 16): set 0 has format 4 and moves to process 1,
        // where sets 1 and 2 have formats 10 and 20. The sum is 34, above 16, so the box returns
        // to the stored process. The set itself is counted once, because its stored process
        // differs from the choice.
        int sum = 0;
        for (int j = 0; j < kSets; ++j) {
            if (j == set || value(kSpProcess, j) == chosen) {
                sum += value(kSpFormat, j);
            }
        }
        if (sum > pool(chosen, fsIndex)) {
            showValue(box, stored);
            SettingsTabToolkit::showChannelBudgetExceeded(this);
            return;
        }
    }
    // The question comes only after the budget test passes; Cancel restores the box without
    // writing.
    if (!SettingsTabToolkit::confirmSnapshotLoss(this, m_pMemAPI->getSceneIF())) {
        showValue(box, stored);
        return;
    }
    m_pMemAPI->setValue(kSpProcess, set, 0, chosen);
    // After the write, only this set's list is rebuilt for its new pool.
    setFormatList(set, fsIndex);
}

void SpeakerMatrixSettingsTab::updateSpeakerAllocationFormat(int set)
{
    if (m_updatingAllocations || m_showing || set < 0 || set >= kSets || !m_pMemAPI) {
        return;
    }
    PullDownButtonController* format = m_speakerFormatList.at(set);
    const int chosen = format->value();
    const int stored = value(kSpFormat, set);
    if (chosen == stored) {
        return;
    }
    // The budget is that of the set's stored process, shared with every set on the same process.
    const int process = value(kSpProcess, set);
    // Lowering a set to no outputs is never refused.
    if (chosen > 0) {
        // Example: a pool of 6, sets 0 and 3 both on process 0, set 3 at format 2. Choosing 5 for
        // set 0 sums to 7, above 6, so the choice is refused.
        int sum = 0;
        for (int j = 0; j < kSets; ++j) {
            if (value(kSpProcess, j) == process) {
                sum += j == set ? chosen : value(kSpFormat, j);
            }
        }
        if (sum > pool(process, value(kFsInfo, 0))) {
            showValue(format, stored);
            SettingsTabToolkit::showChannelBudgetExceeded(this);
            return;
        }
    }
    if (!SettingsTabToolkit::confirmSnapshotLoss(this, m_pMemAPI->getSceneIF())) {
        showValue(format, stored);
        return;
    }
    // The list itself does not change here: a format choice does not alter the set's pool.
    m_pMemAPI->setValue(kSpFormat, set, 0, chosen);
}

// ---- Multi-selection --------------------------------------------------------------------------------------

const QList<PullDownButtonController*>& SpeakerMatrixSettingsTab::columnList(int column) const
{
    // The default case serves Slope and any other value, NoColumn included.
    switch (column) {
    case ChannelType:
        return m_channelTypeList;
    case ProcessType:
        return m_processTypeList;
    case Filter:
        return m_filterList;
    case CutOff:
        return m_cutOffList;
    default:
        return m_slopeList;
    }
}

void SpeakerMatrixSettingsTab::endMultiSelect()
{
    const int column = m_selection.column();
    // The selection is cleared before the rows are rebuilt, so the active() checks in
    // updateSpeakerMatrix no longer see a column. update() removes the painted frame.
    m_selection.clear();
    m_multiSelectAddress = -1;
    update();
    // Only the Filter, CutOff and Slope columns grey out rows during a drag, so only they need
    // rebuilding.
    if (column >= Filter) {
        for (int i = 0; i < kInputs; ++i) {
            updateSpeakerMatrix(i);
        }
    }
}

void SpeakerMatrixSettingsTab::cancelMultiSelect()
{
    if (m_selection.isActive()) {
        endMultiSelect();
    }
}

void SpeakerMatrixSettingsTab::finishMultiSelect()
{
    // Without a range nothing is asked or written; the selection just ends.
    if (!m_selection.hasRange()) {
        endMultiSelect();
        return;
    }
    const int column = m_selection.column();
    const QList<PullDownButtonController*>& list = columnList(column);
    // The channel-type column always writes kInType. The other columns write the address of the
    // control where the drag started.
    const int address = column == ChannelType ? kInType : m_multiSelectAddress;
    int first = m_selection.top();
    int last = m_selection.bottom();
    if (column >= Filter) {
        // The menu opens under, and the writes run between, the outermost rows that edit the start's
        // parameter.
        int top = first;
        // Example: rows 2 to 9 selected, with the start's parameter found only in rows 3 and 7.
        // The range narrows to rows 3–7, and the menu opens under row 3.
        while (top < last && list.at(top)->address() != address) {
            ++top;
        }
        int bottom = last;
        while (bottom > top && list.at(bottom)->address() != address) {
            --bottom;
        }
        first = top;
        last = bottom;
    }
    const QStringList menu = entries(address);
    // A column whose parameter has no list opens no menu, which gives -1 and no writes.
    const int chosen = menu.isEmpty() ? -1 : ColumnSelection::execMenu(this, list.at(first), menu);
    // The menu runs its own event loop: a selection ended meanwhile (interrupted, or the sample rate changed
    // and reset the inputs it named) writes nothing.
    if (chosen >= 0 && m_selection.isActive()) {
        for (int row = first; row <= last; ++row) {
            if (column == ChannelType) {
                m_pMemAPI->setValue(kInType, row, 0, chosen);
            } else if (m_multiSelectAddress >= 0 && list.at(row)->address() == m_multiSelectAddress) {
                m_pMemAPI->setValue(m_multiSelectAddress, row, 0, chosen);
            }
        }
    }
    // Ending the selection here also rebuilds the greyed rows once the writes are done.
    cancelMultiSelect();
}

bool SpeakerMatrixSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<PullDownButtonController*>(watched);
    // Disabled or blacked-out controls never start or follow a drag.
    if (!control || !control->isEnabled()) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);

    if (type == QEvent::MouseButtonPress) {
        // A left press, or a right press while left is held, ends any drag and goes on to the
        // control as usual.
        if (mouse->button() != Qt::RightButton || (mouse->buttons() & Qt::LeftButton)) {
            cancelMultiSelect();
            return false;
        }
        // The tab takes the focus for the drag.
        setFocus(Qt::OtherFocusReason);
        int column = 0;
        int row = -1;
        // A press on a control that is not in any column passes through to it.
        if (!m_selection.locate(control, &column, &row)) {
            return false;
        }
        // A selection still running (its release was lost) ends first, so its greying does not linger.
        cancelMultiSelect();
        m_selection.anchor(control);
        // The start control's address decides which parameter the whole drag edits; -1 for an
        // unbound control.
        m_multiSelectAddress = control->address();
        update();
        if (column >= Filter) {
            for (int i = 0; i < kInputs; ++i) {
                updateSpeakerMatrix(i);
            }
        }
        // Returning true swallows the press, so the pull-down's own behaviour does not run during
        // a drag; moves and the release are swallowed likewise below.
        return true;
    }

    if (type == QEvent::MouseMove) {
        // Moves without the right button, or without a running drag, go to the control unchanged.
        if (!(mouse->buttons() & Qt::RightButton) || !m_selection.isActive()) {
            return false;
        }
        if (m_selection.follow(control, mouse->localPos())) {
            update();
        }
        return true;
    }

    // Only a right-button release ends the drag, and it ends it by writing.
    if (mouse->button() != Qt::RightButton || !m_selection.isActive()) {
        return false;
    }
    finishMultiSelect();
    return true;
}

void SpeakerMatrixSettingsTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The tab draws only the selection frame; the child controls draw themselves.
    m_selection.paintFrame(painter);
}
