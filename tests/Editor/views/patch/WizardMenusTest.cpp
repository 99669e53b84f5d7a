// The setup wizard's three menus: their trees with the wizard's marks and default names against the
// checked-in reference, the ID they return, and a memory they never touch.
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtCore/QCryptographicHash>
#include <functional>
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

// The taken IDs and direct output names the reference trees were made with.
class FixedWizard : public IWizardRoutingMarks
{
public:
    // IDs that get a '*' appended through setEntryedInputMenuIDToMark; the reference trees expect
    // exactly these marks on the input side.
    std::set<int> inputs{25, 26, 90, 105, 180, 214};
    // IDs marked through setEntryedMenuIDToMark, used for the output side; an ID in both sets,
    // such as 25, is marked by whichever hook the menu calls.
    std::set<int> outputs{1, 2, 25, 57};
    void setEntryedInputMenuIDToMark(int id, QString& text) override
    {
        if (inputs.count(id)) {
            text += '*';
        }
    }
    void setEntryedMenuIDToMark(int id, QString& text) override
    {
        if (outputs.count(id)) {
            text += '*';
        }
    }
    QString getAltSpkOutLabel(int n) override
    {
        // The first two indices become "Speaker Set B 1" and "Speaker Set B 2", and later ones
        // count again from 1: n = 2 gives "Direct SPK Out 1", n = 5 gives "Direct SPK Out 4".
        return n < 2 ? QStringLiteral("Speaker Set B %1").arg(n + 1)
                     : QStringLiteral("Direct SPK Out %1").arg(n - 1);
    }
};

using Select = std::function<int(AbstractMenuModule&, QWidget*, int, QAbstractButton*, IMemAPI*, int,
                                 IWizardRoutingMarks*)>;

// Member-function pointers stored as Select, so each call passes the module first, then parent,
// rate index, button, memory, current ID and marks.
const std::pair<const char*, Select> kMenus[] = {
    {"WizardMonitorSource", &AbstractMenuModule::selectWizardMonitorSource},
    {"WizardOutput", &AbstractMenuModule::selectWizardOutput},
    {"WizardTbMicSource", &AbstractMenuModule::selectWizardTbMicSource},
};

class WizardMenusTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        parent = new QWidget;
        button = new QPushButton(QStringLiteral("---"), parent);
        // The menus are given a button with a fixed place and size, so the dumps do not depend on
        // layout.
        button->setGeometry(10, 20, 128, 16);
        // Labels the wizard must not show, and patch cells it must not change.
        for (int n = 0; n < 64; ++n) {
            mem.setLabel(PA::InPatchDanteDescript, n, "Vox" + std::to_string(n));
            mem.setLabel(PA::OutPatchDanteDescript, n, "Spk" + std::to_string(n));
        }
        for (int n = 0; n < 8; ++n) {
            mem.setLabel(PA::InPatchAnalogDescript, n, "Mic" + std::to_string(n));
        }
        // Every patch cell still at 0 with a 255 maximum gets a distinct nonzero-looking value
        // from v = (v * 7 + 5) % 219 (3 gives 26, then 187, then 0), so a wizard write of almost
        // any value would change the hash; set assigns cells directly, bypassing setValue.
        int v = 3;
        for (int address : kPatchAddresses) {
            for (int x = 0; x < 64; ++x) {
                for (int y = 0; y < 2; ++y) {
                    if (mem.getValue(address, x, y, nullptr) == 0 && mem.cell(address, x, y).maximum == 255) {
                        mem.set(address, x, y, v = (v * 7 + 5) % 219);
                    }
                }
            }
        }
        mem.setFs(0); // the processor's rate, which the wizard's menus ignore
        parent->show();
    }
    void TearDown() override
    {
        // Deleting parent also deletes button, its Qt child.
        delete parent;
        // Each queued answer must have been consumed, and no modal widget may have appeared
        // without one.
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        GuiTest::TearDown();
    }
    QByteArray patchCrc()
    {
        // Each value is hashed as decimal text followed by a comma, so that "1","23" and "12","3"
        // give different hashes.
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (int address : kPatchAddresses) {
            for (int x = 0; x < 64; ++x) {
                for (int y = 0; y < 2; ++y) {
                    hash.addData(QByteArray::number(mem.getValue(address, x, y, nullptr)) + ',');
                }
            }
        }
        return hash.result();
    }

    static constexpr int kPatchAddresses[] = {
        PA::ComProcTbMicInPatch,      PA::SpProcSubInInPatch,   PA::ChProcInInPatch,
        PA::ChProcInInsertRtnInPatch, PA::MonMtrxMtrxInInPatch, PA::SpProcMtrxInInPatch,
        PA::OutPatchAnalogOutPatch,   PA::OutPatchAesOutPatch,  PA::OutPatchDanteOutPatch,
    };
    RoutingTestMemory mem;
    AbstractMenuModule module;
    FixedWizard wizard;
    ModalResponder responder;
    QWidget* parent = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(WizardMenusTest, TreesAtEveryRateBandMatchTheReference)
{
    const QByteArray before = patchCrc();
    for (const auto& [name, select] : kMenus) {
        // The same current ID 60 is used at each rate index; only the tree is compared, not the
        // tick on it.
        for (int fs : {0, 2, 4}) {
            SCOPED_TRACE(testing::Message() << name << " at fs " << fs);
            int leaves = 0;
            // leaves is filled by referenceMenu but not compared here.
            QStringList expected = referenceMenu(QString::fromLatin1(name), fs, &leaves);
            ASSERT_FALSE(expected.isEmpty());
            // dismissMenu dumps without an action map, so the " id=n" parts of the reference are
            // removed before comparing.
            expected.replaceInStrings(QRegularExpression(QStringLiteral(" id=\\d+")), QString());
            QStringList dump;
            responder.respond(dismissMenu(&dump));
            // Escape closes the menu without a choice, which these menus report as -1.
            EXPECT_EQ(select(module, parent, fs, button, &mem, 60, &wizard), -1);
            EXPECT_EQ(dump, expected);
        }
    }
    EXPECT_EQ(patchCrc(), before);
    // The patch hash shows no value changed; the empty write log shows that nothing was written
    // either, even an unchanged value.
    EXPECT_TRUE(mem.writeLog().isEmpty());
}

TEST_F(WizardMenusTest, TheChosenIdIsReturnedAndNothingWritten)
{
    struct Case
    {
        int menu; // index into kMenus
        int fs, current;
        // Title of the sub-menu holding entry; an empty title picks the entry at top level, as
        // with "---" returning 0.
        const char* sub;
        const char* entry;
        int result;
        const char* checkedTop; // the top-level line that carries the tick, "" for none
    };
    const Case cases[] = {
        // A marked entry can be chosen; its own row's current ID is ticked and marked alike.
        {0, 1, 25, "Dante1-32", "Dante In 02*", 26, "menu \"Dante1-32\""},
        {0, 1, 25, "", "---", 0, "menu \"Dante1-32\""},
        {0, 4, 214, "Direct SPK Out", "Speaker Set B 2*", 214, "menu \"Direct SPK Out\""},
        {0, 4, 0, "Dante1-16", "Dante In 16", 40, "\"---\""},
        {1, 0, 57, "Dante33-64", "Dante Out 33*", 57, "menu \"Dante33-64\""},
        {1, 4, 57, "Analog", "Analog Out 8", 8, ""}, // no entry for 57 at this rate
        {2, 2, 180, "", "Oscillator*", 180, "\"Oscillator*\""},
        {2, 5, 93, "CH Strip Out", "CH Strip Out 4", 92, ""},
    };
    const QByteArray before = patchCrc();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kMenus[c.menu].first << " " << c.entry);
        QStringList dump;
        responder.respond(chooseEntry(QString::fromLatin1(c.sub), QString::fromLatin1(c.entry), &dump));
        EXPECT_EQ(kMenus[c.menu].second(module, parent, c.fs, button, &mem, c.current, &wizard), c.result);
        QStringList ticked;
        for (const QString& line : dump) {
            // Only top-level lines are unindented; the suffix is cut away, so 'menu "Dante1-32"
            // entries=n checkable=1 checked=1' becomes 'menu "Dante1-32"'.
            if (!line.startsWith(' ') && line.endsWith(QLatin1String("checked=1"))) {
                ticked << line.section(QLatin1String(" entries="), 0, 0)
                              .section(QLatin1String(" checkable"), 0, 0);
            }
        }
        // An empty checkedTop means no top-level line may be ticked.
        EXPECT_EQ(ticked, c.checkedTop[0] ? QStringList(QString::fromLatin1(c.checkedTop)) : QStringList());
    }
    // Without a wizard nothing is marked.
    QStringList dump;
    responder.respond(chooseEntry("Dante1-32", "Dante In 01", &dump));
    // Choosing the same entry without marks still returns its ID, 25, and no line of the dump
    // contains a '*'.
    EXPECT_EQ(module.selectWizardMonitorSource(parent, 1, button, &mem, 0, nullptr), 25);
    EXPECT_FALSE(dump.join('\n').contains('*'));
    // No visibility test: a hidden button still opens the menu.
    button->hide();
    responder.respond(dismissMenu());
    EXPECT_EQ(module.selectWizardOutput(parent, 1, button, &mem, 0, &wizard), -1);
    EXPECT_EQ(patchCrc(), before);
    EXPECT_TRUE(mem.writeLog().isEmpty());
}

} // namespace
