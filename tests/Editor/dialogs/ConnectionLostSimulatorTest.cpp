// A processor that stops answering, end to end with the main window: the device dialog detaches the memory
// API, the window goes offline and only then tells the user "Connection to Vesk has been lost.", once. The
// processor falls silent either on its control connection (the editor's command time-out closes it) or on
// discovery (the device list drops it while the connection is still up).
#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <ostream>

#include "ModalResponder.h"
#include "WindowSimulatorFixture.h"

namespace {

struct Silence
{
    const char* name;
    const char* knob; // simulator knob switched on once the window is online
    bool rowKept; // the processor is still found by discovery
};

void PrintTo(const Silence& silence, std::ostream* os)
{
    *os << silence.knob;
}

class ConnectionLost : public WindowSimulatorFixture, public ::testing::WithParamInterface<Silence>
{
protected:
    // The 15 s command time-out and the 7 + 6 s discovery loss in a fifth of their field time.
    uint32_t clockScale() const override { return 5; }
};

TEST_P(ConnectionLost, DetachedThenOfflineThenReported)
{
    // What held when the box came up.
    struct AtBox
    {
        bool attached = true;
        bool online = true;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
    } atBox;
    // Closes (and counts) any box that comes up before the answer is queued.
    ModalResponder responder;
    ASSERT_TRUE(chooseDevice(8000));
    // Towards the processor: the first synchronisation completes and takes the window online.
    button("m_pConnectEditorToDevice")->click();
    ASSERT_TRUE(waitReal([this] { return m_window->isOnline(); }, 15000));
    ASSERT_TRUE(attached());
    ASSERT_EQ(1, events("^sync end"));
    ASSERT_TRUE(responder.seen().isEmpty());

    responder.respond([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(nullptr, box);
        atBox = {attached(), m_window->isOnline(), box->icon(), static_cast<int>(box->buttons().size())};
        ASSERT_NE(nullptr, box->button(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(control(std::string("knob ") + GetParam().knob + " 1"));

    ASSERT_TRUE(waitReal([&] { return !responder.seen().isEmpty(); }, 20000));
    EXPECT_EQ(QStringLiteral("Connection to Vesk has been lost."), responder.seen()[0].text);
    EXPECT_EQ(m_window->windowTitle(), responder.seen()[0].title);
    EXPECT_FALSE(atBox.attached);
    EXPECT_FALSE(atBox.online);
    EXPECT_EQ(QMessageBox::Information, atBox.icon);
    EXPECT_EQ(1, atBox.buttons);

    processEvents();
    EXPECT_EQ(1, responder.seen().size()); // no second report of the same loss
    EXPECT_EQ(0, responder.unexpectedCount());
    EXPECT_FALSE(attached());
    EXPECT_FALSE(m_window->isOnline());
    EXPECT_TRUE(dialog()->deviceAddress().isEmpty());
    EXPECT_FALSE(button("m_pOfflineButton")->isEnabled());
    EXPECT_TRUE(waitReal([this] { return events("^scp close") == 1; }, 3000));
    // Still found, the processor stays chosen and can be connected again; dropped, its row is gone.
    EXPECT_EQ(GetParam().rowKept ? 1 : 0, table()->rowCount());
    EXPECT_EQ(GetParam().rowKept, button("m_pConnectEditorToDevice")->isEnabled());
}

const Silence kSilences[] = {
    {"ControlConnection", "silent-after-handshake", true},
    {"Discovery", "ksdp-silent", false},
};

INSTANTIATE_TEST_SUITE_P(Silence, ConnectionLost, ::testing::ValuesIn(kSilences),
                         [](const ::testing::TestParamInfo<Silence>& info) { return info.param.name; });

} // namespace
