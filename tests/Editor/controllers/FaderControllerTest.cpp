// The fader's handle drag, double-click jump, wheel and Ctrl-click, in its fixed pixel geometry.
#include <QApplication>

#include "FaderController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "InputEvents.h"

namespace {

class FaderControllerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        fader.resize(36, 215);
    }
    int line() const { return int(fader.valueLine()); }
    FakeMemAPI mem; // outlives the fader bound to it
    FaderController fader;
};

TEST_F(FaderControllerTest, HandleGapMarksTheValueLine)
{
    EXPECT_EQ(fader.maximumValue(), 255);
    auto isWhite = [&](int y) { return fader.grab().toImage().pixelColor(18, y) == QColor(Qt::white); };
    fader.setValue(255);
    EXPECT_TRUE(isWhite(8));
    EXPECT_FALSE(isWhite(9));
    EXPECT_TRUE(isWhite(10));
    fader.setValue(0);
    EXPECT_TRUE(isWhite(205));
    EXPECT_FALSE(isWhite(206));
    EXPECT_TRUE(isWhite(207));
}

TEST_F(FaderControllerTest, DraggingTheHandleKeepsTheGrabOffset)
{
    fader.setValue(128);
    const int y = line();
    InputEvents::press(&fader, QPoint(18, y - 5));
    InputEvents::move(&fader, QPoint(18, y + 5));
    EXPECT_EQ(line(), y + 10);
    InputEvents::move(&fader, QPoint(18, -100));
    EXPECT_EQ(fader.value(), 255);
    InputEvents::release(&fader, QPoint(18, -100));
    // After the release moves change nothing.
    InputEvents::move(&fader, QPoint(18, 150), Qt::NoButton);
    EXPECT_EQ(fader.value(), 255);
}

TEST_F(FaderControllerTest, PressAwayFromTheHandleDoesNothingButDoubleClickJumps)
{
    fader.setValue(128);
    const int y = line();
    InputEvents::press(&fader, QPoint(18, y + 20));
    InputEvents::move(&fader, QPoint(18, y + 40));
    EXPECT_EQ(fader.value(), 128);
    InputEvents::release(&fader, QPoint(18, y + 40));
    InputEvents::doubleClick(&fader, QPoint(18, 206));
    EXPECT_EQ(fader.value(), 0);
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    EXPECT_EQ(fader.value(), 255);
}

TEST_F(FaderControllerTest, CtrlClickOnTheHandleWritesTheDefault)
{
    fader.setDefaultValue(200);
    fader.setValue(100);
    InputEvents::press(&fader, QPoint(18, line() + 40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(fader.value(), 100);
    InputEvents::press(&fader, QPoint(18, line()), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fader.value(), 200);
}

TEST_F(FaderControllerTest, WheelStepsInsideAndFocusesAlways)
{
    fader.show();
    QApplication::setActiveWindow(&fader);
    fader.setValue(10);
    InputEvents::wheel(&fader, 60);
    InputEvents::wheel(&fader, 60);
    EXPECT_EQ(fader.value(), 11);
    fader.clearFocus();
    InputEvents::wheel(&fader, 120, Qt::NoModifier, QPoint(100, 10));
    EXPECT_EQ(fader.value(), 11);
    EXPECT_TRUE(fader.hasFocus());
    fader.setEnabled(false);
    InputEvents::wheel(&fader, 120);
    EXPECT_EQ(fader.value(), 11);
}

TEST_F(FaderControllerTest, BoundFaderWritesThroughTheMemory)
{
    mem.defineAddress(40, "SMD_ITEM_UID_FaderLv");
    FakeMemAPI::Cell& c = mem.cell(40, 3, 0);
    c.maximum = 1023;
    c.value = 0;
    fader.setMemAPI(&mem);
    fader.setAddressName("SMD_ITEM_UID_FaderLv");
    fader.setAddressX(3);
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    ASSERT_FALSE(mem.writes().empty());
    EXPECT_EQ(mem.writes().back().value, 1023);
    EXPECT_EQ(mem.writes().back().x, 3);
}

TEST_F(FaderControllerTest, EmptyRangeKeepsTheHandleAtTheBottom)
{
    fader.setMaximumValue(0);
    fader.grab();
    EXPECT_EQ(line(), 206);
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    EXPECT_EQ(fader.value(), 0);
}

} // namespace
