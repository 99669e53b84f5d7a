// The Talkback Destination tab over a real memory, its controls bound as the main window binds them: which
// send targets are offered by the output formats and the sample rate, the destination switch, the bus and
// microphone rules, and that showing a destination writes nothing.
#include <QAbstractButton>
#include <memory>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "RecordingValueObserver.h"
#include "TalkbackDestinationSettingsTab.h"
#include "VeskMemAPI.h"

namespace {

using Tab = TalkbackDestinationSettingsTab;

class TalkbackDestinationSettingsTabTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_tab = std::make_unique<Tab>(nullptr, nullptr, &m_memAPI);
        EditorWindow::setMemAPI(m_tab.get(), &m_memAPI);
        processEvents();
    }
    void TearDown() override
    {
        m_tab.reset();
        GuiTest::TearDown();
    }
    template <typename T = QWidget> T* child(const QString& name) const
    {
        T* widget = m_tab->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    ColorPushButtonController* box(const QString& row) const
    {
        return child<ColorPushButtonController>(QStringLiteral("m_p%1Button").arg(row));
    }
    void set(int address, int x, int value, int y = 0)
    {
        ASSERT_TRUE(m_memAPI.setValue(address, x, y, value)) << address << " " << x;
    }
    int get(int address, int x, int y = 0) const { return m_memAPI.getValue(address, x, y, nullptr); }
    // Targets offered: row enabled and check box visible; a row must never be half offered.
    int offeredAux() const
    {
        int count = 0;
        for (int k = 1; k <= Tab::kAuxTargets; ++k) {
            const bool row = child(QStringLiteral("m_pAux%1").arg(k))->isEnabled();
            EXPECT_EQ(row, !box(QStringLiteral("Aux%1").arg(k))->isHidden()) << k;
            count += row && count == k - 1 ? 1 : 0; // offered ones come first
        }
        return count;
    }
    bool offered(const QString& row) const
    {
        const bool enabled = child(QStringLiteral("m_p%1").arg(row))->isEnabled();
        EXPECT_EQ(enabled, !box(row)->isHidden()) << row.toStdString();
        return enabled;
    }
    // The four microphone boxes as bus 1 Mic 1, Mic 2, bus 2 Mic 1, Mic 2.
    std::vector<bool> micChecks() const
    {
        std::vector<bool> checks;
        for (const char* name : {"Bus1Mic1", "Bus1Mic2", "Bus2Mic1", "Bus2Mic2"}) {
            checks.push_back(box(QLatin1String(name))->isChecked());
        }
        return checks;
    }
    // Which pair is active: 1 or 2, 0 when the enabling and the visible boxes disagree.
    int activePair() const
    {
        const bool one = child(QStringLiteral("m_pBus1Mic"))->isEnabled();
        const bool two = child(QStringLiteral("m_pBus2Mic"))->isEnabled();
        const bool oneShown =
            !box(QStringLiteral("Bus1Mic1"))->isHidden() && !box(QStringLiteral("Bus1Mic2"))->isHidden();
        const bool twoShown =
            !box(QStringLiteral("Bus2Mic1"))->isHidden() && !box(QStringLiteral("Bus2Mic2"))->isHidden();
        if (one && !two && oneShown && !twoShown) {
            return 1;
        }
        return !one && two && !oneShown && twoShown ? 2 : 0;
    }
    void pick(int destination)
    {
        child<QAbstractButton>(QStringLiteral("m_pDestination%1Button").arg(destination))->click();
    }

    VeskMemAPI m_memAPI;
    std::unique_ptr<Tab> m_tab;
};

TEST_F(TalkbackDestinationSettingsTabTest, ANewSetupShowsDestinationOneWithEveryAuxTarget)
{
    EXPECT_EQ(m_tab->destination(), 0);
    EXPECT_EQ(get(Tab::kMainMonOutFormat, 0), 2);
    EXPECT_EQ(activePair(), 1);
    EXPECT_EQ(micChecks(), std::vector<bool>({false, false, false, false}));
    for (int k = 1; k <= Tab::kOutputs; ++k) {
        EXPECT_FALSE(offered(QStringLiteral("Cue%1").arg(k))) << k;
        EXPECT_FALSE(offered(QStringLiteral("Sls%1").arg(k))) << k;
    }
    EXPECT_EQ(offeredAux(), 30); // 2 + 29 < 32
}

TEST_F(TalkbackDestinationSettingsTabTest, AuxTargetsLeftByTheOutputFormatsAndTheSampleRate)
{
    struct Case
    {
        int mainMonitor, cue1, sls1, fs;
        int aux;
    };
    const Case cases[] = {
        {2, 0, 0, 1, 30}, {8, 2, 2, 1, 20}, {32, 0, 0, 1, 0}, {2, 0, 0, 4, 14}, {8, 2, 2, 4, 4},
        {8, 2, 2, 5, 4},  {16, 0, 0, 4, 0}, {8, 2, 2, 3, 20}, {30, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainMonitor + c.cue1 + c.sls1) + " used, fs " + std::to_string(c.fs));
        set(Tab::kDevFsInfo, 0, c.fs);
        set(Tab::kCueOutFormat, 0, c.cue1);
        set(Tab::kSlsOutFormat, 0, c.sls1);
        set(Tab::kMainMonOutFormat, 0, c.mainMonitor);
        ASSERT_EQ(get(Tab::kMainMonOutFormat, 0), c.mainMonitor);
        ASSERT_EQ(get(Tab::kDevFsInfo, 0), c.fs);
        EXPECT_EQ(offeredAux(), c.aux);
        EXPECT_EQ(offered(QStringLiteral("Cue1")), c.cue1 > 0);
        EXPECT_EQ(offered(QStringLiteral("Sls1")), c.sls1 > 0);
        EXPECT_FALSE(offered(QStringLiteral("Cue2")));
    }
}

TEST_F(TalkbackDestinationSettingsTabTest, RowsFollowTheirOutputFormatAndShowTheCurrentSend)
{
    const int cue3 = 2; // address y of Cue 3
    set(Tab::kCueOutFormat, 2, 2);
    set(Tab::kTbDestSend, 0, 1, cue3);
    EXPECT_TRUE(offered(QStringLiteral("Cue3")));
    EXPECT_TRUE(box(QStringLiteral("Cue3"))->isChecked());
    set(Tab::kCueOutFormat, 2, 0);
    EXPECT_FALSE(offered(QStringLiteral("Cue3")));
    EXPECT_EQ(offeredAux(), 30);
    set(Tab::kCueOutFormat, 2, 1);
    EXPECT_TRUE(offered(QStringLiteral("Cue3")));
    EXPECT_EQ(box(QStringLiteral("Cue3"))->isChecked(), get(Tab::kTbDestSend, 0, cue3) == 1);
    EXPECT_EQ(offeredAux(), 29);
    set(Tab::kTbDestSend, 0, 1, cue3);
    EXPECT_TRUE(box(QStringLiteral("Cue3"))->isChecked());
    // Checking a send box writes its own target of the shown destination.
    set(Tab::kSlsOutFormat, 7, 2);
    box(QStringLiteral("Sls8"))->click();
    EXPECT_EQ(get(Tab::kTbDestSend, 0, 15), 1);
    ASSERT_EQ(offeredAux(), 27); // 2 + 1 + 2 used
    box(QStringLiteral("Aux27"))->click();
    EXPECT_EQ(get(Tab::kTbDestSend, 0, 42), 1);
    box(QStringLiteral("Aux28"))->click(); // not offered: its row is disabled
    EXPECT_EQ(get(Tab::kTbDestSend, 0, 43), 0);
}

TEST_F(TalkbackDestinationSettingsTabTest, MicrophoneAndBusRules)
{
    box(QStringLiteral("Bus1Mic1"))->click();
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 1);
    box(QStringLiteral("Bus1Mic2"))->click();
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 3);
    box(QStringLiteral("Bus1Mic1"))->click();
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 2);
    EXPECT_EQ(micChecks(), std::vector<bool>({false, true, false, true})); // both pairs show the pattern
    // Bus 2: its pair becomes the active one with the same pattern; the microphones stay as they were.
    child<QAbstractButton>(QStringLiteral("m_pBusSelect2Button"))->click();
    EXPECT_EQ(get(Tab::kTbDestBus, 0), 1);
    EXPECT_EQ(activePair(), 2);
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 2);
    box(QStringLiteral("Bus2Mic1"))->click();
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 3);
    // Changes for another destination change nothing here; a new pattern of the shown one reaches both pairs.
    set(Tab::kTbDestBus, 3, 0);
    set(Tab::kTbDestSend, 3, 1, 16);
    set(Tab::kTbDestMic, 3, 0);
    EXPECT_EQ(activePair(), 2);
    EXPECT_EQ(micChecks(), std::vector<bool>({true, true, true, true}));
    set(Tab::kTbDestMic, 0, 1);
    EXPECT_EQ(micChecks(), std::vector<bool>({true, false, true, false}));
}

TEST_F(TalkbackDestinationSettingsTabTest, PickingADestinationShowsItsValuesAndFollowsOnlyIt)
{
    set(Tab::kCueOutFormat, 0, 2);
    set(Tab::kTbDestBus, 4, 1);
    set(Tab::kTbDestMic, 4, 2);
    set(Tab::kTbDestSend, 4, 1, 0);
    pick(5);
    EXPECT_EQ(m_tab->destination(), 4);
    EXPECT_EQ(activePair(), 2);
    EXPECT_EQ(micChecks(), std::vector<bool>({false, true, false, true}));
    EXPECT_TRUE(box(QStringLiteral("Cue1"))->isChecked());
    EXPECT_EQ(child<ButtonGroupController>(QStringLiteral("m_pBusSelectGroup"))->addressX(), 4);
    EXPECT_EQ(box(QStringLiteral("Aux30"))->addressX(), 4);
    set(Tab::kTbDestMic, 0, 3); // destination 1 no longer reaches the tab
    EXPECT_EQ(micChecks(), std::vector<bool>({false, true, false, true}));
    pick(5); // the button already chosen changes nothing
    EXPECT_EQ(m_tab->destination(), 4);
}

// Showing a destination or a notice of a new pattern writes nothing: no intermediate pattern reaches the
// memory, and so none the processor.
TEST_F(TalkbackDestinationSettingsTabTest, ShowingAPatternWritesNothing)
{
    set(Tab::kTbDestMic, 1, 3);
    RecordingValueObserver written;
    for (int x = 0; x < Tab::kDestinations; ++x) {
        m_memAPI.registerValueObserver(&written, Tab::kTbDestMic, x, 0);
    }
    pick(2);
    EXPECT_EQ(micChecks(), std::vector<bool>({true, true, true, true}));
    pick(1);
    EXPECT_EQ(micChecks(), std::vector<bool>({false, false, false, false}));
    pick(2);
    EXPECT_EQ(written.count(), 0u);
    set(Tab::kTbDestMic, 1, 2); // a notice, as from the processor: one change, none written back
    EXPECT_EQ(micChecks(), std::vector<bool>({false, true, false, true}));
    EXPECT_EQ(written.count(), 1u);
    EXPECT_EQ(get(Tab::kTbDestMic, 0), 0);
    EXPECT_EQ(get(Tab::kTbDestMic, 1), 2);
    for (int x = 0; x < Tab::kDestinations; ++x) {
        m_memAPI.unregisterValueObserver(&written, Tab::kTbDestMic, x, 0);
    }
}

} // namespace
