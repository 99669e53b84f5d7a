// The control rules over the real memory: trims enabled by the formats, MUTE and talkback keys held by
// level-triggered GPI inputs, the not-in-use look, auto-cut marks of stereo, mono and unused outputs, the LFE
// switches by the speaker matrix inputs in range, and latching or momentary talkback keys.
#include <QLabel>
#include <QTest>
#include <functional>
#include <thread>

#include "ColorPushButtonController.h"
#include "KnobController.h"
#include "SubView.h"
#include "SubViewFixture.h"
#include "ui_SubView.h"

namespace {

// Packs a GPI function into one int, with the type shifted above bit 16 and the index in the low
// 16 bits. Since << binds tighter than |, code(6, 2) is 6 << 16 | 2 = 393218. The cases write this
// value to ComProcGpiInFunc.
int code(int type, int index)
{
    return type << 16 | index;
}

// One memory write of a case: the item name as passed to write(), its x index and the value stored
// there.
struct Write
{
    const char* name;
    int x;
    int value;
};

// What a key must show: whether it is enabled, its frame thickness and the Active Button colour of
// its palette.
struct Look
{
    bool enabled;
    int frame;
    const char* button; // Button colour of the key's palette
};

// One parameterised case. Its name becomes the test name, its writes run in order after kInUse,
// and its check then runs on the fixture.
struct RuleCase
{
    const char* name;
    std::vector<Write> writes;
    std::function<void(SubViewFixture&)> check;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each failure is tagged with the key's object name. Whatever look is expected, every checked key
// must also draw its disabled text in black.
void expectLook(ColorPushButtonController* key, const Look& look)
{
    EXPECT_EQ(key->isEnabled(), look.enabled) << key->objectName().toStdString();
    EXPECT_EQ(key->frameThick(), look.frame) << key->objectName().toStdString();
    EXPECT_EQ(key->palette().color(QPalette::Active, QPalette::Button), QColor(look.button))
        << key->objectName().toStdString();
    EXPECT_EQ(key->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
}

// The held looks keep the colour of the on look but are disabled with no frame. The unused look is
// disabled, keeps frame 1 and has its own colour.
const Look kMuteOn = {true, 1, "#ec6941"};
const Look kUnused = {false, 1, "#262626"};
const Look kMuteHeld = {false, 0, "#ec6941"};
const Look kTalkbackOn = {true, 1, "#414d57"};
const Look kTalkbackHeld = {false, 0, "#414d57"};

// Formats set to in use unless a case says otherwise, so each case changes one thing.
const std::vector<Write> kInUse = {
    {"MonMtrxMainMonSourceFormat", 2, 2}, {"MonMtrxCueOutFormat", 0, 2}, {"MonMtrxCueOutFormat", 1, 2},
    {"MonMtrxSlsOutFormat", 3, 2},        {"ComProcSlsAutoCut", 3, 0},   {"DevFsInfo", 0, 0},
};

// The fixture supplies the memory, window and view; the parameter supplies the case.
class SubViewRulesTest : public SubViewFixture, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(SubViewRulesTest, Applies)
{
    // The baseline comes first, so each case starts with every output in use and changes only what
    // it writes.
    for (const Write& w : kInUse) {
        write(w.name, w.x, w.value);
    }
    for (const Write& w : GetParam().writes) {
        write(w.name, w.x, w.value);
        // Each write is read back, so a case fails at a write the memory did not keep rather than
        // later in its check.
        ASSERT_EQ(read(w.name, w.x), w.value) << w.name;
    }
    // The check runs once, after all writes, so it sees only the final state the rules left.
    GetParam().check(*this);
}

// Write order matters. For example, SourceFormatTwoEnablesItAtOnce writes 0 and then 2 to the same
// item, proving that the trim is enabled again with no other refresh.
const RuleCase kRules[] = {
    {"SourceFormatZeroDisablesItsTrim",
     {{"MonMtrxMainMonSourceFormat", 2, 0}},
     [](SubViewFixture& f) { EXPECT_FALSE(f.ui()->m_pTrim3Knob->isEnabled()); }},
    {"SourceFormatTwoEnablesItAtOnce",
     {{"MonMtrxMainMonSourceFormat", 2, 0}, {"MonMtrxMainMonSourceFormat", 2, 2}},
     [](SubViewFixture& f) { EXPECT_TRUE(f.ui()->m_pTrim3Knob->isEnabled()); }},
    {"CueOutputNotInUse",
     {{"MonMtrxCueOutFormat", 0, 0}},
     [](SubViewFixture& f) {
         // Only cue output x 0 is set to 0, so only send 1 is disabled and CUT1 takes the unused
         // look with black text. CUT2, still at format 2, keeps the on look.
         EXPECT_FALSE(f.ui()->m_pCueSend1Knob->isEnabled());
         expectLook(f.ui()->m_pCueCUT1Button, kUnused);
         EXPECT_EQ(f.ui()->m_pCueCUT1Button->palette().color(QPalette::Active, QPalette::ButtonText),
                   QColor("#000000"));
         expectLook(f.ui()->m_pCueCUT2Button, kMuteOn);
     }},
    {"TalkbackHeldByHighLevelGpi",
     {{"ComProcGpiInFunc", 5, code(6, 2)}, {"ComProcGpiInTrig", 5, 0}},
     [](SubViewFixture& f) {
         // Function index 2 maps to the third key: m_pTalkback3Button is held by GPI 5 while
         // m_pTalkback2Button stays free.
         expectLook(f.ui()->m_pTalkback3Button, kTalkbackHeld);
         expectLook(f.ui()->m_pTalkback2Button, kTalkbackOn);
     }},
    {"TalkbackFreedByOnEdgeTrigger",
     {{"ComProcGpiInFunc", 5, code(6, 2)}, {"ComProcGpiInTrig", 5, 0}, {"ComProcGpiInTrig", 5, 2}},
     [](SubViewFixture& f) { expectLook(f.ui()->m_pTalkback3Button, kTalkbackOn); }},
    {"CueMuteHeldByLowLevelGpi",
     {{"ComProcGpiInFunc", 0, code(9, 1)}, {"ComProcGpiInTrig", 0, 1}},
     [](SubViewFixture& f) {
         // A held mute disables only the key: the send knob of the same output stays enabled.
         expectLook(f.ui()->m_pCueCUT2Button, kMuteHeld);
         EXPECT_TRUE(f.ui()->m_pCueSend2Knob->isEnabled());
     }},
    {"CueMuteGpiOnAnUnusedOutputKeepsTheUnusedLook",
     {{"ComProcGpiInFunc", 0, code(9, 1)}, {"ComProcGpiInTrig", 0, 0}, {"MonMtrxCueOutFormat", 1, 0}},
     [](SubViewFixture& f) { expectLook(f.ui()->m_pCueCUT2Button, kUnused); }},
    {"StudioMuteHeldByGpi",
     {{"ComProcGpiInFunc", 15, code(10, 3)}, {"ComProcGpiInTrig", 15, 0}},
     [](SubViewFixture& f) { expectLook(f.ui()->m_pSLSCUT4Button, kMuteHeld); }},
    {"AutoCutShownOverTheMuteKey",
     {{"ComProcSlsAutoCut", 3, 1}},
     [](SubViewFixture& f) { EXPECT_TRUE(f.ui()->m_pSLSAutoCut4Label->isVisibleTo(f.view())); }},
    {"AutoCutShownForAMonoOutput",
     {{"MonMtrxSlsOutFormat", 3, 1}, {"ComProcSlsAutoCut", 3, 1}},
     [](SubViewFixture& f) {
         // A mono output (format 1) still shows the auto-cut mark and keeps both its send knob and
         // its mute key usable.
         EXPECT_TRUE(f.ui()->m_pSLSAutoCut4Label->isVisibleTo(f.view()));
         EXPECT_TRUE(f.ui()->m_pSLSSend4Knob->isEnabled());
         expectLook(f.ui()->m_pSLSCUT4Button, kMuteOn);
     }},
    {"AutoCutShownWhenAnUnusedOutputBecomesMono",
     {{"MonMtrxSlsOutFormat", 3, 0}, {"ComProcSlsAutoCut", 3, 1}, {"MonMtrxSlsOutFormat", 3, 1}},
     [](SubViewFixture& f) { EXPECT_TRUE(f.ui()->m_pSLSAutoCut4Label->isVisibleTo(f.view())); }},
    {"AutoCutOffHidesTheMarkOfAMonoOutput",
     {{"MonMtrxSlsOutFormat", 3, 1}, {"ComProcSlsAutoCut", 3, 1}, {"ComProcSlsAutoCut", 3, 0}},
     [](SubViewFixture& f) { EXPECT_FALSE(f.ui()->m_pSLSAutoCut4Label->isVisibleTo(f.view())); }},
    {"AutoCutHiddenForAnUnusedOutput",
     {{"ComProcSlsAutoCut", 3, 1}, {"MonMtrxSlsOutFormat", 3, 0}},
     [](SubViewFixture& f) {
         // Auto-cut was written as 1, yet once the output is unused the mark is hidden and its
         // send knob is disabled.
         EXPECT_FALSE(f.ui()->m_pSLSAutoCut4Label->isVisibleTo(f.view()));
         EXPECT_FALSE(f.ui()->m_pSLSSend4Knob->isEnabled());
     }},
    {"LfeInputTwentyOutOfRangeAtIndexFour",
     {{"DevFsInfo", 0, 4}, {"SpProcMtrxInType", 19, 2}},
     [](SubViewFixture& f) {
         // Matrix input x 19 is input twenty. With DevFsInfo at 4 it falls outside the range the
         // LFE rule looks at, so both LFE buttons are disabled. The next case shows that at 3 it
         // counts.
         EXPECT_FALSE(f.ui()->m_pLFETrimButton->isEnabled());
         EXPECT_FALSE(f.ui()->m_pLFEFilterButton->isEnabled());
     }},
    {"LfeInputTwentyInRangeAtIndexThree",
     {{"DevFsInfo", 0, 3}, {"SpProcMtrxInType", 19, 2}},
     [](SubViewFixture& f) {
         EXPECT_TRUE(f.ui()->m_pLFETrimButton->isEnabled());
         EXPECT_TRUE(f.ui()->m_pLFEFilterButton->isEnabled());
     }},
};

// Test names come from the case names, so they must stay unique and valid as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Rules, SubViewRulesTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

class SubViewTalkbackTest : public SubViewFixture
{
};

TEST_F(SubViewTalkbackTest, MomentaryKeysWriteOnlyWhileHeld)
{
    ColorPushButtonController* key = ui()->m_pTalkback3Button;
    EXPECT_TRUE(key->isCheckable());
    // Switching to Momentary must make every one of the kColumns talkback keys non-checkable, not
    // only the key used below.
    m_window->setTalkbackButtonBehavior(EditorWindow::Momentary);
    for (int n = 0; n < SubView::kColumns; ++n) {
        EXPECT_FALSE(view()
                         ->findChild<ColorPushButtonController*>(QString("m_pTalkback%1Button").arg(n + 1))
                         ->isCheckable());
    }
    // In momentary mode the value at x 2 follows the mouse: 1 while pressed, 0 once released.
    QTest::mousePress(key, Qt::LeftButton);
    EXPECT_EQ(read("ComProcTbDestOnForGui", 2), 1);
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(read("ComProcTbDestOnForGui", 2), 0);

    // Back in Latch mode the key is checkable again, and one click leaves the value at 1 with the
    // key checked.
    m_window->setTalkbackButtonBehavior(EditorWindow::Latch);
    EXPECT_TRUE(key->isCheckable());
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(read("ComProcTbDestOnForGui", 2), 1);
    EXPECT_TRUE(key->isChecked());
}

TEST_F(SubViewTalkbackTest, ChangeFromAnotherThreadIsAppliedOnTheGuiThread)
{
    write("MonMtrxCueSourceFormat", 4, 2);
    KnobController* knob = ui()->m_pCueTrim5Knob;
    // A stale state, so that the rule's work shows: the worker's notice must not touch the widget itself.
    knob->setEnabled(false);
    // The notice comes from a worker thread that is joined at once. The knob is still disabled
    // right after the join, so the rule has not touched the widget on that thread. waitFor then
    // lets the queued work run on the GUI thread.
    std::thread([this] { view()->updateValue(address("MonMtrxCueSourceFormat"), 4, 0); }).join();
    EXPECT_FALSE(knob->isEnabled());
    EXPECT_TRUE(waitFor([knob] { return knob->isEnabled(); }));
}

} // namespace
