// What the settings tabs share besides their forms. Plain helpers, no common QObject base: each tab
// declares its own signals and slots, so its meta-object keeps its own method order.
//
// - relayToGuiThread / connectRelay: the queued hand-over of observer calls that arrive on another thread.
// - ObserverRegistrations: a tab's value-observer registrations, undone in the order they were made.
// - confirmSnapshotLoss: the question before a write that deletes the current scene's snapshots.
// - channelBudget / showChannelBudgetExceeded: the channel limit by sample-rate index and its message.
// - functionCode / functionType / functionIndex: key and GPI function codes (type << 16 | index).
// - labelRegExp / keyLabelRegExp: the patterns of 17-character label editors.
// - showListPosition: a pull-down set to a stored position, also one its list cannot show.
// - setTextMargins: a text field's contents margins, one pixel beyond its top and bottom.
// The right-button column selection is ColumnSelection.
#pragma once

#include <QRegExp>
#include <QThread>
#include <array>
#include <vector>

class IMemAPI;
class IMemAPIValueObserver;
class ISceneManager;
class PullDownButtonController;
class QWidget;

namespace SettingsTabToolkit {

// ---- Queued GUI-thread relay -----------------------------------------------------------------------------

// Called first in a tab's updateValue: on a thread other than the tab's it emits the tab's private queued
// signal with the same arguments and returns true (the caller returns at once); on the tab's own thread
// false.
template <typename Tab, typename... Args>
bool relayToGuiThread(Tab* tab, void (Tab::*signal)(Args...), Args... args)
{
    if (QThread::currentThread() == tab->thread()) {
        return false;
    }
    emit(tab->*signal)(args...);
    return true;
}

// The tab's private signal repeated as a call of its slot on the tab's thread.
template <typename Tab, typename... Args>
void connectRelay(Tab* tab, void (Tab::*signal)(Args...), void (Tab::*slot)(Args...))
{
    QObject::connect(tab, signal, tab, slot, Qt::QueuedConnection);
}

// ---- Value-observer registrations -------------------------------------------------------------------------

// Registers one observer for cells in the order a tab's constructor gives and unregisters each of them with
// the same arguments, in the same order, in release() or at the latest when it is destroyed. Without a memory
// interface nothing is registered. GUI thread.
class ObserverRegistrations
{
public:
    ObserverRegistrations(IMemAPI* api, IMemAPIValueObserver* observer);
    ~ObserverRegistrations();
    ObserverRegistrations(const ObserverRegistrations&) = delete;
    ObserverRegistrations& operator=(const ObserverRegistrations&) = delete;

    void add(int address, int x, int y = 0);
    void release();
    int count() const { return int(m_cells.size()); }

private:
    IMemAPI* m_api;
    IMemAPIValueObserver* m_observer;
    std::vector<std::array<int, 3>> m_cells;
};

// ---- Snapshot question ------------------------------------------------------------------------------------

extern const char* const kSnapshotLossQuestion; // "This operation will delete snapshots.\nContinue ?"

// True when a write that deletes the current scene's snapshots may go ahead: no scene library, no current
// scene, no snapshot, or the user answered Ok to the question (Ok and Cancel, Cancel the default, the
// parent's window title as caption). The snapshot library holds the memory lock while it exists, so it is
// deleted as soon as its count is read, before the question opens.
bool confirmSnapshotLoss(QWidget* parent, const ISceneManager* scenes);

// ---- Channel budget ---------------------------------------------------------------------------------------

extern const char* const kChannelBudgetExceeded; // "Maximum number of channels exceeded."

// The channel limit of each side of the monitor matrix (and of the setup's inputs and outputs): 32 channels
// at sample-rate index 0 to 3, 16 above.
constexpr int channelBudget(int fsIndex)
{
    return fsIndex > 3 ? 16 : 32;
}

// The critical message with Ok alone, the parent's window title as caption; returns when it is closed.
void showChannelBudgetExceeded(QWidget* parent);

// ---- Function codes ---------------------------------------------------------------------------------------

// A key's or GPI's function code: the function type in the upper 16 bits, the parameter index in the lower.
constexpr int functionCode(int type, int index)
{
    return int((unsigned(type) << 16) | (unsigned(index) & 0xFFFFu));
}
constexpr int functionType(int code)
{
    return int(unsigned(code) >> 16);
}
constexpr int functionIndex(int code)
{
    return int(unsigned(code) & 0xFFFFu);
}

// ---- Label patterns ---------------------------------------------------------------------------------------

// 0 to 17 printable ASCII characters (space to tilde): port and output labels, scene names.
extern const char* const kLabelPattern; // "^[ !-~]{0,17}$"
// The same with line feeds, for key labels drawn on more than one line.
extern const char* const kKeyLabelPattern; // "^[ !-~\n]{0,17}$"
const QRegExp& labelRegExp();
const QRegExp& keyLabelRegExp();

// ---- Stored positions on pull-downs -----------------------------------------------------------------------

// Sets pullDown to entry `position` of its text list. A position the list cannot show (a code stored by the
// processor or a file) is set one past the list's end with caption instead: no entry of the menu is ticked
// and every entry the user picks is a change, so it is written, while the stored code stays as it is until
// then. Emits valueUpdated like any set: the caller holds its change handlers off.
void showListPosition(PullDownButtonController* pullDown, int position, const QString& caption);

// ---- Text field margins -----------------------------------------------------------------------------------

// The text runs `side` pixels in from the left and right and one pixel beyond the top and bottom. A form
// cannot carry a plain widget's contents margins, and a widget that respects the screen's safe area would
// raise the negative ones to 0, so that is turned off.
void setTextMargins(QWidget* field, int side);

} // namespace SettingsTabToolkit
