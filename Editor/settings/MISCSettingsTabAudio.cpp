// The MISC tab's sample-rate pull-down and its two output tables.
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

#include "EditorWindow.h"
#include "MISCSettingsTab.h"
#include "MatrixOutputColumns.h"
#include "PullDownButtonController.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_MISCSettingsTab.h"

namespace {

// Both output tables have exactly this many rows, and both derived column lists hold the same
// count, so index i of any of them means the same table row.
constexpr int kRows = MatrixOutputColumns::kRows;

// Finds a child widget by its object name, built as prefix, row number and column: prefix
// "m_pMonitorMatrixOut", n 3 and column "Type" give "m_pMonitorMatrixOut3Type". Qt's findChild
// gives nullptr when no child has that name and type.
template <typename T> T* row(const QWidget* tab, const char* prefix, int n, const char* column)
{
    return tab->findChild<T*>(QString::fromLatin1(prefix) + QString::number(n) + QString::fromLatin1(column));
}

} // namespace

void MISCSettingsTab::initializeOutputTables()
{
    // Rows are appended from 1 to kRows, so list index i holds table row i + 1. The update methods
    // rely on that order when they index with at(i).
    for (int n = 1; n <= kRows; ++n) {
        m_monitorMatrixOutTypeLabels.append(row<QLabel>(this, "m_pMonitorMatrixOut", n, "Type"));
    }
    for (int n = 1; n <= kRows; ++n) {
        // Each row's label editor gets a 4-pixel text margin and the tab's shared m_pValidator on
        // its line edit.
        auto* editor = row<TextEditController>(this, "m_pMonitorMatrixOut", n, "Label");
        SettingsTabToolkit::setTextMargins(editor, 4);
        editor->lineEdit()->setValidator(m_pValidator);
    }
    // This must run after the label list is filled, because the update indexes every row of that
    // list.
    updateMonitorMatrixOutType();

    for (int n = 1; n <= kRows; ++n) {
        m_speakerMatrixOutSpeakerSetLabels.append(row<QLabel>(this, "m_pSpeakerMatrixOut", n, "SpeakerSet"));
    }
    for (int n = 1; n <= kRows; ++n) {
        auto* editor = row<TextEditController>(this, "m_pSpeakerMatrixOut", n, "Label");
        SettingsTabToolkit::setTextMargins(editor, 4);
        editor->lineEdit()->setValidator(m_pValidator);
    }
    updateSpeakerMatrixOutSpeakerSet();
}

void MISCSettingsTab::updateMonitorMatrixOutType()
{
    // Without a memory API every format reads as 0. monitorTypes then gives no main, cue or studio
    // rows, so the column shows AUX 01 to AUX 32.
    auto read = [this](int address, int x) {
        return m_pMemAPI ? m_pMemAPI->getValue(address, x, 0, nullptr) : 0;
    };
    // Holds one format per cue output, read with x as the 0-based output index. The studio speaker
    // outputs below are read the same way.
    std::array<int, MatrixOutputColumns::kCueOutputs> cue{};
    std::array<int, MatrixOutputColumns::kStudioSpeakers> studio{};
    for (size_t k = 0; k < cue.size(); ++k) {
        cue[k] = read(kCueOutFormat, int(k));
    }
    for (size_t k = 0; k < studio.size(); ++k) {
        studio[k] = read(kSlsOutFormat, int(k));
    }
    // The main monitor channel count is item x = 0. monitorTypes always returns kRows texts, so
    // every at(i) in the loop below is in range.
    const QStringList types = MatrixOutputColumns::monitorTypes(read(kMainMonitorFormat, 0), cue, studio);
    for (int i = 0; i < kRows; ++i) {
        m_monitorMatrixOutTypeLabels.at(i)->setText(types.at(i));
    }
}

void MISCSettingsTab::updateSpeakerMatrixOutSpeakerSet()
{
    // Holds format and process values per speaker set, A to D by index. With no memory API both
    // are 0, so every set is skipped and every row goes blank.
    std::array<int, MatrixOutputColumns::kSpeakerSets> format{};
    std::array<int, MatrixOutputColumns::kSpeakerSets> process{};
    for (size_t s = 0; s < format.size(); ++s) {
        format[s] = m_pMemAPI ? m_pMemAPI->getValue(kSpFormat, int(s), 0, nullptr) : 0;
        process[s] = m_pMemAPI ? m_pMemAPI->getValue(kSpProcess, int(s), 0, nullptr) : 0;
    }
    const QStringList sets = MatrixOutputColumns::speakerSets(format, process);
    for (int i = 0; i < kRows; ++i) {
        m_speakerMatrixOutSpeakerSetLabels.at(i)->setText(sets.at(i));
    }
}

// Only moves the pull-down; nothing is written to the memory API here.
void MISCSettingsTab::setSampleRateSelect(int index)
{
    m_pUi->m_pSampleRateSelect->setValue(index);
}

void MISCSettingsTab::updateSampleRate()
{
    // Without a memory API there is no stored rate to compare against or write to, so the
    // pull-down is left as it is.
    if (!m_pMemAPI) {
        return;
    }
    const int chosen = m_pUi->m_pSampleRateSelect->value();
    // Choosing the rate that is already stored writes nothing and asks nothing.
    if (chosen == m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr)) {
        return;
    }
    // The write deletes the current scene's snapshots and the held copy: ask first, then check for busy.
    if (SettingsTabToolkit::confirmSnapshotLoss(this, scenes())) {
        // When busy, the message replaces the write. Control still reaches the final line, so the
        // pull-down returns to the stored rate.
        if (isBusy()) {
            m_pWindow->showBusyConfirmMessage();
        } else {
            m_pMemAPI->setValue(kFsInfo, 0, 0, chosen);
        }
    }
    // After a write the pull-down already shows the stored index; otherwise it goes back to it.
    setSampleRateSelect(m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr));
}
