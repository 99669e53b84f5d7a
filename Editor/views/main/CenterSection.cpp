/*
 * Stacks both pages at the same spot below the tab buttons and lets the button group's value
 * decide which one is visible, then forwards the main view's calls to the page that handles them.
 * It also observes the device's DevFsInfo value and, on each change, asks the selected-channel
 * page to recheck its return-source and send-destination channels. Notifications that arrive from
 * another thread are handled on the GUI thread.
 */
#include "CenterSection.h"

#include <QThread>

#include "MonitorControlTab.h"
#include "SelectedChannelTab.h"
#include "VeskMemAPI.h"
#include "ui_CenterSection.h"

CenterSection::CenterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memory)
    : QWidget(parent)
    , m_pUi(new Ui_CenterSection)
    , m_pWindow(window)
    , m_pMemAPI(memory)
    , m_fsAddress(memory->getAddress("SMD_ITEM_UID_DevFsInfo"))
{
    m_pUi->setupUi(this);
    m_pSelectedChannelTab = new SelectedChannelTab(this, window, memory);
    // Both pages sit at the same position; only the visibility set in updateTab separates them.
    m_pSelectedChannelTab->move(0, 25);
    m_pMonitorControlTab = new MonitorControlTab(this, window, memory);
    m_pMonitorControlTab->move(0, 25);
    // m_currentTab starts at -1, so this first call applies the button group's value.
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &CenterSection::updateTab);
    m_pMemAPI->registerValueObserver(this, m_fsAddress, 0, 0);
    connect(this, &CenterSection::_updateValue, this, &CenterSection::updateValue, Qt::QueuedConnection);
}

CenterSection::~CenterSection()
{
    // Unregisters the same address and cell that the constructor registered, before the form is
    // deleted.
    m_pMemAPI->unregisterValueObserver(this, m_fsAddress, 0, 0);
    delete m_pUi;
}

void CenterSection::updateTab()
{
    const int v = m_pUi->m_pTabButtonGroup->value();
    if (v == m_currentTab) {
        return;
    }
    m_currentTab = v;
    // The shadow lies on the button of the page that is not shown.
    m_pUi->m_pSelectedChannelShadow->setVisible(v != 0);
    m_pUi->m_pMonitorControlShadow->setVisible(v != 1);
    m_pSelectedChannelTab->setVisible(v == 0);
    m_pMonitorControlTab->setVisible(v == 1);
}

void CenterSection::selectStrip(int ch)
{
    m_pSelectedChannelTab->selectStrip(ch);
}

void CenterSection::setShowVoiceOver(int ch, bool show)
{
    m_pSelectedChannelTab->setShowVoiceOver(ch, show);
}

void CenterSection::showVoiceOver()
{
    m_pSelectedChannelTab->showVoiceOver();
}

void CenterSection::setChannelMeter(int value)
{
    m_pSelectedChannelTab->setChannelMeter(value);
}

void CenterSection::setGainReduction(int value)
{
    m_pSelectedChannelTab->setGainReduction(value);
}

void CenterSection::setCompressorOutputMeter(int value)
{
    m_pSelectedChannelTab->setCompressorOutputMeter(value);
}

void CenterSection::setLockSPLLevel(bool lock)
{
    m_pMonitorControlTab->setLockSPLLevel(lock);
}

void CenterSection::initCUE58Button()
{
    m_pMonitorControlTab->initCUE58Button();
}

void CenterSection::updateValue(int address, int x, int y)
{
    // When called from another thread, this re-emits through the queued connection made in the
    // constructor and returns. The handling then runs again on this widget's own thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == m_fsAddress) {
        m_pSelectedChannelTab->existRtnSourceChannel();
        m_pSelectedChannelTab->existSndDestChannel();
    }
}
