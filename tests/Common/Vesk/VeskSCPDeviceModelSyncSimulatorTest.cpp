// Synchronisation and firmware update end to end: the device model on a real connection to the processor
// simulator, which fetches and uploads the records and the firmware files over TFTP from the model's server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ISCPDeviceObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "SCPDevice.h"
#include "SceneTestHelpers.h"
#include "SimProcess.h"
#include "TFTPServer.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "oswrap.h"
#include "oswrap_test.h"

namespace {

using Model = VeskSCPDeviceModel;

std::atomic<uint32_t> s_clockOffset{0};

uint32_t offsetClock()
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

std::size_t liveServers()
{
    return TFTPServer::g_serverList.size();
}

// Servers retired on a TFTP task are deleted by the next idle pass of the connection (or with it).
bool serversClosed()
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
        std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
        netc_addr address = {};
        address.family = 4;
        address.addr[0] = 127;
        address.addr[1] = static_cast<uint8_t>(1 + random() % 250);
        address.addr[2] = static_cast<uint8_t>(random() % 256);
        address.addr[3] = static_cast<uint8_t>(2 + random() % 250);
        const std::string dotted = std::to_string(address.addr[0]) + "." + std::to_string(address.addr[1]) +
                                   "." + std::to_string(address.addr[2]) + "." +
                                   std::to_string(address.addr[3]);
        ASSERT_TRUE(sim.start(VESK_TEST_DATA_DIR "/../sim/vesk_sim.py", dotted, options)) << "no simulator";
        static const unsigned char mac[6] = {2, 0, 0, 0, 0, 1};
        netc_addr local = {};
        local.family = 4;
        local.addr[0] = 127;
        local.addr[3] = 1;
        device =
            std::make_unique<SCPDevice>(mac, local, mac, address, 0, "Norval", "Vesk", "Sim", "", &dialog);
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

    VeskMemAPI api;
    VeskSerialize serialize{&api};
    Reports reports;
    Dialog dialog{api, serialize};
    SimProcess sim;
    std::unique_ptr<SCPDevice> device;
    Model* model = nullptr;
};

TEST_F(SyncOnSimulator, EditorToProcessorServesTheWholeLibraryWithProgress)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(sendAll());
    EXPECT_EQ(1, reports.enter);
    EXPECT_EQ(0, reports.error);
    EXPECT_EQ((std::vector<int>{0,  5,  9,  14, 18, 23, 27, 32, 36, 41, 45, 50,
                                55, 59, 64, 68, 73, 77, 82, 86, 91, 95, 100}),
              reports.progress);
    // Every record arrived whole: its sizes and zlib CRC-32 checked by the processor.
    EXPECT_EQ(22, count("count-events", "^tftp read \\S+ ok size=\\d+ crc=[0-9A-F]{8} check=ok$"));
    EXPECT_EQ(0, count("count-events", "check=(?!ok)"));
    EXPECT_EQ(1, count("count-lines", "event Vesk:EndToSync"));
    EXPECT_EQ(0, api.getSynchronizeError());
    EXPECT_EQ(0u, liveServers());
    EXPECT_TRUE(device->isConnected());
}

// A full library, 20 scenes of 20 snapshots: the processor asks for every file once and each request is
// served on its first receipt, never on a retransmission.
TEST_F(SyncOnSimulator, FullLibraryIsServedOnEveryFirstRequest)
{
    ASSERT_TRUE(api.init()); // the fixture's document has locked scenes
    scenetest::buildRichDocument(api, 20);
    api.clearDirty();
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(sendAll());
    EXPECT_EQ(22, count("count-events", "^tftp read \\S+ ok size=\\d+ crc=[0-9A-F]{8} check=ok$"));
    EXPECT_EQ(1, count("count-events", "^tftp read scene_20 ok"));
    EXPECT_EQ(0, count("count-events", "^tftp request again"));
    EXPECT_EQ(0, api.getSynchronizeError());
}

TEST_F(SyncOnSimulator, ProcessorToEditorBringsTheMemoryBackByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(sendAll());
    const std::vector<unsigned char> before = document();
    // Forget everything locally (without telling the processor), then fetch it back.
    api.updateDeviceTerminate();
    api.init();
    ASSERT_NE(before, document());
    sim.command("mark");
    model->synchronizeDeviceToEditor(Model::NodeEditor, "", true);
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 1; }));
    ASSERT_EQ(2, reports.complete);
    EXPECT_EQ(22, count("count-events", "^tftp write \\S+ ok size="));
    EXPECT_EQ(before, document());
    EXPECT_EQ(0u, liveServers());
}

TEST_F(SyncOnSimulator, AStoreNoticeFetchesThatScene)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(sendAll());
    sim.command("mark");
    EXPECT_EQ("ok", sim.command("other-store scene 7"));
    EXPECT_EQ(0u, sim.command("wait-event ^tftp write scene_7 ok 10000").rfind("ok ", 0));
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 1; }));
    EXPECT_EQ(2, reports.complete);
    EXPECT_EQ(0, api.getSynchronizeError());
    EXPECT_EQ(1, count("count-lines", "event Vesk:TransSyncData Vsk2Ed scene_7 \\d+$"));
}

struct ErrorCase
{
    const char* name;
    std::vector<std::string> options;
    bool sendFirst; // an editor-to-processor synchronisation runs first, so the processor holds real records
    int direction; // of the synchronisation that fails
    std::string passcode;
    // After this simulator event the test clock moves on by advanceMs (none when empty).
    std::string event;
    uint32_t advanceMs;
    int code;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class SyncErrors : public SyncOnSimulator, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(SyncErrors, EndsWithTheCodeAndClosesTheConnection)
{
    const ErrorCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(connect(c.options));
    if (c.sendFirst) {
        ASSERT_NO_FATAL_FAILURE(sendAll());
    }
    const int errorsBefore = reports.error;
    if (c.direction == Model::EditorToDevice) {
        model->synchronizeEditorToDevice(Model::NodeEditor, c.passcode);
    } else {
        model->synchronizeDeviceToEditor(Model::NodeEditor, c.passcode, true);
    }
    if (!c.event.empty()) {
        ASSERT_EQ(0u, sim.command("wait-event " + c.event + " 10000").rfind("ok ", 0)) << c.name;
        s_clockOffset.fetch_add(c.advanceMs);
    }
    ASSERT_TRUE(reports.waitFor([&] { return reports.error > errorsBefore; })) << c.name;
    ASSERT_TRUE(dialog.waitForDisconnect()) << c.name;
    EXPECT_EQ(c.code, api.getSynchronizeError()) << c.name;
    EXPECT_EQ(errorsBefore + 1, reports.error) << c.name;
    // The server is gone once the connection is.
    EXPECT_TRUE(serversClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SyncErrors,
    ::testing::Values(
        // 1: the processor asks for a file the editor does not serve.
        ErrorCase{"unknown file", {"--sync-extra", "bogus"}, false, Model::EditorToDevice, "", "", 0, 1},
        // 2: a record missing from the upload.
        ErrorCase{
            "missing upload", {"--sync-missing", "scene_20"}, true, Model::DeviceToEditor, "", "", 0, 2},
        // 3: no answer to the authorisation within the step time.
        ErrorCase{"time-out",
                  {"--auth", "none"},
                  false,
                  Model::EditorToDevice,
                  "",
                  "^authorize unanswered",
                  Model::kSynchronizeStepMs + 100,
                  3},
        // 4: the processor closes the connection in the middle of the transfer; the connection notices by its
        // command time-out.
        ErrorCase{"connection lost",
                  {"--sync-close-after", "3"},
                  false,
                  Model::EditorToDevice,
                  "",
                  "^sync transfer closed",
                  SCPDevice::kCommandTimeoutMs + 100,
                  4},
        ErrorCase{"too many clients", {"--auth", "full"}, false, Model::EditorToDevice, "", "", 0, 5},
        ErrorCase{"wrong passcode", {"--passcode", "1234"}, false, Model::EditorToDevice, "4321", "", 0, 6}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(SyncOnSimulator, TheRightPasscodeIsAccepted)
{
    ASSERT_NO_FATAL_FAILURE(connect({"--passcode", "1234"}));
    model->synchronizeEditorToDevice(Model::NodeEditor, "1234");
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 0; }));
    EXPECT_EQ(1, reports.complete);
    EXPECT_EQ(1, count("count-lines", "^\\d+ event Vesk:Authorize 1 \"1234\"$"));
}

// ---- firmware ----

std::vector<char> pattern(std::size_t size, unsigned seed)
{
    std::vector<char> bytes(size);
    std::mt19937 random(seed);
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

std::string md5Of(const std::vector<char>& bytes)
{
    // By md5sum over a temporary copy.
    char path[] = "/tmp/veskfwXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    close(fd);
    std::string result;
    if (written == static_cast<ssize_t>(bytes.size())) {
        const std::string command = std::string("md5sum ") + path;
        if (FILE* p = popen(command.c_str(), "r")) {
            char text[64] = {};
            if (fgets(text, sizeof text, p) != nullptr) {
                result.assign(text, 32);
            }
            pclose(p);
        }
    }
    unlink(path);
    return result;
}

TEST_F(SyncOnSimulator, FirmwareFilesAreFetchedWholeAndTheUpdateCompletes)
{
    connect(
        {"--fw-files", "updater_contents.xml,main.bin,dsp.bin", "--fw-steps", "3", "--fw-interval-ms", "10"});
    const Model::FirmwareFiles files = {
        {"updater_contents.xml", pattern(700, 1)},
        {"main.bin", pattern(512 * 300, 2)}, // ends on a block boundary: an empty last block
        {"dsp.bin", pattern(100001, 3)},
    };
    ASSERT_TRUE(api.firmwareUpdate(files));
    ASSERT_TRUE(reports.waitFor([this] { return reports.fwComplete + reports.fwError > 0; }));
    EXPECT_EQ(1, reports.fwEnter);
    EXPECT_EQ(1, reports.fwComplete);
    EXPECT_EQ(0, reports.fwError);
    ASSERT_FALSE(reports.fwProgress.empty());
    EXPECT_EQ(100, reports.fwProgress.back());
    for (const auto& f : files) {
        EXPECT_EQ("ok size=" + std::to_string(f.second.size()) + " md5=" + md5Of(f.second),
                  sim.command("fw-file " + f.first));
    }
    EXPECT_EQ(1, count("count-lines", "^\\d+ event Vesk:EndToUpdate$"));
    EXPECT_EQ("Updating", api.getFirmwareUpdateMessage());
    EXPECT_EQ(0u, liveServers());
    EXPECT_TRUE(device->isConnected());
}

TEST_F(SyncOnSimulator, AMissingFirmwareFileFailsTheUpdateButNotTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(connect({"--fw-files", "updater_contents.xml,absent.bin"}));
    ASSERT_TRUE(api.firmwareUpdate({{"updater_contents.xml", pattern(10, 4)}}));
    ASSERT_TRUE(reports.waitFor([this] { return reports.fwComplete + reports.fwError > 0; }));
    EXPECT_EQ(1, reports.fwError);
    EXPECT_EQ(1, api.getFirmwareUpdateError());
    EXPECT_TRUE(serversClosed());
    EXPECT_TRUE(device->isConnected());
    EXPECT_EQ(0, dialog.disconnects());
    // A new update may start at once.
    sim.command("knob fw-files updater_contents.xml");
    ASSERT_TRUE(api.firmwareUpdate({{"updater_contents.xml", pattern(10, 4)}}));
    ASSERT_TRUE(reports.waitFor([this] { return reports.fwComplete > 0; }));
}

TEST_F(SyncOnSimulator, AFirmwareFileBeyondTheBlockNumbersIsRefusedBeforeAnythingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    const Model::FirmwareFiles files = {
        {"updater_contents.xml", pattern(10, 5)},
        {"huge.bin", std::vector<char>(Model::kMaxFirmwareFileSize)},
    };
    EXPECT_FALSE(api.firmwareUpdate(files));
    EXPECT_EQ(0, reports.fwEnter);
    EXPECT_EQ(0u, liveServers());
    // Files over the server's total are refused the same way.
    const Model::FirmwareFiles tooMuch = {
        {"a.bin", std::vector<char>(Model::kMaxFirmwareFileSize - 1)},
        {"b.bin", std::vector<char>(Model::kMaxFirmwareFileSize - 1)},
        {"c.bin", std::vector<char>(Model::kMaxFirmwareFileSize - 1)},
    };
    EXPECT_FALSE(api.firmwareUpdate(tooMuch));
    EXPECT_EQ(0, reports.fwEnter);
    EXPECT_EQ(0u, liveServers());
    EXPECT_EQ(0, count("count-lines", "StartToUpdate"));
}

} // namespace
