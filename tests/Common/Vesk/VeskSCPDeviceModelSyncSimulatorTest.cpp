// Synchronisation and firmware update end to end: the device model on a real connection to the processor
// simulator, which fetches and uploads the records and the firmware files over TFTP from the model's server.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "SyncOnSimulator.h"

namespace {

using namespace synctest;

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
        // 3 as well: a refusal for a reason the editor does not know leaves the synchronisation to its timer.
        ErrorCase{"other refusal",
                  {"--auth", "Busy"},
                  false,
                  Model::EditorToDevice,
                  "",
                  "^authorize Busy",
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
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        return "Code" + std::to_string(info.param.code) + (info.param.options[1] == "Busy" ? "Refused" : "");
    });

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
