/*
 * Holds the six scene settings pages, each built with the same window and memory API and stacked
 * at one spot under the tab strip. The tab button group's value picks a page, and showSettingsTab
 * pairs each selector with its page by position. Two methods pass work on to the MISC page.
 */
#include "SceneSettingsTab.h"

#include "MISCSettingsTab.h"
#include "MonitorMatrixSettingsTab.h"
#include "SettingsTabSwitch.h"
#include "SpeakerMatrixSettingsTab.h"
#include "SystemSettingsTab.h"
#include "TalkbackDestinationSettingsTab.h"
#include "UserAssignableSettingsTab.h"
#include "ui_SceneSettingsTab.h"

namespace {

// Pages lie on one another under the tab strip.
template <typename Page> Page* placed(Page* page)
{
    // Every page sits at (0, 29), just under the tab strip, so only the page showSettingsTab
    // selects is seen.
    page->move(0, 29);
    return page;
}

} // namespace

SceneSettingsTab::SceneSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SceneSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    // The pages are created in the same order that updateTab passes them, so group value i selects
    // the ith page.
    m_pMISCTab = placed(new MISCSettingsTab(this, m_pWindow, m_pMemAPI));
    m_pSystemTab = placed(new SystemSettingsTab(this, m_pWindow, m_pMemAPI));
    m_pMonitorMatrixTab = placed(new MonitorMatrixSettingsTab(this, m_pWindow, m_pMemAPI));
    m_pSpeakerMatrixTab = placed(new SpeakerMatrixSettingsTab(this, m_pWindow, m_pMemAPI));
    m_pTalkbackDestinationTab = placed(new TalkbackDestinationSettingsTab(this, m_pWindow, m_pMemAPI));
    m_pUserAssignableTab = placed(new UserAssignableSettingsTab(this, m_pWindow, m_pMemAPI));
    // updateTab returns early when the group value equals m_currentTab. This first call therefore
    // shows a page only if the group starts on a value other than m_currentTab's starting value.
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this,
            &SceneSettingsTab::updateTab);
}

SceneSettingsTab::~SceneSettingsTab()
{
    delete m_pUi;
}

void SceneSettingsTab::updateTab()
{
    const int index = m_pUi->m_pTabButtonGroup->value();
    // Selecting the tab that is already current does nothing.
    if (index == m_currentTab) {
        return;
    }
    m_currentTab = index;
    showSettingsTab(index,
                    {m_pUi->m_pMISCSelect, m_pUi->m_pSystemSelect, m_pUi->m_pMonitorMatrixSelect,
                     m_pUi->m_pSpeakerMatrixSelect, m_pUi->m_pTalkbackDestinationSelect,
                     m_pUi->m_pUserAssignableSelect},
                    {m_pMISCTab, m_pSystemTab, m_pMonitorMatrixTab, m_pSpeakerMatrixTab,
                     m_pTalkbackDestinationTab, m_pUserAssignableTab});
}

void SceneSettingsTab::setMISCNonSelect()
{
    m_pMISCTab->setMISCNonSelect();
}

void SceneSettingsTab::updateMISCSelect()
{
    // Rebuilds the MISC page's scene list from the library.
    m_pMISCTab->setupSceneList();
}
