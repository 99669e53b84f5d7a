// The input of the talkback microphone; any input may be chosen, taken ones are only marked.
#pragma once

#include <QWizardPage>

#include "AbstractMenuModule.h"

class SetupWizard;
class Ui_TalkbackMicPage;
class VeskMemAPI;

class TalkbackMicPage : public QWizardPage, public AbstractMenuModule
{
    Q_OBJECT

public:
    TalkbackMicPage(QWidget* parent, VeskMemAPI* api);
    ~TalkbackMicPage() override;

    void initializePage() override;

public slots:
    void selectSource();

private:
    void showChoice();

    Ui_TalkbackMicPage* m_pUi;
    VeskMemAPI* m_pMemAPI;
    SetupWizard* m_pWizard = nullptr;
};
