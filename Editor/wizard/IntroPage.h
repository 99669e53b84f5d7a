// The wizard's greeting: what it can set up.
#pragma once

#include <QWizardPage>

class Ui_IntroPage;

class IntroPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit IntroPage(QWidget* parent);
    ~IntroPage() override;

private:
    Ui_IntroPage* m_pUi;
};
