// The connection against the processor simulator (tests/sim) on a loopback address of the test's own; run
// inside a network namespace (unshare -n).
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

#include "SCPDevice.h"
#include "SCPDeviceTestSupport.h"
#include "SimulatorProcess.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Adds to the shared fixture a way to start the simulator on the fixture's own address, which each
// test must do before it makes its device.
class SCPDeviceSimulator : public SCPDeviceTest
{
protected:
    std::string address() const
    {
        return std::to_string(m_address.addr[0]) + "." + std::to_string(m_address.addr[1]) + "." +
               std::to_string(m_address.addr[2]) + "." + std::to_string(m_address.addr[3]);
    }
    // nullptr when the simulator never reports ready; the process object is then destroyed here,
    // so tests can simply ASSERT_NE on the result.
    std::unique_ptr<SimulatorProcess> start(const std::vector<std::string>& options)
    {
        auto sim = std::make_unique<SimulatorProcess>(address(), options);
        return sim->ready() ? std::move(sim) : nullptr;
    }
};

TEST_F(SCPDeviceSimulator, HandshakeAndKeepalive)
{
    // From here the connection's timers run on the scaled clock; the timings below are turned back
    // into device milliseconds with ScaledClock::toDeviceMs.
    ScaledClock::install(5);
    auto sim = start({"--protocol-version", "2.1.0", "--paramset-version", "1.7", "--version", "1.20",
                      "--product-name", "Vesk", "--devinfo-name", "Control Room"});
    ASSERT_NE(nullptr, sim);
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 10s)) << m_observer.describe();
    // The Connect report's time is the zero point for the keepalive timings below.
    const Clock::time_point connected = m_observer.reports()[0].at;
    const SCPDevice::DeviceInfo info = device->getDeviceInfo();
    EXPECT_EQ("2.1.0", info.protocolVersion);
    EXPECT_EQ("1.7", info.parameterSetVersion);
    EXPECT_EQ("1.20", info.version);
    EXPECT_EQ("Vesk", info.productName);
    EXPECT_EQ("Control Room", info.deviceName);
    EXPECT_EQ("ok 1", sim->command("connections"));
    // The pattern is anchored at both ends, so exactly one line on connection 1 must set keepalive
    // to exactly 10000.
    EXPECT_EQ(0, sim->command("count-lines ^1 scpmode keepalive 10000$").compare("ok 1"));

    // Keepalive pairs at about 0, 7 and 14 s (device time) after the handshake.
    for (double expected : {0.0, 7000.0, 14000.0}) {
        // Each pass waits for the next runmode query and accepts it from 150 ms early to 900 ms
        // late, e.g. the second one between 6850 and 7900 device ms.
        const std::string line = sim->command("wait-line ^1 devstatus runmode$ 10000");
        const double at = ScaledClock::toDeviceMs(Clock::now() - connected);
        EXPECT_EQ(0u, line.rfind("ok ", 0)) << line;
        EXPECT_GE(at, expected - 150);
        EXPECT_LE(at, expected + 900);
        // Each runmode query must be followed by an error query within 2000 ms, so they come as a
        // pair.
        EXPECT_EQ(0u, sim->command("wait-line ^1 devstatus error$ 2000").rfind("ok ", 0));
    }
    EXPECT_EQ(1u, m_observer.count(Report::Connect));
    EXPECT_EQ(0u, m_observer.count(Report::Disconnect));
    device->disconnect();
    // Checked with no wait, so the Disconnect report must already have been made when disconnect()
    // returns.
    EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
    EXPECT_EQ(0u, sim->command("wait-event ^scp close 5000").rfind("ok", 0));
}

// One fault scenario; handshake says whether the handshake completes, and so whether a Connect
// report comes before the one that ends it.
struct FaultCase
{
    const char* name;
    uint32_t clockScale;
    std::vector<std::string> options;
    bool handshake;
    double minMs; // device ms from the start of the silence (TCP connect, or the handshake) to the report
    double maxMs;
};

TEST_F(SCPDeviceSimulator, FaultsEndTheConnection)
{
    // The simulator streams its endless line at about 800 KiB/s: that case runs on the real clock, where the
    // 1 MiB bound ends the connection long before the command time-out could.
    const FaultCase cases[] = {
        {"one handshake answer missing", 10, {"--handshake-missing", "devicename"}, false, 14500, 17500},
        {"silence after the handshake", 10, {"--silent-after-handshake"}, true, 14500, 17500},
        {"endless line after the handshake", 1, {"--endless-line"}, true, 0, 5000},
    };
    // The clock and the observer are reset for each case, so timings and report counts cover that
    // case alone.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScaledClock::install(c.clockScale);
        m_observer.reset();
        auto sim = start(c.options);
        ASSERT_NE(nullptr, sim);
        auto device = makeDevice();
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(device->connect());
        // A fault during the handshake ends in Failed alone; a fault after it gives Connect and
        // then Disconnect, hence the 1 or 2 reports below.
        const Report::Kind expected = c.handshake ? Report::Disconnect : Report::Failed;
        ASSERT_TRUE(m_observer.waitFor(expected, 1, 15s)) << m_observer.describe();
        const std::vector<Report> reports = m_observer.reports();
        ASSERT_EQ(c.handshake ? 2u : 1u, reports.size()) << m_observer.describe();
        // The silence is timed from the Connect report when there was a handshake, otherwise from
        // just before connect().
        const Clock::time_point from = c.handshake ? reports[0].at : start;
        const double took = ScaledClock::toDeviceMs(reports.back().at - from);
        EXPECT_GE(took, c.minMs);
        EXPECT_LE(took, c.maxMs);
        EXPECT_FALSE(device->isConnected());
        EXPECT_EQ(0u, sim->command("wait-event ^scp close 5000").rfind("ok", 0));
    }
}

TEST_F(SCPDeviceSimulator, ProcessorClosingMidSendDoesNotKillTheProcess)
{
    // With the default action, a write to the socket the processor has closed would kill the whole
    // test process through SIGPIPE.
    std::signal(SIGPIPE, SIG_DFL);
    // The simulator closes the connection on the first line that starts with "set bulk".
    auto sim = start({"--close-on", "^set bulk"});
    ASSERT_NE(nullptr, sim);
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 10s));
    const std::string text(50000, 'q');
    // About 5 MB in 100 sends, so sending is still under way when the processor closes.
    for (int i = 0; i < 100; ++i) {
        device->send("set bulk " + std::to_string(i) + " \"" + text + "\"");
    }
    EXPECT_EQ(0u, sim->command("wait-event ^scp close 5000").rfind("ok", 0));
    // More sends, 5 ms apart, all go to the connection that is already closed.
    for (int i = 0; i < 20; ++i) {
        device->send("set bulk again " + text);
        std::this_thread::sleep_for(5ms);
    }
    device->disconnect();
    EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
    // The device can connect again.
    sim->command("knob close-on ^never-matches$");
    ASSERT_TRUE(device->connect());
    // The count becomes 2 because the observer was not reset after the first connection.
    EXPECT_TRUE(m_observer.waitFor(Report::Connect, 2, 10s)) << m_observer.describe();
}

} // namespace
