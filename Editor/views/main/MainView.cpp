/*
 * Lays out the channel, centre and user key sections and relays live meter data to them. The view
 * observes the compressor-on value of the selected strip and all three meter streams. Meter
 * requests start when it is shown while online, m_meterTimer renews them every kMeterInterval ms,
 * and they stop on hide or when the editor goes offline. Callbacks that arrive on another thread
 * are re-emitted through queued signals, so the work runs on the view's thread. updateMeter keeps
 * the last value sent to each display and forwards only changes.
 */
#include "MainView.h"

#include <QThread>

#include "CenterSection.h"
#include "ChannelSection.h"
#include "CustomSection.h"
#include "VeskMemAPI.h"
#include "ui_MainView.h"

namespace {

// Reads values[index], or missing when index is negative or past the end. With a vector of 6
// levels, index 7 gives missing, so a short or empty meter vector reads as silence or idle.
int element(const std::vector<int>& values, int index, int missing)
{
    return index >= 0 && index < int(values.size()) ? values[index] : missing;
}

} // namespace

// Registration starts at strip 0, matching the initial m_selectedStrip, so selectStrip and the
// destructor withdraw the same x that was registered.
MainView::MainView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_MainView)
    , m_compOnAddress(memAPI->getAddress("SMD_ITEM_UID_ChProcInCompOn"))
{
    m_pUi->setupUi(this);
    m_pChannelSection = new ChannelSection(this, window, memAPI);
    m_pChannelSection->move(3, 147);
    m_pCenterSection = new CenterSection(this, window, memAPI);
    m_pCenterSection->move(448, 148);
    m_pCustomSection = new CustomSection(this, window, memAPI);
    m_pCustomSection->move(977, 148);

    m_meterTimer.stop();
    m_meterTimer.setInterval(kMeterInterval);
    memAPI->registerValueObserver(this, m_compOnAddress, 0, 0);
    memAPI->setChannelMeterObserver(this);
    memAPI->setGainReductionMeterObserver(this);
    memAPI->setCompressorOutputMeterObserver(this);
    connect(&m_meterTimer, &QTimer::timeout, this, &MainView::meterTimeout);
    // Without a window m_windowOnline stays false, so meters are never requested.
    if (window) {
        m_windowOnline = window->isOnline();
        connect(window, &EditorWindow::onlineChanged, this, &MainView::updateOnline);
    }
    // Queued, so that updateValue and updateMeter, when they re-emit from a foreign thread, run
    // later on the view's thread.
    connect(this, &MainView::_updateValue, this, &MainView::updateValue, Qt::QueuedConnection);
    connect(this, &MainView::_updateMeter, this, &MainView::updateMeter, Qt::QueuedConnection);
}

MainView::~MainView()
{
    VeskMemAPI* memory = memAPI();
    memory->unregisterValueObserver(this, m_compOnAddress, m_selectedStrip, 0);
    // After these no meter call reaches the view.
    memory->setChannelMeterObserver(nullptr);
    memory->setGainReductionMeterObserver(nullptr);
    memory->setCompressorOutputMeterObserver(nullptr);
    delete m_pUi;
}

bool MainView::isOnline() const
{
    return m_windowOnline;
}

void MainView::selectStrip(int ch)
{
    // The old strip's registration is withdrawn before m_selectedStrip changes, since
    // unregistering must name the strip it was registered with.
    memAPI()->unregisterValueObserver(this, m_compOnAddress, m_selectedStrip, 0);
    m_selectedStrip = ch;
    m_pChannelSection->selectStrip(ch);
    m_pCenterSection->selectStrip(ch);
    // Refreshes the centre meters for the new strip at once instead of waiting for the next meter
    // callback.
    updateMeter();
    memAPI()->registerValueObserver(this, m_compOnAddress, ch, 0);
}

void MainView::setShowVoiceOver(int ch, bool show)
{
    m_pChannelSection->setShowVoiceOver(ch, show);
    m_pCenterSection->setShowVoiceOver(ch, show);
}

void MainView::showVoiceOver()
{
    m_pCenterSection->showVoiceOver();
}

void MainView::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    m_pCustomSection->setTalkbackButtonBehavior(behavior == EditorWindow::Momentary ? CustomSection::Momentary
                                                                                    : CustomSection::Latch);
}

void MainView::setLockSPLLevel(bool lock)
{
    m_pCenterSection->setLockSPLLevel(lock);
}

void MainView::channelCopy()
{
    m_pChannelSection->channelCopy();
}

void MainView::channelPaste()
{
    m_pChannelSection->channelPaste();
}

void MainView::initCUE58Button()
{
    m_pCenterSection->initCUE58Button();
}

void MainView::startMeters()
{
    VeskMemAPI* memory = memAPI();
    memory->startChannelMeter(kMeterRate);
    memory->startGainReductionMeter(kMeterRate);
    memory->startCompressorOutputMeter(kMeterRate);
}

void MainView::stopMeters()
{
    VeskMemAPI* memory = memAPI();
    memory->stopChannelMeter();
    memory->stopGainReductionMeter();
    memory->stopCompressorOutputMeter();
}

void MainView::showEvent(QShowEvent* event)
{
    EditorView::showEvent(event);
    if (isOnline()) {
        startMeters();
        m_meterTimer.start();
    }
}

void MainView::hideEvent(QHideEvent* event)
{
    EditorView::hideEvent(event);
    // When offline, nothing is stopped and the displays keep their values.
    if (!isOnline()) {
        return;
    }
    m_meterTimer.stop();
    stopMeters();
    // Each cached value is reset and pushed only where it differs. The displays go blank, with
    // gain reduction at idle 126, and the next show compares against the reset cache.
    for (int i = 0; i < kStrips; ++i) {
        if (m_channelLevels[i] != 0) {
            m_channelLevels[i] = 0;
            m_pChannelSection->setChannelMeter(i, 0);
        }
    }
    if (m_selectedLevel != 0) {
        m_selectedLevel = 0;
        m_pCenterSection->setChannelMeter(0);
    }
    if (m_gainReduction != kIdleGainReduction) {
        m_gainReduction = kIdleGainReduction;
        m_pCenterSection->setGainReduction(kIdleGainReduction);
    }
    if (m_compressorOutput != 0) {
        m_compressorOutput = 0;
        m_pCenterSection->setCompressorOutputMeter(0);
    }
}

void MainView::meterTimeout()
{
    // Renews the meter requests while shown and online. If the editor went offline, the timer
    // stops itself without stopping the meters.
    if (!isVisible()) {
        return;
    }
    if (isOnline()) {
        startMeters();
    } else {
        m_meterTimer.stop();
    }
}

void MainView::updateOnline()
{
    if (window()) {
        m_windowOnline = window()->isOnline();
    }
    if (!isVisible()) {
        return;
    }
    if (isOnline()) {
        startMeters();
        m_meterTimer.start();
    } else {
        m_meterTimer.stop();
        stopMeters();
    }
}

void MainView::updateMeter()
{
    // Meter callbacks can arrive on another thread; the call is re-posted through _updateMeter and
    // the body then runs on the view's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateMeter();
        return;
    }
    if (!isVisible()) {
        return;
    }
    VeskMemAPI* memory = memAPI();
    const std::vector<int> levels = memory->getChannelMeter();
    for (int i = 0; i < kStrips; ++i) {
        const int level = element(levels, i, 0);
        if (level != m_channelLevels[i]) {
            m_channelLevels[i] = level;
            m_pChannelSection->setChannelMeter(i, level);
        }
    }
    // The centre meter reads the same vector at m_selectedStrip; an out-of-range strip gives 0.
    const int selectedLevel = element(levels, m_selectedStrip, 0);
    if (selectedLevel != m_selectedLevel) {
        m_selectedLevel = selectedLevel;
        m_pCenterSection->setChannelMeter(selectedLevel);
    }
    const std::vector<int> reductions = memory->getGainReductionMeter();
    int reduction = kIdleGainReduction;
    // While the selected strip's compressor-on value is 0, the display shows kIdleGainReduction
    // whatever the stream reports. With the compressor on but no entry for the strip, it also
    // falls back to idle.
    if (memory->getValue(m_compOnAddress, m_selectedStrip, 0, nullptr) != 0) {
        reduction = element(reductions, m_selectedStrip, kIdleGainReduction);
    }
    if (reduction != m_gainReduction) {
        m_gainReduction = reduction;
        m_pCenterSection->setGainReduction(reduction);
    }
    const int output = element(memory->getCompressorOutputMeter(), m_selectedStrip, 0);
    if (output != m_compressorOutput) {
        m_compressorOutput = output;
        m_pCenterSection->setCompressorOutputMeter(output);
    }
}

void MainView::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Only a compressor-on change of the selected strip at y 0 matters here: it switches the
    // gain-reduction meter to or from idle without waiting for meter data.
    if (address == m_compOnAddress && y == 0 && x == m_selectedStrip) {
        updateMeter();
    }
}
