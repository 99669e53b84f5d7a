// The monitor control page over a fake memory: SPL colour bounds, GPI lock-outs, SUM and DOWN MIX, enabling
// by format, source clicks with SUM on and off, the REF button and the cue page per monitor type.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimerEvent>
#include <memory>
#include <set>
#include <thread>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "IncDecButtonController.h"
#include "MonitorControlTab.h"
#include "MonitorMemory.h"
#include "TextEditController.h"

namespace {

using namespace MonitorMemory;

// All three colour groups, for checks that a colour is set everywhere.
const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

class MonitorControlTabTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        define(memory);
    }

    // Replaces any earlier page, destroying it, then binds the new one and lets queued setup run.
    MonitorControlTab* make()
    {
        tab = std::make_unique<MonitorControlTab>(nullptr, nullptr, &memory);
        bindControls(tab.get(), &memory);
        processEvents(); // the mode group takes in its buttons one turn later
        return tab.get();
    }

    // Finds a child by object name; a missing widget records a non-fatal failure and nullptr is
    // still returned.
    template <typename T = ColorPushButtonController> T* w(const char* name) const
    {
        T* widget = tab->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    ColorPushButtonController* source(int i) const { return tab->getMonitorSourceButton(i); }
    // k is 0-based: k = 0 finds "m_pCue01Button", k = 3 finds "m_pCue04Button".
    ColorPushButtonController* cue(int k) const
    {
        return w(QStringLiteral("m_pCue0%1Button").arg(k + 1).toLatin1());
    }

    // Type 0 is main monitor, 1 headphone; a failed ASSERT here only leaves the helper, while the
    // failure is still recorded for the test.
    void setType(int type)
    {
        w<PushButtonController>(type == 0 ? "m_pMonitorSelectButton" : "m_pPhoneSelectButton")->click();
        processEvents();
        ASSERT_EQ(tab->monitorType(), type);
    }

    // The indexes 0 to 7 whose value at the address is nonzero.
    std::set<int> selected(int address) const
    {
        std::set<int> result;
        for (int x = 0; x < 8; ++x) {
            if (memory.getValue(address, x, 0, nullptr) != 0) {
                result.insert(x);
            }
        }
        return result;
    }

    // The SPL display's text colour in its current colour group.
    QColor splColour() const
    {
        return w<TextEditController>("m_pSPLLevelEdit")->palette().color(QPalette::WindowText);
    }

    // Declared first: outlives the page.
    FakeMemAPI memory;
    // Rebuilt by make; reset by hand in DestructionWithdrawsEveryRegistration.
    std::unique_ptr<MonitorControlTab> tab;
};

// Sum = offset + recall level: 399 or less is low, 1201 or more is high; with offset 0 the colour
// stays in range even at -1000, while offset 1 with -1000 (sum -999) is low.
TEST_F(MonitorControlTabTest, SplColourFollowsOffsetPlusRecallLevelWithBounds399And1201)
{
    struct Case
    {
        int offset, recallLevel;
        QColor expected;
    } cases[] = {
        {0, -1000, MonitorControlTab::kSplInRange},  {0, 200, MonitorControlTab::kSplInRange},
        {500, -101, MonitorControlTab::kSplLow},     {500, -100, MonitorControlTab::kSplInRange},
        {1100, 100, MonitorControlTab::kSplInRange}, {1100, 101, MonitorControlTab::kSplHigh},
        {1, 398, MonitorControlTab::kSplLow},        {1, -1000, MonitorControlTab::kSplLow},
    };
    make();
    for (const Case& c : cases) {
        // The memory tells the offset's observers when the level changes; the recall copy follows the level.
        memory.cell(MainMonOutLevelForRecall).value = c.recallLevel;
        // The change alone may not be enough; the explicit notify makes the page recompute from
        // both values.
        memory.changeValue(MainMonSplOffsetLevel, 0, 0, c.offset);
        memory.notify(MainMonSplOffsetLevel, 0, 0);
        EXPECT_EQ(splColour(), c.expected) << c.offset << " + " << c.recallLevel;
        EXPECT_EQ(w<QLabel>("m_pSPLDBLabel")->palette().color(QPalette::WindowText), c.expected);
        // The normal colour is only checked in the current group; an out-of-range colour must be
        // in all three groups.
        if (c.expected != MonitorControlTab::kSplInRange) {
            // A new colour is set in every group of both the display and its dB label.
            for (QPalette::ColorGroup g : kGroups) {
                EXPECT_EQ(w<TextEditController>("m_pSPLLevelEdit")->palette().color(g, QPalette::WindowText),
                          c.expected);
                EXPECT_EQ(w<QLabel>("m_pSPLDBLabel")->palette().color(g, QPalette::WindowText), c.expected);
            }
        }
    }
}

TEST_F(MonitorControlTabTest, SplColourIsSetAtConstruction)
{
    // Both values are preset before the page exists: 1000 + 300 = 1300 is past 1201, so the page
    // must be high from construction.
    memory.cell(MainMonSplOffsetLevel).value = 1000;
    memory.cell(MainMonOutLevelForRecall).value = 300;
    make();
    EXPECT_EQ(splColour(), MonitorControlTab::kSplHigh);
}

// Case table: function 7 locks MUTE, 8 locks DIM and 14 locks SUM, each only with trigger 0 or 1;
// trigger 2 or 3 and functions 6 and 0 lock nothing.
TEST_F(MonitorControlTabTest, GpiLockOutByFunctionTypeTriggerAndInput)
{
    struct Case
    {
        int type, trigger, input;
        bool muteOn, dimOn, sumOn;
    } cases[] = {
        {7, 0, 0, false, true, true}, {7, 1, 15, false, true, true}, {7, 2, 3, true, true, true},
        {7, 3, 3, true, true, true},  {8, 0, 4, true, false, true},  {8, 1, 0, true, false, true},
        {8, 2, 9, true, true, true},  {14, 0, 2, true, true, false}, {14, 1, 15, true, true, false},
        {14, 3, 2, true, true, true}, {6, 0, 1, true, true, true},   {0, 0, 0, true, true, true},
    };
    make();
    for (const Case& c : cases) {
        // Clears every input to function 0 with trigger 2, a trigger that locks nothing, so only
        // the case's input can lock.
        for (int j = 0; j < 16; ++j) {
            memory.cell(GpiInFunc, j).value = 0;
            memory.cell(GpiInTrig, j).value = 2;
        }
        memory.cell(GpiInTrig, c.input).value = c.trigger;
        // Writes the function last, so its notification finds the trigger already set.
        memory.changeValue(GpiInFunc, c.input, 0, code(c.type, 5));
        const char* name[] = {"MUTE", "DIM", "SUM"};
        ColorPushButtonController* target[] = {w("m_pMuteButton"), w("m_pDimButton"), w("m_pSumButton")};
        const bool on[] = {c.muteOn, c.dimOn, c.sumOn};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(target[i]->isEnabled(), on[i])
                << name[i] << " type " << c.type << " trig " << c.trigger;
            // A locked button loses its frame as well as being disabled.
            EXPECT_EQ(target[i]->frameThick(), on[i] ? 1 : 0) << name[i] << " type " << c.type;
        }
        // GPI inputs do not lock anything in headphone type.
        setType(1);
        EXPECT_TRUE(w("m_pMuteButton")->isEnabled());
        EXPECT_TRUE(w("m_pSumButton")->isEnabled());
        EXPECT_EQ(w("m_pMuteButton")->frameThick(), 1);
        // Returns to main type so the next case starts there.
        setType(0);
    }
}

// In main type a main cue selection disables SUM and DOWN MIX, while a headphone cue does nothing;
// in headphone type a headphone cue disables SUM only and a main cue disables DOWN MIX only.
TEST_F(MonitorControlTabTest, SumAndDownMixFollowCueSelections)
{
    struct Case
    {
        int type;
        int mainCue, phoneCue; // selected cue, -1 none
        bool sumOn, downMixOn;
    } cases[] = {
        {0, -1, -1, true, true}, {0, 3, -1, false, false}, {0, -1, 6, true, true},
        {1, -1, 6, false, true}, {1, 3, -1, true, false},  {1, -1, -1, true, true},
    };
    make();
    for (const Case& c : cases) {
        setType(c.type);
        for (int x = 0; x < 8; ++x) {
            memory.changeValue(CueSourceSel, x, 0, x == c.mainCue ? 1 : 0);
            memory.changeValue(HpCueSourceSel, x, 0, x == c.phoneCue ? 1 : 0);
        }
        ColorPushButtonController* sum = w("m_pSumButton");
        EXPECT_EQ(sum->isEnabled(), c.sumOn)
            << "type " << c.type << " cues " << c.mainCue << "/" << c.phoneCue;
        // Unlike a GPI lock-out, a cue lock-out keeps the frame.
        EXPECT_EQ(sum->frameThick(), 1);
        const QColor face = sum->palette().color(QPalette::Active, QPalette::Button);
        // The disabled SUM shows the darker face even in the Active group.
        EXPECT_EQ(face, c.sumOn ? QColor(0x41, 0x4d, 0x57) : QColor(0x26, 0x2d, 0x32));
        EXPECT_EQ(sum->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
        EXPECT_EQ(w("m_pDownMixButton")->isEnabled(), c.downMixOn);
    }
}

TEST_F(MonitorControlTabTest, SourceButtonsFollowFormatAndLabel)
{
    // Cells are set without notification before the page exists, so construction must read them.
    memory.cell(MainMonSourceFormat, 0).value = 2;
    memory.cell(MainMonSourceSourceLabel, 0).text = "DAW";
    memory.cell(MainMonSourceFormat, 2).value = 1; // in use, no label
    make();
    EXPECT_TRUE(source(0)->isEnabled());
    EXPECT_EQ(source(0)->text(), "DAW");
    EXPECT_TRUE(source(2)->isEnabled());
    // With no label, the caption falls back to "Monitor Source" and x + 1.
    EXPECT_EQ(source(2)->text(), "Monitor Source 3");
    EXPECT_FALSE(source(1)->isEnabled());
    EXPECT_EQ(source(1)->text(), "");

    // Format 0 both disables the button and blanks its caption.
    memory.changeValue(MainMonSourceFormat, 0, 0, 0);
    EXPECT_FALSE(source(0)->isEnabled());
    EXPECT_EQ(source(0)->text(), "");
    memory.cell(MainMonSourceSourceLabel, 2).text = "Radio";
    memory.notify(MainMonSourceSourceLabel, 2, 0);
    EXPECT_EQ(source(2)->text(), "Radio");
    // Indexes outside 0 to 7 give nullptr.
    EXPECT_EQ(tab->getMonitorSourceButton(8), nullptr);
    EXPECT_EQ(tab->getMonitorSourceButton(-1), nullptr);
}

TEST_F(MonitorControlTabTest, CueButtonsFollowOutputFormatsOfTheShownPageOnly)
{
    // Formats at x 2, 5 and 7 stay at their defined value; format 1 or 2 means in use.
    for (int x : {0, 1, 3, 4, 6}) {
        memory.cell(CueOutFormat, x).value = 2;
    }
    make();
    const bool page0[] = {true, true, false, true};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cue(k)->isEnabled(), page0[k]) << k;
    }
    // Format 1 enables as well as 2, and the caption is "Cue" with x + 1.
    memory.changeValue(CueOutFormat, 2, 0, 1);
    EXPECT_TRUE(cue(2)->isEnabled());
    EXPECT_EQ(cue(2)->text(), "Cue 3");
    memory.changeValue(CueOutFormat, 1, 0, 0);
    EXPECT_FALSE(cue(1)->isEnabled());
    EXPECT_EQ(cue(1)->text(), "");
    // A change on the hidden page leaves the buttons alone.
    memory.changeValue(CueOutFormat, 5, 0, 0);
    memory.changeValue(CueOutFormat, 4, 0, 0);
    EXPECT_FALSE(cue(1)->isEnabled());
    EXPECT_TRUE(cue(0)->isEnabled());

    // After the page switch, button k is bound to x = 4 + k: x 4 and 5 were set to 0 and x 7 was
    // never set, so only "Cue 7" remains.
    w("m_pCUE5_8Button")->click();
    const char* captions[] = {"", "", "Cue 7", ""};
    const bool page1[] = {false, false, true, false};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cue(k)->text(), captions[k]) << k;
        EXPECT_EQ(cue(k)->isEnabled(), page1[k]) << k;
        EXPECT_EQ(cue(k)->addressX(), 4 + k);
        EXPECT_EQ(cue(k)->address(), int(CueSourceSel));
    }
}

// Without SUM, clicking a selected source keeps only that one, or clears it when it is the only
// one; with SUM, a click toggles that source alone.
TEST_F(MonitorControlTabTest, SourceClickWithSumOnAndOff)
{
    struct Case
    {
        int type;
        bool sum;
        std::set<int> before;
        int click;
        std::set<int> after;
    } cases[] = {
        {0, false, {2}, 2, {}},
        {0, false, {1, 2, 5}, 2, {2}},
        {0, false, {1, 5}, 2, {1, 2, 5}}, // selecting: the memory's rules make it exclusive
        {0, true, {1, 2}, 2, {1}},
        {0, true, {1}, 3, {1, 3}},
        {0, true, {4}, 4, {}},
        {1, false, {0, 7}, 7, {7}},
        {1, false, {6}, 6, {}},
        {1, true, {0, 6}, 0, {6}},
    };
    for (int x = 0; x < 8; ++x) {
        memory.cell(MainMonSourceFormat, x).value = 1;
    }
    make();
    for (const Case& c : cases) {
        setType(c.type);
        const int selection = c.type == 0 ? MainMonSourceSel : HpMainMonSourceSel;
        // Main type uses the GUI copy of SUM; headphone type has its own SUM.
        const int sum = c.type == 0 ? MainMonSourceSumForGui : HpMainMonSourceSum;
        memory.changeValue(sum, 0, 0, c.sum ? 1 : 0);
        for (int x = 0; x < 8; ++x) {
            // Both selections are cleared first, so the other type's selection from an earlier
            // case cannot linger.
            memory.changeValue(MainMonSourceSel, x, 0, 0);
            memory.changeValue(HpMainMonSourceSel, x, 0, 0);
            memory.changeValue(selection, x, 0, c.before.count(x) ? 1 : 0);
        }
        source(c.click)->click();
        EXPECT_EQ(selected(selection), c.after)
            << "type " << c.type << " sum " << c.sum << " click " << c.click;
        for (int x = 0; x < 8; ++x) {
            // The checked state must follow what the memory now holds.
            EXPECT_EQ(source(x)->isChecked(), c.after.count(x) == 1) << x;
        }
    }
}

// A short press starts the hold timer and writes nothing; the release stops it and copies the
// reference level (-150) into the output level.
TEST_F(MonitorControlTabTest, RefShortPressRecallsTheReferenceLevel)
{
    memory.cell(MainMonOutLevel).value = -300;
    memory.cell(MainMonRefLevel).value = -150;
    make();
    ColorPushButtonController* ref = w("m_pRefButton");
    QTest::mousePress(ref, Qt::LeftButton);
    EXPECT_NE(tab->holdTimerId(), 0);
    EXPECT_EQ(memory.getValue(MainMonOutLevel, 0, 0, nullptr), -300);
    QTest::mouseRelease(ref, Qt::LeftButton);
    EXPECT_EQ(tab->holdTimerId(), 0);
    EXPECT_EQ(memory.getValue(MainMonOutLevel, 0, 0, nullptr), -150);
    EXPECT_EQ(memory.getValue(MainMonRefLevel, 0, 0, nullptr), -150);
}

TEST_F(MonitorControlTabTest, RefHoldStoresTheLevelAndBlinksThreeTimes)
{
    memory.cell(MainMonOutLevel).value = -300;
    memory.cell(MainMonRefLevel).value = -150;
    make();
    ColorPushButtonController* ref = w("m_pRefButton");
    const QColor highlight = ref->palette().color(QPalette::Highlight);
    const QColor face = ref->palette().color(QPalette::Button);
    // The blink checks below need the highlight and face colours to differ.
    ASSERT_NE(highlight, face);

    QTest::mousePress(ref, Qt::LeftButton);
    // A timer event with the hold timer's id stands for the 2000 ms expiry, without waiting.
    QTimerEvent expiry(tab->holdTimerId());
    QCoreApplication::sendEvent(tab.get(), &expiry); // the 2000 ms hold is over
    EXPECT_EQ(tab->holdTimerId(), 0);
    // The hold stores the output level (-300) as the new reference.
    EXPECT_EQ(memory.getValue(MainMonRefLevel, 0, 0, nullptr), -300);
    ASSERT_NE(tab->blinkTimerId(), 0);
    EXPECT_EQ(ref->palette().color(QPalette::Disabled, QPalette::Highlight), face); // off at 2000 ms

    // Three ticks after the off state: on, off, on; then the blink timer stops.
    const QColor expected[] = {highlight, face, highlight}; // on, off, on
    for (const QColor& colour : expected) {
        QTimerEvent tick(tab->blinkTimerId());
        QCoreApplication::sendEvent(tab.get(), &tick);
        for (QPalette::ColorGroup g : kGroups) {
            EXPECT_EQ(ref->palette().color(g, QPalette::Highlight), colour);
        }
    }
    EXPECT_EQ(tab->blinkTimerId(), 0);
    QTest::mouseRelease(ref, Qt::LeftButton);
    EXPECT_EQ(memory.getValue(MainMonOutLevel, 0, 0, nullptr), -300); // the release recalls nothing
}

TEST_F(MonitorControlTabTest, RefPressDuringBlinkRestoresTheColourAndStartsANewHold)
{
    make();
    ColorPushButtonController* ref = w("m_pRefButton");
    const QColor highlight = ref->palette().color(QPalette::Highlight);
    QTest::mousePress(ref, Qt::LeftButton);
    QTimerEvent expiry(tab->holdTimerId());
    QCoreApplication::sendEvent(tab.get(), &expiry);
    ASSERT_NE(tab->blinkTimerId(), 0);
    // A press during the blink stops it, restores the highlight and starts a fresh hold.
    tab->pressedREFButton();
    EXPECT_EQ(tab->blinkTimerId(), 0);
    EXPECT_NE(tab->holdTimerId(), 0);
    EXPECT_EQ(ref->palette().color(QPalette::Highlight), highlight);
    // Unrelated timer events change nothing.
    QTimerEvent other(tab->holdTimerId() + 1000);
    QCoreApplication::sendEvent(tab.get(), &other);
    EXPECT_NE(tab->holdTimerId(), 0);
}

// The real timer: a release well before 2000 ms recalls; the hold fires no earlier than 2000 ms, which a
// coarse timer would not promise.
TEST_F(MonitorControlTabTest, RefHoldTimerIsPrecise)
{
    memory.cell(MainMonOutLevel).value = -300;
    memory.cell(MainMonRefLevel).value = -150;
    make();
    ColorPushButtonController* ref = w("m_pRefButton");
    QTest::mousePress(ref, Qt::LeftButton);
    // One second is well inside the hold, so the release still counts as a short press.
    QTest::qWait(1000);
    QTest::mouseRelease(ref, Qt::LeftButton);
    EXPECT_EQ(memory.getValue(MainMonOutLevel, 0, 0, nullptr), -150);

    // A new output level makes a stored reference of -200 proof that the hold fired.
    memory.changeValue(MainMonOutLevel, 0, 0, -200);
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(ref, Qt::LeftButton);
    qint64 stored = -1;
    // Polls every 2 ms, giving up after 4000 ms.
    while (stored < 0 && clock.elapsed() < 4000) {
        QTest::qWait(2);
        if (memory.getValue(MainMonRefLevel, 0, 0, nullptr) == -200) {
            stored = clock.elapsed();
        }
    }
    ASSERT_GE(stored, 0) << "the hold never fired";
    // 1999 allows for 1 ms of clock rounding.
    EXPECT_GE(stored, 1999);
    QTest::mouseRelease(ref, Qt::LeftButton);
    EXPECT_EQ(memory.getValue(MainMonOutLevel, 0, 0, nullptr), -200);
}

// Each monitor type keeps its own cue page; main type on cues 5 to 8 puts cue(3) at x 7, while
// headphone type starts on 1 to 4.
TEST_F(MonitorControlTabTest, MonitorTypeSwitchRestoresEachTypesCuePage)
{
    make();
    ColorPushButtonController* page = w("m_pCUE5_8Button");
    page->click(); // main: cues 5-8
    EXPECT_EQ(cue(0)->addressX(), 4);
    setType(1);
    EXPECT_FALSE(page->isChecked());
    EXPECT_EQ(cue(0)->address(), int(HpCueSourceSel));
    EXPECT_EQ(cue(0)->addressX(), 0);
    page->click(); // headphone: cues 5-8
    page->click(); // and back to 1-4
    setType(0);
    EXPECT_TRUE(page->isChecked());
    EXPECT_EQ(cue(3)->address(), int(CueSourceSel));
    EXPECT_EQ(cue(3)->addressX(), 7);
    setType(1);
    EXPECT_FALSE(page->isChecked());
    page->click();
    EXPECT_EQ(cue(1)->addressX(), 5);

    // Resets the remembered page of both types to cues 1 to 4.
    tab->initCUE58Button(); // File New
    EXPECT_FALSE(page->isChecked());
    for (int type : {1, 0, 1}) {
        setType(type);
        EXPECT_FALSE(page->isChecked());
        EXPECT_EQ(cue(0)->addressX(), 0);
        EXPECT_EQ(cue(3)->addressX(), 3);
    }
}

TEST_F(MonitorControlTabTest, HeadphoneTypeRebindsAndHidesTheMainMonitorControls)
{
    memory.cell(MainMonDimOnForTb).value = 1;
    memory.cell(HpOn).value = 0;
    memory.cell(MainMonOnCommonForGui).value = 1;
    make();
    // The lock shows the SPL mask; it stays set across the type switches below.
    tab->setLockSPLLevel(true);
    const char* mainOnly[] = {
        "m_pDimButton",    "m_pRefButton",  "m_pDownMixButton",         "m_pDimLevelEdit", "m_pDimDBLabel",
        "m_pSPLLevelEdit", "m_pSPLDBLabel", "m_pDimOnForTalkbackLabel", "m_pSPLMask"};
    const char* stepButtons[] = {"m_pDimUpButton", "m_pDimDownButton", "m_pSPLUpButton", "m_pSPLDownButton"};
    for (const char* name : mainOnly) {
        EXPECT_TRUE(w<QWidget>(name)->isVisibleTo(tab.get())) << name;
    }
    EXPECT_TRUE(w("m_pMuteButton")->isChecked());
    EXPECT_EQ(w<QLabel>("m_pMainMonitorLabel")->text(), "Monitor Level");

    // Headphone type hides the main-only widgets, keeps the step buttons visible but disabled, and
    // rebinds MUTE, the level display, the main step buttons, SUM and the sources to the headphone
    // addresses.
    setType(1);
    for (const char* name : mainOnly) {
        EXPECT_FALSE(w<QWidget>(name)->isVisibleTo(tab.get())) << name;
    }
    for (const char* name : stepButtons) {
        EXPECT_TRUE(w<QWidget>(name)->isVisibleTo(tab.get())) << name;
        EXPECT_FALSE(w<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_EQ(w<QLabel>("m_pMainMonitorLabel")->text(), "Headphone Monitor Level");
    EXPECT_EQ(w<QLabel>("m_pDimLabel")->text(), "");
    EXPECT_EQ(w<QLabel>("m_pSplLabel")->text(), "");
    EXPECT_EQ(w("m_pMuteButton")->address(), int(HpOn));
    // MUTE now reads HpOn, preset to 0.
    EXPECT_FALSE(w("m_pMuteButton")->isChecked());
    EXPECT_EQ(w<TextEditController>("m_pMainLevelEdit")->address(), int(HpLevel));
    EXPECT_EQ(w<IncDecButtonController>("m_pMainUpButton")->address(), int(HpLevel));
    EXPECT_EQ(w("m_pSumButton")->address(), int(HpMainMonSourceSum));
    EXPECT_EQ(source(4)->address(), int(HpMainMonSourceSel));
    EXPECT_EQ(source(4)->addressX(), 4);
    // The talkback dim mark only shows in main-monitor type.
    memory.changeValue(MainMonDimOnForTb, 0, 0, 0);
    memory.changeValue(MainMonDimOnForTb, 0, 0, 1);
    EXPECT_FALSE(w<QWidget>("m_pDimOnForTalkbackLabel")->isVisibleTo(tab.get()));

    setType(0);
    EXPECT_EQ(w<QLabel>("m_pSplLabel")->text(), "SPL Level");
    EXPECT_EQ(w<TextEditController>("m_pMainLevelEdit")->address(), int(MainMonOutLevel));
    EXPECT_EQ(w("m_pMuteButton")->address(), int(MainMonOnCommonForGui));
    // The mask comes back with main type because the lock is still set.
    EXPECT_TRUE(w<QWidget>("m_pSPLMask")->isVisibleTo(tab.get()));
    tab->setLockSPLLevel(false);
    EXPECT_FALSE(w<QWidget>("m_pSPLMask")->isVisibleTo(tab.get()));
    memory.changeValue(MainMonDimOnForTb, 0, 0, 0);
    EXPECT_FALSE(w<QWidget>("m_pDimOnForTalkbackLabel")->isVisibleTo(tab.get()));
}

TEST_F(MonitorControlTabTest, NotificationFromAnotherThreadIsAppliedOnTheGuiThread)
{
    make();
    // The value is set without notification; only the worker's notify reports it.
    memory.cell(MainMonSourceFormat, 5).value = 1;
    std::thread worker([this] { memory.notify(MainMonSourceFormat, 5, 0); });
    worker.join();
    // The notification came from another thread, so the page has only queued it.
    EXPECT_FALSE(source(5)->isEnabled()); // not yet: queued
    processEvents();
    EXPECT_TRUE(source(5)->isEnabled());
}

// The page shows a source selection without writing it: a write of what it read would put back an older
// selection over one that the processor reported in the meantime.
TEST_F(MonitorControlTabTest, SelectionReportRacingANewerOneWritesNothing)
{
    make();
    memory.clearLog();
    // The fake memory turns the value to 0 right after the page's next read, modelling a newer
    // report arriving mid-handling.
    memory.changeAfterNextRead(MainMonSourceSel, 2, 0, 0);
    memory.cell(MainMonSourceSel, 2).value = 1;
    tab->updateValue(MainMonSourceSel, 2, 0); // the report of 1, handled while 0 arrives
    processEvents();
    // No write may happen, and the button ends up showing the newer 0.
    EXPECT_TRUE(memory.writes().empty());
    EXPECT_EQ(memory.getValue(MainMonSourceSel, 2, 0, nullptr), 0);
    EXPECT_FALSE(source(2)->isChecked());
}

TEST_F(MonitorControlTabTest, DestructionWithdrawsEveryRegistration)
{
    make();
    const MonitorControlTab* page = tab.get();
    // After binding, the page holds 8 * 7 + 16 * 2 + 1 + 1 = 90 registrations.
    EXPECT_EQ(memory.registrationCount(page), 8 * 7 + 16 * 2 + 1 + 1);
    tab.reset();
    EXPECT_EQ(memory.registrationCount(page), 0);
    // Destruction must leave no registration at all in the memory.
    EXPECT_TRUE(memory.registrations().empty());
}

} // namespace
