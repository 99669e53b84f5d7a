// The user key panel over a fake memory and snapshot library: the key type table, the colour rule,
// momentary and latching presses on address 200, and which keys each change refreshes.
#include <QEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

#include "ColorPushButtonController.h"
#include "CustomSection.h"
#include "FakeMemAPI.h"
#include "FakeSceneLibrary.h"
#include "GuiTest.h"
#include "MonitorMemory.h"
#include "UserKeyPalette.h"

namespace {

using namespace MonitorMemory;

// The colour that assignKey gives every key.
const QColor kRed(200, 40, 40);
// The face of a key that is not shown in colour; grey() checks both Button and Highlight against
// it.
const QColor kGrey(0x32, 0x3c, 0x44);
const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Assigns key k silently (before the panel exists, or to be picked up by a later refresh).
void assignKey(FakeMemAPI& memory, int k, int type, int index)
{
    // The function cell packs type and index through code(); the tests only build values with it
    // and never take them apart.
    memory.cell(UserAssignFunction, k).value = code(type, index);
    // Cells are written directly, without a notification, so nothing refreshes until the panel is
    // built or something else triggers it.
    memory.cell(UserAssignColor, k, 0).value = kRed.red();
    memory.cell(UserAssignColor, k, 1).value = kRed.green();
    memory.cell(UserAssignColor, k, 2).value = kRed.blue();
    memory.cell(UserAssignLabel, k).text = "Key";
}

class CustomSectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        define(memory);
    }

    // The section is built first and its controls are bound to the fake memory afterwards.
    CustomSection* make()
    {
        section = std::make_unique<CustomSection>(nullptr, &memory, &library);
        bindControls(section.get(), &memory);
        return section.get();
    }

    void assign(int k, int type, int index) { assignKey(memory, k, type, index); }

    ColorPushButtonController* key(int k) const { return section->key(k); }
    static bool inColour(const ColorPushButtonController* key, const QColor& colour)
    {
        // Only Highlight is checked, because the Button colour may be dimmed.
        return key->palette().color(QPalette::Highlight) == colour;
    }
    static bool grey(const ColorPushButtonController* key)
    {
        return key->palette().color(QPalette::Button) == kGrey &&
               key->palette().color(QPalette::Highlight) == kGrey;
    }

    FakeMemAPI memory;
    FakeSceneLibrary library;
    std::unique_ptr<CustomSection> section;
};

struct Expect
{
    // Expected key state: visible, enabled, shown in colour (rather than grey), and checkable.
    bool shown, active, coloured, latching;
};

struct TypeCase
{
    const char* what;
    int type, index;
    // Runs after the key is assigned and before the panel is built, so the panel reads this state
    // at construction.
    std::function<void(FakeMemAPI&, FakeSceneLibrary&)> setUp;
    Expect expect;
    // When set, the panel is switched to momentary talkback after it is built.
    bool momentaryTalkback = false;
};

void gpiIn(FakeMemAPI& m, int input, int type, int index, int trigger)
{
    m.cell(GpiInFunc, input).value = code(type, index);
    // Sets the trigger of GPI input `input`; the cases below contrast trigger 0 or 1 with 2 or 3.
    m.cell(GpiInTrig, input).value = trigger;
}

void nothing(FakeMemAPI&, FakeSceneLibrary&) { }

TEST_F(CustomSectionTest, KeyTypeTable)
{
    // Each row gives a name, the key type and index, the state set up beforehand, and the expected
    // outcome. Types 0, 1, 21 and 0xffff all expect a hidden, grey, non-latching key.
    const TypeCase cases[] = {
        {"none", 0, 0, nothing, {false, false, false, false}},
        {"custom", 1, 3, nothing, {false, false, false, false}},
        {"above 20", 21, 0, nothing, {false, false, false, false}},
        {"type 0xffff", 0xffff, 1, nothing, {false, false, false, false}},
        {"hp source in use",
         2,
         3,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(MainMonSourceFormat, 3).value = 2; },
         {true, true, true, true}},
        {"hp source unused", 2, 3, nothing, {true, false, false, true}},
        {"hp sum", 3, 0, nothing, {true, true, true, true}},
        {"hp sum with cue",
         3,
         0,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(HpCueSourceSel, 7).value = 1; },
         {true, false, false, true}},
        {"solo mute inside",
         4,
         2,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(MainMonOutFormat).value = 3; },
         {true, true, true, true}},
        {"solo mute outside",
         4,
         2,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(MainMonOutFormat).value = 2; },
         {true, false, false, true}},
        {"solo mute mode", 5, 0, nothing, {true, true, true, true}},
        {"speaker select",
         6,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(SpFormat, 1).value = 1; },
         {true, true, true, true}},
        {"speaker select unused", 6, 1, nothing, {true, false, false, true}},
        {"talkback", 7, 0, nothing, {true, true, true, true}},
        {"talkback level GPI",
         7,
         0,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 15, 6, 0, 0); },
         {true, false, true, true}},
        {"talkback edge GPI",
         7,
         0,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 3, 6, 0, 2); },
         {true, true, true, true}},
        {"talkback other index",
         7,
         0,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 3, 6, 1, 0); },
         {true, true, true, true}},
        {"talkback momentary", 7, 0, nothing, {true, true, true, false}, true},
        {"voice over", 8, 5, nothing, {true, true, true, true}},
        {"voice over high rate",
         8,
         5,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(DevFsInfo).value = 4; },
         {true, false, false, true}},
        {"voice over high rate low index",
         8,
         3,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(DevFsInfo).value = 5; },
         {true, true, true, true}},
        {"voice over GPI",
         8,
         5,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 0, 1, 5, 1); },
         {true, false, true, true}},
        {"voice over status", 9, 2, nothing, {true, false, true, false}},
        {"voice over status high rate",
         9,
         6,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(DevFsInfo).value = 4; },
         {true, false, false, false}},
        {"voice over through",
         10,
         3,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 4, 2, 3, 3); },
         {true, true, true, true}},
        {"voice over through GPI",
         10,
         3,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 4, 2, 3, 0); },
         {true, false, true, true}},
        {"RTB status", 11, 6, nothing, {true, false, true, false}},
        {"oscillator", 12, 0, nothing, {true, true, true, true}},
        {"headphone mute", 13, 0, nothing, {true, true, true, true}},
        {"cue mute",
         14,
         4,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(CueOutFormat, 4).value = 1; },
         {true, true, true, true}},
        {"cue mute GPI",
         14,
         4,
         [](FakeMemAPI& m, FakeSceneLibrary&) {
             // With cue output 4 in use, adding GPI input 9 for the same index keeps the key in
             // colour but disables it.
             m.cell(CueOutFormat, 4).value = 1;
             gpiIn(m, 9, 9, 4, 0);
         },
         {true, false, true, true}},
        {"cue mute unused", 14, 4, nothing, {true, false, false, true}},
        {"SLS mute",
         15,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(SlsOutFormat, 1).value = 2; },
         {true, true, true, true}},
        {"SLS mute auto cut",
         15,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) {
             // Auto cut on speaker 1 disables the key while it stays in colour; with the format
             // unused (the fourth case below) it turns grey as well.
             m.cell(SlsOutFormat, 1).value = 2;
             m.cell(SlsAutoCut, 1).value = 1;
         },
         {true, false, true, true}},
        {"SLS mute GPI",
         15,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) {
             // GPI input 2 with trigger 1 locks out the speaker mute, much as trigger 1 did for
             // voice over.
             m.cell(SlsOutFormat, 1).value = 2;
             gpiIn(m, 2, 10, 1, 1);
         },
         {true, false, true, true}},
        {"SLS mute unused with auto cut",
         15,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(SlsAutoCut, 1).value = 1; },
         {true, false, false, true}},
        {"LFE filter",
         16,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) {
             // Inputs 3 and 31 both set to 2 make the type 16 key active. The next case, type 17
             // with only input 0 set, expects grey and inactive.
             m.cell(SpMtrxInType, 3).value = 2;
             m.cell(SpMtrxInType, 31).value = 2;
         },
         {true, true, true, true}},
        {"LFE trim too few",
         17,
         1,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(SpMtrxInType, 0).value = 2; },
         {true, false, false, true}},
        {"snapshot present",
         18,
         3,
         [](FakeMemAPI&, FakeSceneLibrary& l) { l.setSnapshot(3, true); },
         {true, true, true, true}},
        {"snapshot absent",
         18,
         3,
         [](FakeMemAPI&, FakeSceneLibrary& l) { l.setSnapshot(2, true); },
         {true, false, false, true}},
        {"IIR filter", 19, 0, nothing, {true, true, true, true}},
        {"generic without output", 20, 2, nothing, {true, true, true, false}},
        {"generic make output",
         20,
         2,
         [](FakeMemAPI& m, FakeSceneLibrary&) { m.cell(GpiOutFunc, 4).value = code(8, 2); },
         {true, true, true, true}},
        {"generic pulse output first",
         20,
         2,
         [](FakeMemAPI& m, FakeSceneLibrary&) {
             // Outputs 4 and 9 both carry code(8, 2), and output 4 has behaviour 2. The key is
             // expected to stop latching, while output 4 alone at the default behaviour latched in
             // the previous case.
             m.cell(GpiOutFunc, 4).value = code(8, 2);
             m.cell(GpiOutBehave, 4).value = 2;
             m.cell(GpiOutFunc, 9).value = code(8, 2);
         },
         {true, true, true, false}},
        {"generic GPI",
         20,
         2,
         [](FakeMemAPI& m, FakeSceneLibrary&) { gpiIn(m, 8, 11, 2, 0); },
         {true, false, true, false}},
    };
    // Each case gets a fresh memory, library and panel, so no state carries over from one case to
    // the next.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMemAPI m;
        define(m);
        FakeSceneLibrary l;
        // Only key 0 is assigned; the other 34 keep the defaults from define.
        assignKey(m, 0, c.type, c.index);
        c.setUp(m, l);
        CustomSection panel(nullptr, &m, &l);
        bindControls(&panel, &m);
        if (c.momentaryTalkback) {
            panel.setTalkbackButtonBehavior(CustomSection::Momentary);
        }
        const ColorPushButtonController* k = panel.key(0);
        EXPECT_EQ(!k->isHidden(), c.expect.shown);
        EXPECT_EQ(k->isEnabled(), c.expect.active);
        EXPECT_EQ(inColour(k, kRed), c.expect.coloured);
        // A key is grey exactly when it is not in colour; there is no third face.
        EXPECT_EQ(grey(k), !c.expect.coloured);
        EXPECT_EQ(k->isCheckable(), c.expect.latching);
        // The frame is 0 only for a key that is in colour but disabled, such as "talkback level
        // GPI". "hp source unused", disabled and grey, keeps 1.
        EXPECT_EQ(k->frameThick(), c.expect.active || !c.expect.coloured ? 1 : 0);
        EXPECT_EQ(k->text(), "Key");
        // Building the panel must leave no library wrapper alive.
        EXPECT_EQ(l.wrappersAlive(), 0);
    }
}

TEST_F(CustomSectionTest, AutoCutKeyKeepsItsFullColour)
{
    // Keys 0 and 1 are studio speaker mutes on outputs 1 and 2. Both outputs are in use, but only
    // output 1 has auto cut.
    assign(0, 15, 1);
    assign(1, 15, 2);
    memory.cell(SlsOutFormat, 1).value = 2;
    memory.cell(SlsOutFormat, 2).value = 2;
    memory.cell(SlsAutoCut, 1).value = 1;
    make();
    EXPECT_EQ(key(0)->palette().color(QPalette::Button), kRed);
    // Without auto cut, the Button colour is the dimmed form of the key colour.
    EXPECT_EQ(key(1)->palette().color(QPalette::Button), UserKeyPalette::dim(kRed));
}

TEST_F(CustomSectionTest, ColourRuleTextContrastsWithTheKeyColour)
{
    struct Case
    {
        QColor colour;
        QColor text, disabledText;
    } cases[] = {
        {QColor(255, 255, 255), Qt::black, Qt::darkGray}, {QColor(0, 0, 0), Qt::white, Qt::lightGray},
        {QColor(255, 255, 0), Qt::black, Qt::darkGray},   {QColor(0, 0, 200), Qt::white, Qt::lightGray},
        {QColor(128, 128, 128), Qt::black, Qt::darkGray}, {QColor(127, 127, 127), Qt::white, Qt::lightGray},
    };
    // Type 12 is always in colour (see the table), so each colour below shows directly.
    assign(0, 12, 0);
    make();
    for (const Case& c : cases) {
        // A colour change refreshes the key: from light to dark and back the text follows.
        memory.cell(UserAssignColor, 0, 0).value = c.colour.red();
        memory.cell(UserAssignColor, 0, 1).value = c.colour.green();
        // Only the last component is written with a notification, so the single refresh sees all
        // three new values.
        memory.changeValue(UserAssignColor, 0, 2, c.colour.blue());
        const QPalette p = key(0)->palette();
        for (QPalette::ColorGroup g : kGroups) {
            EXPECT_EQ(p.color(g, QPalette::Button), UserKeyPalette::dim(c.colour))
                << c.colour.name().toStdString();
            EXPECT_EQ(p.color(g, QPalette::Highlight), c.colour);
        }
        // Text is black on light colours and white on dark ones. (128, 128, 128) has lightness 128
        // and gets black; (127, 127, 127) has lightness 127 and gets white.
        EXPECT_EQ(p.color(QPalette::Active, QPalette::HighlightedText), c.text);
        EXPECT_EQ(p.color(QPalette::Inactive, QPalette::HighlightedText), c.text);
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::HighlightedText), c.disabledText);
        EXPECT_EQ(p.color(QPalette::Active, QPalette::ButtonText), UserKeyPalette::dim(c.text));
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText), UserKeyPalette::dim(c.disabledText));
        EXPECT_EQ(p.color(QPalette::Base), QColor(Qt::black)); // the frame colour from the form stays
    }
    // Black stays black when dimmed; the dimmed value is value * 100 / 250 with hue and saturation kept.
    EXPECT_EQ(UserKeyPalette::dim(Qt::black), QColor(Qt::black));
    const QColor d = UserKeyPalette::dim(QColor::fromHsv(120, 200, 250));
    EXPECT_EQ(d.hsvHue(), 120);
    EXPECT_EQ(d.hsvSaturation(), 200);
    // Dimming (120, 200, 250) in HSV gives a value of 250 * 100 / 250 = 100, with the hue and
    // saturation kept.
    EXPECT_EQ(d.value(), 100);
}

// A refresh that leaves a key's face as it is skips the palette; the face must still follow every change
// back and forth, also when the palette was changed from outside meanwhile.
TEST_F(CustomSectionTest, KeyFaceFollowsChangesBackAndForth)
{
    const QColor blue(20, 30, 200);
    assign(0, 15, 1); // studio speaker mute: grey, dimmed colour or undimmed colour
    assign(1, 12, 0); // always in colour: unchanged by every step below
    make();
    // Key 1's starting palette; it must come through every step below unchanged.
    const QPalette other = key(1)->palette();

    const auto faceIs = [this](const QColor& colour, bool undimmed) {
        const QPalette p = key(0)->palette();
        // The same lightness threshold as in the colour rule test: below 128 gives white text.
        const QColor text = colour.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
        const QColor disabledText = colour.lightness() < 128 ? QColor(Qt::lightGray) : QColor(Qt::darkGray);
        auto face = [undimmed](const QColor& c) { return undimmed ? c : UserKeyPalette::dim(c); };
        for (QPalette::ColorGroup g : kGroups) {
            const bool disabled = g == QPalette::Disabled;
            EXPECT_EQ(p.color(g, QPalette::Button), face(colour)) << g;
            EXPECT_EQ(p.color(g, QPalette::Highlight), colour) << g;
            EXPECT_EQ(p.color(g, QPalette::ButtonText), face(disabled ? disabledText : text)) << g;
            EXPECT_EQ(p.color(g, QPalette::HighlightedText), disabled ? disabledText : text) << g;
        }
    };
    const auto greyFace = [this] {
        const QPalette p = key(0)->palette();
        for (QPalette::ColorGroup g : kGroups) {
            EXPECT_EQ(p.color(g, QPalette::Button), kGrey) << g;
            EXPECT_EQ(p.color(g, QPalette::Highlight), kGrey) << g;
            // A grey key has black text in every group.
            EXPECT_EQ(p.color(g, QPalette::ButtonText), QColor(Qt::black)) << g;
            EXPECT_EQ(p.color(g, QPalette::HighlightedText), QColor(Qt::black)) << g;
        }
    };

    // The second round starts from the state the first round ended in, so a refresh that wrongly
    // skips the palette on a return to an earlier face fails here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        greyFace();
        // Output 1 in use gives the dimmed red face; turning on auto cut next gives the undimmed
        // one.
        memory.changeValue(SlsOutFormat, 1, 0, 2);
        faceIs(kRed, false);
        memory.changeValue(SlsAutoCut, 1, 0, 1);
        faceIs(kRed, true);
        // The blue component is set first with a notification, briefly giving (200, 40, 200). Red
        // is then set silently, and green's notification completes the change to (20, 30, 200).
        memory.changeValue(UserAssignColor, 0, 2, blue.blue());
        memory.cell(UserAssignColor, 0, 0).value = blue.red();
        memory.changeValue(UserAssignColor, 0, 1, blue.green());
        faceIs(blue, true);
        // Auto cut off brings back the dimmed face, now in blue.
        memory.changeValue(SlsAutoCut, 1, 0, 0);
        faceIs(blue, false);
        memory.cell(UserAssignColor, 0, 0).value = kRed.red();
        memory.cell(UserAssignColor, 0, 1).value = kRed.green();
        memory.changeValue(UserAssignColor, 0, 2, kRed.blue());
        faceIs(kRed, false);
        // Setting the format back to 0 makes the key grey for the next round.
        memory.changeValue(SlsOutFormat, 1, 0, 0);
    }
    greyFace();
    EXPECT_EQ(key(1)->palette(), other);

    // A face changed behind the panel's back is put right by the next refresh.
    QPalette foreign = key(1)->palette();
    foreign.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::green);
    key(1)->setPalette(foreign);
    // A sample-rate notification refreshes every key, even though key 1's own inputs have not
    // changed since its last refresh.
    memory.notify(DevFsInfo, 0, 0);
    EXPECT_EQ(key(1)->palette(), other);
}

// A refresh of all keys reads each shared parameter once; the next one reads afresh.
TEST_F(CustomSectionTest, EveryRefreshOfAllKeysReadsTheSharedParametersAfresh)
{
    assign(0, 8, 2); // voice over 2: locked out by a level-triggered GPI input
    assign(1, 16, 0); // LFE filter 0: in colour while one speaker input is an LFE input
    // Key 2 is voice over 3; GPI input 5 carries index 2, so key 2 stays enabled throughout.
    assign(2, 8, 3);
    // Trigger 2 at the start leaves key 0 enabled.
    gpiIn(memory, 5, 1, 2, 2);
    make();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(key(0)->isEnabled());
        EXPECT_TRUE(grey(key(1)));
        // Trigger 0 locks key 0 out.
        memory.changeValue(GpiInTrig, 5, 0, 0);
        EXPECT_FALSE(key(0)->isEnabled());
        // This change, to a different parameter, refreshes the keys again. Key 0 must still read
        // trigger 0, and key 1 turns to colour because input 7 is now 2.
        memory.changeValue(SpMtrxInType, 7, 0, 2);
        EXPECT_TRUE(inColour(key(1), kRed));
        EXPECT_FALSE(key(0)->isEnabled());
        // Trigger 3 must enable key 0 again, so the trigger value is read anew here, not reused
        // from the previous refresh.
        memory.changeValue(GpiInTrig, 5, 0, 3);
        EXPECT_TRUE(key(0)->isEnabled());
        // Input 7 returns to 0, so key 1 is grey again at the start of round two.
        memory.changeValue(SpMtrxInType, 7, 0, 0);
        EXPECT_TRUE(key(2)->isEnabled());
    }
}

TEST_F(CustomSectionTest, MomentaryKeyWritesPressThenRelease)
{
    assign(4, 20, 0); // generic function without a GPI output: momentary
    make();
    ASSERT_FALSE(key(4)->isCheckable());
    // Clears the setup writes, so exactly the press and the release remain.
    memory.clearLog();
    QTest::mousePress(key(4), Qt::LeftButton);
    // The key shows as highlighted only while it is held.
    EXPECT_TRUE(key(4)->isHighlighted());
    QTest::mouseRelease(key(4), Qt::LeftButton);
    const std::vector<FakeMemAPI::Write> writes = memory.writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ((std::vector<int>{writes[0].address, writes[0].x, writes[0].y, writes[0].value}),
              (std::vector<int>{UserAssignable, 4, 0, 1}));
    EXPECT_EQ((std::vector<int>{writes[1].address, writes[1].x, writes[1].y, writes[1].value}),
              (std::vector<int>{UserAssignable, 4, 0, 0}));
}

TEST_F(CustomSectionTest, LatchingKeyWritesOnClickAndFollowsTheLamp)
{
    assign(7, 12, 0);
    make();
    ASSERT_TRUE(key(7)->isCheckable());
    memory.clearLog();
    QTest::mouseClick(key(7), Qt::LeftButton);
    // The second click writes 0, undoing the first click's 1, on the same key index 7.
    QTest::mouseClick(key(7), Qt::LeftButton);
    const std::vector<FakeMemAPI::Write> writes = memory.writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, 1);
    EXPECT_EQ(writes[1].value, 0);
    EXPECT_EQ(writes[1].x, 7);
    memory.changeValue(UserAssignable, 7, 0, 1); // the lamp goes on by another way
    // The key follows the value written to its own cell even when no click was made.
    EXPECT_TRUE(key(7)->isChecked());
}

TEST_F(CustomSectionTest, SnapshotListChangeRefreshesOnlySnapshotRecallKeys)
{
    // Keys 0 and 1 recall snapshots 3 and 4; key 2 is hp source 0, a type that a list change must
    // not touch.
    assign(0, 18, 3);
    assign(1, 18, 4);
    assign(2, 2, 0);
    // Only snapshot 4 exists, so only key 1 starts in colour.
    library.setSnapshot(4, true);
    make();
    ASSERT_TRUE(grey(key(0)));
    ASSERT_TRUE(inColour(key(1), kRed));
    ASSERT_TRUE(grey(key(2)));

    // The library wrapper holds the memory lock: no key may be repainted or restyled while one is alive.
    struct Guard : QObject
    {
        const FakeSceneLibrary* library;
        int violations = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Palette changes and paints are counted only while a wrapper is alive; paints at
            // other times are allowed.
            if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::Paint) &&
                library->wrappersAlive() != 0) {
                ++violations;
            }
            // The event is never consumed, so the guard only watches.
            return false;
        }
    } guard;
    guard.library = &library;
    for (int k = 0; k < 3; ++k) {
        key(k)->installEventFilter(&guard);
    }

    memory.cell(MainMonSourceFormat, 0).value = 1; // silently: only a refresh of key 2 would show it
    // The existing snapshots swap, so keys 0 and 1 must trade faces.
    library.setSnapshot(3, true);
    library.setSnapshot(4, false);
    const int before = library.wrappersMade();
    library.notifyList();
    EXPECT_TRUE(inColour(key(0), kRed));
    EXPECT_TRUE(key(0)->isEnabled());
    EXPECT_TRUE(grey(key(1)));
    EXPECT_FALSE(key(1)->isEnabled());
    // Key 2 is still grey even though its format changed, which shows it was not refreshed.
    EXPECT_TRUE(grey(key(2)));
    EXPECT_EQ(library.wrappersMade() - before, 2); // one query per snapshot recall key
    EXPECT_EQ(library.wrappersAlive(), 0);
    EXPECT_EQ(guard.violations, 0);

    // From another thread the list change is queued to the GUI thread.
    library.setSnapshot(4, true);
    std::thread worker([this] { library.notifyList(); });
    worker.join();
    // After join the change has not yet been applied, because it was queued to the GUI thread
    // rather than run on the worker.
    EXPECT_TRUE(grey(key(1)));
    // Delivering the queued event applies the change. Key 2 stays grey, so this path also
    // refreshes only snapshot keys.
    processEvents();
    EXPECT_TRUE(inColour(key(1), kRed));
    EXPECT_TRUE(grey(key(2)));
}

TEST_F(CustomSectionTest, ChangesRefreshTheirOwnKeyOrAllKeys)
{
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        // Each key is an hp source with index k % 8; for example, key 9 uses index 1 and key 3
        // uses index 3.
        assign(k, 2, k % 8);
    }
    make();
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        ASSERT_TRUE(grey(key(k)));
    }
    // Formats change silently; a colour change of key 9 refreshes key 9 only.
    for (int x = 0; x < 8; ++x) {
        memory.cell(MainMonSourceFormat, x).value = 1;
    }
    // Changing a single colour component refreshes key 9. That refresh also reads the silently set
    // format 1, so key 9 alone turns to colour.
    memory.changeValue(UserAssignColor, 9, 1, 41);
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        EXPECT_EQ(grey(key(k)), k != 9) << k;
    }
    memory.cell(UserAssignLabel, 3).text = "Two\nlines";
    // A label notification refreshes key 3 as a whole, which also picks up its format.
    memory.notify(UserAssignLabel, 3, 0);
    EXPECT_EQ(key(3)->text(), "Two\nlines");
    EXPECT_FALSE(grey(key(3))); // the whole key was refreshed
    EXPECT_TRUE(grey(key(4)));
    // An empty label is applied as well.
    memory.cell(UserAssignLabel, 3).text = "";
    memory.notify(UserAssignLabel, 3, 0);
    EXPECT_EQ(key(3)->text(), "");

    // A sample-rate change refreshes all 35.
    memory.notify(DevFsInfo, 0, 0);
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        EXPECT_FALSE(grey(key(k))) << k;
    }
    // A function change of key 0 to none hides it; the others keep their places.
    const QRect place = key(1)->geometry();
    memory.changeValue(UserAssignFunction, 0, 0, 0);
    EXPECT_TRUE(key(0)->isHidden());
    // The hidden key leaves a gap; key 1 does not move into it.
    EXPECT_EQ(key(1)->geometry(), place);
    // Unrelated parameters and keys outside 0..34 change nothing.
    memory.notify(MainMonOutLevel, 0, 0);
    // The indices 35 and -1 lie one past each end of the key range. There is no expectation here;
    // these calls only have to return.
    section->updateUserAssignable(35);
    section->updateUserAssignable(-1);
}

TEST_F(CustomSectionTest, TalkbackBehaviourChangesOnlyTalkbackKeys)
{
    assign(0, 7, 0);
    assign(1, 12, 0);
    assign(2, 20, 0);
    make();
    EXPECT_TRUE(key(0)->isCheckable());
    // Only key 0, a talkback key, changes. The type 12 key keeps latching, and the type 20 key
    // without a GPI output stays momentary in both modes.
    section->setTalkbackButtonBehavior(CustomSection::Momentary);
    EXPECT_FALSE(key(0)->isCheckable());
    EXPECT_TRUE(key(1)->isCheckable());
    EXPECT_FALSE(key(2)->isCheckable());
    section->setTalkbackButtonBehavior(CustomSection::Latch);
    EXPECT_TRUE(key(0)->isCheckable());
    EXPECT_TRUE(key(1)->isCheckable());
    EXPECT_FALSE(key(2)->isCheckable());
}

TEST_F(CustomSectionTest, DestructionWithdrawsEveryRegistration)
{
    make();
    const CustomSection* panel = section.get();
    // The exact number of registrations the panel makes at construction.
    EXPECT_EQ(memory.registrationCount(panel), 35 * 5 + 1 + 8 + 1 + 8 * 4 + 4 + 32 + 16 * 2 + 10 * 2);
    // The panel registers one observer with the library.
    EXPECT_EQ(library.observers().size(), 1u);
    section.reset();
    EXPECT_EQ(memory.registrationCount(panel), 0);
    // After destruction, no registration of any owner remains.
    EXPECT_TRUE(memory.registrations().empty());
    EXPECT_TRUE(library.observers().empty());
    EXPECT_EQ(library.wrappersAlive(), 0);
}

} // namespace
