// The port menu builders: every patch-point menu at each rate band against the checked-in reference
// trees, the action map holding exactly the leaves, ticks, labels, wizard marks and fonts.
#include <QAction>
#include <QMenu>
#include <set>

#include "AbstractMenuModule.h"
#include "GuiTest.h"
#include "IWizardRoutingMarks.h"
#include "MenuTree.h"
#include "PatchAddress.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

// Fixture that gives each test its own RoutingTestMemory, which the builders read labels and
// routing from.
class RoutingMenuBuildersTest : public GuiTest
{
protected:
    RoutingTestMemory mem;
};

// Each menu kind is paired with the name used to look up its reference tree, and the same name
// labels the trace.
const std::pair<RoutingMenu, const char*> kMenus[] = {
    {RoutingMenu::MonitorSource, "MonitorSource"}, {RoutingMenu::SpeakerSource, "SpeakerSource"},
    {RoutingMenu::ReturnSource, "ReturnSource"},   {RoutingMenu::ChannelStripSource, "ChannelStripSource"},
    {RoutingMenu::TbMicSource, "TbMicSource"},     {RoutingMenu::OutputSource, "OutputSource"},
    {RoutingMenu::OutputPort, "OutputPort"},
};

TEST_F(RoutingMenuBuildersTest, EveryMenuAtEveryRateBandMatchesItsReferenceTree)
{
    for (const auto& [kind, name] : kMenus) {
        // Each kind is built at bands 0, 2 and 4. A reference must exist for every name and band
        // pair, which the ASSERT on an empty reference enforces.
        for (int fs : {0, 2, 4}) {
            SCOPED_TRACE(testing::Message() << name << " at fs " << fs);
            QMenu menu;
            RoutingActionMap actions;
            // Every build passes 60 as the current ID, so each reference tree carries whatever
            // tick that ID gives at that band, or none.
            addRoutingMenu(&menu, &actions, kind, fs, &mem, 60);
            int leaves = 0;
            int expectedLeaves = 0;
            // dumpMenu returns the leaf count through its last argument. Comparing the counts
            // separately catches a tree whose text matches but whose leaves differ.
            const QStringList dump = dumpMenu(&menu, &actions, &leaves);
            const QStringList expected = referenceMenu(QString::fromLatin1(name), fs, &expectedLeaves);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(dump, expected);
            EXPECT_EQ(leaves, expectedLeaves);

            // The map holds exactly the leaves, never a sub-menu's action.
            std::set<QAction*> leafActions;
            // Only two levels are walked: the top-level actions and the actions of their
            // sub-menus. A sub-menu's own action must be absent from the map.
            for (QAction* a : menu.actions()) {
                if (a->menu()) {
                    EXPECT_EQ(actions.count(a), 0u);
                    for (QAction* e : a->menu()->actions()) {
                        leafActions.insert(e);
                    }
                } else {
                    leafActions.insert(a);
                }
            }
            std::set<QAction*> mapped;
            // Only the map's keys are collected here; the IDs are checked by the other tests.
            for (const auto& [a, id] : actions) {
                mapped.insert(a);
            }
            // The sets must be equal, so every leaf is mapped and no other action is.
            EXPECT_EQ(mapped, leafActions);
        }
    }
}

TEST_F(RoutingMenuBuildersTest, TheCurrentEntryAndItsSubMenuAreTheOnlyTicks)
{
    // Each case gives the menu kind, the rate band, the current ID passed to the builder, and the
    // ticked texts expected in menu order.
    struct Case
    {
        RoutingMenu kind;
        int fs, current;
        QStringList ticked; // "sub/entry" of every ticked action
    };
    // Current 60 at band 0 ticks both the Dante33-64 sub-menu and Dante In 36. The same ID at band
    // 2 or 4 ticks nothing, and so does -1.
    const Case cases[] = {
        {RoutingMenu::MonitorSource, 0, 0, {"---"}},
        {RoutingMenu::MonitorSource, 0, 60, {"Dante33-64", "Dante33-64/Dante In 36"}},
        {RoutingMenu::MonitorSource, 2, 60, {}},
        {RoutingMenu::MonitorSource, 4, 60, {}},
        {RoutingMenu::MonitorSource, 0, 105, {"PFL Bus Out"}},
        {RoutingMenu::OutputSource, 0, 99, {}}, // no insert sends in an output patch menu
        {RoutingMenu::SpeakerSource, 4, 177, {"Downmix Out", "Downmix Out/Downmix Out R"}},
        {RoutingMenu::OutputPort, 1, 3, {"Analog", "Analog/Analog Out 3"}},
        {RoutingMenu::MonitorSource, 0, -1, {}},
    };
    for (const Case& c : cases) {
        QMenu menu;
        RoutingActionMap actions;
        addRoutingMenu(&menu, &actions, c.kind, c.fs, &mem, c.current);
        QStringList ticked;
        // A top-level action is recorded by its text and a sub-menu entry as "title/text". A
        // sub-menu's own action can itself be checked, which is why the sub-menu name comes before
        // its entry.
        for (QAction* a : menu.actions()) {
            if (a->isChecked()) {
                ticked << a->text();
            }
            if (a->menu()) {
                for (QAction* e : a->menu()->actions()) {
                    if (e->isChecked()) {
                        ticked << a->menu()->title() + "/" + e->text();
                    }
                }
            }
        }
        // The comparison is order-sensitive, so the sub-menu's tick must come before its entry's
        // tick.
        EXPECT_EQ(ticked, c.ticked) << "current " << c.current << " at fs " << c.fs;
    }
}

TEST_F(RoutingMenuBuildersTest, LabelsAreShownAsTypedAndSubMenusTakeTheMenuFont)
{
    // Three labels: one with '&' inside, one starting with '&', and one plain. They sit at Dante
    // in 0, Analog out 1 and AES/EBU in 3.
    mem.setLabel(PA::InPatchDanteDescript, 0, "Vox&Gtr");
    mem.setLabel(PA::OutPatchAnalogDescript, 1, "&Send");
    mem.setLabel(PA::InPatchAesDescript, 3, "Desk");
    QMenu menu;
    // An unusual point size (23) on the parent menu shows whether each sub-menu takes over the
    // parent's font.
    QFont font = menu.font();
    font.setPointSize(23);
    menu.setFont(font);
    RoutingActionMap actions;
    // The builders are called directly with current -1 and no wizard. Only the second AES/EBU call
    // passes true.
    addMenuDante(&menu, &actions, 0, &mem, -1, false, nullptr);
    addMenuAnalogOut(&menu, &actions, &mem, -1, false, nullptr);
    addMenuAES_EBU(&menu, &actions, &mem, -1, false, nullptr);
    addMenuAES_EBU(&menu, &actions, &mem, -1, true, nullptr); // a second call adds a second sub-menu
    const QList<QAction*> top = menu.actions();
    // Five sub-menus: Dante adds two (top[2] is the Analog one), Analog adds one, and each AES/EBU
    // call adds one.
    ASSERT_EQ(top.size(), 5);
    for (QAction* a : top) {
        EXPECT_EQ(a->menu()->font().pointSize(), 23);
    }
    // "&&" shows as one '&' and is no mnemonic.
    EXPECT_EQ(top[0]->menu()->actions()[0]->text(), "Vox&&Gtr");
    // A label starting with '&' is escaped the same way.
    EXPECT_EQ(top[2]->menu()->actions()[1]->text(), "&&Send");
    // A label without '&' is shown unchanged.
    EXPECT_EQ(top[3]->menu()->actions()[3]->text(), "Desk");
    // In the second AES/EBU sub-menu, built with true, index 3 shows its default name instead of
    // the "Desk" label.
    EXPECT_EQ(top[4]->menu()->actions()[3]->text(), "AES/EBU In 04");
    // The map holds one entry per leaf: 64 Dante inputs, 8 Analog outputs and 16 for each AES/EBU
    // sub-menu.
    EXPECT_EQ(int(actions.size()), 64 + 8 + 16 + 16);
}

// Appends "*" to an entry's text when its ID is in the input or output set, and names alternate
// speaker outputs "Wizard n".
class FakeWizard : public IWizardRoutingMarks
{
public:
    std::set<int> inputs, outputs;
    void setEntryedInputMenuIDToMark(int id, QString& text) override
    {
        if (inputs.count(id)) {
            text += "*";
        }
    }
    void setEntryedMenuIDToMark(int id, QString& text) override
    {
        if (outputs.count(id)) {
            text += "*";
        }
    }
    QString getAltSpkOutLabel(int n) override { return QStringLiteral("Wizard %1").arg(n); }
};

TEST_F(RoutingMenuBuildersTest, AWizardMarksTakenIDsAndNamesTheDirectOutputs)
{
    FakeWizard wizard;
    // Inputs 25 and 26 mark Dante In 01 and 02, 105 marks PFL Bus Out, and 213 marks Wizard 0. The
    // expected list shows 140 stays unmarked. Outputs 27 and 1 mark Dante Out 03 and Analog Out 1.
    wizard.inputs = {25, 26, 105, 213, 140};
    wizard.outputs = {27, 1};
    QMenu menu;
    RoutingActionMap actions;
    // Current ID 25 is marked as well as ticked.
    AbstractMenuModule::addMenuMonitorSource(&menu, &actions, 0, &mem, 25, true, &wizard);
    AbstractMenuModule::addMenuOutput(&menu, &actions, 0, &mem, 0, true, &wizard);
    addMenuDownMixMeterOut(&menu, &actions, 0); // no mark on meter outputs
    QStringList marked;
    std::map<QString, int> idOf;
    // idOf is keyed by the displayed text, so a marked entry is found under its text with "*".
    for (const auto& [a, id] : actions) {
        if (a->text().endsWith('*')) {
            marked << a->text();
            // Marking an entry leaves it enabled.
            EXPECT_TRUE(a->isEnabled());
        }
        idOf[a->text()] = id;
    }
    marked.sort();
    EXPECT_EQ(marked, QStringList({"Analog Out 1*", "Dante In 01*", "Dante In 02*", "Dante Out 03*",
                                   "PFL Bus Out*", "Wizard 0*"}));
    EXPECT_EQ(idOf["Dante In 01*"], 25);
    // Wizard 5 maps to 218 and Wizard 0 carries mark 213, so the direct outputs take consecutive
    // IDs: 213 + 5 = 218.
    EXPECT_EQ(idOf["Wizard 5"], 218);
    // The shared constant is not altered by a mark.
    QMenu again;
    RoutingActionMap more;
    // Building PFL Bus Out again without a wizard must show the plain name, not the "*" added
    // earlier.
    addMenuPFLBusOut(&again, &more, 0, nullptr);
    EXPECT_EQ(again.actions()[0]->text(), "PFL Bus Out");
}

} // namespace
