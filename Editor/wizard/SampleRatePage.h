// Sample rate, speaker format and surround channel order. The controls are unbound value holders; every
// change goes to the wizard at once.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_SampleRatePage;

class SampleRatePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit SampleRatePage(QWidget* parent);
    ~SampleRatePage() override;

    // The LFE page for a surround format, else the monitor source page.
    int nextId() const override;
    // Shows the order choices of speaker format and selects the first.
    void refreshOrderButton(int format);

public slots:
    void changeFs();
    void changeFormat();
    void changeOrder();

private:
    Ui_SampleRatePage* m_pUi;
    SetupWizard* m_pWizard = nullptr;
};
