// The device model on a real connection to the processor simulator, as the device dialog makes it: what the
// main window would see of a synchronisation or firmware update, and the simulator's view of the lines.
// Shared by the synchronisation tests that run against the simulator.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ISCPDeviceObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "SCPDevice.h"
#include "SceneTestHelpers.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "TFTPServer.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "oswrap.h"
#include "oswrap_test.h"

namespace synctest {

using Model = VeskSCPDeviceModel;

inline std::atomic<uint32_t> s_clockOffset{0};

inline uint32_t offsetClock()
{
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms) + s_clockOffset.load();
}

// What the main window would see: every report of both observers, and a way to wait for one.
class Reports : public IVeskSynchronizeObserver, public IVeskFirmwareUpdateObserver
{
public:
    void synchronizeEnter() override
    {
        add([this] { ++enter; });
    }
    void synchronizeComplete() override
    {
        add([this] { ++complete; });
    }
    void synchronizeProgress(int percent) override
    {
        add([this, percent] { progress.push_back(percent); });
    }
    void synchronizeError() override
    {
        add([this] { ++error; });
    }
    void compatibleCodeMismatch(bool) override { }
    void firmwareUpdateEnter() override
    {
        add([this] { ++fwEnter; });
    }
    void firmwareUpdateComplete() override
    {
        add([this] { ++fwComplete; });
    }
    void firmwareUpdateProgress(int, int, int c, int) override
    {
        add([this, c] { fwProgress.push_back(c); });
    }
    void firmwareUpdateError() override
    {
        add([this] { ++fwError; });
    }

    // A bound for a stuck transfer only: a loaded machine under the sanitizers needs far longer than a quiet
    // one.
    bool waitFor(const std::function<bool()>& done, int seconds = 90)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), done);
    }

    std::mutex mutex;
    std::condition_variable changed;
    int enter = 0, complete = 0, error = 0;
    std::vector<int> progress;
    int fwEnter = 0, fwComplete = 0, fwError = 0;
    std::vector<int> fwProgress;

private:
    void add(const std::function<void()>& change)
    {
        std::lock_guard<std::mutex> lock(mutex);
        change();
        changed.notify_all();
    }
};

// The device dialog's part: the model is created on the device's idle task, given the serializer and
// connected.
class Dialog : public ISCPDeviceObserver
{
public:
    Dialog(VeskMemAPI& api, VeskSerialize& serialize)
        : m_api(api)
        , m_serialize(serialize)
    {
    }
    void connectDevice(SCPDevice* device) override
    {
        auto* model = new Model(device);
        model->setSerialize(&m_serialize);
        m_api.connectDeviceModel(model);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model = model;
        m_changed.notify_all();
    }
    void failedDevice(SCPDevice*) override { }
    void disconnectDevice(SCPDevice*) override
    {
        m_api.disconnectDeviceModel();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model = nullptr;
        ++m_disconnects;
        m_changed.notify_all();
    }
    Model* waitForModel()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_model != nullptr; });
        return m_model;
    }
    bool waitForDisconnect()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_disconnects > 0; });
    }
    int disconnects()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_disconnects;
    }

private:
    VeskMemAPI& m_api;
    VeskSerialize& m_serialize;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Model* m_model = nullptr;
    int m_disconnects = 0;
};

inline std::size_t liveServers()
{
    return TFTPServer::g_serverList.size();
}

// Servers retired on a TFTP task are deleted by the next idle pass of the connection (or with it).
inline bool serversClosed()
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (liveServers() != 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return liveServers() == 0;
}

class SyncOnSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        s_clockOffset.store(0);
        oswrap_testSetMsClock(offsetClock);
        // The document is made offline, so that the library is local and full.
        scenetest::buildRichDocument(api, 2);
        api.clearDirty();
        api.setSynchronizeObserver(&reports);
        api.setFirmwareUpdateObserver(&reports);
    }
    void TearDown() override
    {
        device.reset();
        api.setSynchronizeObserver(nullptr);
        api.setFirmwareUpdateObserver(nullptr);
        oswrap_testSetMsClock(nullptr);
        EXPECT_EQ(0u, liveServers());
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
    }

    void connect(const std::vector<std::string>& options = {})
    {
        ASSERT_TRUE(startOnLoopback(sim, options)) << "no simulator";
        device = simDevice(sim, &dialog);
        ASSERT_TRUE(device->connect());
        model = dialog.waitForModel();
        ASSERT_NE(nullptr, model) << "no connection to the simulator";
    }

    std::vector<unsigned char> document()
    {
        VeskStream stream;
        EXPECT_TRUE(serialize.save(stream));
        return scenetest::bytesOf(stream);
    }

    int count(const std::string& what, const std::string& regex)
    {
        const std::string answer = sim.command(what + " " + regex);
        EXPECT_EQ(0u, answer.rfind("ok ", 0)) << what << " " << regex << ": " << answer;
        return answer.rfind("ok ", 0) == 0 ? std::stoi(answer.substr(3)) : -1;
    }

    // Editor to processor, the whole memory, as the dialog starts it on connection.
    void sendAll()
    {
        model->synchronizeEditorToDevice(Model::NodeEditor, "");
        ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 0; }));
        ASSERT_EQ(1, reports.complete);
    }

    // The received lines after the simulator's wait cursor that match regex, in order, without the connection
    // number.
    std::vector<std::string> listLines(const std::string& regex)
    {
        const std::string answer = sim.command("list-lines " + regex);
        EXPECT_EQ(0u, answer.rfind("ok ", 0)) << regex << ": " << answer;
        std::vector<std::string> lines;
        std::istringstream in(answer);
        std::string entry;
        std::getline(in, entry, '\t'); // "ok <n>"
        while (std::getline(in, entry, '\t')) {
            lines.push_back(entry.substr(entry.find(' ') + 1));
        }
        return lines;
    }

    bool simOk(const std::string& command, int timeoutMs = 10000)
    {
        const std::string answer = sim.command(command, timeoutMs);
        EXPECT_EQ(0u, answer.rfind("ok", 0)) << command << ": " << answer;
        return answer.rfind("ok", 0) == 0;
    }

    // Bounded wait for a state of the editor that the simulator's lines bring about.
    static bool eventually(const std::function<bool()>& done, int seconds = 20)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A barrier through the connection: every line the simulator sent before has been dispatched by the
    // editor, and then every line the editor sent until then (answers included) has reached the simulator.
    // Moves no wait cursor.
    bool roundTrip()
    {
        // The alarm is applied whatever runs, and nothing but the simulator changes it.
        const int heard = 0x1000 + ++m_trips;
        char alarm[16];
        std::snprintf(alarm, sizeof alarm, "%X", heard);
        if (!simOk(std::string("alarm ") + alarm) ||
            !eventually([&] { return api.getValue(kAlarm, 0, 0, nullptr, false) == heard; })) {
            return false;
        }
        const std::string sent = "trip" + std::to_string(m_trips);
        model->setDeviceRunMode(sent);
        return eventually([&] { return count("count-lines", "devmode " + sent + "$") == 1; });
    }

    static constexpr int kAlarm = 189;

    VeskMemAPI api;
    VeskSerialize serialize{&api};
    Reports reports;
    Dialog dialog{api, serialize};
    SimProcess sim;
    std::unique_ptr<SCPDevice> device;
    Model* model = nullptr;

private:
    int m_trips = 0;
};

} // namespace synctest
