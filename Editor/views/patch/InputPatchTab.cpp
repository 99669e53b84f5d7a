// The input patch tab: construction, observed parameters, captions, type labels and enable rules. The range
// selection is in InputPatchTabSelect.cpp, the row slots in InputPatchTabSlots.cpp.
#include "InputPatchTab.h"

#include <QLabel>
#include <QThread>
#include <vector>

#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorWindow.h"
#include "PatchAddress.h"
#include "PatchMemory.h"
#include "ui_InputPatchTab.h"

namespace {

constexpr int kMonitorSourceFormat = 3; // MonMtrxMainMonSourceFormat
constexpr int kCueSourceFormat = 8; // MonMtrxCueSourceFormat
// Row counts at the lower rates; from kHighRateIndex up, updateSampleRate hides rows 17..32 of
// both matrices and strips 5..8.
constexpr int kMatrixRows = 32;
constexpr int kStrips = 8;
constexpr int kDirectSends = 6;
constexpr int kSources = 8; // monitor sources, and cue sources
constexpr int kSpeakerSets = 4;
constexpr int kHighRateIndex = 4; // 176.4 kHz: the upper rows go

// One observed cell: a parameter address with its x and y indices.
struct Triple
{
    int address, x, y;
};

// Every cell the tab observes, in the order it registers (and unregisters) them.
std::vector<Triple> observedCells()
{
    // 32 + 16 + 64 + 6 + 4 + 16 + 8 + 1 = 147 cells. The constructor and destructor both rebuild
    // this list, so they register and unregister the same cells.
    std::vector<Triple> cells;
    for (int x = 0; x < kMatrixRows; ++x) {
        cells.push_back({PatchAddress::MonMtrxMtrxInInPatch, x, 0});
    }
    for (int x = 0; x < kStrips; ++x) {
        cells.push_back({PatchAddress::ChProcInInPatch, x, 0});
        cells.push_back({PatchAddress::ChProcInInPatch, x, 1});
    }
    for (int x = 0; x < kMatrixRows; ++x) {
        cells.push_back({PatchAddress::SpProcMtrxInInPatch, x, 0});
        cells.push_back({PatchAddress::SpProcMtrxInType, x, 0});
    }
    for (int x = 0; x < kDirectSends; ++x) {
        cells.push_back({PatchAddress::SpProcSubInInPatch, x, 0});
    }
    // Rows 0..3 map to (x, y) = (row / 2, row % 2), so row 2 is (1, 0); this matches the button
    // names 11, 12, 21, 22 and the 2 * x + y mapping in updateValue.
    for (int row = 0; row < 4; ++row) {
        cells.push_back({PatchAddress::ComProcTbMicInPatch, row / 2, row % 2});
    }
    // The format cells of the 8 monitor and 8 cue sources, which updateMonitorMatrixInType reads
    // to label the monitor matrix inputs.
    for (int address : {kMonitorSourceFormat, kCueSourceFormat}) {
        for (int x = 0; x < kSources; ++x) {
            cells.push_back({address, x, 0});
        }
    }
    for (int x = 0; x < kSpeakerSets; ++x) {
        cells.push_back({PatchAddress::SpProcProcess, x, 0});
        cells.push_back({PatchAddress::SpProcFormat, x, 0});
    }
    cells.push_back({PatchAddress::DevFsInfo, 0, 0});
    return cells;
}

// Looks up one child per key, in key order. findChild returns null when no child has the name, and
// that null is appended anyway, so list index k always belongs to key k.
template <typename T>
QList<T*> members(QWidget* tab, const QString& pattern, const std::vector<QString>& keys)
{
    QList<T*> list;
    for (const QString& key : keys) {
        list.append(tab->findChild<T*>(pattern.arg(key)));
    }
    return list;
}

// One-based strings "1".."count", matching the form's widget names; a count of 0 gives an empty
// list.
std::vector<QString> numbers(int count)
{
    std::vector<QString> keys;
    for (int n = 1; n <= count; ++n) {
        keys.push_back(QString::number(n));
    }
    return keys;
}

// Whether an unsigned index lies below count: negative indices are out of range too.
bool inRange(int index, int count)
{
    // unsigned(-1) wraps to the largest unsigned value, so with count 32 the single compare
    // rejects both -1 and 32.
    return unsigned(index) < unsigned(count);
}

} // namespace

InputPatchTab::InputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , PatchRangeSelect(this, GroupCount)
    , m_pUi(new Ui_InputPatchTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    EditorImages::initialize();
    // The widgets exist only after setupUi, so it must come before the findChild lookups below.
    m_pUi->setupUi(this);

    using Button = ColorPushButtonController;
    m_monitorMatrixInSources =
        members<Button>(this, QStringLiteral("m_pMonitorMatrixIn%1Source"), numbers(32));
    m_monitorMatrixInTypes = members<QLabel>(this, QStringLiteral("m_pMonitorMatrixIn%1Type"), numbers(32));
    m_channelStripInASources =
        members<Button>(this, QStringLiteral("m_pChannelStripIn%1ASource"), numbers(8));
    m_channelStripInBSources =
        members<Button>(this, QStringLiteral("m_pChannelStripIn%1BSource"), numbers(8));
    m_speakerMatrixInSources =
        members<Button>(this, QStringLiteral("m_pSpeakerMatrixIn%1Source"), numbers(32));
    // The enable rule for each row runs as soon as the speaker matrix list is filled, because it
    // sets the enabled state on those buttons.
    for (int row = 0; row < kMatrixRows; ++row) {
        updateSpeakerMatrixInEnable(row);
    }
    m_altSpeakerSendSources = members<Button>(this, QStringLiteral("m_pAltSpeakerSend%1Source"), numbers(6));
    updateAltSpeakerSendEnable();
    m_talkbackMicInSources = members<Button>(
        this, QStringLiteral("m_pTalkbackMicIn%1Source"),
        {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("21"), QStringLiteral("22")});

    // Needs the source lists filled first, since it connects each of their buttons.
    connectRowSlots();
    if (m_pEditorWindow) {
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &InputPatchTab::cancelMultiSelect);
        // The window builds its views under its initial type and sets the chosen one afterwards; a type
        // change alone must not leave protected rows open (or free rows locked).
        connect(m_pEditorWindow, &EditorWindow::userTypeChanged, this, &InputPatchTab::applyEnableRules);
    }

    // Starts at MonitorMatrixIn, so None is skipped. Each button is filled from memory and gets
    // this tab as its event filter, so eventFilter sees its events.
    for (int group = MonitorMatrixIn; group < GroupCount; ++group) {
        const QList<ColorPushButtonController*>& buttons = sources(group);
        for (int row = 0; row < buttons.size(); ++row) {
            updateSource(group, row);
            if (group == MonitorMatrixIn) {
                updateMonitorMatrixInType(row);
            }
            buttons.at(row)->installEventFilter(this);
        }
    }
    // Observers are registered only after the initial fill; without a memAPI nothing is observed.
    if (m_pMemAPI) {
        for (const Triple& t : observedCells()) {
            m_pMemAPI->registerValueObserver(this, t.address, t.x, t.y);
        }
    }
    // Off the GUI thread, updateValue only emits _updateValue. The queued connection delivers that
    // signal in this object's thread, where updateValue runs again and passes its thread check.
    connect(this, &InputPatchTab::_updateValue, this, &InputPatchTab::updateValue, Qt::QueuedConnection);
}

InputPatchTab::~InputPatchTab()
{
    // Unregisters exactly the cells that were registered, because the same function builds the
    // list; the form created with new in the constructor is deleted here.
    if (m_pMemAPI) {
        for (const Triple& t : observedCells()) {
            m_pMemAPI->unregisterValueObserver(this, t.address, t.x, t.y);
        }
    }
    delete m_pUi;
}

const QList<ColorPushButtonController*>& InputPatchTab::sources(int group) const
{
    // Function-local static, so the reference returned for None or an unknown group stays valid.
    static const QList<ColorPushButtonController*> none;
    switch (group) {
    case MonitorMatrixIn:
        return m_monitorMatrixInSources;
    case ChannelStripInA:
        return m_channelStripInASources;
    case ChannelStripInB:
        return m_channelStripInBSources;
    case SpeakerMatrixIn:
        return m_speakerMatrixInSources;
    case AltSpeakerSend:
        return m_altSpeakerSendSources;
    case TalkbackMicIn:
        return m_talkbackMicInSources;
    default:
        return none;
    }
}

int InputPatchTab::userType() const
{
    // Without a window every caller counts as IEditorWindow::Administrator, so nothing is
    // disabled.
    return m_pEditorWindow ? int(m_pEditorWindow->userType()) : int(IEditorWindow::Administrator);
}

void InputPatchTab::updateMonitorMatrixInType(int row)
{
    if (!inRange(row, kMatrixRows)) {
        return;
    }
    // The inputs go in order to monitor sources 1..8, then to cue sources 1..8, each taking as many as its
    // format says.
    int total = 0;
    // Example: monitor source formats 2, 0, 6. Source 1 ends at total 2, so rows 0..1 read
    // "Monitor Source 1". Source 2 is skipped (0). Source 3 ends at total 8, so rows 2..7 read
    // "Monitor Source 3". Cue sources continue from that running total.
    for (const auto& [address, stem] :
         {std::pair<int, const char*>{kMonitorSourceFormat, "Monitor Source %1"},
          std::pair<int, const char*>{kCueSourceFormat, "Cue Source %1"}}) {
        for (int s = 0; s < kSources; ++s) {
            const int n = readCell(m_pMemAPI, address, s);
            if (n <= 0) {
                continue;
            }
            total += n;
            if (row < total) {
                m_monitorMatrixInTypes.at(row)->setText(QString::fromLatin1(stem).arg(s + 1));
                return;
            }
        }
    }
    // A row beyond the sum of all 16 formats belongs to no source and gets an empty label.
    m_monitorMatrixInTypes.at(row)->setText(QString());
}

void InputPatchTab::updateSpeakerMatrixInEnable(int row)
{
    if (!inRange(row, m_speakerMatrixInSources.size())) {
        return;
    }
    // The Administrator may repatch any row; any other user may repatch only rows whose
    // SpProcMtrxInType cell reads 0.
    const bool enabled = isAdministrator() || readCell(m_pMemAPI, PatchAddress::SpProcMtrxInType, row) == 0;
    m_speakerMatrixInSources.at(row)->setEnabled(enabled);
}

int InputPatchTab::directSpeakerCount() const
{
    // Only sets whose process cell reads 0 count. Example: process 0, 1, 0, 0 with formats 2, 6,
    // 1, 0 gives 2 + 1 + 0 = 3.
    int count = 0;
    for (int s = 0; s < kSpeakerSets; ++s) {
        if (readCell(m_pMemAPI, PatchAddress::SpProcProcess, s) == 0) {
            count += readCell(m_pMemAPI, PatchAddress::SpProcFormat, s);
        }
    }
    return count;
}

void InputPatchTab::updateAltSpeakerSendEnable()
{
    const bool admin = isAdministrator();
    const int count = directSpeakerCount();
    for (int k = 0; k < m_altSpeakerSendSources.size(); ++k) {
        // For anyone but the Administrator, sends below the count are disabled. A count of 3
        // disables buttons 1–3, and a count of 6 or more disables all six.
        m_altSpeakerSendSources.at(k)->setEnabled(admin || k >= count);
    }
}

void InputPatchTab::applyEnableRules()
{
    // Reapplies both rules after a user type change, because each depends on isAdministrator.
    for (int row = 0; row < kMatrixRows; ++row) {
        updateSpeakerMatrixInEnable(row);
    }
    updateAltSpeakerSendEnable();
}

void InputPatchTab::updateSource(int group, int row)
{
    // QList::value returns null for a row outside the list.
    ColorPushButtonController* button = sources(group).value(row);
    switch (group) {
    case MonitorMatrixIn:
        updateMonitorSource(row, button, m_pMemAPI);
        break;
    case ChannelStripInA:
        updateChannelStripSource(row, 0, button, m_pMemAPI);
        break;
    case ChannelStripInB:
        updateChannelStripSource(row, 1, button, m_pMemAPI);
        break;
    case SpeakerMatrixIn:
        updateSpeakerSource(row, button, m_pMemAPI, false);
        break;
    case AltSpeakerSend:
        updateSpeakerSource(row, button, m_pMemAPI, true);
        break;
    case TalkbackMicIn:
        // Splits the row back into the (x, y) pair used in observedCells.
        updateTbMicSource(row / 2, row % 2, button, m_pMemAPI);
        break;
    default:
        break;
    }
}

void InputPatchTab::updateAllSources()
{
    for (int group = MonitorMatrixIn; group < GroupCount; ++group) {
        for (int row = 0; row < sources(group).size(); ++row) {
            updateSource(group, row);
        }
    }
}

void InputPatchTab::updateSampleRate()
{
    // Cancelled first, so no range in progress can span rows that are about to be hidden.
    cancelMultiSelect();
    // Rate index below 4 shows the upper blocks; 4 and above hides them.
    const bool all = getFs(m_pMemAPI) < kHighRateIndex;
    for (QWidget* block : {m_pUi->m_pMonitorMatrixIn17To32, m_pUi->m_pChannelStripInA5To8,
                           m_pUi->m_pChannelStripInB5To8, m_pUi->m_pSpeakerMatrixIn17To32}) {
        block->setVisible(all);
    }
    // Routing menu IDs are named after the rate.
    updateAllSources();
}

void InputPatchTab::updateValue(int address, int x, int y)
{
    // Calls made from a device task are forwarded through the queued signal (see the constructor)
    // instead of touching widgets.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    case kMonitorSourceFormat:
    case kCueSourceFormat:
        // One source's format shifts the rows of every later source, so all 32 labels are
        // recomputed.
        for (int row = 0; row < kMatrixRows; ++row) {
            updateMonitorMatrixInType(row);
        }
        break;
    case PatchAddress::SpProcFormat:
    // Both the process cell and the format cell change directSpeakerCount, so either one
    // re-evaluates all six sends.
    case PatchAddress::SpProcProcess:
        updateAltSpeakerSendEnable();
        break;
    case PatchAddress::SpProcMtrxInType:
        // For this address x is the speaker matrix row.
        updateSpeakerMatrixInEnable(x);
        break;
    case PatchAddress::ComProcTbMicInPatch:
        // Cells outside the tab's rows are ignored; (1, 1) maps to row 3.
        if (inRange(x, 2) && inRange(y, 2)) {
            updateSource(TalkbackMicIn, 2 * x + y);
        }
        break;
    case PatchAddress::SpProcSubInInPatch:
        if (inRange(x, kDirectSends)) {
            updateSource(AltSpeakerSend, x);
        }
        break;
    case PatchAddress::ChProcInInPatch:
        if (inRange(x, kStrips) && inRange(y, 2)) {
            // y is the A/B index: 0 for A, 1 for B.
            updateSource(y == 0 ? ChannelStripInA : ChannelStripInB, x);
        }
        break;
    case PatchAddress::MonMtrxMtrxInInPatch:
        if (inRange(x, kMatrixRows)) {
            updateSource(MonitorMatrixIn, x);
            updateMonitorMatrixInType(x);
        }
        break;
    case PatchAddress::SpProcMtrxInInPatch:
        if (inRange(x, kMatrixRows)) {
            updateSource(SpeakerMatrixIn, x);
        }
        break;
    case PatchAddress::DevFsInfo:
        // A rate change re-evaluates row visibility and every source button.
        updateSampleRate();
        break;
    default:
        break;
    }
}
