// Connect, disconnect, sends, renewals and identity reads from several threads while the processor stand-in
// answers at once: the reports keep the device list's order and nothing races (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "SCPDevice.h"
#include "SCPDeviceTestSupport.h"
#include "ScpTestPeer.h"

namespace {

using namespace std::chrono_literals;

// Lines starting with "scpmode" get no reply, and every other line gets the answer
// ScpTestPeer::answerFor gives, if that answer is not empty. A line starting with "get " also gets
// an "OK ... 1" echo and a NOTIFY line in one sendLine call, so the device reads two lines from a
// single write.
ScpTestPeer::Handler answerAll()
{
    return [](ScpTestPeer& peer, const std::string& line) {
        const std::string answer = ScpTestPeer::answerFor(line);
        if (!answer.empty() && line.rfind("scpmode", 0) != 0) {
            peer.sendLine(answer);
        }
        if (line.rfind("get ", 0) == 0) {
            peer.sendLine("OK " + line + " 1\r\nNOTIFY set x 0 0 2");
        }
    };
}

// connectDevice only for a device not listed, disconnectDevice only for a listed one, failedDevice only for
// one not listed: the rules by which the device list keeps its connected list.
void expectListOrder(const std::vector<Report>& reports)
{
    // Tracks whether the device is on the connected list after each report. For example, Connect,
    // Disconnect, Failed passes, but Connect, Failed fails at the second report. A final Connect
    // with no Disconnect fails the last check.
    bool listed = false;
    for (size_t i = 0; i < reports.size(); ++i) {
        switch (reports[i].kind) {
        case Report::Connect:
            EXPECT_FALSE(listed) << "report " << i;
            listed = true;
            break;
        case Report::Disconnect:
            EXPECT_TRUE(listed) << "report " << i;
            listed = false;
            break;
        case Report::Failed:
            EXPECT_FALSE(listed) << "report " << i;
            break;
        }
    }
    EXPECT_FALSE(listed);
}

class SCPDeviceConcurrency : public SCPDeviceTest
{
};

TEST_F(SCPDeviceConcurrency, ConnectAndDisconnectRaceTheHandshake)
{
    ScpTestPeer peer(m_address, answerAll());
    auto device = makeDevice();
    std::atomic<int> models{0};
    std::atomic<int> destroyed{0};
    // Each Connect report makes a RecordingModel and sends through it at once, while the
    // connection may already be closing. The model is not deleted here, so models and destroyed
    // must match at the end.
    m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
        if (kind == Report::Connect) {
            ++models;
            auto* model = new RecordingModel(d, &destroyed);
            model->send("get MIXER:Current/InCh/Fader/Level 0 0");
        }
    });
    std::atomic<bool> stop{false};
    // Renewals, discovery-info writes and identity reads repeat every 3 ms across all connect
    // rounds. The uint8_t cast lets status wrap from 255 to 0.
    std::thread discovery([&] {
        SCPDevice::DiscoveryInfo info = device->getDiscoveryInfo();
        while (!stop.load()) {
            device->renewProtocolVersion();
            device->renewParameterSetVersion();
            device->renewVersion();
            device->renewProductName();
            device->renewDeviceName();
            info.status = static_cast<uint8_t>(info.status + 1);
            device->setDiscoveryInfo(info);
            device->getDeviceInfo();
            std::this_thread::sleep_for(3ms);
        }
    });
    std::thread sender([&] {
        while (!stop.load()) {
            device->send("get MIXER:Current/InCh/Mute 1 0");
            device->sendAlive();
            device->getDiscoveryInfo();
            std::this_thread::sleep_for(1ms);
        }
    });
    // The fixed seed gives every run the same 0–39 ms pauses, so disconnect lands at varied
    // handshake stages. Rounds 0, 3, …, 39 (14 of 40) call requestDisconnect before disconnect.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(device->connect());
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        if (round % 3 == 0) {
            device->requestDisconnect();
        }
        device->disconnect();
    }
    stop = true;
    discovery.join();
    sender.join();
    // A connect report still running on the idle task ends with its disconnect report.
    EXPECT_TRUE(waitUntil([&] { return !m_observer.inConnectedList(); }, 5s)) << m_observer.describe();
    // Cleared before the device is deleted, so reports raised during deletion make no new models.
    m_observer.setOnReport(nullptr);
    device.reset();
    expectListOrder(m_observer.reports());
    EXPECT_GT(m_observer.count(Report::Connect), 0u) << m_observer.describe();
    EXPECT_EQ(models.load(), destroyed.load());
}

// Over five rounds, the device is deleted 0, 10, 20, 30 and 40 ms into a stream of NOTIFY lines
// ending in both LF and CRLF. The one model made by the connect report must be destroyed exactly
// once.
TEST_F(SCPDeviceConcurrency, DeletedWhileTheProcessorTalks)
{
    for (int round = 0; round < 5; ++round) {
        // Clears earlier rounds' reports, so expectListOrder sees only this round.
        m_observer.reset();
        ScpTestPeer peer(m_address, answerAll());
        auto device = makeDevice();
        std::atomic<int> destroyed{0};
        m_observer.setOnReport([&](Report::Kind kind, SCPDevice* d) {
            if (kind == Report::Connect) {
                new RecordingModel(d, &destroyed);
            }
        });
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(m_observer.waitFor(Report::Connect, 1, 5s));
        std::atomic<bool> stop{false};
        std::thread chatter([&] {
            while (!stop.load()) {
                peer.sendRaw("NOTIFY set a 0 0 1\nNOTIFY set b 0 0 2\r\n");
                std::this_thread::sleep_for(1ms);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * round));
        // The device goes before the chatter stops, so its deletion overlaps incoming lines.
        device.reset();
        stop = true;
        chatter.join();
        m_observer.setOnReport(nullptr);
        EXPECT_EQ(1, destroyed.load());
        expectListOrder(m_observer.reports());
    }
}

} // namespace
