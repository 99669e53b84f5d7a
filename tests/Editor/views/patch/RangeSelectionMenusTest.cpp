// The range selection menus driven through the modal responder: menu contents without ticks, the cells
// written in order, locks, and nothing written on a hidden button, a dismissed menu or a rate change.
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

#include "AbstractMenuModule.h"
#include "GuiTest.h"
#include "MenuTree.h"
#include "ModalResponder.h"
#include "PatchAddress.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

using Select = std::function<void(AbstractMenuModule&, QWidget*, QAbstractButton*, IMemAPI*)>;

// The fixture is a shown parent with one button at a fixed spot, the module under test, and a
// responder that answers each modal menu the module opens.
class RangeSelectionMenusTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        parent.resize(300, 200);
        button = new QPushButton("first row", &parent);
        button->setGeometry(5, 5, 100, 20);
        // The button is shown here, and the second test hides it to check that nothing opens.
        parent.show();
    }
    void TearDown() override
    {
        // Every menu that opened must have had a queued answer, and no queued answer may be left
        // over, so a call that should have opened a menu but did not fails here.
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        GuiTest::TearDown();
    }
    QWidget parent;
    QPushButton* button = nullptr;
    AbstractMenuModule module;
    ModalResponder responder;
};

struct Case
{
    const char* name;
    Select select;
    int fs;
    // Each cell is written before the call, so locks and existing values are in place when the
    // module reads them.
    std::vector<std::tuple<int, int, int, int>> cells; // (address, x, y, value) set before
    QString sub, entry;
    // Writes are listed as "address:x:y=value" in the order they happen.
    QStringList writes;
    const char* menu; // the reference menu the range menu shows
};

// In the first case, Analog In 1 is spread over Dante x 0..7 with x 3 locked, so x 3 keeps 77, and
// x 4 gets 5 rather than 4. The two speaker matrix cases differ only in the last flag: with false,
// the row whose input type is set to 1 (x 1) is skipped; with true, it is written. Talkback writes
// run from x 0, y 1 to x 1, y 1, two rows per x.
const Case kCases[] = {
    {"Dante outputs around a locked one",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectDanteSource(p, 0, 8, b, a); },
     0,
     {{PA::OutPatchDanteLock, 3, 0, 1}, {PA::OutPatchDanteOutPatch, 3, 0, 77}},
     "Analog",
     "Analog In 1",
     {"168:0:0=1", "168:1:0=2", "168:2:0=3", "168:4:0=5", "168:5:0=6", "168:6:0=7", "168:7:0=8"},
     "OutputSource"},
    {"AES/EBU outputs at index 4 stop at the last Dante input",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectAES_EBUSource(p, 0, 4, b, a); },
     4,
     {},
     "Dante1-16",
     "Dante In 14",
     {"165:0:0=38", "165:1:0=39", "165:2:0=40"},
     "OutputSource"},
    {"Analog outputs with the oscillator",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectAnalogSource(p, 5, 3, b, a); },
     0,
     {{PA::OutPatchAnalogLock, 6, 0, 1}},
     "",
     "Oscillator",
     {"162:5:0=180", "162:7:0=180"},
     "OutputSource"},
    {"speaker matrix inputs of an advanced user",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectSpeakerSource(p, 0, 4, b, a, false, false); },
     0,
     {{PA::SpProcMtrxInType, 1, 0, 1}},
     "AES/EBU",
     "AES/EBU In 01",
     {"157:0:0=9", "157:2:0=11", "157:3:0=12"},
     "SpeakerSource"},
    {"speaker matrix inputs of the administrator",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectSpeakerSource(p, 0, 4, b, a, false, true); },
     0,
     {{PA::SpProcMtrxInType, 1, 0, 1}},
     "AES/EBU",
     "AES/EBU In 01",
     {"157:0:0=9", "157:1:0=10", "157:2:0=11", "157:3:0=12"},
     "SpeakerSource"},
    {"direct speaker sends ignore the input types",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectSpeakerSource(p, 1, 2, b, a, true, true); },
     0,
     {{PA::SpProcMtrxInType, 1, 0, 1}},
     "Monitor Matrix Meter Out",
     "Meter Out31",
     {"150:1:0=138", "150:2:0=139"},
     "SpeakerSource"},
    {"talkback rows 1..3",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectTbMicSource(p, 0, 1, 3, b, a); },
     0,
     {},
     "Dante1-32",
     "Dante In 01",
     {"148:0:1=25", "148:1:0=26", "148:1:1=27"},
     "TbMicSource"},
    {"channel strip B rows 2..4",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectChannelStripSource(p, 2, 3, 1, b, a); },
     0,
     {{PA::ChProcInInPatch, 3, 0, 44}, {PA::ChProcInInPatch, 3, 1, 44}},
     "",
     "---",
     {"152:2:1=0", "152:3:1=0", "152:4:1=0"},
     "ChannelStripSource"},
    {"monitor inputs with the PFL bus",
     [](auto& m, auto* p, auto* b, auto* a) { m.multiSelectMonitorSource(p, 30, 2, b, a); },
     2,
     {},
     "",
     "PFL Bus Out",
     {"155:30:0=105", "155:31:0=105"},
     "MonitorSource"},
};

// The reference tree with every tick removed: what a range menu must show.
QStringList untickedReference(const char* name, int fs)
{
    // leaves is filled by referenceMenu but not used afterwards.
    int leaves = 0;
    QStringList lines = referenceMenu(QString::fromLatin1(name), fs, &leaves);
    for (QString& line : lines) {
        // IDs are stripped and every ticked entry becomes unticked, so the expected lines differ
        // from the reference only where the reference marked the current choice.
        line.replace(QRegularExpression(" id=\\d+"), QString());
        line.replace("checkable=1 checked=1", "checkable=0 checked=0");
    }
    return lines;
}

TEST_F(RangeSelectionMenusTest, ChoiceIsSpreadOverTheRowsWithoutATickInTheMenu)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RoutingTestMemory m;
        // The rate decides which blocks exist, so menu contents and the cells written both depend
        // on it.
        m.setFs(c.fs);
        // Every row holds something, so a tick would show if one were made.
        for (int x = 0; x < 8; ++x) {
            m.set(PA::OutPatchDanteOutPatch, x, 0, 25 + x);
        }
        m.set(PA::MonMtrxMtrxInInPatch, 30, 0, 105);
        for (auto [address, x, y, value] : c.cells) {
            m.set(address, x, y, value);
        }
        QStringList dump;
        // The answer is queued before the call because the call blocks in a modal menu;
        // chooseEntry also fills dump with the lines of the menu it saw.
        responder.respond(chooseEntry(c.sub, c.entry, &dump));
        c.select(module, &parent, button, &m);
        EXPECT_EQ(m.writeLog(), c.writes);
        // Only sub-menu titles and top-level entries are seen in the open menu; compare those.
        QStringList expected;
        for (const QString& line : untickedReference(c.menu, c.fs)) {
            // Indented lines are nested entries, which are not compared.
            if (!line.startsWith(' ')) {
                expected << line;
            }
        }
        QStringList shown;
        for (const QString& line : dump) {
            if (!line.startsWith(' ')) {
                shown << line;
            }
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(RangeSelectionMenusTest, NothingIsWrittenOnAHiddenButtonADismissedMenuOrARateChange)
{
    RoutingTestMemory m;
    m.setFs(0);
    // With the button hidden, neither call may open a menu or read memory.
    button->hide();
    module.multiSelectDanteSource(&parent, 0, 4, button, &m);
    module.multiSelectTbMicSource(&parent, 0, 0, 4, button, &m);
    EXPECT_TRUE(responder.seen().isEmpty());
    EXPECT_TRUE(m.reads().empty());
    button->show();

    // Each dismissed menu needs its own queued answer; the check on writes at the end covers both
    // calls.
    responder.respond(dismissMenu());
    module.multiSelectMonitorSource(&parent, 0, 8, button, &m);
    responder.respond(dismissMenu());
    module.multiSelectSpeakerSource(&parent, 0, 8, button, &m, false, false);

    // The processor changes its rate while the menu is open: the choice was made from blocks that no
    // longer hold, so it is dropped.
    responder.respond([&](QWidget* w) {
        // The rate is changed to 4 inside the responder, so the change happens while the menu is
        // open and before the entry is chosen.
        m.changeValue(PA::DevFsInfo, 0, 0, 4);
        chooseEntry("Dante33-64", "Dante In 40")(w);
    });
    module.multiSelectAnalogSource(&parent, 0, 8, button, &m);
    // m is shared by all four calls, so a single write from any of them fails this check.
    EXPECT_TRUE(m.writes().empty());
    // No menu may remain as a child of the parent after it closes.
    EXPECT_TRUE(parent.findChildren<QMenu*>().isEmpty());
}

} // namespace
