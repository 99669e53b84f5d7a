// The page and the key panel over the real parameter memory: the address names they use exist, the
// memory's relation rules make a source selection exclusive, REF and the SPL colour work in real units,
// and user keys execute their functions and follow the snapshot library.
#include <QTest>
#include <memory>
#include <set>

#include "ColorPushButtonController.h"
#include "CustomSection.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "MonitorControlTab.h"
#include "MonitorMemory.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"

namespace {

// Real memory names carry the SMD_ITEM_UID_ prefix, so tests pass only the bare item name;
// MonitorMemory::define registers its fake cells under the same prefix.
int address(const VeskMemAPI& api, const char* name)
{
    return api.getAddress(std::string("SMD_ITEM_UID_") + name);
}

// Google Test builds a new fixture for every test, so each test starts from a freshly constructed
// memory and no value carries over between tests.
class MonitorRealMemoryTest : public GuiTest
{
protected:
    VeskMemAPI memory;
};

// Pins each enum number in MonitorMemory to the address the real memory reports for the same name,
// so tests running on the fake memory address the same cells.
TEST_F(MonitorRealMemoryTest, NamedAddressesAreTheMemorysOwn)
{
    struct Case
    {
        const char* name;
        int number;
    } cases[] = {
        {"MonMtrxMainMonSourceSel", MonitorMemory::MainMonSourceSel},
        {"MonMtrxMainMonSourceSourceLabel", MonitorMemory::MainMonSourceSourceLabel},
        {"MonMtrxMainMonSourceFormat", MonitorMemory::MainMonSourceFormat},
        {"MonMtrxCueSourceSel", MonitorMemory::CueSourceSel},
        {"MonMtrxHpMainMonSourceSel", MonitorMemory::HpMainMonSourceSel},
        {"MonMtrxHpCueSourceSel", MonitorMemory::HpCueSourceSel},
        {"MonMtrxCueOutFormat", MonitorMemory::CueOutFormat},
        {"MonMtrxMainMonSourceSumForGui", MonitorMemory::MainMonSourceSumForGui},
        {"MonMtrxHpMainMonSourceSum", MonitorMemory::HpMainMonSourceSum},
        {"MonProcMainMonOutLevel", MonitorMemory::MainMonOutLevel},
        {"MonProcHpLevel", MonitorMemory::HpLevel},
        {"MonProcMainMonOutLevelForRecall", MonitorMemory::MainMonOutLevelForRecall},
        {"MonProcMainMonRefLevel", MonitorMemory::MainMonRefLevel},
        {"MonProcMainMonSplOffsetLevel", MonitorMemory::MainMonSplOffsetLevel},
        {"MonProcMainMonDimLevel", MonitorMemory::MainMonDimLevel},
        {"MonProcMainMonDimOnForGui", MonitorMemory::MainMonDimOnForGui},
        {"MonProcMainMonDimOnForTb", MonitorMemory::MainMonDimOnForTb},
        {"MonProcMainMonOnCommonForGui", MonitorMemory::MainMonOnCommonForGui},
        {"MonProcHpOn", MonitorMemory::HpOn},
        {"MonProcMainMonDMixInt", MonitorMemory::MainMonDMixInt},
        {"ComProcGpiInFunc", MonitorMemory::GpiInFunc},
        {"ComProcGpiInTrig", MonitorMemory::GpiInTrig},
        {"ComProcGpiOutFunc", MonitorMemory::GpiOutFunc},
        {"ComProcGpiOutBehave", MonitorMemory::GpiOutBehave},
        {"ComProcSlsAutoCut", MonitorMemory::SlsAutoCut},
        {"MonMtrxMainMonOutFormat", MonitorMemory::MainMonOutFormat},
        {"MonMtrxSlsOutFormat", MonitorMemory::SlsOutFormat},
        {"SpProcFormat", MonitorMemory::SpFormat},
        {"SpProcMtrxInType", MonitorMemory::SpMtrxInType},
        {"UserAssignFunction", MonitorMemory::UserAssignFunction},
        {"UserAssignLabel", MonitorMemory::UserAssignLabel},
        {"UserAssignColor", MonitorMemory::UserAssignColor},
        {"DevFsInfo", MonitorMemory::DevFsInfo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(address(memory, c.name), c.number) << c.name;
    }
    // The UserAssignable name has no SMD_ prefix, so it is looked up directly rather than through
    // address().
    EXPECT_EQ(memory.getAddress("ITEM_UID_UserAssignable"), MonitorMemory::UserAssignable);
}

TEST_F(MonitorRealMemoryTest, SelectingASourceWithSumOffIsExclusive)
{
    const int format = address(memory, "MonMtrxMainMonSourceFormat");
    const int selection = address(memory, "MonMtrxMainMonSourceSel");
    MonitorControlTab tab(nullptr, nullptr, &memory);
    // Controls only read and write memory once they hold the API, so binding comes before any
    // value is set or button clicked.
    MonitorMemory::bindControls(&tab, &memory);
    processEvents();
    // Setting the format of sources 1 and 3 to 1 enables their buttons; QAbstractButton::click
    // does nothing on a disabled button, so the assertion stops the test before the clicks could
    // silently miss.
    for (int x : {1, 3}) {
        memory.setValue(format, x, 0, 1);
        ASSERT_TRUE(tab.getMonitorSourceButton(x)->isEnabled()) << x;
    }
    // With the sum switch at 0, the memory's relation rules turn a second selection into a
    // replacement: clicking 3 after 1 must leave only 3 set.
    memory.setValue(address(memory, "MonMtrxMainMonSourceSumForGui"), 0, 0, 0);
    tab.getMonitorSourceButton(1)->click();
    tab.getMonitorSourceButton(3)->click();
    std::set<int> on;
    // All eight selection columns are scanned, so a stray selection anywhere else also fails.
    for (int x = 0; x < 8; ++x) {
        if (memory.getValue(selection, x, 0, nullptr) != 0) {
            on.insert(x);
        }
    }
    EXPECT_EQ(on, std::set<int>{3});
    // The buttons must follow memory, not just their own clicks: button 1 was clicked on yet is
    // expected off.
    EXPECT_FALSE(tab.getMonitorSourceButton(1)->isChecked());
    EXPECT_TRUE(tab.getMonitorSourceButton(3)->isChecked());
}

TEST_F(MonitorRealMemoryTest, RefRecallAndSplColourInMemoryUnits)
{
    const int level = address(memory, "MonProcMainMonOutLevel");
    const int ref = address(memory, "MonProcMainMonRefLevel");
    MonitorControlTab tab(nullptr, nullptr, &memory);
    MonitorMemory::bindControls(&tab, &memory);
    processEvents();
    // Both levels are indexes of the same level table.
    memory.setValue(level, 0, 0, 300);
    memory.setValue(ref, 0, 0, 350);
    // Pressing REF copies the reference index into the output level, so 300 becomes 350.
    auto* button = tab.findChild<ColorPushButtonController*>("m_pRefButton");
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(memory.getValue(level, 0, 0, nullptr), 350);

    // The recall copy is in 0.1 dB: an offset that makes the sum exactly 400 is in range; lowering the
    // level alone (no offset change) recolours the display.
    memory.setValue(level, 0, 0, 300);
    // Read after the level is set to 300, so the offset below is computed from the current recall
    // copy rather than from a hard-coded dB value.
    const int recall = memory.getValue(address(memory, "MonProcMainMonOutLevelForRecall"), 0, 0, nullptr);
    // Looks the edit up on each call, so every check sees the palette as it stands after the
    // latest write.
    auto colour = [&tab] {
        return tab.findChild<TextEditController*>("m_pSPLLevelEdit")->palette().color(QPalette::WindowText);
    };
    // Offset plus recall comes to exactly 400, which must count as in range, while one level index
    // lower (299) must count as low.
    memory.setValue(address(memory, "MonProcMainMonSplOffsetLevel"), 0, 0, 400 - recall);
    EXPECT_EQ(colour(), MonitorControlTab::kSplInRange);
    memory.setValue(level, 0, 0, 299);
    EXPECT_EQ(colour(), MonitorControlTab::kSplLow);
    memory.setValue(level, 0, 0, 511); // the top of the table, +12.0 dB
    EXPECT_EQ(colour(), MonitorControlTab::kSplInRange);
    // With the recall copy at +12.0 dB, 120 in 0.1 dB, an offset of 1081 makes the sum 1201, just
    // past the in-range end, so the colour turns high.
    memory.setValue(address(memory, "MonProcMainMonSplOffsetLevel"), 0, 0, 1201 - 120);
    EXPECT_EQ(colour(), MonitorControlTab::kSplHigh);
}

TEST_F(MonitorRealMemoryTest, KeysExecuteTheirFunctionsAndFollowTheSnapshotLibrary)
{
    const int function = address(memory, "UserAssignFunction");
    const int colour = address(memory, "UserAssignColor");
    CustomSection section(nullptr, nullptr, &memory);
    MonitorMemory::bindControls(&section, &memory);
    // Rows 0..2 of UserAssignColor hold a key's three colour components: key 0 gets 200 in each,
    // key 1 gets 100, read back at the end as QColor(100, 100, 100).
    for (int y = 0; y < 3; ++y) {
        memory.setValue(colour, 0, y, 200);
        memory.setValue(colour, 1, y, 100);
    }
    // code(13, 0) puts type 13 in the upper 16 bits: 13 << 16 = 851968, index 0.
    memory.setValue(function, 0, 0, MonitorMemory::code(13, 0)); // headphone mute: latching
    memory.setValue(function, 1, 0, MonitorMemory::code(18, 0)); // recall snapshot 1
    ColorPushButtonController* mute = section.key(0);
    ColorPushButtonController* recall = section.key(1);
    ASSERT_FALSE(mute->isHidden());
    ASSERT_TRUE(mute->isCheckable());
    // Key 0's lamp is read before the click; the click must toggle it, and the button is checked
    // exactly when the lamp was off before.
    const int lamp = memory.getValue(MonitorMemory::UserAssignable, 0, 0, nullptr);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_NE(memory.getValue(MonitorMemory::UserAssignable, 0, 0, nullptr), lamp);
    EXPECT_EQ(mute->isChecked(), lamp == 0);

    // While the snapshot library is empty the recall key is disabled and drawn with a fixed dark
    // highlight instead of its configured colour.
    EXPECT_FALSE(recall->isEnabled());
    EXPECT_EQ(recall->palette().color(QPalette::Highlight), QColor(0x32, 0x3c, 0x44));
    {
        // The unique_ptr owns the returned manager and deletes it when the block ends, before
        // events are processed.
        std::unique_ptr<ISnapshotManager> library(memory.getSceneIF()->getSnapshotIF());
        ASSERT_TRUE(library);
        ASSERT_TRUE(library->store(0));
    }
    processEvents();
    EXPECT_TRUE(recall->isEnabled());
    EXPECT_EQ(recall->palette().color(QPalette::Highlight), QColor(100, 100, 100));
}

} // namespace
