/*
 * Builds the settings view and its three pages, and switches between them whenever the tab button
 * group's value changes. The view also forwards the editor preferences and the scene-list requests
 * to the tab that owns them. The Editor and Scene tab objects exist from the constructor onward,
 * so every forwarder can reach them.
 */
#include "SettingsView.h"

#include "EditorImages.h"
#include "EditorSettingsTab.h"
#include "GlobalSettingsTab.h"
#include "SceneSettingsTab.h"
#include "SettingsTabSwitch.h"
#include "ui_SettingsView.h"

SettingsView::SettingsView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_SettingsView)
{
    // The shared images are prepared before setupUi and the child tabs, which may use them.
    EditorImages::initialize();
    m_pUi->setupUi(this);
    // All three pages are children of the view and sit 34 pixels down at the same spot,
    // overlapping each other; showSettingsTab decides which one is visible. Qt deletes them along
    // with the view.
    m_pSceneTab = new SceneSettingsTab(this, window, memAPI);
    m_pSceneTab->move(0, 34);
    m_pGlobalTab = new GlobalSettingsTab(this, window, memAPI);
    m_pGlobalTab->move(0, 34);
    m_pEditorTab = new EditorSettingsTab(this, window, memAPI);
    m_pEditorTab->move(0, 34);
    // The first call runs before the connect, with m_currentTab at -1, so the group's starting
    // value selects a page right away without waiting for a click.
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &SettingsView::updateTab);
}

SettingsView::~SettingsView()
{
    // Only the form object is deleted by hand; the tab pages are Qt children of the view.
    delete m_pUi;
}

void SettingsView::updateTab()
{
    const int index = m_pUi->m_pTabButtonGroup->value();
    // Clicking the tab that is already shown changes nothing.
    if (index == m_currentTab) {
        return;
    }
    m_currentTab = index;
    // Example: a group value of 1 shows m_pGlobalSelect and m_pGlobalTab and hides the Scene and
    // Editor mark and page.
    showSettingsTab(index, {m_pUi->m_pSceneSelect, m_pUi->m_pGlobalSelect, m_pUi->m_pEditorSelect},
                    {m_pSceneTab, m_pGlobalTab, m_pEditorTab});
}

void SettingsView::setKnobOperationType(KnobController::OperationType type)
{
    // This and the other preference setters and getters below pass straight through; the view
    // keeps no copy, so the Editor tab's controls are the only record.
    m_pEditorTab->setKnobOperationType(type);
}

void SettingsView::setRecallConfirmation(bool confirm)
{
    m_pEditorTab->setRecallConfirmation(confirm);
}

void SettingsView::setStoreConfirmation(bool confirm)
{
    m_pEditorTab->setStoreConfirmation(confirm);
}

void SettingsView::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    m_pEditorTab->setTalkbackButtonBehavior(behavior);
}

void SettingsView::setShowVoiceOver(int channel, bool show)
{
    m_pEditorTab->setShowVoiceOver(channel, show);
}

void SettingsView::setLockSPLLevel(bool lock)
{
    m_pEditorTab->setLockSPLLevel(lock);
}

void SettingsView::setMISCNonSelect()
{
    m_pSceneTab->setMISCNonSelect();
}

void SettingsView::updateMISCSelect()
{
    m_pSceneTab->updateMISCSelect();
}

KnobController::OperationType SettingsView::knobOperationType() const
{
    return m_pEditorTab->knobOperationType();
}

bool SettingsView::recallConfirmation() const
{
    return m_pEditorTab->recallConfirmation();
}

bool SettingsView::storeConfirmation() const
{
    return m_pEditorTab->storeConfirmation();
}

EditorWindow::TalkbackButtonBehavior SettingsView::talkbackButtonBehavior() const
{
    return m_pEditorTab->talkbackButtonBehavior();
}

bool SettingsView::showsVoiceOver(int channel) const
{
    return m_pEditorTab->showsVoiceOver(channel);
}

bool SettingsView::lockSPLLevel() const
{
    return m_pEditorTab->lockSPLLevel();
}
