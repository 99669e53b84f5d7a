/*
 * Turns every wizard answer into text on the last page. The constructor finds the SetupWizard
 * parent and switches every label to plain text. initializePage, run each time the page is
 * entered, copies the strings the wizard formats into the labels and the monitor labels into the
 * text editors. Nothing is written back.
 */
#include "LastPage.h"

#include "SetupWizard.h"
#include "ui_LastPage.h"

LastPage::LastPage(QWidget* parent)
    : QWizardPage(parent)
    , m_pUi(new Ui_LastPage)
{
    m_pUi->setupUi(this);
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    // Port names and labels come from outside the code: shown as plain text.
    for (QLabel* cell : findChildren<QLabel*>()) {
        cell->setTextFormat(Qt::PlainText);
    }
}

LastPage::~LastPage()
{
    delete m_pUi;
}

void LastPage::initializePage()
{
    if (!m_pWizard) {
        return;
    }
    const SetupWizard& w = *m_pWizard;
    const Ui_LastPage& ui = *m_pUi;
    const int format = w.m_format;
    const QString none = QStringLiteral("-");
    ui.m_SampleRate->setText(w.getFsString());
    ui.m_Format->setText(w.getFormatString() + w.getOrderString());
    // Speaker format 0 skips the LFE page, so its filter and trim show a dash; bass management
    // appears only for formats 1 and 2, the two that LfeChannelPage offers it for.
    ui.m_LfeFilter->setText(format != 0 ? w.getFilterString() : none);
    ui.m_LfeTrim->setText(format != 0 ? w.getTrimString() : none);
    ui.m_BaseManage->setText(format == 1 || format == 2 ? w.getBassManageString() : none);
    // Array order must match the row index r used by the wizard's getters.
    QLabel* const sources[] = {ui.m_Monitor1, ui.m_Monitor2, ui.m_Monitor3, ui.m_Monitor4,
                               ui.m_Monitor5, ui.m_Monitor6, ui.m_Monitor7, ui.m_Monitor8};
    MultiLineTextEditController* const labels[] = {
        ui.m_MonitorLabel_1, ui.m_MonitorLabel_2, ui.m_MonitorLabel_3, ui.m_MonitorLabel_4,
        ui.m_MonitorLabel_5, ui.m_MonitorLabel_6, ui.m_MonitorLabel_7, ui.m_MonitorLabel_8};
    for (int r = 0; r < SetupWizard::kMonitorSources; ++r) {
        sources[r]->setText(w.getMonitorSourceString(r));
    }
    for (int r = 0; r < SetupWizard::kMonitorSources; ++r) {
        labels[r]->setString(w.m_monitorSource[r].label);
    }
    QLabel* const sets[] = {ui.m_SpeakerSetA, ui.m_SpeakerSetB, ui.m_SpeakerSetC, ui.m_SpeakerSetD};
    for (int s = 0; s < SetupWizard::kSpeakerSets; ++s) {
        sets[s]->setText(w.getSpeakerSetString(s));
    }
    QLabel* const inputs[] = {ui.m_CueMixIn1, ui.m_CueMixIn2, ui.m_CueMixIn3, ui.m_CueMixIn4};
    QLabel* const outputs[] = {ui.m_CueMixOut1, ui.m_CueMixOut2, ui.m_CueMixOut3, ui.m_CueMixOut4};
    for (int c = 0; c < SetupWizard::kCueMixes; ++c) {
        // false asks for the cue mix input channels; the loop below passes true for the output
        // channels.
        inputs[c]->setText(w.getCueChString(c, false));
    }
    for (int c = 0; c < SetupWizard::kCueMixes; ++c) {
        outputs[c]->setText(w.getCueChString(c, true));
    }
    ui.m_TalkbackMic->setText(w.getTbChString());
}
