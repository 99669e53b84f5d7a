// The four cue mixes: format, first source input and first output per row, and the free-channel counters.
#pragma once

#include <QWizardPage>

#include "AbstractMenuModule.h"

class PullDownButtonController;
class SetupWizard;
class Ui_CueMixInPage;
class VeskMemAPI;

// Each accessor maps a row to one of the form's four buttons in a column; row numbers also index
// the wizard's m_cueMix and m_cueDest.
class CueMixInPage : public QWizardPage, public AbstractMenuModule
{
    Q_OBJECT

public:
    // Used as the loop bound over the four buttons of each column.
    static constexpr int kRows = 4;

    CueMixInPage(QWidget* parent, VeskMemAPI* memAPI);
    ~CueMixInPage() override;

    void initializePage() override;
    bool validatePage() override;

    // Called both by selectFormat and by initializePage on every row.
    void changeFormat(int row, int format, PullDownButtonController* button);
    void selectFormat(int row, PullDownButtonController* button);
    void selectSource(int row);
    void selectDest(int row);

private:
    PullDownButtonController* formatButton(int row) const;
    PullDownButtonController* sourceButton(int row) const;
    PullDownButtonController* destButton(int row) const;
    QString sourceName(int row) const;
    QString destName(int row) const;

    // Owned; deleted in the destructor.
    Ui_CueMixInPage* m_pUi;
    VeskMemAPI* m_pMemAPI;
    // Null when the parent is not a SetupWizard; the handlers then return at once.
    SetupWizard* m_pWizard = nullptr;
};
