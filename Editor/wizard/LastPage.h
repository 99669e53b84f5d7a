// The summary: every answer as text before the user finishes. It writes nothing.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_LastPage;

class LastPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit LastPage(QWidget* parent);
    ~LastPage() override;

    void initializePage() override;

private:
    Ui_LastPage* m_pUi;
    SetupWizard* m_pWizard = nullptr;
};
