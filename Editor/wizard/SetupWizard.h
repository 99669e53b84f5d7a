// The setup wizard: eight pages that collect the answers of a new setup. It only collects and checks answers;
// the main window applies them once the wizard is accepted. The pages read and write the public answers
// directly; the routing menus call back through IWizardRoutingMarks to mark the choices already taken.
#pragma once

#include <QString>
#include <QWizard>
#include <array>

#include "AbstractMenuModule.h"
#include "IWizardRoutingMarks.h"

class VeskMemAPI;

struct WizardMonitorSource
{
    int format = 0; // source format 0..7, 0 = none
    int id = 0; // routing menu ID of the first input, 0 = none
    QString label;
};

struct WizardCueMix
{
    int format = 0; // 0 none, 1 mono, 2 stereo: also its channel count
    int id = 0; // routing menu ID of the first source input, 0 = none
};

class SetupWizard : public QWizard, public AbstractMenuModule, public IWizardRoutingMarks
{
    Q_OBJECT

public:
    static constexpr int kMonitorSources = 8;
    static constexpr int kSpeakerSets = 4;
    static constexpr int kCueMixes = 4;

    // memAPI is only handed on to the port naming; the wizard writes no parameter.
    SetupWizard(QWidget* parent, VeskMemAPI* memAPI);

    // Sets the sample-rate index and clears the answers the new rate no longer offers.
    void setFs(int fs);
    // The 16-channel budget of the two highest rates: drops cue mixes, then monitor sources, until it fits.
    void reviewChFormat();
    // Input channels in use: the monitor sources' channels plus the cue mix formats.
    int getSourceNums() const;

    // --- Formats ---
    int getOutputChNum() const;
    static int getFormatChNum(int format);
    int getSurroundChOrder() const;

    // --- Used ports and checks; every refusal leaves the answers as they were ---
    void setEntryedMenuIDToMark(int id, QString& text) override;
    void setEntryedInputMenuIDToMark(int id, QString& text) override;
    // Whether a destination row (cue mix output or speaker set) starting at first would overlap another
    // output row; unless quiet it says which.
    bool isEntryedOutputMenuID(bool cue, int row, int first, bool quiet);
    // True when the block of first has fewer than channels IDs from first on; unless quiet it says so.
    bool checkFormatSize(int first, int channels, bool quiet);
    // Store the format when the budget allows; the input channels still free as text, or empty when refused.
    QString setMonitorFormat(int row, int format, bool* ok);
    QString setCueInFormat(int row, int format, bool* ok);
    QString getRemainOutputNums(int& used) const;
    void showFormatError();
    // Whether every cue mix (cue) or monitor source row is either empty or complete; lists the others.
    bool validatePage(bool cue);

    // --- Summary texts ---
    QString getFsString() const;
    QString getFormatString() const;
    QString getOrderString() const;
    QString getFilterString() const;
    QString getTrimString() const;
    QString getBassManageString() const;
    QString getMonitorSourceString(int row) const;
    QString getSpeakerSetString(int set) const;
    QString getCueChString(int row, bool dest) const;
    QString getTbChString() const;
    QString getAltSpkOutLabel(int n) override;

    VeskMemAPI* m_pMemAPI;
    int m_fs = 1;
    int m_format = 0;
    int m_order = 0;
    int m_filter = 0;
    int m_trim = 0;
    int m_bassManage = 0;
    std::array<WizardMonitorSource, kMonitorSources> m_monitorSource{};
    std::array<int, kSpeakerSets> m_speakerSet{};
    std::array<WizardCueMix, kCueMixes> m_cueMix{};
    std::array<int, kCueMixes> m_cueDest{};
    int m_tbMic = 0;

protected:
    // Every warning of the wizard goes through here: a warning box titled like the wizard, Ok only.
    virtual void warn(const QString& text);

private:
    int budget() const;
    int outputsInUse() const;
    int speakerSetWidth(int set) const;
    // The last ID of the run a row starting at first with width channels takes at the wizard's rate; below
    // first when it takes nothing.
    int spanEnd(int first, int width) const;
    bool inSpan(int id, int first, int width) const;
    QString portName(int id, bool output) const;
    QString joinSpan(int first, int channels, bool output) const;
};
