/*
 * Binds the LFE filter, trim and bass-management button groups to the wizard's m_filter, m_trim
 * and m_bassManage; each group's valueUpdated copies its value into the wizard at once.
 * initializePage shows the bass-management controls only for speaker formats 1 and 2 and titles
 * the page to match.
 */
#include "LfeChannelPage.h"

#include "SetupWizard.h"
#include "ui_LfeChannelPage.h"

LfeChannelPage::LfeChannelPage(QWidget* parent)
    : QWizardPage(parent)
    , m_pUi(new Ui_LfeChannelPage)
{
    m_pUi->setupUi(this);
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    connect(m_pUi->m_FilterGroupController, &ButtonGroupController::valueUpdated, this,
            &LfeChannelPage::changeFilter);
    connect(m_pUi->m_TrimGroupController, &ButtonGroupController::valueUpdated, this,
            &LfeChannelPage::changeTrim);
    connect(m_pUi->m_BaseManageGroupController, &ButtonGroupController::valueUpdated, this,
            &LfeChannelPage::changeBaseManage);
}

LfeChannelPage::~LfeChannelPage()
{
    delete m_pUi;
}

void LfeChannelPage::initializePage()
{
    if (!m_pWizard) {
        return;
    }
    const bool offered = m_pWizard->m_format == 1 || m_pWizard->m_format == 2; // 5.1 and 7.1
    m_pUi->m_BassManageTitle->setVisible(offered);
    // Hiding the group leaves m_bassManage as it was; the summary then shows a dash for it.
    m_pUi->m_BaseManageGroupController->setVisible(offered);
    m_pUi->m_Title->setText(offered ? QStringLiteral("LFE Channel / Bass Management Settings")
                                    : QStringLiteral("LFE Channel Settings"));
}

void LfeChannelPage::changeFilter()
{
    if (m_pWizard) {
        // Runs on every change, so the wizard always holds the group's latest value.
        m_pWizard->m_filter = m_pUi->m_FilterGroupController->value();
    }
}

void LfeChannelPage::changeTrim()
{
    if (m_pWizard) {
        m_pWizard->m_trim = m_pUi->m_TrimGroupController->value();
    }
}

void LfeChannelPage::changeBaseManage()
{
    if (m_pWizard) {
        m_pWizard->m_bassManage = m_pUi->m_BaseManageGroupController->value();
    }
}
