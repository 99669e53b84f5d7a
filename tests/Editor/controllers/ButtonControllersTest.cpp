// The six button controls driven by synthetic mouse and wheel input.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <thread>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "IncDecButtonController.h"
#include "InputEvents.h"
#include "ModalResponder.h"
#include "PullDownButtonController.h"
#include "PushButtonController.h"
#include "TabButtonController.h"

namespace {

const QColor kFrameColours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};

// A strip of solid frames 0..frames-1 in kFrameColours, each 10 pixels high.
QPixmap strip(int frames)
{
    // Frame i fills rows 10*i to 10*i+9 of an 8-pixel-wide pixmap, so strip(3) is 8x30 with frame
    // 2 in rows 20 to 29; frames may not exceed six, the size of kFrameColours.
    QPixmap p(8, 10 * frames);
    QPainter painter(&p);
    for (int i = 0; i < frames; ++i) {
        painter.fillRect(0, 10 * i, 8, 10, kFrameColours[i]);
    }
    return p;
}

// Each call renders the widget afresh, so the sample reflects every state change made before it.
QColor pixel(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

// A change from another thread, refreshed on the GUI thread by the next event loop run.
void changeFromTask(FakeMemAPI& mem, int address, int value)
{
    // Joining before returning keeps the by-reference captures valid, and the change is made off
    // the GUI thread, so a control sees it only after the next processEvents().
    std::thread([&] { mem.changeValue(address, 0, 0, value); }).join();
}

class ButtonControllersTest : public GuiTest
{
protected:
    // Address 20 gets maximum 1, a two-state parameter; tests that need more states raise the
    // maximum before they bind a control.
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(20, "SMD_ITEM_UID_Mute");
        FakeMemAPI::Cell& c = mem.cell(20, 0, 0);
        c.maximum = 1;
    }
    // Controls in the tests are locals of the test body, so they are destroyed before this fixture
    // member.
    FakeMemAPI mem;
};

TEST_F(ButtonControllersTest, GroupRegistersChildrenOneTurnLaterAndFollowsTheCheckedButton)
{
    ButtonGroupController group;
    QSignalSpy updated(&group, &ButtonGroupController::valueUpdated);
    auto* a = new QRadioButton(&group);
    auto* b = new QRadioButton(&group);
    new QRadioButton(&group);
    // Before the event loop runs, the buttons are only counted as pending, yet maximumValue
    // already counts all three of them.
    EXPECT_EQ(group.pendingChildren(), 3);
    EXPECT_EQ(group.maximumValue(), 3);
    processEvents();
    ASSERT_EQ(group.buttons().size(), 3);
    EXPECT_EQ(group.maximumValue(), 3);
    EXPECT_EQ(updated.count(), 1); // the last registration refreshes once
    EXPECT_TRUE(a->isChecked()); // value 0 selects the first button

    // A click sets the value to the button's index, here 1.
    b->click();
    EXPECT_EQ(group.value(), 1);
    // With three buttons the indices run 0 to 2, so 3 has no button.
    group.setValue(3); // a value with no button leaves the current one checked
    EXPECT_TRUE(b->isChecked());
    group.setValue(0);
    EXPECT_TRUE(a->isChecked());
}

TEST_F(ButtonControllersTest, GroupBoundWritesTheIndexAboveTheMinimum)
{
    mem.cell(20, 0, 0).minimum = 0;
    mem.cell(20, 0, 0).maximum = 2;
    ButtonGroupController group;
    auto* a = new QRadioButton(&group);
    auto* b = new QRadioButton(&group);
    processEvents();
    // Binding reads the cell and checks the button at that index, which is a here.
    group.setMemAPI(&mem);
    group.setAddress(20);
    EXPECT_TRUE(a->isChecked());
    // Clearing the log first means only the click's write is counted below.
    mem.clearLog();
    b->click();
    ASSERT_EQ(mem.writes().size(), 1u);
    EXPECT_EQ(mem.writes().front().value, 1);
    // A change made on the GUI thread checks a again without a click and without an event-loop
    // run.
    mem.changeValue(20, 0, 0, 0);
    EXPECT_TRUE(a->isChecked());
}

// Showing the memory never writes it: a refresh that wrote what it had read would put back an older value
// over one that another thread stored in the meantime.
TEST_F(ButtonControllersTest, RefreshNeverWritesAnOlderValueOverANewerOne)
{
    // The group on address 20 has three states (0 to 2); the push button on address 21 has two.
    mem.cell(20, 0, 0).maximum = 2;
    mem.cell(21, 0, 0).maximum = 1;
    ButtonGroupController group;
    auto* a = new QRadioButton(&group);
    new QRadioButton(&group);
    auto* c = new QRadioButton(&group);
    processEvents();
    group.setMemAPI(&mem);
    group.setAddress(20);
    PushButtonController button;
    button.setCheckable(true);
    button.setMemAPI(&mem);
    button.setAddress(21);
    processEvents();
    mem.clearLog();

    // The task stores 1, and the refresh's read is immediately followed by a change to 2. A
    // refresh that wrote back the 1 it read would leave 1 in memory; instead memory keeps 2 and c,
    // index 2, ends checked.
    mem.changeAfterNextRead(20, 0, 0, 2);
    changeFromTask(mem, 20, 1);
    processEvents();
    EXPECT_EQ(mem.getValue(20, 0, 0, nullptr), 2);
    EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(a->isChecked());

    mem.changeAfterNextRead(21, 0, 0, 0);
    changeFromTask(mem, 21, 1);
    processEvents();
    EXPECT_EQ(mem.getValue(21, 0, 0, nullptr), 0);
    EXPECT_FALSE(button.isChecked());
    // Neither refresh wrote anything, so the log cleared above is still empty.
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(ButtonControllersTest, GroupForgetsAChildDeletedBeforeItsTurn)
{
    ButtonGroupController group;
    new QRadioButton(&group);
    // The child is deleted before its registration turn, so only one stays pending.
    delete new QRadioButton(&group);
    EXPECT_EQ(group.pendingChildren(), 1);
    processEvents();
    EXPECT_EQ(group.buttons().size(), 1);
    EXPECT_EQ(group.maximumValue(), 1);
    // Deleting a registered button removes it at once, and maximumValue falls from 1 to 0.
    delete group.buttons().front();
    EXPECT_TRUE(group.buttons().isEmpty());
    EXPECT_EQ(group.maximumValue(), 0);
}

TEST_F(ButtonControllersTest, TabSwitchesOnThePressAndWritesItsRange)
{
    QWidget bar;
    auto* tab = new TabButtonController(&bar);
    auto* other = new TabButtonController(&bar);
    tab->resize(60, 30);
    other->resize(60, 30);
    tab->setMemAPI(&mem);
    tab->setAddress(20);
    // A right-button press does not switch the tab.
    InputEvents::press(tab, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(tab->isChecked());
    InputEvents::press(tab, QPoint(5, 5));
    EXPECT_TRUE(tab->isChecked());
    ASSERT_EQ(mem.writes().size(), 1u);
    // Checking writes the cell maximum (1); when the sibling is pressed, unchecking writes 0.
    EXPECT_EQ(mem.writes().back().value, 1);
    InputEvents::press(other, QPoint(5, 5));
    EXPECT_FALSE(tab->isChecked());
    EXPECT_EQ(mem.writes().back().value, 0);
}

TEST_F(ButtonControllersTest, MomentaryButtonWritesMaximumOnPressAndMinimumOnRelease)
{
    PushButtonController button;
    button.resize(40, 20);
    // Three frames: 0 idle, 1 pressed or highlighted, 2 disabled.
    button.setPixmaps(strip(3));
    button.setMemAPI(&mem);
    button.setAddress(20);
    InputEvents::press(&button, QPoint(5, 5));
    ASSERT_EQ(mem.writes().size(), 1u);
    EXPECT_EQ(mem.writes().back().value, 1);
    InputEvents::release(&button, QPoint(5, 5));
    ASSERT_EQ(mem.writes().size(), 2u);
    EXPECT_EQ(mem.writes().back().value, 0);

    // In the 40x20 button, (20, 10) lies inside the drawn frame, so idle shows frame 0 (red) and
    // value 1 shows frame 1 (green).
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[0]);
    // While the parameter is on the button shows its pressed frame without being pressed.
    mem.changeValue(20, 0, 0, 1);
    EXPECT_TRUE(button.isHighlighted());
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[1]);
    // Disabled wins over the value: with value 0 and the button disabled, frame 2 (blue) is shown.
    button.setEnabled(false);
    mem.changeValue(20, 0, 0, 0);
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[2]);
}

TEST_F(ButtonControllersTest, CaptionColourFollowsTheHighlight)
{
    PushButtonController button;
    button.resize(60, 30);
    QPalette palette = button.palette();
    // ButtonText and HighlightedText get distinct colours, so the caption colour tells whether
    // value 1 switched on the highlight.
    palette.setColor(QPalette::ButtonText, Qt::red);
    palette.setColor(QPalette::HighlightedText, Qt::green);
    button.setPalette(palette);
    QFont font = button.font();
    font.setPixelSize(28);
    button.setFont(font);
    button.setText(QStringLiteral("\u2588")); // a full block fills the caption centre
    // Scanning x 20 to 39 on row 15 finds the glyph wherever the font centres it.
    auto centreHas = [&](const QColor& c) {
        const QImage image = button.grab().toImage();
        for (int x = 20; x < 40; ++x) {
            if (image.pixelColor(x, 15) == c) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(centreHas(Qt::red));
    button.setValue(1);
    EXPECT_TRUE(centreHas(Qt::green));
}

TEST_F(ButtonControllersTest, CheckableButtonUsesTheOnHalfOfASixFrameStrip)
{
    PushButtonController button;
    button.resize(40, 20);
    button.setCheckable(true);
    // Six frames split into an off half (0 to 2) and an on half (3 to 5) with the same idle,
    // pressed and disabled order, so checked shows frame 3 and checked plus disabled shows frame
    // 5.
    button.setPixmaps(strip(6));
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[0]);
    button.setChecked(true);
    EXPECT_EQ(button.value(), 1);
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[3]);
    button.setEnabled(false);
    EXPECT_EQ(pixel(&button, QPoint(20, 10)), kFrameColours[5]);
    button.setEnabled(true);
    // Setting value 0 unchecks the button.
    button.setValue(0);
    EXPECT_FALSE(button.isChecked()); // the value drives the checked state
}

TEST_F(ButtonControllersTest, RightClickNeitherPressesNorWrites)
{
    PushButtonController button;
    button.resize(40, 20);
    button.setMemAPI(&mem);
    button.setAddress(20);
    // The right button neither presses the button nor writes on press or release.
    InputEvents::press(&button, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(button.isDown());
    InputEvents::release(&button, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(ButtonControllersTest, HeldMomentaryButtonIsReleasedWhenTheFocusMoves)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new PushButtonController;
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    // setFocus() below moves focus at once only if the window is active.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    processEvents();
    button->setMemAPI(&mem);
    button->setAddress(20);
    InputEvents::press(button, QPoint(5, 5));
    ASSERT_TRUE(button->isDown());
    EXPECT_EQ(mem.writes().back().value, 1);
    // Moving focus away while the button is held releases it, and that release writes the minimum
    // 0.
    second->setFocus();
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(mem.writes().back().value, 0);
}

TEST_F(ButtonControllersTest, TooltipShowsACaptionThatDoesNotFit)
{
    PushButtonController button;
    button.resize(60, 24);
    button.setTextSingleLine(true);
    button.setText(QStringLiteral("Hi"));
    button.updateToolTip();
    // "Hi" fits in 60 pixels, so no tooltip is set.
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.setText(QStringLiteral("A caption far too long for sixty pixels"));
    button.grab(); // the painter notices the new caption
    EXPECT_EQ(button.toolTip(), button.text());
    button.setAutoToolTip(false);
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.setAutoToolTip(true);
    EXPECT_EQ(button.toolTip(), button.text());
    button.setTextLeftMargin(0);
    button.resize(2000, 24);
    // The tooltip is checked right after setFrameThick, without a grab; with no left margin and a
    // width of 2000 the long caption fits and the tooltip is cleared.
    button.setFrameThick(1);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST_F(ButtonControllersTest, ColorButtonFillsWithHighlightAndShadesWhilePressed)
{
    ColorPushButtonController button;
    button.resize(60, 30);
    QPalette palette = button.palette();
    palette.setColor(QPalette::Highlight, QColor(1, 152, 117));
    palette.setColor(QPalette::Base, QColor(10, 10, 10));
    button.setPalette(palette);
    button.setFrameThick(2);
    button.setValue(1);
    const QImage on = button.grab().toImage();
    EXPECT_EQ(on.pixelColor(30, 15), QColor(1, 152, 117));
    // The frame is 2 pixels thick, so (0, 0) lies in the frame band and takes Base, while the
    // centre takes Highlight.
    EXPECT_EQ(on.pixelColor(0, 0), QColor(10, 10, 10)); // frame band
    button.setDown(true);
    const QImage down = button.grab().toImage();
    // The shadow darkens the inner top-left edge and leaves the centre alone.
    EXPECT_LT(down.pixelColor(3, 3).green(), on.pixelColor(3, 3).green());
    EXPECT_EQ(down.pixelColor(30, 20), on.pixelColor(30, 20));
}

TEST_F(ButtonControllersTest, PullDownWithoutEntriesOpensNothing)
{
    ModalResponder responder;
    PullDownButtonController button;
    button.setMinimumValue(2);
    button.setTextList({});
    // With no entries, maximumValue equals the minimum, 2.
    EXPECT_EQ(button.maximumValue(), 2);
    EXPECT_TRUE(button.text().isEmpty());
    button.pullDown();
    processEvents();
    // The responder saw no dialog or menu, so pulling down with no entries opened nothing.
    EXPECT_TRUE(responder.seen().isEmpty());
}

TEST_F(ButtonControllersTest, PullDownChoosesFromItsMenu)
{
    ModalResponder responder;
    PullDownButtonController button;
    button.resize(100, 20);
    button.setTextList({"Low", "Mid", "High"});
    // Three entries starting at minimum 0 give maximum 2, and value 0 shows the first entry.
    EXPECT_EQ(button.maximumValue(), 2);
    EXPECT_EQ(button.text(), "Low");
    // The responder is scripted to pick the third entry of the next menu it sees.
    responder.chooseMenuAction(2);
    InputEvents::press(&button, QPoint(5, 5));
    InputEvents::release(&button, QPoint(5, 5));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().actions, QStringList({"Low", "Mid", "High"}));
    // The menu lists all three entries and checks the current value's entry, index 0.
    EXPECT_EQ(responder.seen().front().checkedAction, 0);
    EXPECT_EQ(button.value(), 2);
    EXPECT_EQ(button.text(), "High");
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(ButtonControllersTest, PullDownValueOutsideTheListShowsNothingChecked)
{
    // The cell holds 7, outside the two-entry list, so the caption stays empty.
    mem.cell(20, 0, 0).maximum = 10;
    mem.cell(20, 0, 0).value = 7;
    ModalResponder responder;
    PullDownButtonController button;
    button.setMemAPI(&mem);
    button.setAddress(20);
    button.setTextList({"A", "B"});
    EXPECT_TRUE(button.text().isEmpty());
    responder.chooseMenuAction(-1);
    button.pullDown();
    ASSERT_EQ(responder.seen().size(), 1);
    // With no entry matching value 7, the menu shows no checked entry.
    EXPECT_EQ(responder.seen().front().checkedAction, -1);
    EXPECT_TRUE(mem.writes().empty());
    // Pressing the button itself writes nothing.
    responder.chooseMenuAction(-1);
    InputEvents::press(&button, QPoint(1, 1));
    InputEvents::release(&button, QPoint(1, 1));
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(ButtonControllersTest, IncDecStepsByPressAndWheel)
{
    IncDecButtonController up;
    up.resize(20, 20);
    up.setMaximumValue(100);
    up.setValue(50);
    InputEvents::press(&up, QPoint(5, 5));
    InputEvents::release(&up, QPoint(5, 5));
    // A press and release steps the value once by 1, upward for the default direction.
    EXPECT_EQ(up.value(), 51);
    IncDecButtonController down;
    down.resize(20, 20);
    down.setDirection(IncDecButtonController::Decrement);
    down.setMaximumValue(100);
    down.setValue(50);
    InputEvents::press(&down, QPoint(5, 5));
    InputEvents::release(&down, QPoint(5, 5));
    EXPECT_EQ(down.value(), 49);
    // Wheel up raises the value whatever the direction; half notches add up.
    InputEvents::wheel(&down, 60);
    EXPECT_EQ(down.value(), 49);
    InputEvents::wheel(&down, 60);
    EXPECT_EQ(down.value(), 50);
    // Turning from up to down drops the pending +60 and keeps the -60, so the value stays 50 until
    // the next -60 completes a notch.
    InputEvents::wheel(&down, 60);
    InputEvents::wheel(&down, -60);
    EXPECT_EQ(down.value(), 50);
    InputEvents::wheel(&down, -60);
    EXPECT_EQ(down.value(), 49); // -60 kept from before plus -60
    // Disabled, even a two-notch 240 changes nothing.
    down.setEnabled(false);
    InputEvents::wheel(&down, 240);
    EXPECT_EQ(down.value(), 49);
}

} // namespace
