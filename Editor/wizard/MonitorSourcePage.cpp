/*
 * Eight monitor-source rows, each with a format button, a first-input pull-down and a label
 * editor, edit the wizard's m_monitorSource. The format menu offers only what formatAllowed
 * permits for the current speaker format. changeFormat stores a format through setMonitorFormat,
 * refreshes the free counters and clears a first input the new width no longer fits. The speaker
 * format is chosen on an earlier page, so refreshPage re-applies these rules. It runs on entry and
 * from nextId, where two flags make the first query after initializePage or validatePage skip it.
 * Each label edit is copied into the wizard and the preview tile.
 */
#include "MonitorSourcePage.h"

#include <QRegExpValidator>

#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "WizardFormatMenu.h"
#include "ui_MonitorSourcePage.h"

namespace {

// Indexed by the source format value 0..7, which is also the bit position tested in formatAllowed.
const QStringList g_monitorFormatNames = {"---", "Mono", "Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"};
// Up to 17 printable ASCII characters or line feeds.
const QRegExp g_monitorLabelRegExp(QStringLiteral("^[ !-~\n]{0,17}$"));

// addPage numbers pages from 0 in the order SetupWizard adds them, so 4 is the speaker set page.
constexpr int kSpeakerSetPage = 4;

} // namespace

MonitorSourcePage::MonitorSourcePage(QWidget* parent, VeskMemAPI* memAPI)
    : QWizardPage(parent)
    , AbstractMenuModule()
    , m_pUi(new Ui_MonitorSourcePage)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    Ui_MonitorSourcePage& ui = *m_pUi;
    m_pFormatButton = {ui.m_FormatPullDown_1, ui.m_FormatPullDown_2, ui.m_FormatPullDown_3,
                       ui.m_FormatPullDown_4, ui.m_FormatPullDown_5, ui.m_FormatPullDown_6,
                       ui.m_FormatPullDown_7, ui.m_FormatPullDown_8};
    m_pSourceButton = {ui.m_SourcePullDown_1, ui.m_SourcePullDown_2, ui.m_SourcePullDown_3,
                       ui.m_SourcePullDown_4, ui.m_SourcePullDown_5, ui.m_SourcePullDown_6,
                       ui.m_SourcePullDown_7, ui.m_SourcePullDown_8};
    MultiLineTextEditController* const labels[] = {
        ui.m_MonitorLabel_1, ui.m_MonitorLabel_2, ui.m_MonitorLabel_3, ui.m_MonitorLabel_4,
        ui.m_MonitorLabel_5, ui.m_MonitorLabel_6, ui.m_MonitorLabel_7, ui.m_MonitorLabel_8};
    QLabel* const tiles[] = {ui.m_Monitor_1, ui.m_Monitor_2, ui.m_Monitor_3, ui.m_Monitor_4,
                             ui.m_Monitor_5, ui.m_Monitor_6, ui.m_Monitor_7, ui.m_Monitor_8};
    m_pWizard = qobject_cast<SetupWizard*>(parent);
    for (int r = 0; r < kRows; ++r) {
        if (m_pWizard) {
            m_pSourceButton[r]->setText(getChannelName(m_pWizard->m_fs, m_pWizard->m_monitorSource[r].id,
                                                       m_pMemAPI, false, true, nullptr));
        }
        // The validator is parented to the page, so the page owns it.
        labels[r]->setValidator(new QRegExpValidator(g_monitorLabelRegExp, this));
        // A label is the user's text, never markup.
        tiles[r]->setTextFormat(Qt::PlainText);
        connect(m_pFormatButton[r], &QAbstractButton::clicked, this,
                [this, r] { selectFormat(r, m_pFormatButton[r]); });
        connect(m_pSourceButton[r], &QAbstractButton::clicked, this, [this, r] { selectSource(r); });
        connect(labels[r], &MultiLineTextEditController::valueUpdated, this, [this, r] { changeLabel(r); });
    }
}

MonitorSourcePage::~MonitorSourcePage()
{
    delete m_pUi;
}

// Example: speaker format 2 (7.1) gives 0b00011111, so source formats 0 to 4 pass and format 5
// (7.1.2) fails because (0b00011111 >> 5) & 1 is 0. Format 0, none, is allowed by every entry.
bool MonitorSourcePage::formatAllowed(int speakerFormat, int format)
{
    // Bits by source format: "---", "Mono", "Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2".
    static const unsigned kAllowed[] = {
        0b00000111, // Stereo
        0b00001111, // 5.1
        0b00011111, // 7.1
        0b00110111, // 7.1.2
        0b01010111, // 7.1.4
        0b10000111, // 9.1.2
    };
    // kAllowed has six entries, 0..5; any other speaker format, negative included, falls back to
    // the stereo row.
    const unsigned allowed = speakerFormat >= 1 && speakerFormat <= 5 ? kAllowed[speakerFormat] : kAllowed[0];
    // The range test keeps the shift within the eight table bits; >> binds tighter than &, so the
    // expression is (allowed >> format) & 1.
    return format >= 0 && format < 8 && (allowed >> format & 1u) != 0;
}

QString MonitorSourcePage::sourceName(int row) const
{
    return getChannelName(m_pWizard->m_fs, m_pWizard->m_monitorSource[row].id, m_pMemAPI, false, true,
                          m_pWizard);
}

void MonitorSourcePage::initializePage()
{
    // The flag is set after the refresh, so the first nextId query after entry does not refresh
    // again.
    refreshPage();
    m_initializeFlag = true;
}

bool MonitorSourcePage::validatePage()
{
    // Set before the result is known, so even a refused validation makes the next nextId query
    // skip the refresh.
    m_validateFlag = true;
    return m_pWizard ? m_pWizard->validatePage(false) : true;
}

int MonitorSourcePage::nextId() const
{
    // The first query after initializePage or validatePage only clears both flags; every later
    // query refreshes, writing through m_pWizard although nextId is const.
    if (m_initializeFlag || m_validateFlag) {
        resetFlag();
    } else {
        refreshPage();
    }
    // The next page is the same whatever the answers.
    return kSpeakerSetPage;
}

void MonitorSourcePage::resetFlag() const
{
    m_initializeFlag = false;
    m_validateFlag = false;
}

void MonitorSourcePage::refreshPage() const
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    for (int r = 0; r < kRows; ++r) {
        // Example: a 7.1.2 source (5) under speaker format 2 is not allowed and is reset to 0; the
        // ok result is not checked.
        if (!formatAllowed(w.m_format, w.m_monitorSource[r].format)) {
            bool ok = false;
            w.setMonitorFormat(r, 0, &ok);
        }
        // The text is set here, before changeFormat, so every button shows its format even when
        // changeFormat's store is refused.
        m_pFormatButton[r]->setText(g_monitorFormatNames.value(w.m_monitorSource[r].format));
    }
    for (int r = 0; r < kRows; ++r) {
        // All disallowed formats are cleared in the first pass before any row is stored again, so
        // each store sees totals without them.
        changeFormat(r, w.m_monitorSource[r].format, m_pFormatButton[r]);
        m_pSourceButton[r]->setText(sourceName(r));
    }
}

void MonitorSourcePage::changeFormat(int row, int format, ColorPushButtonController* button) const
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    bool ok = false;
    // On refusal the early return leaves the button, the counters and the first input unchanged.
    const QString free = w.setMonitorFormat(row, format, &ok);
    if (!ok) {
        return;
    }
    int used = 0;
    m_pUi->m_FreeChNums->setText(free);
    m_pUi->m_FreeOutChNums->setText(w.getRemainOutputNums(used));
    button->setText(g_monitorFormatNames.value(format));
    WizardMonitorSource& source = w.m_monitorSource[row];
    // Unlike the cue page, the width is the format's channel count from getFormatChNum, not the
    // format value itself; a first input too short for it is silently reset to 0.
    if (w.checkFormatSize(source.id, SetupWizard::getFormatChNum(source.format), true)) {
        source.id = 0;
        m_pSourceButton[row]->setText(getChannelName(w.m_fs, 0, m_pMemAPI, false, true, m_pWizard));
    }
}

void MonitorSourcePage::selectFormat(int row, ColorPushButtonController* button)
{
    if (!m_pWizard) {
        return;
    }
    const int speakerFormat = m_pWizard->m_format;
    const int chosen = execFormatMenu(button, g_monitorFormatNames, m_pWizard->m_monitorSource[row].format,
                                      [speakerFormat](int f) { return formatAllowed(speakerFormat, f); });
    if (chosen >= 0) {
        changeFormat(row, chosen, button);
    }
}

void MonitorSourcePage::selectSource(int row)
{
    if (!m_pWizard) {
        return;
    }
    SetupWizard& w = *m_pWizard;
    WizardMonitorSource& source = w.m_monitorSource[row];
    const int chosen =
        selectWizardMonitorSource(this, w.m_fs, m_pSourceButton[row], m_pMemAPI, source.id, &w);
    // A first input too short for the row's format is refused with a warning, and the previous one
    // stays.
    if (chosen < 0 || w.checkFormatSize(chosen, SetupWizard::getFormatChNum(source.format), false)) {
        return;
    }
    source.id = chosen;
    m_pSourceButton[row]->setText(sourceName(row));
}

void MonitorSourcePage::changeLabel(int row)
{
    if (!m_pWizard) {
        return;
    }
    const Ui_MonitorSourcePage& ui = *m_pUi;
    // Rebuilt on each call, in the same order as in the constructor, so row indexes the same
    // widgets.
    MultiLineTextEditController* const labels[] = {
        ui.m_MonitorLabel_1, ui.m_MonitorLabel_2, ui.m_MonitorLabel_3, ui.m_MonitorLabel_4,
        ui.m_MonitorLabel_5, ui.m_MonitorLabel_6, ui.m_MonitorLabel_7, ui.m_MonitorLabel_8};
    QLabel* const tiles[] = {ui.m_Monitor_1, ui.m_Monitor_2, ui.m_Monitor_3, ui.m_Monitor_4,
                             ui.m_Monitor_5, ui.m_Monitor_6, ui.m_Monitor_7, ui.m_Monitor_8};
    // The validator set in the constructor already limits the text to 17 printable ASCII
    // characters or line feeds.
    const QString text = labels[row]->string();
    m_pWizard->m_monitorSource[row].label = text;
    tiles[row]->setText(text);
}
