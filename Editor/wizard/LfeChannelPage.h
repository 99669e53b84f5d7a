// LFE filter, LFE trim and, for 5.1 and 7.1, bass management.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_LfeChannelPage;

class LfeChannelPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit LfeChannelPage(QWidget* parent);
    ~LfeChannelPage() override;

    void initializePage() override;

public slots:
    void changeFilter();
    void changeTrim();
    void changeBaseManage();

private:
    Ui_LfeChannelPage* m_pUi;
    SetupWizard* m_pWizard = nullptr;
};
