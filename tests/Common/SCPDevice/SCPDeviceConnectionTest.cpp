// The connection against a processor stand-in on a loopback address: handshake, keepalive, time-outs,
// hand-off to the model, deferred disconnect and hostile peers. Run inside a network namespace of its own
// (unshare -n).
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "SCPDevice.h"
#include "SCPDeviceTestHooks.h"
#include "SCPDeviceTestSupport.h"
#include "ScpTestPeer.h"
#include "oswrap.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const kRequests[] = {"devinfo protocolver", "devinfo paramsetver", "devinfo version",
                                 "devinfo productname", "devinfo devicename"};

struct PeerScript
{
    std::vector<int> order = {0, 1, 2, 3, 4}; // which answers, in which order, once all five were asked
    bool keepalive = true; // answer "devstatus" lines
    std::vector<std::string> beforeAnswers; // lines sent before the first answer
};

// Collects the five requests, then answers them in the script's order.
ScpTestPeer::Handler scripted(PeerScript script)
{
    auto asked = std::make_shared<int>(0);
    return [script, asked](ScpTestPeer& peer, const std::string& line) {
        if (line.rfind("devinfo ", 0) == 0) {
            if (++*asked == 5) {
                for (const std::string& extra : script.beforeAnswers) {
                    peer.sendLine(extra);
                }
                for (int item : script.order) {
                    peer.sendLine(ScpTestPeer::answerFor(kRequests[item]));
                }
            }
        } else if (script.keepalive && line.rfind("devstatus ", 0) == 0) {
            peer.sendLine(ScpTestPeer::answerFor(line));
        }
    };
}

double deviceMsBetween(Clock::time_point from, Clock::time_point to)
{
    return ScaledClock::toDeviceMs(to - from);
}

// TCP connects to the processor port of this namespace that wait for an answer to their SYN.
int unansweredConnects()
{
    char port[8];
    std::snprintf(port, sizeof port, ":%04X", SCPDevice::kPort);
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const bool toPort = remote.size() > 5 && remote.compare(remote.size() - 5, 5, port) == 0;
        count += toPort && state == "02"; // SYN_SENT
    }
    return count;
}

// Whether the peer has received a line that starts with prefix.
bool receivedLine(const ScpTestPeer& peer, const std::string& prefix)
{
    for (const auto& line : peer.lines()) {
        if (line.text.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

class SCPDeviceConnection : public SCPDeviceTest
{
};

TEST_F(SCPDeviceConnection, HandshakeCompletesOnceWhateverTheAnswerOrder)
{
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {4, 0, 1, 2, 3}, {2, 4, 0, 3, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        PeerScript script;
        script.order = order;
        // Answers that do not count, and an unrelated line, before the real ones.
        script.beforeAnswers = {"OK devinfo devicename Studio", "OK devinfo devicename \"Studio",
                                "NOTIFY set MIXER:Current/InCh/Fader/Level 0 0 -32768"};
        ScpTestPeer peer(m_address, scripted(script));
        auto device = makeDevice();
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s)) << m_observer.describe();
        EXPECT_TRUE(device->isConnected());
        // The keepalive pair follows the handshake at once.
        ASSERT_TRUE(peer.waitForLines(8, 5s));
        std::vector<std::string> sent;
        for (const auto& line : peer.lines()) {
            sent.push_back(line.text);
        }
        const std::vector<std::string> expected = {
            "devinfo protocolver", "devinfo paramsetver",     "devinfo version",   "devinfo productname",
            "devinfo devicename",  "scpmode keepalive 10000", "devstatus runmode", "devstatus error"};
        EXPECT_EQ(expected, std::vector<std::string>(sent.begin(), sent.begin() + 8));
        const SCPDevice::DeviceInfo info = device->getDeviceInfo();
        EXPECT_EQ("1.0.0", info.protocolVersion);
        EXPECT_EQ("2.3", info.parameterSetVersion);
        EXPECT_EQ("1.4.2", info.version);
        EXPECT_EQ("Vesk", info.productName);
        EXPECT_EQ("Studio A", info.deviceName);
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(1u, m_observer.count(Report::Connect));
        EXPECT_TRUE(device->connect()); // already open: nothing changes
        device->disconnect();
        EXPECT_EQ(1, peer.connections());
        EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
        EXPECT_EQ(0u, m_observer.count(Report::Failed));
        EXPECT_FALSE(device->isConnected());
        EXPECT_TRUE(peer.waitFor([&] { return peer.closedByDevice(); }, 5s));
        device.reset();
        EXPECT_EQ(1u, m_observer.count(Report::Disconnect)); // nothing more from the deletion
        m_observer.reset();
    }
}

TEST_F(SCPDeviceConnection, KeepaliveAtZeroSevenAndFourteenSeconds)
{
    ScaledClock::install(5);
    ScpTestPeer peer(m_address, scripted({}));
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
    const Clock::time_point connected = m_observer.reports()[0].at;
    auto keepalives = [&] {
        std::vector<double> at;
        for (const auto& line : peer.lines()) {
            if (line.text == "devstatus runmode") {
                at.push_back(deviceMsBetween(connected, line.at));
            }
        }
        return at;
    };
    ASSERT_TRUE(waitUntil([&] { return keepalives().size() >= 3; }, 10s));
    const std::vector<double> at = keepalives();
    const double expected[] = {0, 7000, 14000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(at[i], expected[i] - 150) << i;
        EXPECT_LE(at[i], expected[i] + 800) << i;
    }
    // Every "devstatus runmode" is followed by "devstatus error".
    const auto lines = peer.lines();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].text == "devstatus runmode") {
            EXPECT_EQ("devstatus error", lines[i + 1].text);
        }
    }
    EXPECT_EQ(0u, m_observer.count(Report::Disconnect));
}

struct SilenceCase
{
    const char* name;
    bool completeHandshake;
    bool peerCloses; // close without reset once the handshake is answered
    bool chatterBeforehand; // unrelated lines during an incomplete handshake
    Report::Kind expected;
};

TEST_F(SCPDeviceConnection, FifteenSecondsOfSilenceEndTheConnection)
{
    ScaledClock::install(10);
    const SilenceCase cases[] = {
        {"handshake never completes", false, false, false, Report::Failed},
        {"unrelated lines restart nothing during the handshake", false, false, true, Report::Failed},
        {"silence after the handshake", true, false, false, Report::Disconnect},
        {"peer closes after the handshake", true, true, false, Report::Disconnect},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_observer.reset();
        PeerScript script;
        script.keepalive = false;
        if (!c.completeHandshake) {
            script.order = {1, 2, 3, 4};
        }
        ScpTestPeer peer(m_address, scripted(script));
        auto device = makeDevice();
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(peer.waitForLines(6, 5s));
        Clock::time_point from = peer.acceptedAt();
        if (c.completeHandshake) {
            ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
            from = m_observer.reports()[0].at;
            if (c.peerCloses) {
                peer.closeConnection(false);
            }
        }
        if (c.chatterBeforehand) {
            // A line every 2000 device ms until the end.
            for (int i = 0; i < 6 && m_observer.reports().empty(); ++i) {
                peer.sendLine("NOTIFY devstatus runmode \"normal\"");
                std::this_thread::sleep_for(std::chrono::milliseconds(2000 / ScaledClock::scale()));
            }
        }
        ASSERT_TRUE(m_observer.waitFor(c.expected, 1, 10s)) << m_observer.describe();
        const std::vector<Report> reports = m_observer.reports();
        const Report& end = reports.back();
        EXPECT_EQ(c.expected, end.kind);
        EXPECT_EQ(c.completeHandshake ? 2u : 1u, reports.size()) << m_observer.describe();
        const double silence = deviceMsBetween(from, end.at);
        EXPECT_GE(silence, 14900);
        EXPECT_LE(silence, 17000);
        EXPECT_FALSE(device->isConnected());
        if (!c.peerCloses) {
            EXPECT_TRUE(peer.waitFor([&] { return peer.closedByDevice(); }, 5s));
        }
    }
}

TEST_F(SCPDeviceConnection, ModelGetsEveryLineAndItsDisconnectIsDeferred)
{
    ScpTestPeer peer(m_address, scripted({}));
    auto device = makeDevice();
    std::atomic<int> destroyed{0};
    std::atomic<bool> disconnectReturned{false};
    std::atomic<int> destroyedAtReport{-1};
    std::atomic<RecordingModel*> model{nullptr};
    m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
        if (kind == Report::Connect) {
            // As the connection dialog does: the model is made on the device's idle task.
            auto* made = new RecordingModel(d, &destroyed);
            made->onReceive = [&, d](RecordingModel&, const std::string& line) {
                if (line == "two") {
                    d->disconnect();
                    disconnectReturned = true;
                }
            };
            model = made;
        } else if (kind == Report::Disconnect) {
            destroyedAtReport = destroyed.load();
        }
    });
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
    ASSERT_TRUE(waitUntil([&] { return model.load() != nullptr; }, 1s));
    model.load()->send("get MIXER:Current/InCh/Fader/Level 0 0");
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& l : peer.lines()) {
                if (l.text == "get MIXER:Current/InCh/Fader/Level 0 0") {
                    return true;
                }
            }
            return false;
        },
        5s));
    ASSERT_TRUE(peer.sendRaw("one\r\ntwo\nthree\r"));
    ASSERT_TRUE(m_observer.waitFor(Report::Disconnect, 1, 5s)) << m_observer.describe();
    // The report is recorded before its handler runs, and the model is deleted after both.
    waitUntil([&] { return destroyed.load() != 0; }, 5s);
    EXPECT_TRUE(disconnectReturned.load());
    EXPECT_EQ(0, destroyedAtReport.load()); // the report comes before the model is deleted
    EXPECT_EQ(1, destroyed.load());
    EXPECT_TRUE(peer.waitFor([&] { return peer.closedByDevice(); }, 5s));
    EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
}

// A disconnect inside the connect report, then a model made in that same report: the model is never attached
// to the closed connection and is gone once the disconnect has been reported.
TEST_F(SCPDeviceConnection, ModelMadeAfterADisconnectInTheConnectReportIsRefused)
{
    ScpTestPeer peer(m_address, scripted({}));
    auto device = makeDevice();
    std::atomic<int> destroyed{0};
    std::atomic<int> lines{0};
    m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
        if (kind == Report::Connect) {
            d->disconnect();
            auto* late = new RecordingModel(d, &destroyed);
            late->onReceive = [&](RecordingModel&, const std::string&) { ++lines; };
        }
    });
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Disconnect, 1, 5s)) << m_observer.describe();
    EXPECT_TRUE(waitUntil([&] { return destroyed.load() == 1; }, 5s)) << "the late model is still attached";
    EXPECT_FALSE(device->isConnected());
    EXPECT_EQ(0, lines.load());
    m_observer.setOnReport(nullptr);
    device.reset();
    EXPECT_EQ(1, destroyed.load());
}

TEST_F(SCPDeviceConnection, ModelSeesEveryLineAfterTheHandshakeInOrder)
{
    ScpTestPeer peer(m_address, scripted({}));
    auto device = makeDevice();
    std::atomic<int> destroyed{0};
    std::atomic<RecordingModel*> model{nullptr};
    m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
        if (kind == Report::Connect) {
            model = new RecordingModel(d, &destroyed);
        }
    });
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(waitUntil([&] { return model.load() != nullptr; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return model.load()->received().size() >= 2; }, 5s)); // keepalive replies
    std::string burst;
    for (int i = 0; i < 500; ++i) {
        burst += "NOTIFY line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    }
    ASSERT_TRUE(peer.sendRaw(burst));
    ASSERT_TRUE(waitUntil([&] { return model.load()->received().size() >= 502; }, 5s));
    const auto received = model.load()->received();
    EXPECT_EQ("OK devstatus runmode \"normal\"", received[0]);
    EXPECT_EQ("OK devstatus error \"none\"", received[1]);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ("NOTIFY line " + std::to_string(i), received[2 + i]);
    }
    EXPECT_GT(model.load()->idles(), 0);
    device.reset();
    EXPECT_EQ(1, destroyed.load());
    EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
}

TEST_F(SCPDeviceConnection, RefusedConnectReportsFailedAndCanBeRetried)
{
    auto device = makeDevice();
    // Nobody listens yet: the processor refuses at once.
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Failed, 1, 5s));
    EXPECT_FALSE(device->isConnected());
    ScpTestPeer peer(m_address, scripted({}));
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s)) << m_observer.describe();
    EXPECT_EQ(1u, m_observer.count(Report::Failed));
}

// The observer connects again from inside the failure report, which runs on the connect task itself: no hang,
// and no task slot is lost.
TEST_F(SCPDeviceConnection, RetryFromTheFailureReport)
{
    auto device = makeDevice();
    std::atomic<int> retries{0};
    m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
        if (kind == Report::Failed && retries.load() < 3) {
            ++retries;
            EXPECT_TRUE(d->connect());
        }
    });
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Failed, 4, 5s)) << m_observer.describe();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(4u, m_observer.count(Report::Failed));
    m_observer.setOnReport(nullptr);
    device.reset();
    // Every task slot is free again (ids 50 down to 25).
    int free = 0;
    std::vector<uint16_t> ids;
    T_OSW_TASK_DEF def = {};
    def.task = [](intptr_t) { return 0; };
    def.name = "probe";
    uint16_t id = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            while (oswrap_AcreTsk(&id, &def) == OSW_E_OK) {
                ids.push_back(id);
                ++free;
            }
            return free == 26;
        },
        2s))
        << free;
    for (uint16_t t : ids) {
        oswrap_DelTsk(t);
    }
}

// A second connect from another thread while a refused attempt's task is between its failure report and its
// look at the device: connect returns at once, and that task still ends.
std::atomic<int> s_failedAttempts{0};
std::atomic<bool> s_holdFirstAttempt{false};

void holdUntilTold(SCPDevice*)
{
    if (s_failedAttempts.fetch_add(1) != 0 || !s_holdFirstAttempt.load()) {
        return;
    }
    // Until somebody asks this task to end: the second connect does, with the old lock order under the lock.
    const Clock::time_point limit = Clock::now() + 10s;
    while (oswrap_CheckReqTerminate() != OSW_E_OK && Clock::now() < limit) {
        std::this_thread::yield();
    }
}

TEST_F(SCPDeviceConnection, SecondConnectDuringTheEndOfAFailedAttemptReturnsAtOnce)
{
    auto device = makeDevice();
    s_failedAttempts.store(0);
    s_holdFirstAttempt.store(true);
    scpdevice_testSetFailedAttemptHook(holdUntilTold);
    ASSERT_TRUE(device->connect()); // nobody listens: refused at once
    ASSERT_TRUE(waitUntil([] { return s_failedAttempts.load() >= 1; }, 5s));
    auto second = std::async(std::launch::async, [&] { return device->connect(); });
    if (second.wait_for(5s) != std::future_status::ready) {
        // The device cannot be ended any more; stop here rather than hang the run.
        ADD_FAILURE() << "connect() hangs while a failed attempt ends";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    EXPECT_TRUE(second.get());
    ASSERT_TRUE(m_observer.waitFor(Report::Failed, 2, 5s)) << m_observer.describe();
    scpdevice_testSetFailedAttemptHook(nullptr);
    device.reset();
}

TEST_F(SCPDeviceConnection, UnansweredConnectIsBoundedAndDisconnectReturnsPromptly)
{
    // Four times real time: the 2000 ms of the bound's slack are still half a real second on a loaded
    // machine.
    ScaledClock::install(4);
    ScpTestPeer peer(m_address);
    peer.stopAnswering();
    auto device = makeDevice();

    // Left alone, the attempt fails within the command time-out.
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Failed, 1, 10s));
    const double took = deviceMsBetween(start, m_observer.reports()[0].at);
    EXPECT_GE(took, 14900);
    EXPECT_LE(took, 17000);

    // A disconnect during the attempt returns at once and reports the failure once.
    const int waiting = unansweredConnects(); // the listen queue's own filler
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(waitUntil([&] { return unansweredConnects() > waiting; }, 5s)) << "the attempt never began";
    const Clock::time_point before = Clock::now();
    device->disconnect();
    EXPECT_LT(Clock::now() - before, 500ms);
    EXPECT_EQ(2u, m_observer.count(Report::Failed));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(2u, m_observer.count(Report::Failed));
}

TEST_F(SCPDeviceConnection, LinesQueuedForAnEndedConnectionAreNeverSent)
{
    auto peer = std::make_unique<ScpTestPeer>(m_address);
    peer->stopAnswering();
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    device->send("stale line");
    device->renewVersion();
    device->disconnect();
    ASSERT_EQ(1u, m_observer.count(Report::Failed));
    peer.reset();
    peer = std::make_unique<ScpTestPeer>(m_address, scripted({}));
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s)) << m_observer.describe();
    ASSERT_TRUE(peer->waitForLines(6, 5s));
    EXPECT_EQ("devinfo protocolver", peer->lines()[0].text);
    for (const auto& line : peer->lines()) {
        EXPECT_NE("stale line", line.text);
    }
}

TEST_F(SCPDeviceConnection, PeerResettingMidSendDoesNotKillTheProcess)
{
    std::signal(SIGPIPE, SIG_DFL); // a broken pipe would end the test process
    ScpTestPeer peer(m_address, scripted({}));
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
    const std::string chunk(60000, 'p');
    for (int i = 0; i < 200; ++i) {
        device->send("set x \"" + chunk + "\"");
    }
    ASSERT_TRUE(peer.waitFor([&] { return receivedLine(peer, "set x"); }, 5s)); // sending is under way
    peer.closeConnection(true);
    for (int i = 0; i < 50; ++i) {
        device->send("set y \"" + chunk + "\"");
        std::this_thread::sleep_for(2ms);
    }
    std::this_thread::sleep_for(100ms); // time for the send task to write into the reset connection
    device->disconnect();
    EXPECT_EQ(1u, m_observer.count(Report::Disconnect));
}

TEST_F(SCPDeviceConnection, EndlessLineEndsTheConnectionWithBoundedBuffer)
{
    for (bool handshake : {true, false}) {
        SCOPED_TRACE(handshake ? "after the handshake" : "during the handshake");
        m_observer.reset();
        PeerScript script;
        if (!handshake) {
            script.order = {0, 1};
        }
        ScpTestPeer peer(m_address, scripted(script));
        auto device = makeDevice();
        ASSERT_TRUE(device->connect());
        if (handshake) {
            ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
        } else {
            ASSERT_TRUE(peer.waitForLines(6, 5s));
        }
        const Clock::time_point start = Clock::now();
        std::thread flood([&] { peer.sendRaw(std::string(10 * 1024 * 1024, 'x')); });
        const Report::Kind expected = handshake ? Report::Disconnect : Report::Failed;
        EXPECT_TRUE(m_observer.waitFor(expected, 1, 5s)) << m_observer.describe();
        EXPECT_LT(Clock::now() - start, 5s); // far below the command time-out
        flood.join();
        EXPECT_TRUE(peer.waitFor([&] { return peer.closedByDevice() || !peer.connected(); }, 5s));
        EXPECT_FALSE(device->isConnected());
    }
}

std::atomic<int> s_recvErrno{0};
ssize_t failingRecv(int, void*, size_t, int)
{
    errno = s_recvErrno.load();
    return -1;
}

TEST_F(SCPDeviceConnection, ReceiveErrors)
{
    ScaledClock::install(10);
    struct Case
    {
        int error;
        double endsWithinMs; // device ms after the errors begin
        double endsNotBeforeMs;
    };
    // A persistent error ends the connection at once; a reset only stops reading, and the command time-out
    // ends the connection.
    for (const Case& c : {Case{EIO, 3000, 0}, Case{ECONNRESET, 17000, 14000}}) {
        SCOPED_TRACE(c.error);
        m_observer.reset();
        PeerScript script;
        script.keepalive = false;
        ScpTestPeer peer(m_address, scripted(script));
        auto device = makeDevice();
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
        const Clock::time_point start = Clock::now();
        s_recvErrno = c.error;
        scpdevice_testSetRecv(failingRecv);
        EXPECT_TRUE(m_observer.waitFor(Report::Disconnect, 1, 10s));
        scpdevice_testSetRecv(nullptr);
        const double took = deviceMsBetween(start, m_observer.reports().back().at);
        EXPECT_LE(took, c.endsWithinMs);
        EXPECT_GE(took, c.endsNotBeforeMs);
    }
}

TEST_F(SCPDeviceConnection, RenewedAnswerReplacesTheText)
{
    auto names = std::make_shared<int>(0);
    auto base = scripted({});
    ScpTestPeer peer(m_address, [base, names](ScpTestPeer& p, const std::string& line) {
        if (line == "devinfo devicename" && ++*names > 1) {
            p.sendLine("OK devinfo devicename \"Studio B\"");
            return;
        }
        base(p, line);
    });
    auto device = makeDevice();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
    EXPECT_EQ("Studio A", device->getDeviceInfo().deviceName);
    device->renewProtocolVersion();
    device->renewParameterSetVersion();
    device->renewVersion();
    device->renewProductName();
    device->renewDeviceName();
    EXPECT_TRUE(waitUntil([&] { return device->getDeviceInfo().deviceName == "Studio B"; }, 5s));
    EXPECT_EQ("1.4.2", device->getDeviceInfo().version);
    EXPECT_EQ(1u, m_observer.count(Report::Connect));
}

} // namespace
