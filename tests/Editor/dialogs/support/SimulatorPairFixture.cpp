/*
 * Starts the simulator pair, the OS wrapper and the scaled clock, then builds the memory API and
 * device list; teardown undoes these in reverse order only when start got that far. Dialog
 * children are found by object name, and simulator queries go over the pair's command channel,
 * judged by the "ok" prefix of the answer.
 */
#include "SimulatorPairFixture.h"

#include <cstdlib>

#include "SCPDeviceTestSupport.h"
#include "oswrap.h"

void SimulatorPairFixture::startPair(const std::vector<std::string>& options, uint32_t clockScale)
{
    std::string reason;
    if (!m_pair.start(options, &reason)) {
        if (m_pair.lackedRights()) {
            // GTEST_SKIP returns from here with m_started still false, so TearDown skips the
            // cleanup.
            GTEST_SKIP() << reason;
        }
        FAIL() << reason;
    }
    // A failure here returns before m_started is set, so oswrap_exit is not called for a failed
    // init.
    ASSERT_EQ(0, oswrap_init());
    m_started = true;
    ScaledClock::install(clockScale);
    m_memAPI = std::make_unique<VeskMemAPI>();
    m_manager = std::make_unique<SCPDeviceManager>();
}

void SimulatorPairFixture::TearDown()
{
    if (m_started) {
        m_manager.reset();
        m_memAPI.reset();
        ScaledClock::uninstall();
        oswrap_exit();
    }
    GuiTest::TearDown();
}

QTableWidget* SimulatorPairFixture::table() const
{
    return dialog()->findChild<QTableWidget*>(QStringLiteral("m_pDeviceTable"));
}

QPushButton* SimulatorPairFixture::button(const char* name) const
{
    return dialog()->findChild<QPushButton*>(QString::fromLatin1(name));
}

int SimulatorPairFixture::events(const std::string& regex)
{
    const std::string answer = m_pair.command("count-events " + regex);
    // An answer "ok 12" gives 12; any other answer gives -1.
    return answer.rfind("ok ", 0) == 0 ? std::atoi(answer.c_str() + 3) : -1;
}

bool SimulatorPairFixture::control(const std::string& line)
{
    return m_pair.command(line).rfind("ok", 0) == 0;
}

bool SimulatorPairFixture::chooseDevice(int timeoutMs)
{
    if (!waitReal([this] { return dialog()->setDeviceAddress(QString::fromLatin1(kSimulatorMac)); },
                  timeoutMs)) {
        return false;
    }
    // Once the address is accepted, the simulator's device must be the current row 0.
    return table()->currentRow() == 0;
}

bool SimulatorPairFixture::attached() const
{
    return m_memAPI->getDeviceModel() != nullptr;
}
