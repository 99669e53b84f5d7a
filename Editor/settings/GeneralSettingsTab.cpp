/*
 * Shows which word clock source is locked by making visible only the status cell of that source.
 * The source is read from the device value at kDevWclkSource, and only while the window is online.
 * Two things trigger a refresh: the tab observes that address, and it follows the window's
 * onlineChanged signal. A change reported on a foreign thread is re-sent as _updateValue and
 * handled on the tab's own thread.
 */
#include "GeneralSettingsTab.h"

#include <QThread>

#include "EditorWindow.h"
#include "VeskMemAPI.h"
#include "ui_GeneralSettingsTab.h"

GeneralSettingsTab::GeneralSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GeneralSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    updateWordClockSource();
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->registerValueObserver(this, kDevWclkSource, 0, 0);
    }
    // The queued connection delivers the re-emitted call on the tab's thread, where updateValue
    // passes the thread check and refreshes.
    connect(this, &GeneralSettingsTab::_updateValue, this, &GeneralSettingsTab::updateValue,
            Qt::QueuedConnection);
    if (m_pWindow != nullptr) {
        connect(m_pWindow, &EditorWindow::onlineChanged, this, &GeneralSettingsTab::updateWordClockSource);
    }
}

GeneralSettingsTab::~GeneralSettingsTab()
{
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->unregisterValueObserver(this, kDevWclkSource, 0, 0);
    }
    delete m_pUi;
}

void GeneralSettingsTab::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == kDevWclkSource) {
        updateWordClockSource();
    }
}

void GeneralSettingsTab::updateWordClockSource()
{
    QWidget* const cells[kSources] = {
        m_pUi->m_pWordClockSourceInternalLockStatus, m_pUi->m_pWordClockSourceAES1LockStatus,
        m_pUi->m_pWordClockSourceAES2LockStatus, m_pUi->m_pWordClockSourceWordClockLockStatus,
        m_pUi->m_pWordClockSourceDanteLockStatus};
    // -1 matches no cell index, so when offline or without memory every cell is hidden; a value of
    // 2 shows only the AES2 cell, and any value outside 0..4 hides all.
    int source = -1;
    if (m_pWindow != nullptr && m_pWindow->isOnline() && m_pMemAPI != nullptr) {
        source = m_pMemAPI->getValue(kDevWclkSource, 0, 0, nullptr);
    }
    for (int k = 0; k < kSources; ++k) {
        cells[k]->setVisible(k == source);
    }
}
