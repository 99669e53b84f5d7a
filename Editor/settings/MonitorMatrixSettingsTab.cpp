/*
 * Edits the monitor matrix formats stored in the memory API: eight monitor source, eight cue
 * source, the main monitor, eight cue output and eight studio speaker output pull-downs. The
 * constructor shows each stored value, registers for its change notices and connects each
 * pull-down to a per-row slot. User choices go through changeFormat, which checks the channel
 * budget of one side, confirms snapshot loss and writes. Reported changes go through updateValue,
 * which moves to the GUI thread, rebuilds the lists for the current sample-rate budget and shows
 * the stored value. m_updatingFormats and m_showing keep the code's own changes to a pull-down
 * from being written back.
 */
#include "MonitorMatrixSettingsTab.h"

#include <QStringList>

#include "EditorImages.h"
#include "EditorWindow.h"
#include "PullDownButtonController.h"
#include "VeskMemAPI.h"
#include "ui_MonitorMatrixSettingsTab.h"

namespace {

constexpr int kMonitorSourceFormat = 3; // SMD_ITEM_UID_MonMtrxMainMonSourceFormat, x = source
constexpr int kMainMonitorFormat = 5; // SMD_ITEM_UID_MonMtrxMainMonOutFormat
constexpr int kCueSourceFormat = 8; // SMD_ITEM_UID_MonMtrxCueSourceFormat, x = source
constexpr int kCueFormat = 10; // SMD_ITEM_UID_MonMtrxCueOutFormat, x = cue
constexpr int kSlsFormat = 11; // SMD_ITEM_UID_MonMtrxSlsOutFormat, x = studio speaker
constexpr int kFsInfo = 177; // SMD_ITEM_UID_DevFsInfo, the sample-rate index
// Each pull-down family has eight rows, and row index x is also the item's x in the memory API.
constexpr int kRows = 8;
// The main monitor list starts at this value, and changeFormat skips the budget check for choices
// at or below it.
constexpr int kMainMonitorMinimum = 2;

// Returns the numbers from..to as texts: numbers(0, 3) gives "0" to "3", and from > to gives an
// empty list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int k = from; k <= to; ++k) {
        list << QString::number(k);
    }
    return list;
}

} // namespace

MonitorMatrixSettingsTab::MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_MonitorMatrixSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
    , m_registrations(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);
    Ui_MonitorMatrixSettingsTab* ui = m_pUi;
    // The lists hold the controls in row order, so list index x always matches memory item x.
    m_monitorSourceFormatList = {ui->m_pMonitorSource1Format, ui->m_pMonitorSource2Format,
                                 ui->m_pMonitorSource3Format, ui->m_pMonitorSource4Format,
                                 ui->m_pMonitorSource5Format, ui->m_pMonitorSource6Format,
                                 ui->m_pMonitorSource7Format, ui->m_pMonitorSource8Format};
    m_cueSourceFormatList = {ui->m_pCueSource1Format, ui->m_pCueSource2Format, ui->m_pCueSource3Format,
                             ui->m_pCueSource4Format, ui->m_pCueSource5Format, ui->m_pCueSource6Format,
                             ui->m_pCueSource7Format, ui->m_pCueSource8Format};
    m_cueFormatList = {ui->m_pCue1Format, ui->m_pCue2Format, ui->m_pCue3Format, ui->m_pCue4Format,
                       ui->m_pCue5Format, ui->m_pCue6Format, ui->m_pCue7Format, ui->m_pCue8Format};
    m_slsFormatList = {ui->m_pSls1Format, ui->m_pSls2Format, ui->m_pSls3Format, ui->m_pSls4Format,
                       ui->m_pSls5Format, ui->m_pSls6Format, ui->m_pSls7Format, ui->m_pSls8Format};
    // With no memory API nothing is read, registered or connected, the online signal included. The
    // controls keep their form defaults.
    if (!m_pMemAPI) {
        return;
    }
    // The relay first: a change reported from another thread between a registration and the end of the
    // constructor is queued, not lost.
    SettingsTabToolkit::connectRelay(this, &MonitorMatrixSettingsTab::_updateValue,
                                     &MonitorMatrixSettingsTab::updateValue);
    // The lists are built for the current budget first, so each value that follow shows below
    // lands in a list of the right length.
    updateFormats();
    // Shows the stored value of each of the eight rows at one address, then registers that
    // (address, x) pair for change notices.
    const auto follow = [this](const QList<PullDownButtonController*>& list, int address) {
        for (int x = 0; x < kRows; ++x) {
            showFormat(list.at(x), m_pMemAPI->getValue(address, x, 0, nullptr));
            m_registrations.add(address, x);
        }
    };
    follow(m_monitorSourceFormatList, kMonitorSourceFormat);
    follow(m_cueSourceFormatList, kCueSourceFormat);
    showFormat(ui->m_pMainMonitorFormat, m_pMemAPI->getValue(kMainMonitorFormat, 0, 0, nullptr));
    m_registrations.add(kMainMonitorFormat, 0);
    follow(m_cueFormatList, kCueFormat);
    follow(m_slsFormatList, kSlsFormat);
    // The sample rate is registered but not shown here; its notices only rebuild the lists in
    // updateValue.
    m_registrations.add(kFsInfo, 0);

    using Tab = MonitorMatrixSettingsTab;
    using Slot = void (Tab::*)();
    // The slot tables are in row order, so handler x serves control x. Each slot is generated by
    // the macros at the end and forwards its row index.
    const Slot monitorSources[kRows] = {&Tab::updateMonitorSource1Format, &Tab::updateMonitorSource2Format,
                                        &Tab::updateMonitorSource3Format, &Tab::updateMonitorSource4Format,
                                        &Tab::updateMonitorSource5Format, &Tab::updateMonitorSource6Format,
                                        &Tab::updateMonitorSource7Format, &Tab::updateMonitorSource8Format};
    const Slot cueSources[kRows] = {&Tab::updateCueSource1Format, &Tab::updateCueSource2Format,
                                    &Tab::updateCueSource3Format, &Tab::updateCueSource4Format,
                                    &Tab::updateCueSource5Format, &Tab::updateCueSource6Format,
                                    &Tab::updateCueSource7Format, &Tab::updateCueSource8Format};
    const Slot cues[kRows] = {&Tab::updateCue1Format, &Tab::updateCue2Format, &Tab::updateCue3Format,
                              &Tab::updateCue4Format, &Tab::updateCue5Format, &Tab::updateCue6Format,
                              &Tab::updateCue7Format, &Tab::updateCue8Format};
    const Slot studioSpeakers[kRows] = {
        &Tab::updateSls1Format, &Tab::updateSls2Format, &Tab::updateSls3Format, &Tab::updateSls4Format,
        &Tab::updateSls5Format, &Tab::updateSls6Format, &Tab::updateSls7Format, &Tab::updateSls8Format};
    // The connections are made after the initial values are shown, so those showFormat calls never
    // reach changeFormat through them.
    const auto connectAll = [this](const QList<PullDownButtonController*>& list, const Slot* handlers) {
        for (int x = 0; x < kRows; ++x) {
            connect(list.at(x), &PullDownButtonController::valueUpdated, this, handlers[x]);
        }
    };
    connectAll(m_monitorSourceFormatList, monitorSources);
    connectAll(m_cueSourceFormatList, cueSources);
    connect(ui->m_pMainMonitorFormat, &PullDownButtonController::valueUpdated, this,
            &Tab::updateMainMonitorFormat);
    connectAll(m_cueFormatList, cues);
    connectAll(m_slsFormatList, studioSpeakers);
    if (m_pEditorWindow) {
        // Connected only when a window exists. updateOnline enables the tab only while the editor
        // is offline.
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &Tab::updateOnline);
    }
}

MonitorMatrixSettingsTab::~MonitorMatrixSettingsTab()
{
    // Registrations end before the form and its controls are deleted.
    m_registrations.release();
    delete m_pUi;
}

void MonitorMatrixSettingsTab::updateFormats()
{
    // The flag stays set across every setTextList and showFormat below, since no return comes
    // before it is cleared. changeFormat ignores any valueUpdated they cause.
    m_updatingFormats = true;
    const int limit = SettingsTabToolkit::channelBudget(m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr));
    // A new list clips the value it shows; the stored one is shown again over it (it may be beyond the list).
    const auto rebuild = [this](PullDownButtonController* control, const QStringList& list, int address,
                                int x) {
        // Only a list whose texts actually change is replaced and then shown again, so unchanged
        // controls are left alone.
        if (control->textList() != list) {
            control->setTextList(list);
            showFormat(control, m_pMemAPI->getValue(address, x, 0, nullptr));
        }
    };
    // With a budget of 16, each source list holds "0" to "16" and the main monitor list holds "2"
    // to "16". A budget under 2 leaves the main monitor list empty.
    const QStringList sources = numbers(0, limit);
    for (int x = 0; x < kRows; ++x) {
        rebuild(m_monitorSourceFormatList.at(x), sources, kMonitorSourceFormat, x);
    }
    rebuild(m_pUi->m_pMainMonitorFormat, numbers(kMainMonitorMinimum, limit), kMainMonitorFormat, 0);
    m_updatingFormats = false;
}

void MonitorMatrixSettingsTab::updateValue(int address, int x, int y)
{
    // When relayToGuiThread reports that it forwarded the call through _updateValue, the work
    // happens in that later call on the GUI thread, so this one stops.
    if (SettingsTabToolkit::relayToGuiThread(this, &MonitorMatrixSettingsTab::_updateValue, address, x, y)) {
        return;
    }
    // The row check applies only to the list families; the main monitor is handled by its own x ==
    // 0 test.
    const bool row = x >= 0 && x < kRows;
    const QList<PullDownButtonController*>* list = nullptr;
    PullDownButtonController* control = nullptr;
    switch (address) {
    case kMonitorSourceFormat:
        list = &m_monitorSourceFormatList;
        break;
    case kCueSourceFormat:
        list = &m_cueSourceFormatList;
        break;
    case kCueFormat:
        list = &m_cueFormatList;
        break;
    case kSlsFormat:
        list = &m_slsFormatList;
        break;
    case kMainMonitorFormat:
        if (x != 0) {
            return;
        }
        control = m_pUi->m_pMainMonitorFormat;
        break;
    // A sample-rate change shows no control of its own; it only rebuilds the lists for the new
    // budget.
    case kFsInfo:
        updateFormats();
        return;
    default:
        return;
    }
    if (list) {
        if (!row) {
            return;
        }
        control = list->at(x);
    }
    // Every reported format change also rebuilds the lists before showing the new stored value in
    // its control.
    updateFormats();
    showFormat(control, m_pMemAPI->getValue(address, x, 0, nullptr));
}

void MonitorMatrixSettingsTab::updateOnline()
{
    setEnabled(!isEditorOnline());
}

bool MonitorMatrixSettingsTab::isEditorOnline() const
{
    return m_pEditorWindow && m_pEditorWindow->isOnline();
}

void MonitorMatrixSettingsTab::showFormat(PullDownButtonController* control, int value)
{
    // The previous flag is restored rather than cleared, so a nested call leaves it set until the
    // outermost call returns.
    const bool was = m_showing;
    m_showing = true;
    // A value beyond the list (20 channels at a rate that allows 16) is shown as no entry rather than clipped
    // to the last one, so choosing that entry still writes it.
    SettingsTabToolkit::showListPosition(control, value - control->minimumValue(), QString());
    m_showing = was;
}

// Adds up every format on one side, with the proposed value in place of the stored one at
// (address, x). The input side has 16 terms (monitor and cue sources). The output side has 17
// (main monitor, cue outputs, studio speakers): main 4, eight cues at 2 and studio speakers at 0
// make 20, over a budget of 16.
int MonitorMatrixSettingsTab::sideSum(Side side, int address, int x, int value) const
{
    const int input[] = {kMonitorSourceFormat, kCueSourceFormat};
    const int output[] = {kCueFormat, kSlsFormat};
    const auto term = [&](int a, int i) {
        return a == address && i == x ? value : m_pMemAPI->getValue(a, i, 0, nullptr);
    };
    int sum = 0;
    if (side == Side::Output) {
        sum += term(kMainMonitorFormat, 0);
    }
    for (int a : side == Side::Input ? input : output) {
        for (int i = 0; i < kRows; ++i) {
            sum += term(a, i);
        }
    }
    return sum;
}

void MonitorMatrixSettingsTab::changeFormat(PullDownButtonController* control, int address, int x,
                                            int minimum, Side side)
{
    // Changes the code makes to a control itself are never written back.
    if (m_updatingFormats || m_showing) {
        return;
    }
    const int chosen = control->value();
    const int stored = m_pMemAPI->getValue(address, x, 0, nullptr);
    if (chosen == stored) {
        return;
    }
    // A choice at or below the minimum is never blocked by the budget, so a source can always go
    // to 0 and the main monitor to 2.
    if (chosen > minimum) {
        const int limit = SettingsTabToolkit::channelBudget(m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr));
        if (sideSum(side, address, x, chosen) > limit) {
            // A rejected choice puts the control back to the stored value before the budget
            // message appears.
            showFormat(control, stored);
            SettingsTabToolkit::showChannelBudgetExceeded(this);
            return;
        }
    }
    // Declining the snapshot-loss question also restores the stored value, and nothing is written.
    if (!SettingsTabToolkit::confirmSnapshotLoss(this, m_pMemAPI->getSceneIF())) {
        showFormat(control, stored);
        return;
    }
    m_pMemAPI->setValue(address, x, 0, chosen);
}

void MonitorMatrixSettingsTab::updateMonitorSourceFormat(int index)
{
    if (index >= 0 && index < kRows) {
        changeFormat(m_monitorSourceFormatList.at(index), kMonitorSourceFormat, index, 0, Side::Input);
    }
}

void MonitorMatrixSettingsTab::updateCueSourceFormat(int index)
{
    if (index >= 0 && index < kRows) {
        changeFormat(m_cueSourceFormatList.at(index), kCueSourceFormat, index, 0, Side::Input);
    }
}

void MonitorMatrixSettingsTab::updateMainMonitorFormat()
{
    // The main monitor is an output-side value with x 0 and the larger minimum.
    changeFormat(m_pUi->m_pMainMonitorFormat, kMainMonitorFormat, 0, kMainMonitorMinimum, Side::Output);
}

void MonitorMatrixSettingsTab::updateCueFormat(int index)
{
    if (index >= 0 && index < kRows) {
        changeFormat(m_cueFormatList.at(index), kCueFormat, index, 0, Side::Output);
    }
}

void MonitorMatrixSettingsTab::updateSlsFormat(int index)
{
    if (index >= 0 && index < kRows) {
        changeFormat(m_slsFormatList.at(index), kSlsFormat, index, 0, Side::Output);
    }
}

// clang-format off
#define VESK_FORMAT_SLOT(family, n) \
    void MonitorMatrixSettingsTab::update##family##n##Format() { update##family##Format(n - 1); }
// VESK_FORMAT_SLOT defines update<family><n>Format, which calls update<family>Format(n - 1), so
// slot n serves row index n - 1. This macro expands it for n 1 to 8.
#define VESK_FORMAT_SLOTS(family) \
    VESK_FORMAT_SLOT(family, 1) VESK_FORMAT_SLOT(family, 2) VESK_FORMAT_SLOT(family, 3) \
    VESK_FORMAT_SLOT(family, 4) VESK_FORMAT_SLOT(family, 5) VESK_FORMAT_SLOT(family, 6) \
    VESK_FORMAT_SLOT(family, 7) VESK_FORMAT_SLOT(family, 8)
// This expands to 32 slots, eight for each of the four row families; the main monitor has its own
// slot.
VESK_FORMAT_SLOTS(MonitorSource)
VESK_FORMAT_SLOTS(CueSource)
VESK_FORMAT_SLOTS(Cue)
VESK_FORMAT_SLOTS(Sls)
#undef VESK_FORMAT_SLOTS
#undef VESK_FORMAT_SLOT
// clang-format on
