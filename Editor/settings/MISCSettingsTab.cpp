/*
 * Runs the MISC page: the scene rows, the sample rate and the derived output columns. The
 * constructor builds the form and the rows, then gives every name editor the shared validator.
 * Observers for format, speaker-process and sample-rate addresses are registered only after the
 * relays exist. Observer callbacks from any thread are relayed to the GUI thread and then refresh
 * a derived column, the sample-rate select or the scene list. The destructor releases its
 * registrations before the form is deleted.
 */
#include "MISCSettingsTab.h"

#include <QLineEdit>
#include <QRegExpValidator>

#include "EditorImages.h"
#include "EditorWindow.h"
#include "ISceneManager.h"
#include "PullDownButtonController.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_MISCSettingsTab.h"

MISCSettingsTab::MISCSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_MISCSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
    , m_registrations(memAPI, this)
    , m_recentRegistration(memAPI, this)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);
    // The loop below indexes m_sceneNameEdits from 0 to 19, so by then it must hold kSceneCount
    // editors.
    settingSceneManegement();

    // One validator for every name and label editor, in place before the main window binds them.
    m_pValidator = new QRegExpValidator(SettingsTabToolkit::labelRegExp(), this);
    for (int i = 0; i < kSceneCount; ++i) {
        m_sceneNameEdits.at(i)->lineEdit()->setValidator(m_pValidator);
        connect(m_sceneNameEdits.at(i), &TextEditController::valueUpdated, this,
                [this, i] { changedSceneName(i); });
    }
    initializeOutputTables();

    // Without memory the select starts at index 0.
    setSampleRateSelect(m_pMemAPI ? m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr) : 0);

    // The relays are connected before the first registration, so that a change reported from another thread
    // meanwhile still reaches the GUI thread.
    SettingsTabToolkit::connectRelay(this, &MISCSettingsTab::_onUpdateList, &MISCSettingsTab::onUpdateList);
    SettingsTabToolkit::connectRelay(this, &MISCSettingsTab::_updateValue, &MISCSettingsTab::updateValue);
    // 26 registrations in all: main monitor, 8 cue outputs, 8 studio speaker outputs, 4 speaker
    // sets each for format and process, and the sample rate.
    m_registrations.add(kMainMonitorFormat, 0);
    for (int x = 0; x < 8; ++x) {
        m_registrations.add(kCueOutFormat, x);
    }
    for (int x = 0; x < 8; ++x) {
        m_registrations.add(kSlsOutFormat, x);
    }
    for (int k = 0; k < 4; ++k) {
        m_registrations.add(kSpFormat, k);
        m_registrations.add(kSpProcess, k);
    }
    m_registrations.add(kFsInfo, 0);

    connect(m_pUi->m_pSampleRateSelect, &PullDownButtonController::valueUpdated, this,
            &MISCSettingsTab::updateSampleRate);
    connect(m_pUi->m_pStore, &QPushButton::clicked, this, &MISCSettingsTab::onStore);

    setupSceneList();
    if (ISceneManager* library = scenes()) {
        // The result is kept so that the destructor unregisters only a registration that was made.
        m_sceneObserver = library->registerObserver(this);
    }
    m_recentRegistration.add(kSceneRecentNum, 0);
}

MISCSettingsTab::~MISCSettingsTab()
{
    // Observers are released before m_pUi is deleted, since updateValue touches the form's
    // widgets.
    m_recentRegistration.release();
    m_registrations.release();
    if (m_sceneObserver) {
        scenes()->unregisterObserver(this);
    }
    delete m_pUi;
}

ISceneManager* MISCSettingsTab::scenes() const
{
    return m_pMemAPI ? m_pMemAPI->getSceneIF() : nullptr;
}

bool MISCSettingsTab::isBusy() const
{
    // A null window never counts as busy.
    return m_pWindow && (m_pWindow->isSynchronizing() || m_pWindow->runStatus() != 0);
}

QString MISCSettingsTab::decodeSceneName(const std::string& bytes)
{
    // The explicit length makes the conversion take every byte of the string, including any zero
    // bytes.
    return QString::fromLocal8Bit(bytes.data(), int(bytes.size()));
}

std::string MISCSettingsTab::encodeSceneName(const QString& name)
{
    return name.toLocal8Bit().toStdString();
}

void MISCSettingsTab::updateValue(int address, int x, int y)
{
    if (SettingsTabToolkit::relayToGuiThread(this, &MISCSettingsTab::_updateValue, address, x, y)) {
        return;
    }
    switch (address) {
    case kMainMonitorFormat:
    case kCueOutFormat:
    case kSlsOutFormat:
        updateMonitorMatrixOutType();
        break;
    case kSpFormat:
    case kSpProcess:
        updateSpeakerMatrixOutSpeakerSet();
        break;
    case kFsInfo: {
        // The value is read again instead of taken from the call; an index below 4 shows rows 17
        // to 32, and 4 or above hides them.
        const int fs = m_pMemAPI->getValue(kFsInfo, 0, 0, nullptr);
        setSampleRateSelect(fs);
        m_pUi->m_pMonitorMatrixOut17To32->setVisible(fs < 4);
        m_pUi->m_pSpeakerMatrixOut17To32->setVisible(fs < 4);
        break;
    }
    default:
        // The recent scene's colour follows through the main window's setMISCNonSelect.
        break;
    }
}

void MISCSettingsTab::onUpdateList()
{
    if (SettingsTabToolkit::relayToGuiThread(this, &MISCSettingsTab::_onUpdateList)) {
        return;
    }
    // While m_listUpdating is set, a library change does not rebuild the rows.
    if (m_listUpdating) {
        return;
    }
    setupSceneList();
}

void MISCSettingsTab::setMISCNonSelect()
{
    // The rows are rebuilt first, so the frame is placed on the fresh rows.
    setupSceneList();
    moveSelectScene();
}
