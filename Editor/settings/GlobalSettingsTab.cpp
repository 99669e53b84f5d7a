/*
 * Builds the General, IO Label and GPI pages once, stacks them at the same spot below the tab
 * strip, and shows the one picked by the tab button group. The button group's valueUpdated signal
 * drives the switch.
 */
#include "GlobalSettingsTab.h"

#include "GPISettingsTab.h"
#include "GeneralSettingsTab.h"
#include "IOLabelSettingsTab.h"
#include "SettingsTabSwitch.h"
#include "ui_GlobalSettingsTab.h"

GlobalSettingsTab::GlobalSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GlobalSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    // Pages lie on one another under the tab strip.
    m_pGeneralTab = new GeneralSettingsTab(this, m_pWindow, m_pMemAPI);
    m_pGeneralTab->move(0, 29);
    m_pIOLabelTab = new IOLabelSettingsTab(this, m_pWindow, m_pMemAPI);
    m_pIOLabelTab->move(0, 29);
    m_pGPITab = new GPISettingsTab(this, m_pWindow, m_pMemAPI);
    m_pGPITab->move(0, 29);
    // m_currentTab starts at -1, so this first call always passes the guard and shows a page, even
    // when the group's value is 0.
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this,
            &GlobalSettingsTab::updateTab);
}

GlobalSettingsTab::~GlobalSettingsTab()
{
    delete m_pUi;
}

void GlobalSettingsTab::updateTab()
{
    const int index = m_pUi->m_pTabButtonGroup->value();
    // A repeated valueUpdated with an unchanged index does no work.
    if (index == m_currentTab) {
        return;
    }
    m_currentTab = index;
    showSettingsTab(index, {m_pUi->m_pGeneralSelect, m_pUi->m_pIOLabelSelect, m_pUi->m_pGPISelect},
                    {m_pGeneralTab, m_pIOLabelTab, m_pGPITab});
}
