/*
 * Lets the user pick the first output of each of the four speaker sets and stores it in the parent
 * SetupWizard's m_speakerSet. The constructor ties button n to selectSource(n). initializePage
 * refreshes the format label and all four button texts from the wizard. selectSource keeps a menu
 * choice only after the wizard's clash check and then its block-size check pass. Without a
 * SetupWizard parent, the page stores nothing and initializePage changes nothing.
 */
#include "SpeakerSetPage.h"

#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerSetPage.h"

SpeakerSetPage::SpeakerSetPage(QWidget* parent, VeskMemAPI* api)
    : QWizardPage(parent)
    , AbstractMenuModule()
    , m_pUi(new Ui_SpeakerSetPage)
    , m_pMemAPI(api)
{
    m_pUi->setupUi(this);
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    for (int n = 0; n < SetupWizard::kSpeakerSets; ++n) {
        connect(button(n), &QAbstractButton::clicked, this, [this, n] { selectSource(n); });
    }
}

SpeakerSetPage::~SpeakerSetPage()
{
    delete m_pUi;
}

PullDownButtonController* SpeakerSetPage::button(int n) const
{
    PullDownButtonController* const buttons[] = {m_pUi->m_SourcePullDown_1, m_pUi->m_SourcePullDown_2,
                                                 m_pUi->m_SourcePullDown_3, m_pUi->m_SourcePullDown_4};
    return buttons[n];
}

QString SpeakerSetPage::outputName(int id) const
{
    return getChannelName(m_pWizard->m_fs, id, m_pMemAPI, true, true, nullptr);
}

void SpeakerSetPage::initializePage()
{
    if (!m_pWizard) {
        return;
    }
    const SetupWizard& w = *m_pWizard;
    m_pUi->m_Format_1->setText(w.getFormatString());
    for (int n = 0; n < 3; ++n) {
        button(n)->setText(outputName(w.m_speakerSet[n]));
    }
    // The high rates leave no room for set D beside a 12-channel set A.
    button(3)->setEnabled(!(w.m_fs >= 4 && w.m_format >= 4));
    button(3)->setText(outputName(w.m_speakerSet[3]));
}

void SpeakerSetPage::selectSource(int n)
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    const int chosen = selectWizardOutput(this, w.m_fs, button(n), m_pMemAPI, w.m_speakerSet[n], &w);
    // A clash stops the choice before the size check runs, so at most one warning shows. A
    // negative choice means the menu was closed.
    if (chosen < 0 || w.isEntryedOutputMenuID(false, n, chosen, false) ||
        w.checkFormatSize(chosen, n == 0 ? w.getOutputChNum() : 2, false)) {
        return;
    }
    w.m_speakerSet[n] = chosen;
    button(n)->setText(outputName(chosen));
}
