// The knob's dragging, wheel, Ctrl-click, inline editor and arcs, through synthetic input.
#include <QLineEdit>
#include <QSignalSpy>
#include <cmath>

#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "KnobController.h"

namespace {

class KnobControllerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(30, "SMD_ITEM_UID_Gain");
        FakeMemAPI::Cell& c = mem.cell(30, 0, 0);
        c.maximum = 100;
        c.value = 40;
        c.defaultValue = 25;
        knob = new KnobController(&window);
        knob->setGeometry(20, 20, 60, 60);
    }
    void TearDown() override
    {
        delete knob;
        GuiTest::TearDown();
    }
    void bind()
    {
        knob->setMemAPI(&mem);
        knob->setAddress(30);
    }
    // Presses at the centre, moves by (dx, dy) and releases.
    void linearDrag(int dx, int dy)
    {
        const QPoint start(30, 30);
        InputEvents::press(knob, start);
        InputEvents::move(knob, start + QPoint(dx, dy));
        InputEvents::release(knob, start + QPoint(dx, dy));
    }
    QWidget window;
    FakeMemAPI mem;
    KnobController* knob = nullptr;
};

TEST_F(KnobControllerTest, LinearPixelsPerStepFollowTheRange)
{
    knob->setOperationType(KnobController::Linear);
    struct Case
    {
        int maximum, dx, dy, expected;
    } cases[] = {
        {100, 10, 0, 2}, // 600/101 = 5 pixels per step
        {100, 0, -14, 2}, // up counts as positive
        {1, 19, 0, 0}, // 600/2 capped at 20 pixels per step
        {1, 20, 0, 1},    {1000, 7, 0, 7}, // at least one pixel per step
        {100, -10, 0, 0}, // clipped at the minimum
    };
    for (const Case& c : cases) {
        knob->setMaximumValue(c.maximum);
        knob->setValue(0);
        linearDrag(c.dx, c.dy);
        EXPECT_EQ(knob->value(), c.expected) << "range 0.." << c.maximum << " move " << c.dx << "," << c.dy;
    }
}

TEST_F(KnobControllerTest, LinearStepAmountRealignsToTheGrid)
{
    knob->setOperationType(KnobController::Linear);
    knob->setStepAmount(50);
    knob->setMaximumValue(1000);
    knob->setValue(120);
    linearDrag(1, 0);
    EXPECT_EQ(knob->value(), 150);
    knob->setValue(120);
    linearDrag(-1, 0);
    EXPECT_EQ(knob->value(), 100);
    knob->setValue(120);
    linearDrag(0, -2);
    EXPECT_EQ(knob->value(), 200);
}

TEST_F(KnobControllerTest, RotaryDragCoversTheRangeOverTheSpan)
{
    knob->setValue(0);
    // Far from the centre so that whole-pixel positions keep the angle exact to a few hundredths of a degree.
    const QPoint centre(30, 30);
    auto at = [&](double degrees) {
        const double r = degrees * M_PI / 180.0;
        return centre + QPoint(int(std::lround(1000 * std::cos(r))), int(std::lround(1000 * std::sin(r))));
    };
    InputEvents::press(knob, at(90));
    for (int a = 100; a <= 240; a += 10) {
        InputEvents::move(knob, at(a));
    }
    EXPECT_EQ(knob->value(), 50); // 150 of the 300 degrees
    // Turning back past the start clips at the minimum; the overshoot must be turned back first.
    for (int a = 230; a >= -30; a -= 10) {
        InputEvents::move(knob, at(a));
    }
    EXPECT_EQ(knob->value(), 0);
    InputEvents::move(knob, at(0));
    EXPECT_EQ(knob->value(), 0);
    InputEvents::release(knob, at(0));
}

TEST_F(KnobControllerTest, CtrlClickWritesTheDefaultAndCtrlShiftStartsADrag)
{
    bind();
    InputEvents::press(knob, QPoint(30, 30), Qt::LeftButton, Qt::ControlModifier);
    InputEvents::release(knob, QPoint(30, 30), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(knob->value(), 25);
    knob->setOperationType(KnobController::Linear);
    InputEvents::press(knob, QPoint(30, 30), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(knob->value(), 25);
    InputEvents::move(knob, QPoint(40, 30));
    EXPECT_EQ(knob->value(), 27);
    InputEvents::release(knob, QPoint(40, 30));
    // A right-button drag does nothing.
    InputEvents::press(knob, QPoint(30, 30), Qt::RightButton);
    InputEvents::move(knob, QPoint(50, 30), Qt::RightButton);
    EXPECT_EQ(knob->value(), 27);
}

TEST_F(KnobControllerTest, WheelNotchesAddUpAndTurnsResetTheRemainder)
{
    bind();
    InputEvents::wheel(knob, 60);
    EXPECT_EQ(knob->value(), 40);
    InputEvents::wheel(knob, 60);
    EXPECT_EQ(knob->value(), 41);
    InputEvents::wheel(knob, 60);
    InputEvents::wheel(knob, -60);
    EXPECT_EQ(knob->value(), 41);
    InputEvents::wheel(knob, 240);
    EXPECT_EQ(knob->value(), 43); // the -60 left over is dropped when the direction turns
    knob->setEnabled(false);
    InputEvents::wheel(knob, 240);
    EXPECT_EQ(knob->value(), 43);
}

TEST_F(KnobControllerTest, InlineEditorOpensSelectedAndWritesOnlyChangedText)
{
    bind();
    window.show();
    InputEvents::doubleClick(knob, QPoint(30, 30));
    ASSERT_TRUE(knob->isEditing());
    QLineEdit* edit = knob->lineEdit();
    EXPECT_EQ(edit->parentWidget(), &window);
    EXPECT_EQ(edit->text(), "40");
    EXPECT_EQ(edit->selectedText(), "40");
    // Placed over the knob's middle, in window coordinates.
    EXPECT_EQ(edit->geometry(), QRect(20 + (60 - 40) / 2, 20 + (60 - 17) / 2, 40, 17));

    InputEvents::key(edit, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(knob->isEditing());
    EXPECT_TRUE(mem.stringWrites().empty());

    knob->editStart();
    InputEvents::key(edit, Qt::Key_Return);
    processEvents();
    EXPECT_FALSE(knob->isEditing());
    EXPECT_TRUE(mem.stringWrites().empty());

    knob->editStart();
    edit->setText("73");
    InputEvents::key(edit, Qt::Key_Return);
    processEvents();
    ASSERT_EQ(mem.stringWrites().size(), 1u);
    EXPECT_EQ(mem.stringWrites().front().text, "73");
    EXPECT_EQ(knob->value(), 73);
}

TEST_F(KnobControllerTest, HidingWhileEditingCommits)
{
    bind();
    window.show();
    knob->editStart();
    knob->lineEdit()->setText("12");
    knob->hide();
    EXPECT_EQ(knob->value(), 12);
    EXPECT_FALSE(knob->isEditing());
}

TEST_F(KnobControllerTest, EditorDoesNotOutliveTheKnob)
{
    bind();
    window.show();
    knob->editStart();
    QPointer<QLineEdit> edit = knob->lineEdit();
    ASSERT_EQ(edit->parentWidget(), &window);
    delete knob;
    knob = nullptr;
    EXPECT_TRUE(edit.isNull());
}

TEST_F(KnobControllerTest, ArcsShowTheValueShare)
{
    knob->setThick(4);
    QPalette palette = knob->palette();
    palette.setColor(QPalette::Base, Qt::blue);
    palette.setColor(QPalette::Highlight, Qt::red);
    knob->setPalette(palette);
    // Points on the arc (radius 19 around (30, 30)) at screen angles counter-clockwise from 3 o'clock.
    auto colourAt = [&](double degrees) {
        const double r = degrees * M_PI / 180.0;
        const QPoint p(30 + int(std::lround(19 * std::cos(r))), 30 - int(std::lround(19 * std::sin(r))));
        const QColor c = knob->grab().toImage().pixelColor(p);
        // Antialiased edges: the dominant channel tells the arc.
        return c.red() > 200 && c.blue() < 60   ? QColor(Qt::red)
               : c.blue() > 200 && c.red() < 60 ? QColor(Qt::blue)
                                                : c;
    };
    knob->setValue(0);
    EXPECT_EQ(colourAt(90), QColor(Qt::blue));
    knob->setValue(100);
    EXPECT_EQ(colourAt(90), QColor(Qt::red));
    EXPECT_EQ(colourAt(225), QColor(Qt::red));

    knob->setAppearanceType(KnobController::Pan);
    knob->setValue(50);
    EXPECT_EQ(colourAt(90), QColor(Qt::red)); // the 6-degree centre mark
    EXPECT_EQ(colourAt(135), QColor(Qt::blue));
    EXPECT_EQ(colourAt(45), QColor(Qt::blue));
    knob->setValue(51); // still within 3 degrees of the centre
    EXPECT_EQ(colourAt(90), QColor(Qt::red));
    EXPECT_EQ(colourAt(45), QColor(Qt::blue));
    knob->setValue(100);
    EXPECT_EQ(colourAt(45), QColor(Qt::red)); // from the centre toward the maximum end
    EXPECT_EQ(colourAt(135), QColor(Qt::blue));
    knob->setValue(0);
    EXPECT_EQ(colourAt(135), QColor(Qt::red)); // toward the minimum end
    EXPECT_EQ(colourAt(45), QColor(Qt::blue));
}

TEST_F(KnobControllerTest, EmptyRangeDrawsAndDragsWithoutFault)
{
    knob->setMinimumValue(5);
    knob->setMaximumValue(5);
    knob->grab();
    linearDrag(30, 0);
    EXPECT_EQ(knob->value(), 5);
}

} // namespace
