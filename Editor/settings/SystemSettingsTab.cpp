/*
 * Keeps the System tab's auto-mute grid and three containers in step with the processor. The
 * constructor collects the grid by object name, with one label, eight bases and eight buttons per
 * studio speaker column, then registers an observer per studio speaker output format and one for
 * the sample-rate index. updateValue first moves each call onto the GUI thread, then either
 * re-applies the column rule to one column or re-applies the sample-rate visibility.
 */
#include "SystemSettingsTab.h"

#include "EditorImages.h"
#include "IMemAPI.h"
#include "VeskMemAPI.h"
#include "ui_SystemSettingsTab.h"

namespace {

constexpr int kSlsOutFormat = 11; // SMD_ITEM_UID_MonMtrxSlsOutFormat, x = studio speaker output
constexpr int kFsInfo = 177; // SMD_ITEM_UID_DevFsInfo, the sample-rate index
constexpr int kStudioSpeakers = 8;
constexpr int kChannels = 8;

// The label fields draw their text 4 pixels in from either side, one pixel beyond top and bottom.
void setLabelMargins(QWidget* tab)
{
    for (TextLabelController* field : tab->findChildren<TextLabelController*>()) {
        SettingsTabToolkit::setTextMargins(field, 4);
    }
}

} // namespace

// Forwards to the IMemAPI constructor, so both kinds of memory interface go through one setup
// path.
SystemSettingsTab::SystemSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : SystemSettingsTab(parent, window, static_cast<IMemAPI*>(memAPI))
{
}

SystemSettingsTab::SystemSettingsTab(QWidget* parent, EditorWindow* /*window*/, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SystemSettingsTab)
    , m_pMemAPI(memAPI)
    , m_registrations(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);
    setLabelMargins(this);

    // Builds the grid as column-major lists indexed [speaker][channel]; object names count from 1
    // while the list indices count from 0.
    for (int c = 1; c <= kStudioSpeakers; ++c) {
        m_slsLabelList.append(
            findChild<QLabel*>(QStringLiteral("m_pStudioListenSpeakerAutoMuteSls%1Label").arg(c)));
        QList<QWidget*> bases;
        QList<ColorPushButtonController*> buttons;
        for (int r = 1; r <= kChannels; ++r) {
            const QString cell = QStringLiteral("m_pStudioListenSpeakerAutoMuteChannel%1Sls%2").arg(r).arg(c);
            bases.append(findChild<QWidget*>(cell + QLatin1String("Base")));
            buttons.append(findChild<ColorPushButtonController*>(cell + QLatin1String("Button")));
        }
        m_slsBaseList.append(bases);
        m_slsButtonList.append(buttons);
    }

    // Connected before the first registration, and each column read after its registration, so that a change
    // reported meanwhile from another thread is not lost.
    SettingsTabToolkit::connectRelay(this, &SystemSettingsTab::_updateValue, &SystemSettingsTab::updateValue);
    for (int x = 0; x < kStudioSpeakers; ++x) {
        m_registrations.add(kSlsOutFormat, x);
        updateStudioListenSpeakerAutoMute(x);
    }
    m_registrations.add(kFsInfo, 0);
}

SystemSettingsTab::~SystemSettingsTab()
{
    // Observers are released before the form is deleted, because updateValue reaches into m_pUi.
    m_registrations.release();
    delete m_pUi;
}

void SystemSettingsTab::updateValue(int address, int x, int y)
{
    // Returns true when the call came from another thread and was re-emitted for the GUI thread;
    // that queued call then runs this method again.
    if (SettingsTabToolkit::relayToGuiThread(this, &SystemSettingsTab::_updateValue, address, x, y)) {
        return;
    }
    if (address == kFsInfo) {
        const int fs = m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr);
        // Lower indices show more. For example, fs 2 shows channels 5 to 8 and Dante outputs 17 to
        // 32 but hides 33 to 64, and fs 4 hides all three.
        m_pUi->m_pStudioListenSpeakerAutoMuteChannel5To8->setVisible(fs < 4);
        m_pUi->m_pDanteOut17To32->setVisible(fs < 4);
        m_pUi->m_pDanteOut33To64->setVisible(fs < 2);
    } else if (address == kSlsOutFormat) {
        updateStudioListenSpeakerAutoMute(x);
    }
}

void SystemSettingsTab::updateStudioListenSpeakerAutoMute(int index)
{
    // The unsigned cast also sends negative indices to the early return.
    if (unsigned(index) >= unsigned(kStudioSpeakers)) {
        return;
    }
    // With no memory interface, or with a format of 0, the column reads as off: its label and
    // bases are disabled and its buttons are hidden.
    const bool on = m_pMemAPI && m_pMemAPI->getValue(kSlsOutFormat, index, 0, nullptr) > 0;
    m_slsLabelList.at(index)->setEnabled(on);
    for (int r = 0; r < kChannels; ++r) {
        m_slsBaseList.at(index).at(r)->setEnabled(on);
        m_slsButtonList.at(index).at(r)->setVisible(on);
    }
}
