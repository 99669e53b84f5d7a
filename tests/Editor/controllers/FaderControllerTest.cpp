// The fader's handle drag, double-click jump, wheel and Ctrl-click, in its fixed pixel geometry.
#include <QApplication>

#include "FaderController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"

namespace {

class FaderControllerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The tests rely on this size: the value line sits at y 9 for the maximum and y 206 for
        // the minimum, and x 18 is the centre column.
        fader.resize(36, 215);
    }
    // valueLine() is a double; it is truncated to compare with whole-pixel positions.
    int line() const { return int(fader.valueLine()); }
    // Members are destroyed in reverse order of declaration, so mem is destroyed after the fader.
    FakeMemAPI mem; // outlives the fader bound to it
    FaderController fader;
};

TEST_F(FaderControllerTest, HandleGapMarksTheValueLine)
{
    EXPECT_EQ(fader.maximumValue(), 255);
    // The handle is white above and below a one-pixel gap on the value line.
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
    // The press lands 5 pixels above the line and the move ends 5 below it, so the line moves by
    // the full 10 pixels and the grab offset is kept.
    InputEvents::press(&fader, QPoint(18, y - 5));
    InputEvents::move(&fader, QPoint(18, y + 5));
    EXPECT_EQ(line(), y + 10);
    // y -100 lies far above the top, and the value clamps at the maximum 255.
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
    // A press 20 pixels below the line misses the handle, so the following move does not drag.
    InputEvents::press(&fader, QPoint(18, y + 20));
    InputEvents::move(&fader, QPoint(18, y + 40));
    EXPECT_EQ(fader.value(), 128);
    InputEvents::release(&fader, QPoint(18, y + 40));
    // A double-click jumps to the value under the pointer: 206 is the bottom (0) and 9 the top
    // (255).
    InputEvents::doubleClick(&fader, QPoint(18, 206));
    EXPECT_EQ(fader.value(), 0);
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    EXPECT_EQ(fader.value(), 255);
}

TEST_F(FaderControllerTest, CtrlClickOnTheHandleWritesTheDefault)
{
    fader.setDefaultValue(200);
    fader.setValue(100);
    // This press is 40 pixels off the handle, so the value stays 100.
    InputEvents::press(&fader, QPoint(18, line() + 40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(fader.value(), 100);
    // On the handle, Ctrl plus Shift writes the default 200.
    InputEvents::press(&fader, QPoint(18, line()), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fader.value(), 200);
}

TEST_F(FaderControllerTest, WheelStepsInsideAndFocusesAlways)
{
    fader.show();
    QApplication::setActiveWindow(&fader);
    fader.setValue(10);
    // Two half notches add up to one step, 10 to 11.
    InputEvents::wheel(&fader, 60);
    InputEvents::wheel(&fader, 60);
    EXPECT_EQ(fader.value(), 11);
    fader.clearFocus();
    // x 100 lies outside the 36-pixel-wide fader, so the value does not step, yet the fader still
    // takes focus.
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
    // The cell is at x index 3; setAddressX(3) below makes writes go there.
    FakeMemAPI::Cell& c = mem.cell(40, 3, 0);
    c.maximum = 1023;
    c.value = 0;
    fader.setMemAPI(&mem);
    fader.setAddressName("SMD_ITEM_UID_FaderLv");
    fader.setAddressX(3);
    // A double-click at the top writes the cell maximum, 1023.
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    ASSERT_FALSE(mem.writes().empty());
    EXPECT_EQ(mem.writes().back().value, 1023);
    EXPECT_EQ(mem.writes().back().x, 3);
}

TEST_F(FaderControllerTest, EmptyRangeKeepsTheHandleAtTheBottom)
{
    fader.setMaximumValue(0);
    fader.grab();
    // With maximum 0 the range is empty, and the line stays at the bottom, 206.
    EXPECT_EQ(line(), 206);
    InputEvents::doubleClick(&fader, QPoint(18, 9));
    EXPECT_EQ(fader.value(), 0);
}

// A processor value that is no step of the fader's table (-5.5 dB, +8 dB) shows at the nearest step; the
// value label keeps the exact value, and the wheel moves on from the step shown.
TEST_F(FaderControllerTest, OffTableValueShowsAtTheNearestStep)
{
    const int kFaderLevel = 113; // channel fader level, 0.1 dB
    VeskMemAPI api;
    ParameterTable* table = VeskMemAPI::s_prmTbl.getTbl(kFaderLevel);
    ASSERT_NE(nullptr, table);
    FaderController bound;
    bound.resize(36, 215);
    bound.setMemAPI(&api);
    bound.setAddressName(QStringLiteral("SMD_ITEM_UID_ChProcInFaderLevel"));
    TextLabelController label;
    label.setMemAPI(&api);
    label.setAddressName(QStringLiteral("SMD_ITEM_UID_ChProcInFaderLevel"));
    struct Case
    {
        int stored;
        int nearest;
        const char* text;
    };
    // Each case stores a value in tenths of a dB, names the step the fader must show (-55 shows at
    // -56, 80 at 79, and -50 is exact), and gives the text the label must keep.
    for (const Case& c : {Case{-55, -56, "-5.5"}, Case{80, 79, "8.0"}, Case{-50, -50, "-5.0"}}) {
        ASSERT_TRUE(api.setValue(kFaderLevel, 0, 0, c.stored, false));
        const int index = table->fromMemAPIValue(c.nearest);
        // The expected line is the bottom of travel, raised by the index's share of the range
        // times the travel length.
        const double expected = FaderController::kTravelBottom - double(index - bound.minimumValue()) *
                                                                     FaderController::kTravelLength /
                                                                     bound.getRangeValue();
        EXPECT_DOUBLE_EQ(expected, bound.valueLine()) << c.stored;
        EXPECT_TRUE(label.string().contains(QString::fromLatin1(c.text)))
            << c.stored << " " << label.string().toStdString();
    }
    // One wheel step up from -5.5 dB lands on the step above the one shown.
    ASSERT_TRUE(api.setValue(kFaderLevel, 0, 0, -55, false));
    // One 120-unit notch from the shown step -56 lands on the next table step, -54, not on a step
    // reached from the stored -55.
    InputEvents::wheel(&bound, 120);
    EXPECT_EQ(table->fromMemAPIValue(-54), bound.value());
}

} // namespace
