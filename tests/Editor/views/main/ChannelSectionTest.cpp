// The channel section and its strips over the real parameter memory, inside the real main window: the
// sample-rate cover, the processing-order labels, the indicators, the talk state and channel copy, paste and
// default compared parameter by parameter.
#include <QLabel>
#include <memory>

#include "CenterSection.h"
#include "ChannelSection.h"
#include "ChannelStrip.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "MainView.h"
#include "MeterBar.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "SelectedChannelTab.h"
#include "VeskMemAPI.h"
#include "ui_ChannelSection.h"
#include "ui_ChannelStrip.h"

namespace {

// Tests the channel section and its strips against a real VeskMemAPI inside a full EditorWindow.
// The fixture builds the memory first and then the window on it, and tears them down in the
// reverse order. Parameters are named by their item UID suffix and resolved through getAddress; x
// is the channel and y the index within a parameter. Most checks first write the memory and then
// call processEvents, so that queued updates reach the strips before anything is compared.
class ChannelSectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memory = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
        // Flushes events queued while the window was built, so each test starts from a settled
        // view.
        processEvents();
    }
    void TearDown() override
    {
        // The window was given the raw pointer from m_memory.get(), so it is destroyed while that
        // memory still exists.
        m_window.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }
    int addr(const char* name) const { return m_memory->getAddress(std::string("SMD_ITEM_UID_") + name); }
    // The result of setValue is dropped here; a test that must know whether a value was stored
    // reads it back, as the effect-order test does.
    void set(const char* name, int x, int y, int value) { m_memory->setValue(addr(name), x, y, value); }
    int get(const char* name, int x, int y) const { return m_memory->getValue(addr(name), x, y, nullptr); }
    ChannelSection* section() const { return m_window->mainView()->channelSection(); }
    ChannelStrip* strip(int ch) const { return section()->strip(ch); }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<EditorWindow> m_window;
};

// One right press opens one channel menu, whichever control of the strip it lands on.
TEST_F(ChannelSectionTest, RightPressOpensOneMenuOnEveryControl)
{
    // The window is shown here so that the right presses reach visible, laid-out controls.
    m_window->show();
    processEvents();
    Ui_ChannelStrip* ui = strip(0)->form();
    const std::pair<const char*, QWidget*> targets[] = {
        {"pan knob", ui->m_pPanKnob}, {"fader", ui->m_pChFader},   {"PFL", ui->m_pPFLButton},
        {"AFL", ui->m_pAFLButton},    {"mute", ui->m_pMuteButton}, {"strip", strip(0)},
    };
    for (const auto& [name, widget] : targets) {
        // A fresh responder for each control, so its seen list holds only what this one press
        // opened.
        ModalResponder responder;
        responder.chooseMenuAction(-1);
        responder.chooseMenuAction(-1); // a second menu would take this one instead of hanging
        InputEvents::press(widget, QPoint(widget->width() / 2, widget->height() / 2), Qt::RightButton);
        processEvents();
        // Only QMenu entries are counted; any other modal window the responder saw does not count.
        int menus = 0;
        for (const ModalResponder::Seen& seen : responder.seen()) {
            menus += seen.className == QLatin1String("QMenu") ? 1 : 0;
        }
        EXPECT_EQ(1, menus) << name;
        // The release completes the press before the next control is tried.
        InputEvents::release(widget, QPoint(widget->width() / 2, widget->height() / 2), Qt::RightButton);
    }
}

TEST_F(ChannelSectionTest, StripsArePlacedAtTheirPitchAndBoundToTheirChannel)
{
    for (int ch = 0; ch < ChannelSection::kStrips; ++ch) {
        // Strips sit 55 pixels apart and are 54 wide, leaving a one-pixel gap: strip 3 starts at 3
        // * 55 + 1 = 166 and ends at 219, and strip 4 starts at 221.
        EXPECT_EQ(strip(ch)->geometry(), QRect(ch * 55 + 1, 1, 54, 575)) << ch;
        EXPECT_EQ(strip(ch)->form()->m_pChFader->addressX(), ch);
        EXPECT_EQ(strip(ch)->form()->m_pChFader->address(), addr("ChProcInFaderLevel"));
        EXPECT_EQ(strip(ch)->levelBar()->geometry(), QRect(9, 311, 4, 204));
    }
    EXPECT_EQ(m_window->mainView()->channelSection()->geometry().topLeft(), QPoint(3, 147));
}

// 1 -> 4 -> 5 -> 2 with strip 6 selected.
TEST_F(ChannelSectionTest, SampleRateScenarioCoversStripsFiveToEight)
{
    const int fs = addr("DevFsInfo");
    ASSERT_GE(fs, 0);
    Ui_ChannelSection* ui = section()->form();
    // With four true, strips 5 to 8 (ch 4..7) are hidden and the cover is shown; with four false,
    // all eight strips show and the cover is hidden.
    auto expectStrips = [&](bool four, const char* step) {
        EXPECT_EQ(ui->m_pDisableStrip5To8->isHidden(), !four) << step;
        for (int ch = 0; ch < 8; ++ch) {
            EXPECT_EQ(strip(ch)->isHidden(), four && ch >= 4) << step << " strip " << ch + 1;
        }
    };
    // Strip index 5 is the sixth strip, so the left frame sits at 5 * 55 = 275.
    m_window->selectStrip(5);
    ASSERT_EQ(m_window->mainView()->selectedStrip(), 5);
    EXPECT_EQ(ui->m_pSelectFrameLeft->pos(), QPoint(275, 0));

    m_memory->setValue(fs, 0, 0, 1);
    processEvents();
    expectStrips(false, "fs 1");
    EXPECT_EQ(section()->selectedStrip(), 5);

    // Sample-rate value 4 hides strip index 5, which is selected, so the selection falls back to
    // strip 0 in the section, the window, the main view and the selected-channel tab; the frames
    // move to 0, 55 and 576.
    m_memory->setValue(fs, 0, 0, 4);
    processEvents();
    expectStrips(true, "fs 4");
    EXPECT_EQ(section()->selectedStrip(), 0);
    EXPECT_EQ(m_window->selectedStrip(), 0);
    EXPECT_EQ(m_window->mainView()->selectedStrip(), 0);
    EXPECT_EQ(m_window->mainView()->centerSection()->selectedChannelTab()->channel(), 0);
    EXPECT_EQ(ui->m_pSelectFrameLeft->pos(), QPoint(0, 0));
    EXPECT_EQ(ui->m_pSelectFrameRight->pos(), QPoint(55, 0));
    EXPECT_EQ(ui->m_pSelectFrameBottom->pos(), QPoint(0, 576));

    // Strip 2 stays visible under the cover, so sample-rate value 5 keeps it selected.
    m_window->selectStrip(2);
    m_memory->setValue(fs, 0, 0, 5);
    processEvents();
    expectStrips(true, "fs 5");
    EXPECT_EQ(section()->selectedStrip(), 2);

    // Going back to eight strips leaves the selection on strip 2; it does not return to strip 5.
    m_memory->setValue(fs, 0, 0, 2);
    processEvents();
    expectStrips(false, "fs 2");
    EXPECT_EQ(section()->selectedStrip(), 2);
    EXPECT_EQ(m_window->mainView()->selectedStrip(), 2);
}

TEST_F(ChannelSectionTest, EffectOrderPlacesTheBlockLabels)
{
    struct Case
    {
        // A code k at index y places the label of block k - 1 on row y; for example, codes {2, 1,
        // 0, 0, 5} put the EQ on row 0, the filter on row 1 and the fader on row 4.
        int codes[5];
        int rows[5]; // filter, EQ, compressor, insert, fader: row or -1 hidden
    } cases[] = {
        {{2, 1, 0, 0, 5}, {1, 0, -1, -1, 4}},
        {{1, 2, 4, 3, 5}, {0, 1, 3, 2, 4}},
        {{0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
        {{3, 2, 3, 0, 0}, {-1, 1, 2, -1, -1}}, // the same code twice: its later row
        {{9, 5, -1, 0, 1}, {4, -1, -1, -1, 1}}, // codes outside 1..5 are skipped
    };
    const int ch = 3;
    int checked = 0;
    for (const Case& c : cases) {
        for (int y = 0; y < 5; ++y) {
            m_memory->setValue(addr("ChProcInEffectOrder"), ch, y, c.codes[y]);
        }
        bool stored = true;
        for (int y = 0; y < 5; ++y) {
            stored = stored && get("ChProcInEffectOrder", ch, y) == c.codes[y];
        }
        // The case is skipped when any of its five codes failed to store.
        if (!stored) {
            continue; // the memory refuses codes outside its range; the strip never sees them
        }
        processEvents();
        ++checked;
        Ui_ChannelStrip* ui = strip(ch)->form();
        QLabel* labels[5] = {ui->m_pFilterLable, ui->m_pEqLable, ui->m_pCompLable, ui->m_pInsertLable,
                             ui->m_pFaderLable};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(labels[i]->isHidden(), c.rows[i] < 0) << c.codes[0] << c.codes[1] << " block " << i;
            // The position is checked even for a hidden label: row 4 lands at y 53, and a hidden
            // label (row -1) lands at y -7.
            EXPECT_EQ(labels[i]->pos(), QPoint(9, c.rows[i] * 12 + 5)) << " block " << i;
        }
    }
    // Only the case with codes 9 and -1 may be refused, so at least four cases must reach the
    // strip.
    EXPECT_GE(checked, 4);
}

TEST_F(ChannelSectionTest, IndicatorsFollowTheirSwitchesOnTheirOwnStripOnly)
{
    Ui_ChannelStrip* ui = strip(2)->form();
    // Reads the WindowText colour as a lowercase hex name, which is the form the expected strings
    // use.
    auto colour = [](QLabel* label) { return label->palette().color(QPalette::WindowText).name(); };
    set("ChProcInFilterHpfOn", 2, 0, 0);
    set("ChProcInFilterLpfOn", 2, 0, 0);
    set("ChProcInEqOn", 2, 0, 0);
    set("ChProcInCompOn", 2, 0, 0);
    set("ChProcInInsertOn", 2, 0, 0);
    // The filter label is grey only while both switches are off; it lights when either one is on.
    EXPECT_EQ(colour(ui->m_pFilterLable), "#999999");
    set("ChProcInFilterLpfOn", 2, 0, 1);
    EXPECT_EQ(colour(ui->m_pFilterLable), "#55ff7f");
    set("ChProcInFilterHpfOn", 2, 0, 1);
    set("ChProcInFilterLpfOn", 2, 0, 0);
    EXPECT_EQ(colour(ui->m_pFilterLable), "#55ff7f");
    set("ChProcInEqOn", 2, 0, 1);
    set("ChProcInCompOn", 2, 0, 1);
    set("ChProcInInsertOn", 2, 0, 1);
    EXPECT_EQ(colour(ui->m_pEqLable), "#3399ff");
    EXPECT_EQ(colour(ui->m_pCompLable), "#ff9900");
    EXPECT_EQ(colour(ui->m_pInsertLable), "#c463f5");
    set("ChProcInEqOn", 3, 0, 1);
    // A switch on another channel leaves strip 4's label grey.
    EXPECT_EQ(colour(strip(4)->form()->m_pEqLable), "#999999");
    // Only the WindowText role changes.
    EXPECT_EQ(ui->m_pEqLable->palette().color(QPalette::Window), QColor(38, 38, 38));
}

TEST_F(ChannelSectionTest, VoiceOverShowsOnePairForTheTalkState)
{
    ChannelStrip* s = strip(1);
    Ui_ChannelStrip* ui = s->form();
    // The order is the on pair, then the off pair, then the disabled pair, with the icon before
    // the label in each pair.
    auto shown = [ui]() {
        return std::vector<bool>{!ui->m_pCoughOnIcon->isHidden(),      !ui->m_pCoughOnLabel->isHidden(),
                                 !ui->m_pCoughOffIcon->isHidden(),     !ui->m_pCoughOffLabel->isHidden(),
                                 !ui->m_pCoughDisableIcon->isHidden(), !ui->m_pCoughDisableLabel->isHidden()};
    };
    set("ChProcInCoughOnForGui", 1, 0, 1);
    set("ChProcInCoughForceOnForGui", 1, 0, 1);
    // With voice-over hidden, no pair shows, whatever the memory holds.
    section()->setShowVoiceOver(1, false);
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    section()->setShowVoiceOver(1, true);
    // Force-on takes precedence: the disabled pair shows even though cough-on is also 1.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, true}));
    set("ChProcInCoughForceOnForGui", 1, 0, 0);
    // From here the changes reach the strip through events, so the events are processed before
    // checking.
    processEvents();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false, false}));
    set("ChProcInCoughOnForGui", 1, 0, 0);
    processEvents();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, false, false}));
    // Channels outside 0..7 are ignored.
    section()->setShowVoiceOver(8, true);
    section()->setShowVoiceOver(-1, true);
    section()->setChannelMeter(8, 100);
    section()->setChannelMeter(2, 100);
    EXPECT_EQ(strip(2)->levelBar()->meterValue(), 100);
}

// The 26 copied parameters with their index counts.
struct Param
{
    const char* name;
    // How many y indices of one channel are compared for this parameter.
    int count;
};
const Param kCopied[] = {
    {"ChProcInTrim", 1},          {"ChProcInPhase", 1},         {"ChProcInEffectOrder", 5},
    {"ChProcInFilterHpfOn", 1},   {"ChProcInFilterHpfFreq", 1}, {"ChProcInFilterLpfOn", 1},
    {"ChProcInFilterLpfFreq", 1}, {"ChProcInEqOn", 1},          {"ChProcInEqCurveType", 1},
    {"ChProcInEqFreq", 4},        {"ChProcInEqGain", 4},        {"ChProcInEqQPeak", 4},
    {"ChProcInEqQShelv", 2},      {"ChProcInEqQNotch", 2},      {"ChProcInEqType", 4},
    {"ChProcInCompOn", 1},        {"ChProcInCompThreshold", 1}, {"ChProcInCompRatio", 1},
    {"ChProcInCompAttack", 1},    {"ChProcInCompRelease", 1},   {"ChProcInCompKnee", 1},
    {"ChProcInCompInGain", 1},    {"ChProcInCompOutGain", 1},   {"ChProcInInsertOn", 1},
    {"ChProcInInsertTrim", 1},    {"ChProcInOutputPan", 1},
};

TEST_F(ChannelSectionTest, CopyPasteAndDefaultCompareParameterByParameter)
{
    // An untouched second memory serves as the reference; its channel 0 values are what every
    // channel must return to after Default.
    const VeskMemAPI fresh; // the start-up values that Default restores
    // Channel 1 gets a value other than its start-up one in every cell.
    for (const Param& p : kCopied) {
        for (int y = 0; y < p.count; ++y) {
            const int max = m_memory->getMaximumValue(addr(p.name), 1, y, nullptr);
            const int now = get(p.name, 1, y);
            set(p.name, 1, y, now == max ? now - 1 : now + 1);
        }
    }
    // A name is set on the target channel so that the check after the paste shows the paste leaves
    // it alone.
    m_memory->setString(addr("ChProcInName"), 4, 0, "Vocal");
    strip(1)->chCopy();
    strip(4)->chPaste();
    processEvents();
    for (const Param& p : kCopied) {
        for (int y = 0; y < p.count; ++y) {
            EXPECT_EQ(get(p.name, 4, y), get(p.name, 1, y)) << p.name << " y " << y;
        }
    }
    EXPECT_EQ(m_memory->getString(addr("ChProcInName"), 4, 0, nullptr), "Vocal"); // the name is not copied

    // Default resets the copied parameters to their start-up values, and the name to the fresh
    // memory's channel 4 name.
    strip(4)->chDefault();
    processEvents();
    for (const Param& p : kCopied) {
        for (int y = 0; y < p.count; ++y) {
            EXPECT_EQ(get(p.name, 4, y),
                      fresh.getValue(fresh.getAddress(std::string("SMD_ITEM_UID_") + p.name), 0, y, nullptr))
                << p.name << " y " << y;
        }
    }
    EXPECT_EQ(m_memory->getString(addr("ChProcInName"), 4, 0, nullptr),
              fresh.getString(fresh.getAddress("SMD_ITEM_UID_ChProcInName"), 4, 0, nullptr));
}

TEST_F(ChannelSectionTest, PasteWithoutACopyWritesNothingAndTheMainViewActsOnTheSelectedStrip)
{
    const int before = get("ChProcInTrim", 6, 0);
    set("ChProcInTrim", 0, 0, before + 3);
    strip(6)->chPaste(); // nothing copied yet
    EXPECT_EQ(get("ChProcInTrim", 6, 0), before);
    // The main view's copy and paste act on the selected strip: copying with 0 selected and
    // pasting with 6 selected moves the +3 trim onto channel 6.
    m_window->selectStrip(0);
    m_window->mainView()->channelCopy();
    m_window->selectStrip(6);
    m_window->mainView()->channelPaste();
    EXPECT_EQ(get("ChProcInTrim", 6, 0), before + 3);
}

TEST_F(ChannelSectionTest, NameEditorRefusesAnEighteenthCharacterAndNonAscii)
{
    const QValidator* v = strip(0)->findChild<QRegExpValidator*>();
    ASSERT_NE(v, nullptr);
    int pos = 0;
    // This text is 17 characters, counting the newline, and is accepted, so a newline passes while
    // a tab (below) does not.
    QString ok = QStringLiteral("Lead Vox\n~!17chrs");
    EXPECT_EQ(v->validate(ok, pos), QValidator::Acceptable);
    QString tooLong = QStringLiteral("123456789012345678");
    EXPECT_EQ(v->validate(tooLong, pos), QValidator::Invalid);
    // The é is outside ASCII, so the text is refused even though it is only four characters long.
    QString accent = QString::fromUtf8("Caf\xc3\xa9");
    EXPECT_EQ(v->validate(accent, pos), QValidator::Invalid);
    QString tab = QStringLiteral("a\tb");
    EXPECT_EQ(v->validate(tab, pos), QValidator::Invalid);
}

} // namespace
