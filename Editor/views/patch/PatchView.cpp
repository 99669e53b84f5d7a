/*
 * Builds the view's form and both patch tabs, puts the two tabs at the same spot, and switches
 * which tab and which select widget are visible whenever the tab button group's value changes.
 */
#include "PatchView.h"

#include "EditorImages.h"
#include "InputPatchTab.h"
#include "OutputPatchTab.h"
#include "VeskMemAPI.h"
#include "ui_PatchView.h"

namespace {

// Both tabs lie just below the tab bar, across the whole view.
const QPoint kTabPosition(0, 63);

} // namespace

PatchView::PatchView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_PatchView)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);
    m_pInputPatchTab = new InputPatchTab(this, window, memAPI);
    m_pInputPatchTab->move(kTabPosition);
    m_pOutputPatchTab = new OutputPatchTab(this, window, memAPI);
    m_pOutputPatchTab->move(kTabPosition);
    // m_currentTab starts at -1, so this first call always applies the group's value.
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &PatchView::updateTab);
}

PatchView::~PatchView()
{
    delete m_pUi;
}

void PatchView::updateTab()
{
    const int v = m_pUi->m_pTabButtonGroup->value();
    // A value equal to the shown tab changes no visibility.
    if (v == m_currentTab) {
        return;
    }
    m_currentTab = v;
    m_pUi->m_pInputPatchSelect->setVisible(v == 0);
    m_pUi->m_pOutputPatchSelect->setVisible(v == 1);
    m_pInputPatchTab->setVisible(v == 0);
    m_pOutputPatchTab->setVisible(v == 1);
}
