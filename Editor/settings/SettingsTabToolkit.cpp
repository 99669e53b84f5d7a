/*
 * Implements the settings tabs' shared helpers: observer bookkeeping, the snapshot-loss question,
 * the channel-budget message, the two label patterns, pull-down positioning and text margins. None
 * of them keeps state between calls, apart from each ObserverRegistrations object's own list and
 * the two patterns, which are built once.
 */
#include "SettingsTabToolkit.h"

#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "IMemAPI.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "PullDownButtonController.h"

namespace SettingsTabToolkit {

const char* const kSnapshotLossQuestion = "This operation will delete snapshots.\nContinue ?";
const char* const kChannelBudgetExceeded = "Maximum number of channels exceeded.";
const char* const kLabelPattern = "^[ !-~]{0,17}$";
const char* const kKeyLabelPattern = "^[ !-~\n]{0,17}$";

ObserverRegistrations::ObserverRegistrations(IMemAPI* api, IMemAPIValueObserver* observer)
    : m_api(api)
    , m_observer(observer)
{
}

ObserverRegistrations::~ObserverRegistrations()
{
    release();
}

// Cells are recorded only after they are registered, so without a memory interface the list stays
// empty, and release() then never needs to touch m_api.
void ObserverRegistrations::add(int address, int x, int y)
{
    if (m_api) {
        m_api->registerValueObserver(m_observer, address, x, y);
        m_cells.push_back({address, x, y});
    }
}

// The list is cleared after the loop, so a second call, such as the destructor's after an explicit
// release, unregisters nothing twice.
void ObserverRegistrations::release()
{
    for (const auto& cell : m_cells) {
        m_api->unregisterValueObserver(m_observer, cell[0], cell[1], cell[2]);
    }
    m_cells.clear();
}

bool confirmSnapshotLoss(QWidget* parent, const ISceneManager* scenes)
{
    int snapshots = 0;
    // A null scene interface or a null library counts as zero snapshots, and the write goes ahead
    // without a question.
    if (scenes) {
        // Destroyed here, before any dialog: it holds the memory lock.
        std::unique_ptr<ISnapshotManager> library(scenes->getSnapshotIF());
        snapshots = library ? library->getNumOfSnapshot() : 0;
    }
    if (snapshots == 0) {
        return true;
    }
    const QString caption = parent ? parent->windowTitle() : QString();
    // Only the Ok button lets the write proceed; any other result, including a dialog closed on
    // its default Cancel, returns false.
    return QMessageBox::question(parent, caption, QString::fromLatin1(kSnapshotLossQuestion),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

void showChannelBudgetExceeded(QWidget* parent)
{
    const QString caption = parent ? parent->windowTitle() : QString();
    QMessageBox::critical(parent, caption, QString::fromLatin1(kChannelBudgetExceeded), QMessageBox::Ok);
}

const QRegExp& labelRegExp()
{
    // A function-local static is built once, on the first call; every later call returns the same
    // object.
    static const QRegExp pattern(QString::fromLatin1(kLabelPattern));
    return pattern;
}

const QRegExp& keyLabelRegExp()
{
    static const QRegExp pattern(QString::fromLatin1(kKeyLabelPattern));
    return pattern;
}

// Example: first = 1 and three entries. Position 1 sets the value to 2 and the maximum to 3.
// Position 5 is out of range, so the maximum rises to 4, the value becomes 4, and the caption
// replaces the text.
void showListPosition(PullDownButtonController* pullDown, int position, const QString& caption)
{
    const int first = pullDown->minimumValue();
    const int entries = pullDown->textList().size();
    if (position >= 0 && position < entries) {
        pullDown->setValue(first + position);
        pullDown->setMaximumValue(first + entries - 1);
        return;
    }
    pullDown->setMaximumValue(first + entries);
    pullDown->setValue(first + entries);
    pullDown->setText(caption);
}

void setTextMargins(QWidget* field, int side)
{
    field->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    // A margin of -1 on the top and bottom, with left and right at `side`.
    field->setContentsMargins(side, -1, side, -1);
}

} // namespace SettingsTabToolkit
