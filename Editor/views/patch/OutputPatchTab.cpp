// The output patch tab: construction, observed parameters, captions, locks and the sample-rate rule. The
// range selection is in OutputPatchTabSelect.cpp, the output slots in OutputPatchTabSlots.cpp.
#include "OutputPatchTab.h"

#include <QThread>
#include <vector>

#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorWindow.h"
#include "PatchAddress.h"
#include "PatchMemory.h"
#include "ui_OutputPatchTab.h"

namespace {

// These counts set the length of each group's button and padlock lists, the rows the constructor
// walks and the cells the tab observes.
constexpr int kDanteOutputs = 64;
constexpr int kAesEbuOutputs = 16;
constexpr int kAnalogOutputs = 8;
// Dante Out 17-32 go from 176.4 kHz on, Dante Out 33-64 from 88.2 kHz on.
constexpr int kHalfDanteIndex = 2;
// Compared with getFs in updateSampleRate: a value of 3 keeps Dante Out 17-32 shown and hides
// 33-64, and 4 or more hides both.
constexpr int kQuarterDanteIndex = 4;

// One output group: its enum value, its number of outputs and the memory addresses of its patch
// and lock cells.
struct GroupCells
{
    int group, count, patch, lock;
};

// In the order the tab registers (and unregisters) them.
constexpr GroupCells kGroups[] = {
    {OutputPatchTab::DanteOut, kDanteOutputs, PatchAddress::OutPatchDanteOutPatch,
     PatchAddress::OutPatchDanteLock},
    {OutputPatchTab::AESEBUOut, kAesEbuOutputs, PatchAddress::OutPatchAesOutPatch,
     PatchAddress::OutPatchAesLock},
    {OutputPatchTab::AnalogOut, kAnalogOutputs, PatchAddress::OutPatchAnalogOutPatch,
     PatchAddress::OutPatchAnalogLock},
};
static_assert(sizeof(kGroups) / sizeof(kGroups[0]) == OutputPatchTab::GroupCount - 1, "one entry per group");

// Valid only for DanteOut, AESEBUOut and AnalogOut, since kGroups holds group g at index g - 1.
const GroupCells& cellsOf(int group)
{
    return kGroups[group - 1];
}

// A cell of the parameter memory: its address with the x and y coordinates that register and
// unregister take.
struct Triple
{
    int address, x, y;
};

// Every cell the tab observes: per output its patch cell, then its lock; last the sample rate.
std::vector<Triple> observedCells()
{
    // Built the same way each time, so the destructor unregisters exactly the cells the
    // constructor registered: (64 + 16 + 8) × 2 + 1 = 177 cells.
    std::vector<Triple> cells;
    for (const GroupCells& g : kGroups) {
        for (int x = 0; x < g.count; ++x) {
            cells.push_back({g.patch, x, 0});
            cells.push_back({g.lock, x, 0});
        }
    }
    cells.push_back({PatchAddress::DevFsInfo, 0, 0});
    return cells;
}

// Looks children up by object name, with %1 replaced by 1 to count, so the child named with 1
// lands at index 0; a name the form lacks adds a null pointer.
template <typename T> QList<T*> members(QWidget* tab, const char* pattern, int count)
{
    QList<T*> list;
    for (int n = 1; n <= count; ++n) {
        list.append(tab->findChild<T*>(QString::fromLatin1(pattern).arg(n)));
    }
    return list;
}

// Whether index lies in 0 .. count - 1: negative indices are out of range too.
bool inRange(int index, int count)
{
    // The casts make a negative index a very large unsigned value, so -1 fails the test just as
    // count does.
    return unsigned(index) < unsigned(count);
}

} // namespace

// The order of the steps below matters: the widgets come first, then the connections, and the
// memory registrations last.
OutputPatchTab::OutputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , PatchRangeSelect(this, GroupCount)
    , m_pUi(new Ui_OutputPatchTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);

    using Button = ColorPushButtonController;
    m_danteOutSourceButtons = members<Button>(this, "m_pDanteOut%1Source", kDanteOutputs);
    m_danteOutLocks = members<QWidget>(this, "m_pDanteOut%1Lock", kDanteOutputs);
    m_aesebuOutSourceButtons = members<Button>(this, "m_pAESEBUOut%1Source", kAesEbuOutputs);
    m_aesebuOutLocks = members<QWidget>(this, "m_pAESEBUOut%1Lock", kAesEbuOutputs);
    m_analogOutSourceButtons = members<Button>(this, "m_pAnalogOut%1Source", kAnalogOutputs);
    m_analogOutLocks = members<QWidget>(this, "m_pAnalogOut%1Lock", kAnalogOutputs);
    // Shows each output's lock state as the memory holds it now; without a memory readCell gives
    // 0, so every output appears unlocked.
    for (const GroupCells& g : kGroups) {
        for (int row = 0; row < g.count; ++row) {
            updateLock(g.group, row);
        }
    }

    // The window's interrupted signal drops any range selection in progress.
    connectRowSlots();
    if (m_pEditorWindow) {
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &OutputPatchTab::cancelMultiSelect);
    }
    // Before the registrations: a device task may report a change as soon as the tab is registered.
    connect(this, &OutputPatchTab::_updateValue, this, &OutputPatchTab::updateValue, Qt::QueuedConnection);

    // Fills each caption and routes the source buttons' mouse events through eventFilter to the
    // range selection.
    for (const GroupCells& g : kGroups) {
        const QList<ColorPushButtonController*>& buttons = sources(g.group);
        for (int row = 0; row < g.count; ++row) {
            updateSource(g.group, row);
            buttons.at(row)->installEventFilter(this);
        }
    }
    // Registered only after the queued connection above, so a report arriving at once still
    // reaches the GUI thread.
    if (m_pMemAPI) {
        for (const Triple& t : observedCells()) {
            m_pMemAPI->registerValueObserver(this, t.address, t.x, t.y);
        }
    }
}

// Unregisters before the form is deleted, so the memory holds no observer for a tab that is going
// away.
OutputPatchTab::~OutputPatchTab()
{
    if (m_pMemAPI) {
        for (const Triple& t : observedCells()) {
            m_pMemAPI->unregisterValueObserver(this, t.address, t.x, t.y);
        }
    }
    delete m_pUi;
}

// An unknown group gets a static empty list, so callers may keep the reference and iterate it
// without a check.
const QList<ColorPushButtonController*>& OutputPatchTab::sources(int group) const
{
    static const QList<ColorPushButtonController*> none;
    switch (group) {
    case DanteOut:
        return m_danteOutSourceButtons;
    case AESEBUOut:
        return m_aesebuOutSourceButtons;
    case AnalogOut:
        return m_analogOutSourceButtons;
    default:
        return none;
    }
}

const QList<QWidget*>& OutputPatchTab::locks(int group) const
{
    static const QList<QWidget*> none;
    switch (group) {
    case DanteOut:
        return m_danteOutLocks;
    case AESEBUOut:
        return m_aesebuOutLocks;
    case AnalogOut:
        return m_analogOutLocks;
    default:
        return none;
    }
}

bool OutputPatchTab::isLocked(int group, int row) const
{
    return readCell(m_pMemAPI, cellsOf(group).lock, row) != 0;
}

void OutputPatchTab::updateLock(int group, int row)
{
    // Rows outside the group's list are ignored; the padlock list was built with the same count,
    // so the same row is valid there too.
    if (!inRange(row, sources(group).size())) {
        return;
    }
    const bool locked = isLocked(group, row);
    sources(group).at(row)->setEnabled(!locked);
    locks(group).at(row)->setVisible(locked);
}

void OutputPatchTab::updateDanteOutLock(int row)
{
    updateLock(DanteOut, row);
}

void OutputPatchTab::updateAESEBUOutLock(int row)
{
    updateLock(AESEBUOut, row);
}

void OutputPatchTab::updateAnalogOutLock(int row)
{
    updateLock(AnalogOut, row);
}

void OutputPatchTab::updateSource(int group, int row)
{
    ColorPushButtonController* button = sources(group).value(row);
    switch (group) {
    case DanteOut:
        updateDanteSource(row, button, m_pMemAPI);
        break;
    case AESEBUOut:
        updateAES_EBUSource(row, button, m_pMemAPI);
        break;
    case AnalogOut:
        updateAnalogSource(row, button, m_pMemAPI);
        break;
    default:
        break;
    }
}

void OutputPatchTab::updateAllSources()
{
    for (const GroupCells& g : kGroups) {
        for (int row = 0; row < g.count; ++row) {
            updateSource(g.group, row);
        }
    }
}

void OutputPatchTab::updateSampleRate()
{
    // A selection is dropped first because the rows it covers may be about to hide.
    cancelMultiSelect();
    const int fs = getFs(m_pMemAPI);
    // A larger rate value hides more Dante rows.
    m_pUi->m_pDanteOut17To32->setVisible(fs < kQuarterDanteIndex);
    m_pUi->m_pDanteOut33To64->setVisible(fs < kHalfDanteIndex);
    // Routing menu IDs are named after the rate.
    updateAllSources();
}

void OutputPatchTab::updateValue(int address, int x, int y)
{
    // On a device task only the queued signal is emitted; it runs this function again on the tab's
    // thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == PatchAddress::DevFsInfo) {
        updateSampleRate();
        return;
    }
    // Each group holds its own patch and lock addresses, so at most one group matches; x is
    // checked against that group's count before any row is touched.
    for (const GroupCells& g : kGroups) {
        if (!inRange(x, g.count)) {
            continue;
        }
        if (address == g.patch) {
            updateSource(g.group, x);
        } else if (address == g.lock) {
            updateLock(g.group, x);
        }
    }
}
