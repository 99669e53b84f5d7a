// The colour pop-up over the real memory with a recording device model: a colour for keys 0 to 34 is 105
// writes in key order, red before green before blue, all between one suspend and one resume of the sending;
// closing without a choice writes nothing and opens no bracket.
#include <QApplication>
#include <QKeyEvent>

#include "ColorPushButtonController.h"
#include "GuiTest.h"
#include "RecordingDeviceModel.h"
#include "UserAssignableColorPopup.h"
#include "VeskMemAPI.h"

namespace {

class UserAssignableColorPopupTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        memory.connectDeviceModel(&model);
        processEvents();
        model.clearCalls();
    }
    void TearDown() override
    {
        memory.disconnectDeviceModel();
        GuiTest::TearDown();
    }

    VeskMemAPI memory;
    RecordingDeviceModel model;
    QWidget parent;
};

TEST_F(UserAssignableColorPopupTest, ChoiceReachesTheModelAsOneBatch)
{
    UserAssignableColorPopup popup(&parent, &memory, 0, 34);
    popup.show();
    popup.findChild<ColorPushButtonController*>("m_pColor9Button")->click(); // Amber AA7A40
    const auto calls = model.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().name, "suspendSend");
    EXPECT_EQ(calls.back().name, "resumeSend");
    EXPECT_EQ(model.calls("suspendSend").size(), 1u);
    EXPECT_EQ(model.calls("resumeSend").size(), 1u);
    // Every key's bytes reach the model before the resume, keys in ascending order.
    int lastKey = -1;
    for (const auto& call : model.calls("setValue")) {
        ASSERT_EQ(call.ints.at(0), 173);
        EXPECT_GE(call.ints.at(1), lastKey);
        lastKey = call.ints.at(1);
    }
    EXPECT_EQ(lastKey, 34);
    for (int k = 0; k < 35; ++k) {
        EXPECT_EQ(memory.getValue(173, k, 0, nullptr), 0xAA);
        EXPECT_EQ(memory.getValue(173, k, 1, nullptr), 0x7A);
        EXPECT_EQ(memory.getValue(173, k, 2, nullptr), 0x40);
    }
    EXPECT_FALSE(popup.isVisible());

    // The same colour again changes nothing, yet opens and closes the bracket.
    model.clearCalls();
    popup.show();
    popup.selectColor(8);
    EXPECT_EQ(model.calls("setValue").size(), 0u);
    EXPECT_EQ(model.calls().size(), 2u);
    // An index outside the palette does nothing at all.
    model.clearCalls();
    popup.show();
    popup.selectColor(16);
    popup.selectColor(-1);
    EXPECT_TRUE(model.calls().empty());
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(UserAssignableColorPopupTest, EscapeAndAPressOutsideWriteNothing)
{
    const int before = memory.getValue(173, 3, 0, nullptr);
    UserAssignableColorPopup popup(&parent, &memory, 3, 3);
    popup.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&popup, &escape);
    EXPECT_FALSE(popup.isVisible());
    popup.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(-5, -5), popup.mapToGlobal(QPoint(-5, -5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&popup, &press);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(model.calls().empty());
    EXPECT_EQ(memory.getValue(173, 3, 0, nullptr), before);
}

} // namespace
