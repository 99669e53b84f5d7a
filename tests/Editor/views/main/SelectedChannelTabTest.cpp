// The selected-channel page and the centre section over the real parameter memory inside the real main
// window: rebinding to another strip (and leaving no registration on the old one), the Q knob rebinding by
// band, type and curve type, the signal-chain labels, the curve-type colour, the send caption and the tabs.
#include <QLabel>
#include <memory>

#include "AbstractController.h"
#include "CenterSection.h"
#include "ChannelCompressorGraphWidget.h"
#include "ChannelFilterEqualizerGraphWidget.h"
#include "EditorWindow.h"
#include "GainReductionBar.h"
#include "GuiTest.h"
#include "MainView.h"
#include "MeterBar.h"
#include "MonitorControlTab.h"
#include "PasscodeStore.h"
#include "SelectedChannelTab.h"
#include "VeskMemAPI.h"
#include "ui_CenterSection.h"
#include "ui_SelectedChannelTab.h"

namespace {

class SelectedChannelTabTest : public GuiTest
{
protected:
    // Builds the whole editor window over a fresh VeskMemAPI for each test; the tab and its form
    // are fetched from the window rather than constructed, so they are the instances wired to that
    // memory.
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memory = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
        processEvents();
        m_tab = m_window->mainView()->centerSection()->selectedChannelTab();
        m_ui = m_tab->form();
    }
    void TearDown() override
    {
        // The window was given the raw pointer m_memory.get(), so it is destroyed before the
        // memory; the reverse order would leave the window holding a dangling pointer during its
        // own teardown.
        m_window.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }
    // Items are looked up by name with the SMD_ITEM_UID_ prefix added, so tests pass only the
    // short item name.
    int addr(const char* name) const { return m_memory->getAddress(std::string("SMD_ITEM_UID_") + name); }
    // x and y are the memory's two indices; in these tests x is the strip or channel and y the
    // band, slot or output row.
    void set(const char* name, int x, int y, int value) { m_memory->setValue(addr(name), x, y, value); }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<EditorWindow> m_window;
    SelectedChannelTab* m_tab = nullptr;
    Ui_SelectedChannelTab* m_ui = nullptr;
};

TEST_F(SelectedChannelTabTest, DisplayChildrenSitAtTheirPlaces)
{
    EXPECT_EQ(m_tab->pos(), QPoint(0, 25));
    EXPECT_EQ(m_tab->equalizerGraph()->geometry(), QRect(11, 185, 216, 139));
    EXPECT_EQ(m_tab->compressorGraph()->geometry(), QRect(21, 401, 119, 119));
    EXPECT_EQ(m_tab->levelBar()->geometry(), QRect(480, 308, 4, 204));
    EXPECT_EQ(m_tab->gainReductionBar()->geometry(), QRect(160, 402, 2, 105));
    EXPECT_EQ(m_tab->compressorOutputBar()->geometry(), QRect(195, 402, 2, 105));
    // The Q knobs were bound by number before the memory arrived: the form's name was never looked up.
    const bool peak = m_memory->getValue(addr("ChProcInEqType"), 0, 0, nullptr) == 0;
    EXPECT_EQ(m_ui->m_pQ1Knob->address(), addr(peak ? "ChProcInEqQPeak" : "ChProcInEqQShelv"));
}

TEST_F(SelectedChannelTabTest, QKnobRebindingByBandTypeAndCurveType)
{
    // The three Q item addresses are pinned here so the case table below can use raw numbers.
    EXPECT_EQ(addr("ChProcInEqQPeak"), 98);
    EXPECT_EQ(addr("ChProcInEqQShelv"), 99);
    EXPECT_EQ(addr("ChProcInEqQNotch"), 100);
    struct Case
    {
        int band; // 1..4
        int type; // 0 peak, 1 shelf or notch
        int curve; // 0..3
        int address;
        int y;
        bool qShown;
        bool gainShown;
    } cases[] = {
        {1, 0, 1, 98, 0, true, true},   {1, 1, 1, 99, 0, false, true}, {1, 1, 0, 99, 0, true, true},
        {1, 1, 3, 99, 0, false, true},  {2, 0, 2, 98, 1, true, true},  {2, 1, 2, 100, 0, true, false},
        {3, 1, 0, 100, 1, true, false}, {3, 0, 0, 98, 2, true, true},  {4, 1, 0, 99, 1, true, true},
        {4, 1, 2, 99, 1, false, true},  {4, 0, 2, 98, 3, true, true},
    };
    // In the case table, type 0 always binds the peak Q (98) with y equal to band minus one; type
    // 1 binds the shelf Q (99) on bands 1 and 4 and the notch Q (100) on bands 2 and 3, where y
    // counts only the bands sharing that item, e.g. band 3 notch is y 1. The table shows the shelf
    // Q knob only with curve 0, a notch hides the gain knob, and the frequency knob stays visible
    // in every case.
    const int strip = 3;
    m_window->selectStrip(strip);
    KnobController* q[4] = {m_ui->m_pQ1Knob, m_ui->m_pQ2Knob, m_ui->m_pQ3Knob, m_ui->m_pQ4Knob};
    KnobController* g[4] = {m_ui->m_pG1Knob, m_ui->m_pG2Knob, m_ui->m_pG3Knob, m_ui->m_pG4Knob};
    KnobController* f[4] = {m_ui->m_pF1Knob, m_ui->m_pF2Knob, m_ui->m_pF3Knob, m_ui->m_pF4Knob};
    for (const Case& c : cases) {
        set("ChProcInEqCurveType", strip, 0, c.curve);
        set("ChProcInEqType", strip, c.band - 1, c.type);
        // Events are processed so the tab reacts to both memory changes before the knobs are
        // checked.
        processEvents();
        const int b = c.band - 1;
        const std::string what = "band " + std::to_string(c.band) + " type " + std::to_string(c.type) +
                                 " curve " + std::to_string(c.curve);
        EXPECT_EQ(q[b]->address(), c.address) << what;
        EXPECT_EQ(q[b]->addressX(), strip) << what;
        EXPECT_EQ(q[b]->addressY(), c.y) << what;
        EXPECT_EQ(!q[b]->isHidden(), c.qShown) << what;
        EXPECT_EQ(!g[b]->isHidden(), c.gainShown) << what;
        EXPECT_FALSE(f[b]->isHidden()) << what;
    }
    // A band type of another channel changes nothing.
    set("ChProcInEqType", strip, 0, 1);
    set("ChProcInEqCurveType", strip, 0, 1);
    processEvents();
    // Precondition: band 1 as a shelf on curve 1 hides Q1, so a change on channel 5 that the tab
    // wrongly handled would show it again.
    ASSERT_TRUE(m_ui->m_pQ1Knob->isHidden());
    set("ChProcInEqType", 5, 0, 0);
    processEvents();
    EXPECT_TRUE(m_ui->m_pQ1Knob->isHidden());
}

TEST_F(SelectedChannelTabTest, StripFiveThenTwoLeavesNoRegistrationOnChannelFive)
{
    m_window->selectStrip(4);
    m_window->selectStrip(1);
    EXPECT_EQ(m_tab->channel(), 1);
    const int old = 4;
    const char* const pageItems[] = {"ChProcInEffectOrder",      "ChProcInEqCurveType",
                                     "ChProcInCoughOnForGui",    "ChProcInCoughForceOnForGui",
                                     "ChProcInInsertRtnInPatch", "ChProcInEqOn",
                                     "ChProcInCompOn",           "ChProcInInsertOn",
                                     "ChProcInFilterHpfOn",      "ChProcInFilterLpfOn",
                                     "ChProcInEqType",           "ChProcInEqFreq",
                                     "ChProcInEqGain",           "ChProcInFilterHpfFreq",
                                     "ChProcInCompThreshold",    "ChProcInCompRatio"};
    QList<IMemAPIValueObserver*> observers{m_tab, m_tab->equalizerGraph(), m_tab->compressorGraph()};
    for (IMemAPIValueObserver* o : observers) {
        for (const char* item : pageItems) {
            // Unregistering reports whether a registration existed, so false for every page item
            // on channel 4 means neither the tab nor its two graphs left one behind.
            EXPECT_FALSE(m_memory->unregisterValueObserver(o, addr(item), old, 0)) << item;
        }
    }
    for (QWidget* w : m_tab->findChildren<QWidget*>()) {
        auto* c = dynamic_cast<AbstractController*>(w);
        // Controllers with a negative address are unbound and skipped; bound ones are checked at
        // their own y on the old channel.
        if (c && c->address() >= 0) {
            EXPECT_FALSE(m_memory->unregisterValueObserver(c, c->address(), old, c->addressY()));
        }
    }
    // The meter position stays on x 0; the new strip is observed: the page's four band-type entries stand.
    EXPECT_EQ(m_ui->m_pPrePostController->addressX(), 0);
    for (int i = 0; i < 4; ++i) {
        // Each of the four band-type registrations on channel 1 exists exactly once: unregistering
        // succeeds, and a second attempt on band 0 fails, showing there was no duplicate.
        EXPECT_TRUE(m_memory->unregisterValueObserver(m_tab, addr("ChProcInEqType"), 1, i));
    }
    EXPECT_FALSE(m_memory->unregisterValueObserver(m_tab, addr("ChProcInEqType"), 1, 0));
    // The registrations are restored so the tab is left observing channel 1 as before for the rest
    // of the test and its teardown.
    for (int i = 0; i < 4; ++i) {
        m_memory->registerValueObserver(m_tab, addr("ChProcInEqType"), 1, i);
    }
}

TEST_F(SelectedChannelTabTest, SignalChainLabelsAndCurveTypeColour)
{
    m_window->selectStrip(2);
    // The test expects each label at 47 plus 21 per slot holding its value, with 1 filter, 2
    // equaliser, 3 compressor, 4 insert and 5 fader; for example, 4 in slot 2 puts the insert
    // label at 89.
    const int order[5] = {1, 2, 4, 3, 5};
    for (int y = 0; y < 5; ++y) {
        set("ChProcInEffectOrder", 2, y, order[y]);
    }
    processEvents();
    EXPECT_EQ(m_ui->m_pFilterLable->pos(), QPoint(340, 47));
    EXPECT_EQ(m_ui->m_pEqLable->pos(), QPoint(340, 68));
    EXPECT_EQ(m_ui->m_pInsertLable->pos(), QPoint(340, 89));
    EXPECT_EQ(m_ui->m_pCompLable->pos(), QPoint(340, 110));
    EXPECT_EQ(m_ui->m_pFaderLable->pos(), QPoint(340, 131));
    // Two slots hold 3 and the rest 0: the compressor label is expected at slot 3, the later of
    // the two, and labels whose value appears in no slot are hidden.
    const int partial[5] = {0, 3, 0, 3, 0};
    for (int y = 0; y < 5; ++y) {
        set("ChProcInEffectOrder", 2, y, partial[y]);
    }
    processEvents();
    EXPECT_EQ(m_ui->m_pCompLable->pos(), QPoint(340, 47 + 3 * 21));
    EXPECT_TRUE(m_ui->m_pFilterLable->isHidden());
    EXPECT_TRUE(m_ui->m_pFaderLable->isHidden());
    // The effect caption stays at y 25, above the first slot, whatever the order.
    EXPECT_EQ(m_ui->m_pEffectLabel->pos(), QPoint(340, 25));

    QWidget* bars[4] = {m_ui->m_pEQCurveTypePreciseColor, m_ui->m_pEQCurveTypeAgressiveColor,
                        m_ui->m_pEQCurveTypeSmoothColor, m_ui->m_pEQCurveTypeLegacyColor};
    // For each curve value exactly one colour bar, the one at the same index, is visible.
    for (int curve = 0; curve < 4; ++curve) {
        set("ChProcInEqCurveType", 2, 0, curve);
        processEvents();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(!bars[i]->isHidden(), i == curve) << curve << " " << i;
        }
    }
}

TEST_F(SelectedChannelTabTest, SendCaptionGoesToDashesWhenItsDanteOutputNoLongerExists)
{
    const int fs = addr("DevFsInfo");
    // DevFsInfo is set to 0 before the strip is selected, so the caption is first computed with
    // that setting.
    m_memory->setValue(fs, 0, 0, 0);
    m_window->selectStrip(2);
    processEvents();
    // Nothing is patched to the selected strip's send yet, so the caption shows dashes.
    EXPECT_EQ(m_ui->m_pSndDestinationButton->text(), QStringLiteral("---"));
    set("OutPatchDanteOutPatch", 40, 0, 97 + 2); // Dante output 41 takes strip 3's insert send
    processEvents();
    const QString patched = m_ui->m_pSndDestinationButton->text();
    EXPECT_NE(patched, QStringLiteral("---"));
    m_memory->setValue(fs, 0, 0, 2); // 32 Dante outputs remain
    processEvents();
    // The patch at output row 40 is still set, yet the caption returns to dashes once that output
    // is no longer among the remaining ones.
    EXPECT_EQ(m_ui->m_pSndDestinationButton->text(), QStringLiteral("---"));
}

TEST_F(SelectedChannelTabTest, VoiceOverFlagsShowOnlyOnRequest)
{
    m_window->selectStrip(3);
    set("ChProcInCoughOnForGui", 3, 0, 1);
    set("ChProcInCoughForceOnForGui", 3, 0, 0);
    processEvents();
    // Clearing and then applying the flag makes the label start hidden regardless of earlier
    // state.
    m_tab->setShowVoiceOver(3, false);
    m_tab->showVoiceOver();
    ASSERT_TRUE(m_ui->m_pCoughOnLabel->isHidden());
    // setShowVoiceOver only stores the flag; the labels change when showVoiceOver applies it.
    m_tab->setShowVoiceOver(3, true);
    EXPECT_TRUE(m_ui->m_pCoughOnLabel->isHidden()); // nothing until showVoiceOver
    m_tab->showVoiceOver();
    EXPECT_FALSE(m_ui->m_pCoughOnLabel->isHidden());
    m_tab->setShowVoiceOver(8, true);
    // The test expects nothing to be stored for index 8.
    EXPECT_FALSE(m_tab->voiceOverFlag(8));
    // The stored flag follows a strip change.
    m_window->selectStrip(4);
    EXPECT_TRUE(m_ui->m_pCoughOnLabel->isHidden());
    EXPECT_TRUE(m_ui->m_pCoughDisableLabel->isHidden());
}

TEST_F(SelectedChannelTabTest, CentreSectionStartsOnMonitorControlAndSwitchesByItsTabs)
{
    CenterSection* centre = m_window->mainView()->centerSection();
    Ui_CenterSection* ui = centre->form();
    EXPECT_EQ(centre->geometry().topLeft(), QPoint(448, 148));
    // Tab 1 is monitor control and tab 0 the selected channel page; the shadow named after the
    // hidden page is visible and the other one is hidden.
    EXPECT_EQ(centre->currentTab(), 1);
    EXPECT_TRUE(m_tab->isHidden());
    EXPECT_FALSE(centre->monitorControlTab()->isHidden());
    EXPECT_FALSE(ui->m_pSelectedChannelShadow->isHidden());
    EXPECT_TRUE(ui->m_pMonitorControlShadow->isHidden());
    EXPECT_TRUE(ui->m_pMonitorControlButton->isChecked());

    ui->m_pSelectedChannelButton->click();
    processEvents();
    EXPECT_EQ(centre->currentTab(), 0);
    EXPECT_FALSE(m_tab->isHidden());
    EXPECT_TRUE(centre->monitorControlTab()->isHidden());
    EXPECT_TRUE(ui->m_pSelectedChannelShadow->isHidden());
    EXPECT_FALSE(ui->m_pMonitorControlShadow->isHidden());

    // Clicking the button of the page already shown keeps tab 0.
    ui->m_pSelectedChannelButton->click(); // already shown: nothing changes
    processEvents();
    EXPECT_EQ(centre->currentTab(), 0);

    // Meters and the strip reach the hidden page too.
    ui->m_pMonitorControlButton->click();
    processEvents();
    ASSERT_TRUE(m_tab->isHidden());
    // Values set while the page is hidden must still reach its bars and channel, so they are
    // checked without showing it.
    centre->setChannelMeter(90);
    centre->setGainReduction(100);
    centre->setCompressorOutputMeter(80);
    centre->selectStrip(6);
    EXPECT_EQ(m_tab->levelBar()->meterValue(), 90);
    EXPECT_EQ(m_tab->gainReductionBar()->gainReductionValue(), 100);
    EXPECT_EQ(m_tab->compressorOutputBar()->meterValue(), 80);
    EXPECT_EQ(m_tab->channel(), 6);
}

} // namespace
