// Benchmark, not a CI test: a full editor-to-processor synchronisation (22 records, whole library) against
// the simulator, set against the bare TFTP fetch of the same 22 files by the same client from a TFTPServer.
// Run inside a network namespace of its own (bench/sync_vs_tftp.sh). Prints each round and the ratio of
// medians.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ISCPDeviceObserver.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "ITFTPServerObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "SCPDevice.h"
#include "SimProcess.h"
#include "TFTPServer.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "oswrap.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns the synchronisation callbacks into a blocking wait: completion or error records the
// outcome under the mutex and wakes the waiting thread; the other callbacks are ignored.
class Reports : public IVeskSynchronizeObserver
{
public:
    void synchronizeEnter() override { }
    void synchronizeProgress(int) override { }
    void compatibleCodeMismatch(bool) override { }
    void synchronizeComplete() override { end(true); }
    void synchronizeError() override { end(false); }
    // Waits at most 60 seconds. It returns true only when an end was reported and it was a
    // success, so a timeout counts as a failure. Clearing m_ended makes the next round wait for
    // its own end.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_ended; });
        const bool ok = m_ended && m_ok;
        m_ended = false;
        return ok;
    }

private:
    // The flag and the result are written under the same lock that wait holds while it checks
    // them, so a notification cannot be lost between the check and the sleep.
    void end(bool ok)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_ok = ok;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_ok = false;
};

// On connection it wraps the device in a model that carries the serializer, attaches the model to
// the memory and then publishes the pointer for waitForModel; disconnection detaches it again.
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
        auto* model = new VeskSCPDeviceModel(device);
        model->setSerialize(&m_serialize);
        m_api.connectDeviceModel(model);
        // Only publishing the pointer is locked; the model is attached to the memory before
        // waiters are woken.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model = model;
        m_changed.notify_all();
    }
    void failedDevice(SCPDevice*) override { }
    void disconnectDevice(SCPDevice*) override { m_api.disconnectDeviceModel(); }
    // Returns null when no connection arrives within 20 seconds, and main then stops with an
    // error.
    VeskSCPDeviceModel* waitForModel()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_model != nullptr; });
        return m_model;
    }

private:
    VeskMemAPI& m_api;
    VeskSerialize& m_serialize;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    VeskSCPDeviceModel* m_model = nullptr;
};

// Ignores every server event, so nothing is reported during the bare fetch.
class Quiet : public ITFTPServerObserver
{
public:
    void receiveFile(TFTPServer*, const netc_addr&, const std::string&) override { }
    void receiveTimeout(TFTPServer*, const netc_addr&, const std::string&) override { }
    void sendFile(TFTPServer*, const netc_addr&, const std::string&) override { }
    void sendTimeout(TFTPServer*, const netc_addr&, const std::string&) override { }
    void error(TFTPServer*, const netc_addr&, TFTPServer::ErrorCode, const std::string&) override { }
};

// Stores 20 scenes, each with 3 snapshots and its own values, so that the scene files differ. For
// example, scene 2 stores -20 at address 26, and its snapshot 1 stores -30 at address 113.
void fillLibrary(VeskMemAPI& api)
{
    ISceneManager* scenes = api.getSceneIF();
    for (int s = 0; s < 20; ++s) {
        api.setValue(26, 0, 0, -s, false);
        {
            // The snapshot manager lives only for one scene. When getSnapshotIF returns null, the
            // snapshot loop is skipped and the scene is still stored.
            std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
            for (int k = 0; snapshots && k < 3; ++k) {
                api.setValue(113, k, 0, -10 * (s + k), false);
                snapshots->store(k);
            }
        }
        scenes->store(s);
        scenes->rename(s, "Scene " + std::to_string(s));
    }
}

// Takes a copy, so the caller's order is kept. For an even count it takes the upper middle: with 4
// rounds it returns the third smallest value. main always passes at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<unsigned char> bytesOf(VeskStream& stream)
{
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    stream.getData(data, size);
    return std::vector<unsigned char>(data.get(), data.get() + size);
}

} // namespace

int main(int argc, char** argv)
{
    // The number of rounds comes from the first argument and defaults to 5; atoi gives 0 for text
    // that is not a number, and max raises that to 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string root = VESK_SOURCE_DIR;
    oswrap_init();
    VeskMemAPI api;
    VeskSerialize serialize(&api);
    fillLibrary(api);
    Reports reports;
    api.setSynchronizeObserver(&reports);
    Dialog dialog(api, serialize);

    const std::string simAddress = "127.0.0.2";
    SimProcess sim;
    if (!sim.start(root + "/tests/sim/vesk_sim.py", simAddress)) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    static const unsigned char mac[6] = {2, 0, 0, 0, 0, 1};
    netc_addr local = {};
    local.family = 4;
    local.addr[0] = 127;
    local.addr[3] = 1;
    netc_addr peer = local;
    peer.addr[3] = 2;
    auto device = std::make_unique<SCPDevice>(mac, local, mac, peer, 0, "Norval", "Vesk", "Sim", "", &dialog);
    device->connect();
    // Blocks until Dialog::connectDevice has run on the connection started above.
    VeskSCPDeviceModel* model = dialog.waitForModel();
    if (model == nullptr) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // The same 22 files, as the synchronisation writes them.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    {
        VeskStream setup;
        serialize.getSetupData(setup);
        files.emplace_back("setup", bytesOf(setup));
        // n runs from 0 to 20, which gives 21 scene files; with setup that makes the 22 files.
        // Scene 0 is sent under the name scene_current.
        for (int n = 0; n <= 20; ++n) {
            VeskStream scene;
            serialize.getSceneData(n, scene);
            files.emplace_back(n == 0 ? std::string("scene_current") : "scene_" + std::to_string(n),
                               bytesOf(scene));
        }
    }
    std::size_t total = 0;
    for (const auto& f : files) {
        total += f.second.size();
    }

    std::vector<double> syncTimes, bareTimes;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point start = Clock::now();
        // The first round is the full editor-to-device synchronisation, and later rounds use
        // updateAll. Both report their end through Reports.
        if (r == 0) {
            model->synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, "");
        } else {
            model->updateAll();
        }
        if (!reports.wait()) {
            std::fprintf(stderr, "synchronisation failed: %d\n", model->getSynchronizeError());
            return 1;
        }
        syncTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());

        // The server is created after the synchronisation time has been taken, so its setup is not
        // in syncTimes. The bare time is the figure the fetch script prints, not one measured
        // here.
        Quiet quiet;
        std::unique_ptr<TFTPServer> server;
        unsigned short port = 0;
        // Takes the first port from 52000 to 52999 on which the server enables itself.
        for (unsigned p = 52000; p < 53000 && !server; ++p) {
            auto candidate = std::make_unique<TFTPServer>(&quiet, local, peer, static_cast<unsigned short>(p),
                                                          VeskSCPDeviceModel::kSynchronizeSizeLimit);
            if (candidate->isEnable()) {
                server = std::move(candidate);
                port = static_cast<unsigned short>(p);
            }
        }
        // The script gets the simulator's address, the local address and the port, followed by the
        // names of the files to fetch.
        std::string command = "python3 " + root + "/bench/tools/tftp_fetch.py " + simAddress + " 127.0.0.1 " +
                              std::to_string(port);
        for (const auto& f : files) {
            server->setFile(f.first, f.second);
            command += " " + f.first;
        }
        double seconds = -1;
        // The first output line must parse as seconds. The remaining output is read to the end
        // before pclose, and an unparsable line or a failed popen leaves -1, which stops the
        // program.
        if (FILE* p = popen(command.c_str(), "r")) {
            char line[128] = {};
            if (std::fgets(line, sizeof line, p) == nullptr || std::sscanf(line, "%lf", &seconds) != 1) {
                seconds = -1;
            }
            while (std::fgets(line, sizeof line, p) != nullptr) { }
            pclose(p);
        }
        if (seconds < 0) {
            std::fprintf(stderr, "bare fetch failed\n");
            return 1;
        }
        bareTimes.push_back(seconds);
        std::printf("round %d: synchronisation %.3f s, bare TFTP %.3f s\n", r + 1, syncTimes.back(), seconds);
    }
    std::printf(
        "22 files, %zu bytes; medians: synchronisation %.3f s, bare TFTP %.3f s, ratio %.2f (limit 1.5)\n",
        total, median(syncTimes), median(bareTimes), median(syncTimes) / median(bareTimes));
    // The device is released before the observer is cleared and oswrap is shut down, so no
    // callback can reach a dropped observer.
    device.reset();
    api.setSynchronizeObserver(nullptr);
    oswrap_exit();
    return 0;
}
