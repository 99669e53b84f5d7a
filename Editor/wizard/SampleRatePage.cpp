/*
 * Holds the sample-rate, speaker-format and channel-order controls, each change written to the
 * wizard at once. A rate change goes through setFs, which clears answers the new rate no longer
 * offers. A format change runs reviewChFormat, rebuilds the order controls and may clear speaker
 * set A's first output. nextId sends surround formats to the LFE page and format 0 straight to the
 * monitor sources.
 */
#include "SampleRatePage.h"

#include "SetupWizard.h"
#include "WizardFormats.h"
#include "ui_SampleRatePage.h"

namespace {

// Page IDs follow the order in which SetupWizard adds its pages, starting from 0.
constexpr int kLfePage = 2;
constexpr int kMonitorSourcePage = 3;

} // namespace

SampleRatePage::SampleRatePage(QWidget* parent)
    : QWizardPage(parent)
    , m_pUi(new Ui_SampleRatePage)
{
    m_pUi->setupUi(this);
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    if (m_pWizard) {
        m_pUi->m_FsPullDown->setValue(m_pWizard->m_fs);
        m_pUi->m_FormatPullDown->setValue(m_pWizard->m_format);
        m_pUi->m_OrderGroupController->setValue(0);
    }
    // Connected after the first values, so that showing them changes no answer.
    connect(m_pUi->m_FsPullDown, &PullDownButtonController::valueUpdated, this, &SampleRatePage::changeFs);
    connect(m_pUi->m_FormatPullDown, &PullDownButtonController::valueUpdated, this,
            &SampleRatePage::changeFormat);
    connect(m_pUi->m_OrderGroupController, &ButtonGroupController::valueUpdated, this,
            &SampleRatePage::changeOrder);
    // Lays out the order controls for the starting format.
    refreshOrderButton(m_pUi->m_FormatPullDown->value());
}

SampleRatePage::~SampleRatePage()
{
    delete m_pUi;
}

int SampleRatePage::nextId() const
{
    // Without a wizard the LFE page is skipped.
    return m_pWizard && m_pWizard->m_format != 0 ? kLfePage : kMonitorSourcePage;
}

void SampleRatePage::changeFs()
{
    if (m_pWizard) {
        m_pWizard->setFs(m_pUi->m_FsPullDown->value());
    }
}

void SampleRatePage::changeFormat()
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    w.m_format = m_pUi->m_FormatPullDown->value();
    // reviewChFormat acts only from sample-rate index 4 up, where cue mixes and monitor sources
    // may be dropped to fit the channel budget.
    w.reviewChFormat();
    refreshOrderButton(w.m_format);
    // Speaker set A keeps its first output only while the new width still fits there, quietly.
    if (w.checkFormatSize(w.m_speakerSet[0], w.getOutputChNum(), true) ||
        w.isEntryedOutputMenuID(false, 0, w.m_speakerSet[0], true)) {
        // 0 means no first output.
        w.m_speakerSet[0] = 0;
    }
}

void SampleRatePage::changeOrder()
{
    if (m_pWizard) {
        m_pWizard->m_order = m_pUi->m_OrderGroupController->value();
    }
}

void SampleRatePage::refreshOrderButton(int format)
{
    using namespace WizardFormats;
    QRadioButton* const buttons[] = {m_pUi->m_OrderButton_1, m_pUi->m_OrderButton_2, m_pUi->m_OrderButton_3};
    ButtonGroupController* group = m_pUi->m_OrderGroupController;
    // 0 hides every order control; 1 to 3 offer orderCount(format) radio choices, the third shown
    // only when there are three; 4 and 5 show their single order as text; any other value leaves
    // the controls as they are.
    switch (format) {
    case 0:
        for (QRadioButton* b : buttons) {
            b->setText(QString());
        }
        group->setValue(0);
        group->hide();
        m_pUi->label_7->hide();
        m_pUi->m_OrderLabel->hide();
        break;
    case 1:
    case 2:
    case 3:
        // buttons has three entries, so this relies on orderCount never exceeding 3.
        for (int k = 0; k < orderCount(format); ++k) {
            buttons[k]->setText(channelOrderText(channelOrderIndex(format, k)));
        }
        buttons[2]->setVisible(orderCount(format) == 3);
        group->show();
        group->setValue(0);
        m_pUi->label_7->show();
        m_pUi->m_OrderLabel->hide();
        break;
    case 4:
    case 5:
        group->setValue(0);
        group->hide();
        m_pUi->label_7->show();
        m_pUi->m_OrderLabel->setText(channelOrderText(channelOrderIndex(format, 0)));
        m_pUi->m_OrderLabel->show();
        break;
    default:
        break;
    }
}
