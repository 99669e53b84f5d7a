// The first outputs of speaker sets A to D; set A carries the speaker format, B to D are stereo.
#pragma once

#include <QWizardPage>

#include "AbstractMenuModule.h"

class PullDownButtonController;
class SetupWizard;
class Ui_SpeakerSetPage;
class VeskMemAPI;

class SpeakerSetPage : public QWizardPage, public AbstractMenuModule
{
    Q_OBJECT

public:
    SpeakerSetPage(QWidget* parent, VeskMemAPI* api);
    ~SpeakerSetPage() override;

    void initializePage() override;
    // Chooses the first output of set n (0 for A): a clash is refused before a block too short.
    void selectSource(int n);

private:
    PullDownButtonController* button(int n) const;
    QString outputName(int id) const;

    Ui_SpeakerSetPage* m_pUi;
    VeskMemAPI* m_pMemAPI;
    SetupWizard* m_pWizard = nullptr;
};
