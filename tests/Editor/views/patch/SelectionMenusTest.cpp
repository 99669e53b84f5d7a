// The single selection menus and the insert-send destination menu, driven through the modal responder:
// what the menu shows, which boxes appear with which texts, and what is written in which order.
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "AbstractMenuModule.h"
#include "GuiTest.h"
#include "IBusyState.h"
#include "MenuTree.h"
#include "ModalResponder.h"
#include "PatchAddress.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

// isBusy returns the public flag. The busy message is logged into the same timeline the boxes
// write to, so their relative order can be checked. The timeline is not owned and must outlive the
// object.
class FakeBusy : public IBusyState
{
public:
    explicit FakeBusy(QStringList* timeline)
        : m_timeline(timeline)
    {
    }
    bool busy = false;
    bool isBusy() const override { return busy; }
    void showBusyConfirmMessage() override { *m_timeline << "busy message"; }

private:
    QStringList* m_timeline;
};

class SelectionMenusTest : public GuiTest
{
protected:
    // Builds a shown parent whose button sits at (10, 20) with a 17-point font. The menu position
    // and font tests rely on both.
    void SetUp() override
    {
        GuiTest::SetUp();
        parent = new QWidget;
        parent->resize(300, 200);
        button = new QPushButton("source", parent);
        button->setGeometry(10, 20, 120, 24);
        QFont f = button->font();
        f.setPointSize(17);
        button->setFont(f);
        parent->show();
    }
    // The parent is deleted first; a test that deleted it sets it to null. Then every queued
    // answer must have been used, and no modal may have come up without one.
    void TearDown() override
    {
        delete parent;
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        GuiTest::TearDown();
    }
    // A box answer that records "<text> [<buttons>] default=<button>" and whether the box is as the routing
    // menus show them: no parent, no title, the warning icon.
    ModalResponder::Answer box(QMessageBox::StandardButton answer)
    {
        // The answer captures the fixture, so its record goes into the fixture's timeline. A modal
        // that is not a message box is logged as such and closed.
        return [this, answer](QWidget* w) {
            auto* b = qobject_cast<QMessageBox*>(w);
            if (!b) {
                timeline << "not a box";
                w->close();
                return;
            }
            QStringList buttons;
            for (QAbstractButton* x : b->buttons()) {
                // Buttons are written as hex standard-button values and sorted, so the record does
                // not depend on layout order. The default is written in hex, with 0 when none is
                // set.
                buttons << QString::number(int(b->standardButton(x)), 16);
            }
            buttons.sort();
            timeline << QStringLiteral("%1 [%2] default=%3")
                            .arg(b->text(), buttons.join(','))
                            .arg(b->defaultButton() ? int(b->standardButton(b->defaultButton())) : 0, 0, 16);
            EXPECT_EQ(b->parentWidget(), nullptr);
            EXPECT_TRUE(b->windowTitle().isEmpty());
            EXPECT_EQ(b->icon(), QMessageBox::Warning);
            b->button(answer)->click();
        };
    }

    RoutingTestMemory mem;
    AbstractMenuModule module;
    QWidget* parent = nullptr;
    QPushButton* button = nullptr;
    ModalResponder responder;
    QStringList timeline;
};

// Hex strings in the same form box() records, used to build the expected box texts.
const QString kOk = QString::number(int(QMessageBox::Ok), 16);
const QString kCancel = QString::number(int(QMessageBox::Cancel), 16);

TEST_F(SelectionMenusTest, EachPatchPointWritesTheChosenIDIntoItsCell)
{
    using Select = std::function<void(AbstractMenuModule&, QWidget*, QAbstractButton*, IMemAPI*)>;
    // The cell at address/x/y holds current before the call. sub/entry is the path chosen, with an
    // empty sub for a top-level entry, and written is the value expected in that cell.
    struct Case
    {
        const char* name;
        Select select;
        int address, x, y, current, fs;
        QString sub, entry;
        QString checkedTop; // the ticked top-level item, empty for none
        int written;
    };
    // Examples: Analog In 2 writes 2 and "---" writes 0. Re-choosing the ticked AUX 07 still
    // writes 150. Current 60 at band 4 ticks nothing at the top level, and Dante In 16 then writes
    // 40.
    const Case cases[] = {
        {"monitor input", [](auto& m, auto* p, auto* b, auto* a) { m.selectMonitorSource(p, 3, b, a); },
         PA::MonMtrxMtrxInInPatch, 3, 0, 60, 0, "Analog", "Analog In 2", "Dante33-64", 2},
        {"speaker matrix input",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectSpeakerSource(p, 2, b, a, false); },
         PA::SpProcMtrxInInPatch, 2, 0, 0, 0, "Headphone Out", "Headphone Out L", "---", 178},
        {"direct speaker send",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectSpeakerSource(p, 5, b, a, true); },
         PA::SpProcSubInInPatch, 5, 0, 107, 2, "", "Oscillator", "RTB Bus Out", 180},
        {"insert return", [](auto& m, auto* p, auto* b, auto* a) { m.selectReturnSource(p, 7, b, a); },
         PA::ChProcInInsertRtnInPatch, 7, 0, 213, 0, "Direct SPK Out", "Direct SPK Out 6", "Direct SPK Out",
         218},
        {"channel strip input B",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectChannelStripSource(p, 4, 1, b, a); },
         PA::ChProcInInPatch, 4, 1, 181, 4, "SPK Matrix Out", "SPK Matrix Out 16", "SPK Matrix Out", 196},
        {"talkback mic", [](auto& m, auto* p, auto* b, auto* a) { m.selectTbMicSource(p, 1, 0, b, a); },
         PA::ComProcTbMicInPatch, 1, 0, 89, 4, "CH Strip Out", "CH Strip Out 4", "CH Strip Out", 92},
        {"Dante output, none chosen",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectDanteSource(p, 15, b, a); },
         PA::OutPatchDanteOutPatch, 15, 0, 140, 0, "", "---", "Downmix Meter Out", 0},
        {"AES/EBU output, the ticked entry again",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectAES_EBUSource(p, 1, b, a); },
         PA::OutPatchAesOutPatch, 1, 0, 150, 0, "Monitor Matrix Out", "AUX 07", "Monitor Matrix Out", 150},
        {"Analog output holding an ID not offered at the rate",
         [](auto& m, auto* p, auto* b, auto* a) { m.selectAnalogSource(p, 0, b, a); },
         PA::OutPatchAnalogOutPatch, 0, 0, 60, 4, "Dante1-16", "Dante In 16", "", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture memory is shared across cases, so the log and reads are cleared to make each
        // case's single write stand alone.
        mem.clearLog();
        mem.clearReads();
        // Seeding with set is not logged, since only one write is expected after clearing the log.
        mem.set(c.address, c.x, c.y, c.current);
        mem.setFs(c.fs);
        QStringList dump;
        // The queued answer walks the menu to sub/entry and stores the menu's dump for the tick
        // check.
        responder.respond(chooseEntry(c.sub, c.entry, &dump));
        c.select(module, parent, button, &mem);
        EXPECT_EQ(mem.writeLog(),
                  QStringList(QStringLiteral("%1:%2:%3=%4").arg(c.address).arg(c.x).arg(c.y).arg(c.written)));
        QStringList checked;
        for (const QString& line : dump) {
            // Sub-menu entries are indented in the dump, so only unindented lines are top-level
            // ticks.
            if (!line.startsWith(' ') && line.endsWith("checked=1")) {
                checked << line;
            }
        }
        if (c.checkedTop.isEmpty()) {
            EXPECT_TRUE(checked.isEmpty()) << checked.join('\n').toStdString();
        } else {
            ASSERT_EQ(checked.size(), 1);
            // A ticked line quotes its item's title.
            EXPECT_TRUE(checked[0].contains('"' + c.checkedTop + '"')) << checked[0].toStdString();
        }
    }
}

TEST_F(SelectionMenusTest, MenuOpensUnderTheButtonInItsFontAsAChildOfTheCaller)
{
    QPoint at;
    int pointSize = 0;
    QWidget* menuParent = nullptr;
    // The answer records the menu as shown and closes it without a choice.
    responder.respond([&](QWidget* w) {
        at = w->pos();
        pointSize = w->font().pointSize();
        menuParent = w->parentWidget();
        w->close();
    });
    module.selectMonitorSource(parent, 0, button, &mem);
    // The menu opens at the button's bottom-left corner in global coordinates.
    EXPECT_EQ(at, button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_EQ(pointSize, 17);
    EXPECT_EQ(menuParent, parent);
    // No QMenu child is left under the caller, so the menu is gone by the time the selector
    // returns.
    EXPECT_TRUE(parent->findChildren<QMenu*>().isEmpty()); // deleted after the call
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(SelectionMenusTest, HiddenButtonDismissedMenuAndDestroyedCallerWriteNothing)
{
    // With the button hidden, both selectors return without showing a menu or reading memory.
    button->hide();
    mem.clearReads();
    module.selectDanteSource(parent, 0, button, &mem);
    module.selectSendDestination(parent, 0, button, &mem, nullptr);
    EXPECT_TRUE(responder.seen().isEmpty());
    EXPECT_TRUE(mem.reads().empty());
    button->show();

    // dismissMenu closes each menu without a choice; the final check confirms nothing was written.
    responder.respond(dismissMenu());
    module.selectTbMicSource(parent, 0, 0, button, &mem);
    responder.respond(dismissMenu());
    module.selectSendDestination(parent, 0, button, &mem, nullptr);

    // The caller goes away while its menu is open.
    QPointer<QWidget> gone = parent;
    // The caller is deleted while its menu is up; the QPointer shows that it really went away.
    responder.respond([&](QWidget*) { delete parent; });
    module.selectMonitorSource(parent, 0, button, &mem);
    EXPECT_TRUE(gone.isNull());
    // Cleared so TearDown does not delete the parent a second time.
    parent = nullptr;
    EXPECT_TRUE(mem.writes().empty());
}

// One insert-send case: the rate, the send's channel, the cells seeded at y = 0, the menu path and
// box answers, and the timeline and writes expected.
struct SendCase
{
    const char* name;
    int fs, ch;
    std::vector<std::tuple<int, int, int>> cells; // (address, x, value)
    bool busy;
    QString sub, entry;
    std::vector<QMessageBox::StandardButton> answers;
    QStringList timeline; // boxes and the busy message, in order
    QStringList writes;
    QString checked; // the ticked top-level item: "---" when no output carries the send
};

// Short names for the patch and lock cells of the Dante, Analog and AES/EBU outputs.
const int D = PA::OutPatchDanteOutPatch, DL = PA::OutPatchDanteLock, AN = PA::OutPatchAnalogOutPatch,
          ANL = PA::OutPatchAnalogLock, AE = PA::OutPatchAesOutPatch, AEL = PA::OutPatchAesLock;

// The in-use question names the output, offers Ok and Cancel, and defaults to Cancel.
const QString kInUse =
    QStringLiteral("%1 is already used. Continue? [") + kOk + "," + kCancel + "] default=" + kCancel;
// The lock box sets no buttons: Qt gives it its single OK button, taken as default when shown.
const QString kLocked = QStringLiteral("%1 is locked. [") + kOk + "] default=0";

// In the expected writes, 168, 162 and 165 are the Dante, Analog and AES/EBU patch cells, as the
// seeds at D, AN and AE show. Channel 1's send is written as 98. A move clears the old carrier
// before writing the new one. A locked carrier or target shows only the lock box and writes
// nothing. Re-choosing the current carrier writes nothing and shows nothing, even when busy. At
// band 4, value 102 neither makes an output in use nor ticks anything for channel 5.
const SendCase kSendCases[] = {
    {"free Dante output", 0, 1, {}, false, "Dante1-32", "Dante Out 03", {}, {}, {"168:2:0=98"}, "---"},
    {"move from Analog to AES/EBU",
     0,
     1,
     {{AN, 0, 98}},
     false,
     "AES/EBU",
     "AES/EBU Out 02",
     {},
     {},
     {"162:0:0=0", "165:1:0=98"},
     "Analog"},
    {"output in use, Cancel",
     0,
     1,
     {{AN, 0, 98}, {D, 2, 5}},
     false,
     "Dante1-32",
     "Dante Out 03",
     {QMessageBox::Cancel},
     {kInUse.arg("Dante Out 03")},
     {},
     "Analog"},
    {"output in use, Ok",
     0,
     1,
     {{AN, 0, 98}, {D, 2, 5}},
     false,
     "Dante1-32",
     "Dante Out 03",
     {QMessageBox::Ok},
     {kInUse.arg("Dante Out 03")},
     {"162:0:0=0", "168:2:0=98"},
     "Analog"},
    {"another channel's send",
     0,
     1,
     {{D, 2, 97}},
     false,
     "Dante1-32",
     "Dante Out 03",
     {QMessageBox::Ok},
     {kInUse.arg("Dante Out 03")},
     {"168:2:0=98"},
     "---"},
    {"previous locked, none chosen",
     0,
     1,
     {{AN, 0, 98}, {ANL, 0, 1}},
     false,
     "",
     "---",
     {QMessageBox::Ok},
     {kLocked.arg("Analog Out 1")},
     {},
     "Analog"},
    {"previous locked, other output",
     0,
     1,
     {{AN, 0, 98}, {ANL, 0, 1}},
     false,
     "Dante1-32",
     "Dante Out 01",
     {QMessageBox::Ok},
     {kLocked.arg("Analog Out 1")},
     {},
     "Analog"},
    {"previous locked, the same output",
     0,
     1,
     {{AN, 0, 98}, {ANL, 0, 1}},
     false,
     "Analog",
     "Analog Out 1",
     {},
     {},
     {},
     "Analog"},
    {"the same output, unlocked", 0, 1, {{AN, 0, 98}}, true, "Analog", "Analog Out 1", {}, {}, {}, "Analog"},
    {"chosen output locked",
     0,
     1,
     {{AE, 3, 0}, {AEL, 3, 1}},
     false,
     "AES/EBU",
     "AES/EBU Out 04",
     {QMessageBox::Ok},
     {kLocked.arg("AES/EBU Out 04")},
     {},
     "---"},
    {"send beyond the rate counts as free",
     4,
     1,
     {{D, 2, 102}},
     false,
     "Dante1-16",
     "Dante Out 03",
     {},
     {},
     {"168:2:0=98"},
     "---"},
    {"free by rate but locked",
     4,
     1,
     {{D, 2, 102}, {DL, 2, 1}},
     false,
     "Dante1-16",
     "Dante Out 03",
     {QMessageBox::Ok},
     {kLocked.arg("Dante Out 03")},
     {},
     "---"},
    {"the same value in use below index 4",
     3,
     1,
     {{D, 2, 102}},
     false,
     "Dante1-32",
     "Dante Out 03",
     {QMessageBox::Cancel},
     {kInUse.arg("Dante Out 03")},
     {},
     "---"},
    {"duplicate carrier counts as free",
     0,
     1,
     {{D, 0, 98}, {D, 5, 98}},
     false,
     "Dante1-32",
     "Dante Out 06",
     {},
     {},
     {"168:0:0=0", "168:5:0=98"},
     "Dante1-32"},
    {"locked duplicate",
     0,
     1,
     {{D, 0, 98}, {D, 5, 98}, {DL, 5, 1}},
     false,
     "Dante1-32",
     "Dante Out 06",
     {QMessageBox::Ok},
     {kLocked.arg("Dante Out 06")},
     {},
     "Dante1-32"},
    {"send of channel 5 unknown at index 4", 4, 5, {{D, 0, 102}}, false, "", "---", {}, {}, {}, "---"},
    {"none chosen, nothing carries the send", 0, 1, {}, true, "", "---", {}, {}, {}, "---"},
    {"none chosen clears the carrier",
     0,
     1,
     {{AE, 9, 98}},
     false,
     "",
     "---",
     {},
     {},
     {"165:9:0=0"},
     "AES/EBU"},
    {"none chosen while busy", 0, 1, {{AE, 9, 98}}, true, "", "---", {}, {"busy message"}, {}, "AES/EBU"},
    {"busy after Ok",
     0,
     1,
     {{D, 2, 5}},
     true,
     "Dante1-32",
     "Dante Out 03",
     {QMessageBox::Ok},
     {kInUse.arg("Dante Out 03"), "busy message"},
     {},
     "---"},
    {"labelled output in the question",
     0,
     1,
     {{D, 2, 5}},
     false,
     "Dante1-32",
     "Rack & FX",
     {QMessageBox::Cancel},
     {kInUse.arg("Rack & FX")},
     {},
     "---"},
};

TEST_F(SelectionMenusTest, InsertSendDestination)
{
    for (const SendCase& c : kSendCases) {
        SCOPED_TRACE(c.name);
        // A fresh memory per case keeps the seeded cells from leaking between cases.
        RoutingTestMemory m;
        m.setFs(c.fs);
        // Only the "Rack & FX" case labels Dante Out 03; every other case clears the label, so the
        // default name shows.
        m.setLabel(PA::OutPatchDanteDescript, 2, c.entry == "Rack & FX" ? "Rack & FX" : "");
        for (auto [address, x, value] : c.cells) {
            m.set(address, x, 0, value);
        }
        timeline.clear();
        FakeBusy busy(&timeline);
        busy.busy = c.busy;
        QStringList dump;
        // The menu answer is queued first, then the box answers in the order the boxes are
        // expected.
        responder.respond(chooseEntry(c.sub, c.entry, &dump));
        for (QMessageBox::StandardButton b : c.answers) {
            responder.respond(box(b));
        }
        module.selectSendDestination(parent, c.ch, button, &m, &busy);
        EXPECT_EQ(timeline, c.timeline);
        EXPECT_EQ(m.writeLog(), c.writes);
        // Every box answer must be consumed, so a box that never came leaves the case failing.
        EXPECT_EQ(responder.pendingAnswers(), 0);
        QStringList ticked;
        for (const QString& line : dump) {
            if (!line.startsWith(' ') && line.endsWith("checked=1")) {
                // section takes the quoted title from each ticked top-level line.
                ticked << line.section('"', 1, 1);
            }
        }
        // Exactly one top-level item is ticked: the output kind carrying the send, or "---".
        EXPECT_EQ(ticked, QStringList(c.checked));
    }
}

TEST_F(SelectionMenusTest, PreviousDestinationRepatchedWhileTheMenuIsOpenIsLeftAlone)
{
    // Analog Out 1 carries channel 1's send when the menu opens.
    mem.set(AN, 0, 0, 98);
    responder.respond([&](QWidget* w) {
        // The change lands while the menu is open. Analog Out 1 then no longer holds 98, so it is
        // not cleared and only the Dante write is expected.
        mem.changeValue(AN, 0, 0, 3); // another client repatches the output
        chooseEntry("Dante1-32", "Dante Out 01")(w);
    });
    module.selectSendDestination(parent, 1, button, &mem, nullptr);
    EXPECT_EQ(mem.writeLog(), QStringList({"168:0:0=98"}));
    EXPECT_EQ(mem.cell(AN, 0, 0).value, 3);
}

// The output menus look at the lock and the rate again when the menu returns: an output locked meanwhile
// keeps its source, and so does one whose menu was built at another rate (its row may be gone with it).
TEST_F(SelectionMenusTest, OutputLockedOrRateChangedWhileTheMenuIsOpenKeepsItsSource)
{
    using Select = void (AbstractMenuModule::*)(QWidget*, int, QAbstractButton*, IMemAPI*);
    // Each case names the selector and the output row n, and one cell changed while the menu is
    // open. written tells whether Analog In 5 (value 5) still reaches the row.
    struct Case
    {
        const char* name;
        Select select;
        int address, n;
        int injectAddress, injectX, injectValue;
        bool written;
    };
    // Every row starts at source 2 at rate 1. A write is expected only when another output is
    // locked or the reported rate is still 1.
    const Case cases[] = {
        {"Dante locked", &AbstractMenuModule::selectDanteSource, D, 40, DL, 40, 1, false},
        {"Dante row hidden by the rate", &AbstractMenuModule::selectDanteSource, D, 40, PA::DevFsInfo, 0, 2,
         false},
        {"Dante at another rate", &AbstractMenuModule::selectDanteSource, D, 2, PA::DevFsInfo, 0, 0, false},
        {"AES/EBU locked", &AbstractMenuModule::selectAES_EBUSource, AE, 3, AEL, 3, 1, false},
        {"AES/EBU at another rate", &AbstractMenuModule::selectAES_EBUSource, AE, 3, PA::DevFsInfo, 0, 5,
         false},
        {"Analog locked", &AbstractMenuModule::selectAnalogSource, AN, 7, ANL, 7, 1, false},
        {"Analog at another rate", &AbstractMenuModule::selectAnalogSource, AN, 7, PA::DevFsInfo, 0, 3,
         false},
        {"Analog, another output locked", &AbstractMenuModule::selectAnalogSource, AN, 7, ANL, 6, 1, true},
        {"Analog, the same rate reported", &AbstractMenuModule::selectAnalogSource, AN, 7, PA::DevFsInfo, 0,
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingTestMemory m;
        m.setFs(1);
        m.set(c.address, c.n, 0, 2);
        // The answer captures the case and memory by reference; both outlive the synchronous
        // select call.
        responder.respond([&](QWidget* w) {
            m.changeValue(c.injectAddress, c.injectX, 0, c.injectValue);
            chooseEntry("Analog", "Analog In 5")(w);
        });
        (module.*c.select)(parent, c.n, button, &m);
        // A write, when expected, puts 5 into row n of the case's address.
        EXPECT_EQ(m.writeLog(), c.written ? QStringList(QStringLiteral("%1:%2:0=5").arg(c.address).arg(c.n))
                                          : QStringList());
    }
}

} // namespace
