/*
 * Four cue-mix rows, each with a format, a source and a destination pull-down, edit the wizard's
 * m_cueMix and m_cueDest answers. A click runs selectFormat, selectSource or selectDest.
 * selectFormat pops a menu and hands the choice to changeFormat, which asks the wizard to store
 * it, refreshes the free input and output counters and clears a source or destination that no
 * longer fits. initializePage redraws every row from the answers each time the page is entered.
 * When the parent is not a SetupWizard, the handlers and initializePage do nothing and
 * validatePage accepts.
 */
#include "CueMixInPage.h"

#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "WizardFormatMenu.h"
#include "ui_CueMixInPage.h"

namespace {

// Indexed by the cue format value, 0 none, 1 mono, 2 stereo; QStringList::value gives an empty
// string for an index outside 0..2.
const QStringList g_cueFormatNames = {"---", "Mono", "Stereo"};

} // namespace

CueMixInPage::CueMixInPage(QWidget* parent, VeskMemAPI* memAPI)
    : QWizardPage(parent)
    , AbstractMenuModule()
    , m_pUi(new Ui_CueMixInPage)
    , m_pMemAPI(memAPI)
{
    // Must come first: the button accessors below read the widgets setupUi creates.
    m_pUi->setupUi(this);
    for (int r = 0; r < kRows; ++r) {
        // r is captured by value, so each lambda keeps its own row; m_pWizard is read only when
        // the click arrives, after the constructor has set it.
        connect(formatButton(r), &QAbstractButton::clicked, this,
                [this, r] { selectFormat(r, formatButton(r)); });
    }
    // qobject_cast yields null when the parent is not a SetupWizard, and every handler checks for
    // that.
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    for (int r = 0; r < kRows; ++r) {
        connect(sourceButton(r), &QAbstractButton::clicked, this, [this, r] { selectSource(r); });
        connect(destButton(r), &QAbstractButton::clicked, this, [this, r] { selectDest(r); });
    }
}

CueMixInPage::~CueMixInPage()
{
    // Deletes only the generated form struct; the widgets it created are children of this page.
    delete m_pUi;
}

PullDownButtonController* CueMixInPage::formatButton(int row) const
{
    // row must lie in 0..kRows-1; nothing checks it.
    PullDownButtonController* const buttons[] = {m_pUi->m_FormatPullDown_1, m_pUi->m_FormatPullDown_2,
                                                 m_pUi->m_FormatPullDown_3, m_pUi->m_FormatPullDown_4};
    return buttons[row];
}

PullDownButtonController* CueMixInPage::sourceButton(int row) const
{
    PullDownButtonController* const buttons[] = {m_pUi->m_SourcePullDown_1, m_pUi->m_SourcePullDown_2,
                                                 m_pUi->m_SourcePullDown_3, m_pUi->m_SourcePullDown_4};
    return buttons[row];
}

PullDownButtonController* CueMixInPage::destButton(int row) const
{
    PullDownButtonController* const buttons[] = {m_pUi->m_DestPullDown_1, m_pUi->m_DestPullDown_2,
                                                 m_pUi->m_DestPullDown_3, m_pUi->m_DestPullDown_4};
    return buttons[row];
}

QString CueMixInPage::sourceName(int row) const
{
    // m_pWizard is dereferenced unchecked, so callers test it first.
    return getChannelName(m_pWizard->m_fs, m_pWizard->m_cueMix[row].id, m_pMemAPI, false, true, m_pWizard);
}

QString CueMixInPage::destName(int row) const
{
    return getChannelName(m_pWizard->m_fs, m_pWizard->m_cueDest[row], m_pMemAPI, true, true, nullptr);
}

void CueMixInPage::initializePage()
{
    if (!m_pWizard) {
        return;
    }
    for (int r = 0; r < kRows; ++r) {
        // The buttons show the stored format values before changeFormat re-stores them below.
        formatButton(r)->setValue(m_pWizard->m_cueMix[r].format);
    }
    for (int r = 0; r < kRows; ++r) {
        sourceButton(r)->setText(sourceName(r));
    }
    for (int r = 0; r < kRows; ++r) {
        destButton(r)->setText(destName(r));
    }
    for (int r = 0; r < kRows; ++r) {
        // Re-storing each format refreshes both counters and clears sources or destinations that
        // no longer fit; a format the wizard refuses stops that row's refresh.
        changeFormat(r, m_pWizard->m_cueMix[r].format, formatButton(r));
    }
}

bool CueMixInPage::validatePage()
{
    // With no wizard the page may always be left.
    return m_pWizard ? m_pWizard->validatePage(true) : true;
}

void CueMixInPage::changeFormat(int row, int format, PullDownButtonController* button)
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    bool ok = false;
    // On refusal ok stays false and the early return leaves the button text, the counters and the
    // row's answers as they were.
    const QString free = w.setCueInFormat(row, format, &ok);
    if (!ok) {
        return;
    }
    // used is an out parameter that this page never reads.
    int used = 0;
    m_pUi->m_FreeChNums->setText(free);
    m_pUi->m_FreeOutChNums->setText(w.getRemainOutputNums(used));
    button->setText(g_cueFormatNames.value(format));
    // A cue format equals its channel count, so format is passed as the width: choosing stereo for
    // a source whose block has one ID left from its first returns true, and the source silently
    // goes back to 0, none.
    if (w.checkFormatSize(w.m_cueMix[row].id, format, true)) {
        w.m_cueMix[row].id = 0;
        sourceButton(row)->setText(sourceName(row));
    }
    // Only an overlap moves the destination: one whose block grew too short for the format stays.
    if (w.isEntryedOutputMenuID(true, row, w.m_cueDest[row], true)) {
        w.m_cueDest[row] = 0;
        destButton(row)->setText(destName(row));
    }
}

void CueMixInPage::selectFormat(int row, PullDownButtonController* button)
{
    if (!m_pWizard) {
        return;
    }
    const int chosen = execFormatMenu(button, g_cueFormatNames, m_pWizard->m_cueMix[row].format);
    if (chosen >= 0) {
        changeFormat(row, chosen, button);
    }
}

void CueMixInPage::selectSource(int row)
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    const int chosen =
        selectWizardMonitorSource(this, w.m_fs, sourceButton(row), m_pMemAPI, w.m_cueMix[row].id, &w);
    if (chosen < 0 || w.checkFormatSize(chosen, w.m_cueMix[row].format, false)) {
        return;
    }
    w.m_cueMix[row].id = chosen;
    sourceButton(row)->setText(sourceName(row));
}

void CueMixInPage::selectDest(int row)
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    const int chosen = selectWizardOutput(this, w.m_fs, destButton(row), m_pMemAPI, w.m_cueDest[row], &w);
    // The overlap check runs first and may warn; || then skips the size check, and on either
    // refusal the previous destination stays.
    if (chosen < 0 || w.isEntryedOutputMenuID(true, row, chosen, false) ||
        w.checkFormatSize(chosen, w.m_cueMix[row].format, false)) {
        return;
    }
    w.m_cueDest[row] = chosen;
    destButton(row)->setText(destName(row));
}
