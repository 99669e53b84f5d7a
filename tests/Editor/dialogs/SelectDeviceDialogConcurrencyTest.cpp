// Connect, identify and a lost processor at once: the GUI thread keeps connecting, identifying over the
// connection and going offline while the device tasks complete handshakes and the device list loses the
// processor. The memory API must end with no model attached, and the thread checker must see no race.
#include <gtest/gtest.h>

#include "DialogSimulatorFixture.h"
#include "IdentifyButton.h"

namespace {

using DialogConcurrency = DialogSimulatorFixture;

TEST_F(DialogConcurrency, ConnectIdentifyAndLostAtOnce)
{
    START_SIMULATOR({});
    ASSERT_TRUE(chooseDevice(20000)) << "interface '" << m_dialog->interfaceAddress().toStdString() << "', "
                                     << m_pair.command("ksdp-queries") << " queries heard";
    ASSERT_EQ(0u, m_pair.command("knob ksdp-silent 1").rfind("ok", 0));
    int cycles = 0;
    // Until the device list drops the processor (7000 + 6000 ms of device time after its last answer).
    while (table()->rowCount() == 1 && cycles < 400) {
        ++cycles;
        if (auto* identify = qobject_cast<IdentifyButton*>(table()->cellWidget(0, 2))) {
            identify->click(); // over the connection, or a connection of its own
        }
        if (button("m_pConnectDeviceToEditor")->isEnabled()) {
            button("m_pConnectDeviceToEditor")->click();
        }
        waitReal([this] { return connected() || table()->rowCount() == 0; }, 300);
        if (auto* identify = qobject_cast<IdentifyButton*>(table()->cellWidget(0, 2))) {
            identify->click();
        }
        if (button("m_pOfflineButton")->isEnabled() && cycles % 3 != 0) {
            button("m_pOfflineButton")->click();
        }
        processEvents();
    }
    EXPECT_TRUE(waitReal([this] { return table()->rowCount() == 0; }, 20000));
    EXPECT_TRUE(waitReal([this] { return !attached(); }, 5000));
    processEvents();
    EXPECT_FALSE(button("m_pOfflineButton")->isEnabled());
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());
    EXPECT_GT(cycles, 3);
    if (m_responder) {
        // A refused identify or connect shows the failure box; nothing else may appear.
        for (const ModalResponder::Seen& seen : m_responder->seen()) {
            EXPECT_EQ(QStringLiteral("Failed to connect to Vesk."), seen.text);
        }
    }
}

} // namespace
