// The eight monitor sources: format, first input and label per row, the free-channel counters and the
// preview of the select buttons. Everything goes into the wizard's answers; the memory is only named.
#pragma once

#include <QWizardPage>
#include <array>

#include "AbstractMenuModule.h"

class ColorPushButtonController;
class PullDownButtonController;
class SetupWizard;
class Ui_MonitorSourcePage;
class VeskMemAPI;

class MonitorSourcePage : public QWizardPage, public AbstractMenuModule
{
    Q_OBJECT

public:
    static constexpr int kRows = 8;

    MonitorSourcePage(QWidget* parent, VeskMemAPI* memAPI);
    ~MonitorSourcePage() override;

    void initializePage() override;
    bool validatePage() override;
    // Refreshes the page from the answers, except on the first query after entering or leaving.
    int nextId() const override;

    // Re-applies the answers: formats the speaker format no longer allows, first inputs that no longer fit,
    // counters and source names.
    void refreshPage() const;
    void resetFlag() const;
    void changeFormat(int row, int format, ColorPushButtonController* button) const;
    void selectFormat(int row, ColorPushButtonController* button);
    void selectSource(int row);
    void changeLabel(int row);

    // Whether speaker format speakerFormat allows source format format.
    static bool formatAllowed(int speakerFormat, int format);

private:
    QString sourceName(int row) const;

    Ui_MonitorSourcePage* m_pUi;
    VeskMemAPI* m_pMemAPI;
    SetupWizard* m_pWizard = nullptr;
    std::array<ColorPushButtonController*, kRows> m_pFormatButton{};
    std::array<PullDownButtonController*, kRows> m_pSourceButton{};
    mutable bool m_initializeFlag = false;
    mutable bool m_validateFlag = false;
};
