/*
 * Drives the Talkback Destination tab. The destination group picks one destination, and
 * changeDestination re-points the bus selector and every send button at that destination's x
 * index. It also moves the single microphone observer over to that destination. updateMatrix
 * offers only the cue, studio speaker and AUX targets that fit the monitor matrix, working from
 * the output formats and the sample-rate index. updateMic shows the destination's bus and
 * microphone pattern, and changeMic writes the pattern back from the active pair of boxes.
 * Observer calls arriving from other threads are re-emitted and run again through a queued
 * connection.
 */
#include "TalkbackDestinationSettingsTab.h"

#include <QSignalBlocker>
#include <QThread>

#include "VeskMemAPI.h"
#include "ui_TalkbackDestinationSettingsTab.h"

namespace {

// The monitor matrix has 32 outputs, 16 from sample-rate index 4 (176.4 kHz) up.
constexpr int kFirstHighRate = 4;
constexpr int kMatrixOutputs = 32;
constexpr int kMatrixOutputsHighRate = 16;

template <typename T> T* named(QWidget* tab, const QString& name)
{
    return tab->findChild<T*>(name);
}

} // namespace

TalkbackDestinationSettingsTab::TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow* /*window*/,
                                                               VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_TalkbackDestinationSettingsTab)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    // Collects rows and their buttons by object name, for example m_pCue1 and m_pCue1Button, in
    // list order from index 0. findChild gives null for a name the form lacks.
    const auto collect = [this](const char* prefix, int count, QList<QWidget*>& rows,
                                QList<ColorPushButtonController*>& buttons) {
        for (int k = 1; k <= count; ++k) {
            const QString row = QStringLiteral("m_p%1%2").arg(QLatin1String(prefix)).arg(k);
            rows.append(named<QWidget>(this, row));
            buttons.append(named<ColorPushButtonController>(this, row + QStringLiteral("Button")));
        }
    };
    collect("Cue", kOutputs, m_cueRows, m_cueButtons);
    collect("Sls", kOutputs, m_slsRows, m_slsButtons);
    collect("Aux", kAuxTargets, m_auxRows, m_auxButtons);

    // Runs before the observers are registered. It sets m_destination from the group's value and
    // registers the microphone observer for that destination.
    changeDestination();
    updateMatrix();

    connect(m_pUi->m_pDestinationGroup, &ButtonGroupController::valueUpdated, this,
            &TalkbackDestinationSettingsTab::changeDestination);
    for (ColorPushButtonController* button : micButtons()) {
        connect(button, &PushButtonController::valueUpdated, this,
                &TalkbackDestinationSettingsTab::changeMic);
    }
    if (m_pMemAPI != nullptr) {
        for (int x = 0; x < kDestinations; ++x) {
            m_pMemAPI->registerValueObserver(this, kTbDestBus, x, 0);
        }
        m_pMemAPI->registerValueObserver(this, kMainMonOutFormat, 0, 0);
        for (int x = 0; x < kOutputs; ++x) {
            m_pMemAPI->registerValueObserver(this, kCueOutFormat, x, 0);
            m_pMemAPI->registerValueObserver(this, kSlsOutFormat, x, 0);
        }
        m_pMemAPI->registerValueObserver(this, kDevFsInfo, 0, 0);
    }
    connect(this, &TalkbackDestinationSettingsTab::_updateValue, this,
            &TalkbackDestinationSettingsTab::updateValue, Qt::QueuedConnection);
}

TalkbackDestinationSettingsTab::~TalkbackDestinationSettingsTab()
{
    if (m_pMemAPI != nullptr) {
        for (int x = 0; x < kDestinations; ++x) {
            m_pMemAPI->unregisterValueObserver(this, kTbDestBus, x, 0);
        }
        m_pMemAPI->unregisterValueObserver(this, kMainMonOutFormat, 0, 0);
        for (int x = 0; x < kOutputs; ++x) {
            m_pMemAPI->unregisterValueObserver(this, kCueOutFormat, x, 0);
            m_pMemAPI->unregisterValueObserver(this, kSlsOutFormat, x, 0);
        }
        m_pMemAPI->unregisterValueObserver(this, kDevFsInfo, 0, 0);
        // The microphone observer exists only for the current destination, so only that one is
        // unregistered.
        if (m_destination >= 0) {
            m_pMemAPI->unregisterValueObserver(this, kTbDestMic, m_destination, 0);
        }
    }
    delete m_pUi;
}

int TalkbackDestinationSettingsTab::read(int address, int x) const
{
    // Without a memory interface, every value reads as 0. This makes all cue and studio speaker
    // targets absent and selects bus 0.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(address, x, 0, nullptr) : 0;
}

QList<ColorPushButtonController*> TalkbackDestinationSettingsTab::micButtons() const
{
    return {m_pUi->m_pBus1Mic1Button, m_pUi->m_pBus1Mic2Button, m_pUi->m_pBus2Mic1Button,
            m_pUi->m_pBus2Mic2Button};
}

void TalkbackDestinationSettingsTab::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    case kMainMonOutFormat:
    case kCueOutFormat:
    case kSlsOutFormat:
    case kDevFsInfo:
        updateMatrix();
        break;
    case kTbDestBus:
        // The bus of any other destination is not shown, so changes to it are ignored.
        if (x == m_destination) {
            updateMic();
        }
        break;
    case kTbDestMic:
        // Only the current destination's microphone is observed. updateMic re-reads the current
        // destination rather than using x, so a queued call left over from the previous
        // destination does no harm.
        updateMic();
        break;
    default:
        break;
    }
}

void TalkbackDestinationSettingsTab::changeDestination()
{
    // m_destination is -1 only before the first call, when there is no microphone observer to
    // remove.
    if (m_destination >= 0 && m_pMemAPI != nullptr) {
        m_pMemAPI->unregisterValueObserver(this, kTbDestMic, m_destination, 0);
    }
    m_destination = m_pUi->m_pDestinationGroup->value();
    updateMic();
    m_pUi->m_pBusSelectGroup->setAddressX(m_destination);
    for (const QList<ColorPushButtonController*>* buttons : {&m_cueButtons, &m_slsButtons, &m_auxButtons}) {
        for (ColorPushButtonController* button : *buttons) {
            button->setAddressX(m_destination);
        }
    }
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->registerValueObserver(this, kTbDestMic, m_destination, 0);
    }
}

// Counts matrix outputs in the order main monitor, cues, then studio speakers. AUX target k is
// offered only while used + k stays below the limit. For example, at fs 0 with main 2, cue formats
// totalling 8 and studio speakers totalling 6, used is 16, so AUX 1 to 16 are offered and 17 to 30
// are not. At fs 4 the same formats leave none.
void TalkbackDestinationSettingsTab::updateMatrix()
{
    const int fs = read(kDevFsInfo, 0);
    int used = read(kMainMonOutFormat, 0);
    const auto offer = [&used, this](int address, const QList<QWidget*>& rows,
                                     const QList<ColorPushButtonController*>& buttons) {
        for (int i = 0; i < kOutputs; ++i) {
            const int channels = read(address, i);
            rows[i]->setEnabled(channels > 0);
            buttons[i]->setVisible(channels > 0);
            used += channels;
        }
    };
    offer(kCueOutFormat, m_cueRows, m_cueButtons);
    offer(kSlsOutFormat, m_slsRows, m_slsButtons);
    const int limit = fs >= kFirstHighRate ? kMatrixOutputsHighRate : kMatrixOutputs;
    for (int k = 0; k < kAuxTargets; ++k) {
        const bool on = used + k < limit;
        m_auxRows[k]->setEnabled(on);
        m_auxButtons[k]->setVisible(on);
    }
}

void TalkbackDestinationSettingsTab::updateMic()
{
    const int bus = read(kTbDestBus, m_destination);
    // Any other bus value leaves both pairs as they were.
    if (bus == 0 || bus == 1) {
        m_pUi->m_pBus1Mic->setEnabled(bus == 0);
        m_pUi->m_pBus2Mic->setEnabled(bus == 1);
        m_pUi->m_pBus1Mic1Button->setVisible(bus == 0);
        m_pUi->m_pBus1Mic2Button->setVisible(bus == 0);
        m_pUi->m_pBus2Mic1Button->setVisible(bus == 1);
        m_pUi->m_pBus2Mic2Button->setVisible(bus == 1);
    }
    const int mic = read(kTbDestMic, m_destination);
    // A pattern outside 0 to 3 leaves the boxes showing their previous state.
    if (mic < 0 || mic > 3) {
        return;
    }
    // Showing the pattern writes nothing: with each box's signals blocked, setting one box cannot write a
    // half-set pattern to the processor nor overwrite a newer one from another client.
    const QList<ColorPushButtonController*> boxes = micButtons();
    for (int i = 0; i < boxes.size(); ++i) {
        const QSignalBlocker blocker(boxes[i]);
        // Boxes alternate Mic1 and Mic2, so Mic1 shows bit 0 and Mic2 shows bit 1 on both pairs.
        // For example, a mic value of 2 shows Mic1 off and Mic2 on.
        boxes[i]->setValue((mic >> (i % 2)) & 1);
    }
}

void TalkbackDestinationSettingsTab::changeMic()
{
    const int bus = read(kTbDestBus, m_destination);
    ColorPushButtonController* first = nullptr;
    ColorPushButtonController* second = nullptr;
    // Only the pair of the current bus is read. If the bus is neither 0 nor 1 nothing is written.
    if (bus == 1) {
        first = m_pUi->m_pBus2Mic1Button;
        second = m_pUi->m_pBus2Mic2Button;
    } else if (bus == 0) {
        first = m_pUi->m_pBus1Mic1Button;
        second = m_pUi->m_pBus1Mic2Button;
    } else {
        return;
    }
    if (m_pMemAPI != nullptr) {
        // This is the inverse of updateMic's decoding: Mic1 on and Mic2 on gives 1 + 2 = 3.
        m_pMemAPI->setValue(kTbDestMic, m_destination, 0, first->value() + 2 * second->value());
    }
}
