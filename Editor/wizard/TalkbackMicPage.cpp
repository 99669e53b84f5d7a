/*
 * Shows and sets the wizard's talkback mic input through one pull-down. showChoice writes the name
 * of m_tbMic at the wizard's rate, both on construction and whenever the page is shown.
 * selectSource stores any non-negative menu choice in m_tbMic without checking it against other
 * rows. A parent that is not a SetupWizard leaves the page inert.
 */
#include "TalkbackMicPage.h"

#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "ui_TalkbackMicPage.h"

TalkbackMicPage::TalkbackMicPage(QWidget* parent, VeskMemAPI* api)
    : QWizardPage(parent)
    , AbstractMenuModule()
    , m_pUi(new Ui_TalkbackMicPage)
    , m_pMemAPI(api)
{
    m_pUi->setupUi(this);
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    if (m_pWizard) {
        showChoice();
    }
    connect(m_pUi->m_SourcePullDown, &QAbstractButton::clicked, this, &TalkbackMicPage::selectSource);
}

TalkbackMicPage::~TalkbackMicPage()
{
    delete m_pUi;
}

void TalkbackMicPage::showChoice()
{
    m_pUi->m_SourcePullDown->setText(
        getChannelName(m_pWizard->m_fs, m_pWizard->m_tbMic, m_pMemAPI, false, true, nullptr));
}

void TalkbackMicPage::initializePage()
{
    // The rate may have cleared the choice or renamed it since the page was last shown.
    if (m_pWizard) {
        showChoice();
    }
}

void TalkbackMicPage::selectSource()
{
    if (!m_pWizard) {
        return;
    }
    const int chosen = selectWizardTbMicSource(this, m_pWizard->m_fs, m_pUi->m_SourcePullDown, m_pMemAPI,
                                               m_pWizard->m_tbMic, m_pWizard);
    if (chosen < 0) {
        return;
    }
    m_pWizard->m_tbMic = chosen;
    showChoice();
}
