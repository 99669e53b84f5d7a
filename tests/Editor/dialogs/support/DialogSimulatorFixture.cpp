#include "DialogSimulatorFixture.h"

#include <cstdlib>

#include "SCPDeviceManager.h"
#include "SCPDeviceTestSupport.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"
#include "oswrap.h"

void DialogSimulatorFixture::start(const std::vector<std::string>& options, uint32_t clockScale)
{
    std::string reason;
    if (!m_pair.start(options, &reason)) {
        GTEST_SKIP() << reason;
    }
    ASSERT_EQ(0, oswrap_init());
    m_started = true;
    ScaledClock::install(clockScale);
    m_memAPI = std::make_unique<VeskMemAPI>();
    m_manager = std::make_unique<SCPDeviceManager>();
    m_dialog = std::make_unique<SelectDeviceDialog>(&m_window, m_memAPI.get(), m_manager.get());
}

ModalResponder& DialogSimulatorFixture::responder()
{
    if (!m_responder) {
        m_responder = std::make_unique<ModalResponder>();
    }
    return *m_responder;
}

bool DialogSimulatorFixture::connected() const
{
    return attached() && button("m_pOfflineButton")->isEnabled();
}

void DialogSimulatorFixture::TearDown()
{
    if (m_started) {
        // The window destroys the dialog before the device list goes, as the program does.
        m_dialog.reset();
        m_manager.reset();
        m_memAPI.reset();
        ScaledClock::uninstall();
        oswrap_exit();
    }
    m_responder.reset();
    GuiTest::TearDown();
}

QTableWidget* DialogSimulatorFixture::table() const
{
    return m_dialog->findChild<QTableWidget*>(QStringLiteral("m_pDeviceTable"));
}

QPushButton* DialogSimulatorFixture::button(const char* name) const
{
    return m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

int DialogSimulatorFixture::events(const std::string& regex)
{
    const std::string answer = m_pair.command("count-events " + regex);
    return answer.rfind("ok ", 0) == 0 ? std::atoi(answer.c_str() + 3) : -1;
}

bool DialogSimulatorFixture::chooseDevice(int timeoutMs)
{
    if (!waitReal([this] { return m_dialog->setDeviceAddress(QString::fromLatin1(kSimulatorMac)); },
                  timeoutMs)) {
        return false;
    }
    return table()->currentRow() == 0;
}

bool DialogSimulatorFixture::attached() const
{
    return m_memAPI->getDeviceModel() != nullptr;
}
