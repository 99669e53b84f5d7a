// The synchronisation's and the firmware update's control lines without a connection: the authorisation line
// for every passcode form, the request queue, stray and late answers, the step timers on a clock the test
// moves, and TFTP errors of either server. A device that is never connected gives the model an address to
// open its TFTP servers on.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "LineCaptureDeviceModel.h"
#include "SCPDevice.h"
#include "SceneTestHelpers.h"
#include "TFTPServer.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "oswrap.h"
#include "oswrap_test.h"

namespace {

using Model = VeskSCPDeviceModel;
using Lines = std::vector<std::string>;

struct PasscodeCase
{
    std::string passcode;
    std::string line;
};

TEST(VeskSCPDeviceModelSync, AuthorisationLineCarriesFourCharactersOrFourSpaces)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    VeskMemAPI api;
    VeskSerialize serialize(&api);
    const std::vector<PasscodeCase> cases = {
        {"1234", "event Vesk:Authorize 1 \"1234\""},
        {"123", "event Vesk:Authorize 1 \"    \""},
        {"12345", "event Vesk:Authorize 1 \"    \""},
        {"", "event Vesk:Authorize 1 \"    \""},
        // Four characters that would otherwise close the quote and end the line.
        {"a\"\nb", "event Vesk:Authorize 1 \"a\\\"\\nb\""},
    };
    for (const PasscodeCase& c : cases) {
        LineCaptureDeviceModel model;
        model.runSynchronize = true;
        model.setSerialize(&serialize);
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, c.passcode);
        EXPECT_TRUE(model.isSynchronizing());
        EXPECT_EQ(std::vector<std::string>{c.line}, model.takeLines()) << c.passcode;
        // A second start while this one runs sends nothing.
        model.synchronizeDeviceToEditor(VeskSCPDeviceModel::NodeEditor, c.passcode, true);
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

TEST(VeskSCPDeviceModelSync, WithoutASerializerNothingStarts)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    {
        LineCaptureDeviceModel model;
        model.runSynchronize = true;
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, "1234");
        EXPECT_FALSE(model.isSynchronizing());
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

TEST(VeskSCPDeviceModelSync, AStartWithoutAServerEndsWithTheTransferError)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    {
        VeskMemAPI api;
        VeskSerialize serialize(&api);
        LineCaptureDeviceModel model; // no connection: no address to serve on
        model.runSynchronize = true;
        model.setSerialize(&serialize);
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, "");
        model.receive("OK event Vesk:Authorize Success");
        EXPECT_EQ((std::vector<std::string>{
                      "event Vesk:Authorize 1 \"    \"", "get Vesk:Current/Dev/CompatibleCode 0 0",
                      "get Vesk:Current/Dev/Dante/DevLockSts 0 0", "event Vesk:StartToSync"}),
                  model.takeLines());
        model.receive("OK event Vesk:StartToSync");
        EXPECT_FALSE(model.isSynchronizing());
        EXPECT_EQ(1, model.getSynchronizeError());
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

// ---- with servers and a clock of the test's own ----

std::atomic<uint32_t> s_now{1000000};

uint32_t manualClock()
{
    return s_now.load();
}

class Reports : public IVeskSynchronizeObserver, public IVeskFirmwareUpdateObserver
{
public:
    void synchronizeEnter() override { calls.push_back("enter"); }
    void synchronizeComplete() override { calls.push_back("complete"); }
    void synchronizeProgress(int percent) override { calls.push_back("progress " + std::to_string(percent)); }
    void synchronizeError() override { calls.push_back("error"); }
    void compatibleCodeMismatch(bool) override { }
    void firmwareUpdateEnter() override { calls.push_back("fw enter"); }
    void firmwareUpdateComplete() override { calls.push_back("fw complete"); }
    void firmwareUpdateProgress(int, int, int c, int) override { calls.push_back("fw " + std::to_string(c)); }
    void firmwareUpdateError() override { calls.push_back("fw error"); }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

class ModelWithServers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        s_now.store(1000000);
        oswrap_testSetMsClock(manualClock);
        renew();
    }
    void TearDown() override
    {
        device.reset(); // and the model with it
        oswrap_testSetMsClock(nullptr);
        EXPECT_TRUE(TFTPServer::g_serverList.empty());
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
    }

    // A new device with a new model, which the device owns.
    void renew()
    {
        device.reset();
        netc_addr local = {};
        local.family = 4;
        local.addr[0] = 127;
        local.addr[3] = 1;
        netc_addr peer = local;
        peer.addr[3] = 2;
        static const unsigned char mac[6] = {2, 0, 0, 0, 0, 1};
        device = std::make_unique<SCPDevice>(mac, local, mac, peer, 0, "Norval", "Vesk", "Sim", "");
        model = new LineCaptureDeviceModel(device.get());
        model->runSynchronize = true;
        model->setSerialize(&serialize);
        model->setSynchronizeObserver(&reports);
        model->setFirmwareUpdateObserver(&reports);
        reports.take();
    }

    // The lines sent, with the port of a TransSyncData or StartToUpdate line left out.
    Lines lines()
    {
        Lines out;
        for (const std::string& line : model->takeLines()) {
            out.push_back(std::regex_replace(
                line, std::regex("^(event Vesk:(TransSyncData|StartToUpdate).*) \\d+$"), "$1"));
        }
        return out;
    }
    void advance(uint32_t ms)
    {
        s_now.fetch_add(ms);
        model->idle();
    }
    // The servers in the order they were opened.
    TFTPServer* server(std::size_t k)
    {
        if (k >= TFTPServer::g_serverList.size()) {
            return nullptr;
        }
        return *std::next(TFTPServer::g_serverList.begin(), static_cast<long>(k));
    }

    VeskMemAPI api;
    VeskSerialize serialize{&api};
    Reports reports;
    std::unique_ptr<SCPDevice> device;
    LineCaptureDeviceModel* model = nullptr;
};

// A repeated request is held once, at the end; a request for the library made by the editor itself is
// dropped, not queued; the oldest request starts once the running one completes, and an error drops the rest.
TEST_F(ModelWithServers, QueuedRequestsStartInTurnAndAnErrorDropsTheRest)
{
    model->updateScene(0);
    EXPECT_EQ(Lines{"event Vesk:StartToSync"}, lines());
    model->receive("NOTIFY ssupdate_ex scene 5"); // (1, 5, 4)
    model->receive("NOTIFY ssrecall_ex scene 1"); // (1, 4, -1)
    model->receive("NOTIFY ssupdate_ex scene 5"); // again: moves behind (1, 4, -1)
    model->updateScene(6);
    model->updateSnapshot(2);
    EXPECT_EQ(Lines{}, lines());

    model->receive("OK event Vesk:StartToSync");
    EXPECT_EQ(Lines{"event Vesk:TransSyncData Ed2Vsk scene_1"}, lines());
    model->receive("OK event Vesk:TransSyncData Ed2Vsk scene_1 50111");
    EXPECT_EQ(Lines{"event Vesk:EndToSync"}, lines());
    // Not before the running one completes.
    EXPECT_TRUE(model->isSynchronizing());
    model->receive("OK event Vesk:EndToSync");
    EXPECT_EQ(Lines{"event Vesk:StartToSync"}, lines());
    model->receive("OK event Vesk:StartToSync");
    EXPECT_EQ(Lines{"event Vesk:TransSyncData Vsk2Ed scene_current"}, lines());
    // Nothing was uploaded: the load fails, and the queued (1, 5, 4) goes with the error.
    model->receive("OK event Vesk:TransSyncData Vsk2Ed scene_current 50111");
    EXPECT_EQ(2, model->getSynchronizeError());
    EXPECT_FALSE(model->isSynchronizing());
    model->receive("OK event Vesk:EndToSync");
    model->idle();
    EXPECT_EQ(Lines{}, lines());
    // The next synchronisation runs alone: nothing was left to follow it.
    model->updateScene(1);
    model->receive("OK event Vesk:StartToSync");
    model->receive("OK event Vesk:TransSyncData Ed2Vsk scene_2 50112");
    model->receive("OK event Vesk:EndToSync");
    model->idle();
    EXPECT_EQ(
        (Lines{"event Vesk:StartToSync", "event Vesk:TransSyncData Ed2Vsk scene_2", "event Vesk:EndToSync"}),
        lines());
    EXPECT_FALSE(model->isSynchronizing());
    EXPECT_EQ((std::vector<std::string>{"enter", "complete", "enter", "error", "enter", "complete"}),
              reports.take());
    // The dispatch's requests; the editor's own start directly or not at all.
    EXPECT_EQ(
        (std::vector<LineCaptureDeviceModel::SyncRequest>{{1, 5, 4}, {1, 4, -1}, {1, 5, 4}, {1, 4, -1}}),
        model->syncRequests());
}

// An answer that finds no synchronisation of its step (a late answer after an error or a time-out closed it,
// or a peer out of step) changes nothing: no server, no line, no report.
TEST_F(ModelWithServers, StrayAnswersChangeNothing)
{
    const Lines stray = {"OK event Vesk:StartToSync",
                         "OK event Vesk:TransSyncData Ed2Vsk ALL 50111",
                         "OK event Vesk:TransSyncData Vsk2Ed scene_3 50111",
                         "OK event Vesk:EndToSync",
                         "OK event Vesk:Authorize Success",
                         "OKm event Vesk:Authorize Failure Full"};
    auto expectNothing = [&](const char* when, int code) {
        for (const std::string& line : stray) {
            model->receive(line);
            model->idle();
            EXPECT_EQ(Lines{}, lines()) << when << ": " << line;
            EXPECT_TRUE(TFTPServer::g_serverList.empty()) << when << ": " << line;
            EXPECT_EQ(std::vector<std::string>{}, reports.take()) << when << ": " << line;
            EXPECT_EQ(code, model->getSynchronizeError()) << when << ": " << line;
            EXPECT_FALSE(model->isSynchronizing()) << when << ": " << line;
        }
    };
    expectNothing("never started", 0);

    model->synchronizeEditorToDevice(Model::NodeEditor, "1234");
    lines();
    model->receive("OKm event Vesk:Authorize Failure Mismatch");
    EXPECT_EQ(6, model->getSynchronizeError());
    reports.take();
    expectNothing("after an error", 6);

    // Out of step: a start answered before the authorisation opens no server either.
    model->synchronizeEditorToDevice(Model::NodeEditor, "1234");
    lines();
    reports.take();
    model->receive("OK event Vesk:StartToSync");
    model->receive("OK event Vesk:TransSyncData Ed2Vsk ALL 50111");
    EXPECT_EQ(Lines{}, lines());
    EXPECT_TRUE(TFTPServer::g_serverList.empty());
    EXPECT_TRUE(model->isSynchronizing());
}

// "Failure" with a reason the editor does not know only ends the authorisation; the synchronisation then
// ends by its step timer, to the millisecond.
TEST_F(ModelWithServers, ARefusalForAnotherReasonEndsByTheStepTimer)
{
    model->synchronizeEditorToDevice(Model::NodeEditor, "");
    lines();
    model->receive("OKm event Vesk:Authorize Failure Busy");
    EXPECT_TRUE(model->isSynchronizing());
    EXPECT_EQ(0, model->getSynchronizeError());
    // The authorisation is over: a late acceptance sends nothing.
    model->receive("OK event Vesk:Authorize Success");
    EXPECT_EQ(Lines{}, lines());
    advance(Model::kSynchronizeStepMs - 1);
    EXPECT_TRUE(model->isSynchronizing());
    advance(1);
    EXPECT_FALSE(model->isSynchronizing());
    EXPECT_EQ(3, model->getSynchronizeError());
    EXPECT_EQ((std::vector<std::string>{"enter", "error"}), reports.take());
}

// A library record can only be loaded for an index 0..19, whatever the server holds.
TEST_F(ModelWithServers, RecordsLoadOnlyForIndexesOfTheLibrary)
{
    model->receive("NOTIFY ssupdate_ex scene 20"); // (1, 5, 19)
    model->receive("OK event Vesk:StartToSync");
    ASSERT_EQ((Lines{"event Vesk:StartToSync", "event Vesk:TransSyncData Vsk2Ed scene_20"}), lines());
    TFTPServer* sync = server(0);
    ASSERT_NE(nullptr, sync);
    VeskStream scene;
    ASSERT_TRUE(serialize.getSceneData(20, scene));
    const std::vector<unsigned char> bytes = scenetest::bytesOf(scene);
    ASSERT_TRUE(sync->setFile("scene_20", bytes));
    ASSERT_TRUE(sync->setFile("scene_21", bytes));
    EXPECT_TRUE(model->setSynchronizeSceneData(19));
    EXPECT_FALSE(model->setSynchronizeSceneData(20));
    EXPECT_FALSE(model->setSynchronizeSceneData(-1));
    EXPECT_FALSE(model->setSynchronizeSnapshotData(20));
    EXPECT_FALSE(model->setSynchronizeSnapshotData(-1));
    model->receive("OK event Vesk:TransSyncData Vsk2Ed scene_20 50111");
    model->receive("OK event Vesk:EndToSync");
    EXPECT_EQ(0, model->getSynchronizeError());
}

// ---- firmware ----

const Model::FirmwareFiles kFirmware = {{"updater_contents.xml", std::vector<char>(100, 'x')}};

// A status notice restarts the 180000 ms only when it is one: a notice of seven tokens is no notice.
TEST_F(ModelWithServers, OnlyAWholeStatusNoticeRestartsTheFirmwareTimer)
{
    struct Case
    {
        const char* notice;
        bool restarts;
    };
    const Case cases[] = {
        {"NOTIFY event Vesk:UpdateStatus 2 1 40 0 \"Updating\"", true},
        {"NOTIFY event Vesk:UpdateStatus 2 1 40 0", false},
    };
    for (const Case& c : cases) {
        renew();
        ASSERT_TRUE(model->firmwareUpdate(kFirmware));
        advance(100000);
        model->receive(c.notice);
        advance(Model::kFirmwareStepMs - 100000);
        EXPECT_EQ(c.restarts, model->isFirmwareUpdating()) << c.notice;
        EXPECT_EQ(c.restarts ? 0 : 3, model->getFirmwareUpdateError()) << c.notice;
        EXPECT_EQ((c.restarts ? Lines{"fw enter", "fw 40"} : Lines{"fw enter", "fw error"}), reports.take())
            << c.notice;
        if (c.restarts) {
            advance(100000 - 1);
            EXPECT_TRUE(model->isFirmwareUpdating());
            advance(1);
            EXPECT_EQ(3, model->getFirmwareUpdateError());
            reports.take();
        }
    }
}

// The synchronisation and the firmware update have servers of their own: an error of one fails only its own
// run.
TEST_F(ModelWithServers, ATransferErrorFailsOnlyTheRunItsServerBelongsTo)
{
    ASSERT_TRUE(model->firmwareUpdate(kFirmware));
    model->receive("NOTIFY ssupdate_ex scene 3");
    model->receive("OK event Vesk:StartToSync");
    EXPECT_EQ(Lines({"event Vesk:StartToUpdate", "event Vesk:StartToSync",
                     "event Vesk:TransSyncData Vsk2Ed scene_3"}),
              lines());
    TFTPServer* firmware = server(0);
    TFTPServer* sync = server(1);
    ASSERT_NE(nullptr, sync);
    sync->error(device->getDeviceAddress(), TFTPServer::FileNotFound, "");
    EXPECT_FALSE(model->isSynchronizing());
    EXPECT_EQ(1, model->getSynchronizeError());
    EXPECT_TRUE(model->isFirmwareUpdating());
    EXPECT_EQ(0, model->getFirmwareUpdateError());
    EXPECT_EQ((std::vector<std::string>{"fw enter", "enter", "error"}), reports.take());
    model->idle();
    ASSERT_EQ(firmware, server(0));
    firmware->error(device->getDeviceAddress(), TFTPServer::FileNotFound, "");
    EXPECT_FALSE(model->isFirmwareUpdating());
    EXPECT_EQ(1, model->getFirmwareUpdateError());
    EXPECT_EQ(1, model->getSynchronizeError());
    EXPECT_EQ(std::vector<std::string>{"fw error"}, reports.take());
}

} // namespace
