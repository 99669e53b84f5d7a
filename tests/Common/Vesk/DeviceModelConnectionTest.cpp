// Connecting and disconnecting a device model, the pass-through operations online and offline, the brackets
// and the matrix block changes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "IVeskDanteStatusObserver.h"
#include "IVeskDeviceStatusObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskMeterObserver.h"
#include "IVeskRunStatusObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

using Call = RecordingDeviceModel::Call;
using MatrixType = VeskMemAPI::MatrixType;
using MatrixSetType = VeskMemAPI::MatrixSetType;

// Every observer interface in one object; each call is logged with the number of model calls made so far, so
// a test sees whether an observer ran before or after its slot was handed to the model.
class StatusLog : public IVeskDeviceStatusObserver,
                  public IVeskRunStatusObserver,
                  public IVeskDanteStatusObserver,
                  public IVeskSynchronizeObserver,
                  public IVeskFirmwareUpdateObserver
{
public:
    // The log keeps a reference to the model because add stamps each entry with the model's
    // current call count. The fixture declares the model before the log, so the model is fully
    // built when the log binds to it.
    explicit StatusLog(const RecordingDeviceModel& model)
        : m_model(model)
    {
    }

    // One meter observer. All four meter slots share a single StatusLog, and each entry carries
    // the meter's name, so one ordered log shows which slot was called and in what order relative
    // to the status observers.
    struct Meter : IVeskMeterObserver
    {
        Meter(StatusLog& log, std::string name)
            : log(log)
            , name(std::move(name))
        {
        }
        void updateMeter() override { log.add("updateMeter " + name); }
        StatusLog& log;
        std::string name;
    };

    void updateRunMode() override { add("updateRunMode"); }
    void updateError() override { add("updateError"); }
    void updateFs() override { add("updateFs"); }
    void updateLockStatus() override { add("updateLockStatus"); }
    void updatePower1() override { add("updatePower1"); }
    void updatePower2() override { add("updatePower2"); }
    void updateRunStatus() override { add("updateRunStatus"); }
    void updateDanteLockStatus() override { add("updateDanteLockStatus"); }
    // Every synchronize callback logs the same name, and so does every firmware callback. The
    // tests therefore check which interface was called, not which callback within it.
    void synchronizeEnter() override { add("synchronize"); }
    void synchronizeComplete() override { add("synchronize"); }
    void synchronizeProgress(int) override { add("synchronize"); }
    void synchronizeError() override { add("synchronize"); }
    void compatibleCodeMismatch(bool) override { add("synchronize"); }
    void firmwareUpdateEnter() override { add("firmware"); }
    void firmwareUpdateComplete() override { add("firmware"); }
    void firmwareUpdateProgress(int, int, int, int) override { add("firmware"); }
    void firmwareUpdateError() override { add("firmware"); }

    // The stamp is the number of model calls recorded at the moment the observer ran. An entry
    // stamped n was logged before the call at index n was recorded, which is what the position
    // comparisons in the tests rely on.
    void add(const std::string& name) { entries.emplace_back(name, m_model.calls().size()); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            out.push_back(e.first);
        }
        return out;
    }

    // Holds name and stamp pairs in the order the observers were called. Tests clear it between
    // phases so that only the phase under test is compared.
    std::vector<std::pair<std::string, std::size_t>> entries;

private:
    const RecordingDeviceModel& m_model;
};

// The order in which the device status observer is expected to hear its six callbacks, on connect
// and again on disconnect.
const std::vector<std::string> kDeviceStatus = {"updateRunMode",    "updateError",  "updateFs",
                                                "updateLockStatus", "updatePower1", "updatePower2"};

// Reduces recorded calls to their names, for tests that check only the order of calls and not
// their arguments.
std::vector<std::string> names(const std::vector<Call>& calls)
{
    std::vector<std::string> out;
    for (const Call& c : calls) {
        out.push_back(c.name);
    }
    return out;
}

class DeviceModelConnection : public ::testing::Test
{
protected:
    // Fills every observer slot while offline. Until a model is connected, the api only keeps
    // these pointers.
    void setAllObservers()
    {
        api.setDeviceStatusObserver(&log);
        api.setRunStatusObserver(&log);
        api.setDanteStatusObserver(&log);
        api.setSynchronizeObserver(&log);
        api.setFirmwareUpdateObserver(&log);
        api.setMonitorMeterObserver(&monitor);
        api.setChannelMeterObserver(&channel);
        api.setGainReductionMeterObserver(&gainReduction);
        api.setCompressorOutputMeterObserver(&compressorOutput);
    }
    // Where in the model's call list the first call of this name is.
    std::size_t position(const std::string& name) const
    {
        // Takes a copy of the recorded list, since calls() is compared by value throughout.
        const std::vector<Call> calls = model.calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].name == name) {
                return i;
            }
        }
        // A name that was never recorded returns the list length, which compares as later than
        // every recorded call.
        return calls.size();
    }

    VeskMemAPI api;
    RecordingDeviceModel model;
    // Declared after the model so the reference it stores is to an already constructed object. The
    // meters come after the log for the same reason.
    StatusLog log{model};
    StatusLog::Meter monitor{log, "monitor"}, channel{log, "channel"}, gainReduction{log, "gainReduction"},
        compressorOutput{log, "compressorOutput"};
};

TEST_F(DeviceModelConnection, ConnectAnnouncesStatusThenHandsEveryObserverOver)
{
    setAllObservers();
    api.connectDeviceModel(&model);

    std::vector<std::string> expected = kDeviceStatus;
    expected.push_back("updateRunStatus");
    expected.push_back("updateDanteLockStatus");
    EXPECT_EQ(log.names(), expected);
    // The scene manager is handed over first, then each observer slot in a fixed order, with one
    // call per slot.
    EXPECT_EQ(names(model.calls()),
              (std::vector<std::string>{"setSceneManager", "setDeviceStatusObserver", "setRunStatusObserver",
                                        "setDanteStatusObserver", "setSynchronizeObserver",
                                        "setFirmwareUpdateObserver", "setMonitorMeterObserver",
                                        "setChannelMeterObserver", "setGainReductionMeterObserver",
                                        "setCompressorOutputMeterObserver"}));
    // Each status observer is called before it is handed over.
    EXPECT_LE(log.entries[5].second, position("setDeviceStatusObserver"));
    // Stamps of six and seven place updateRunStatus after the device status handover but before
    // the run status handover. So the announcement and the handover alternate, observer by
    // observer, rather than all announcements coming first.
    EXPECT_LE(log.entries[6].second, position("setRunStatusObserver"));
    EXPECT_GT(log.entries[6].second, position("setDeviceStatusObserver"));
    EXPECT_LE(log.entries[7].second, position("setDanteStatusObserver"));

    // The api registers itself as the model's observer even though no such call appears in the
    // recorded list above.
    EXPECT_EQ(model.getObserver(), static_cast<ISCPDeviceModelObserver*>(&api));
    EXPECT_EQ(model.sceneManager(), api.getSceneManager());
    EXPECT_EQ(model.deviceStatusObserver(), &log);
    EXPECT_EQ(model.synchronizeObserver(), &log);
    EXPECT_EQ(model.firmwareUpdateObserver(), &log);
    EXPECT_EQ(model.monitorMeterObserver(), &monitor);
    EXPECT_EQ(model.channelMeterObserver(), &channel);
    EXPECT_EQ(model.gainReductionMeterObserver(), &gainReduction);
    EXPECT_EQ(model.compressorOutputMeterObserver(), &compressorOutput);
    // Disconnects before the fixture members are destroyed in reverse order, so the api is no
    // longer attached to the model when teardown runs.
    api.disconnectDeviceModel();
}

TEST_F(DeviceModelConnection, UnsetSlotsAreLeftAloneAndSettersReachTheModel)
{
    api.setMonitorMeterObserver(&monitor);
    api.connectDeviceModel(&model);
    // Only a meter slot is set, so connecting announces nothing to any status observer.
    EXPECT_TRUE(log.entries.empty());
    // Slots that were never set produce no model call at all on connect.
    EXPECT_EQ(names(model.calls()), (std::vector<std::string>{"setSceneManager", "setMonitorMeterObserver"}));

    model.clearCalls();
    api.setChannelMeterObserver(&channel);
    api.setRunStatusObserver(&log);
    api.setMonitorMeterObserver(nullptr);
    // Online, a setter is forwarded at once. The recorded ints hold 1 for a pointer and 0 for
    // null, so the last call here shows the cleared monitor slot.
    EXPECT_EQ(model.calls(), (std::vector<Call>{{"setChannelMeterObserver", {1}, ""},
                                                {"setRunStatusObserver", {1}, ""},
                                                {"setMonitorMeterObserver", {0}, ""}}));
    EXPECT_TRUE(log.entries.empty()); // setters never call the observer
    api.disconnectDeviceModel();
    // Offline setters only keep the pointer.
    model.clearCalls();
    api.setDeviceStatusObserver(&log);
    EXPECT_TRUE(model.calls().empty());
}

TEST_F(DeviceModelConnection, DisconnectAnnouncesOfflineAndKeepsErrors)
{
    setAllObservers();
    // Both error codes read 0 before any model has been connected.
    EXPECT_EQ(api.getSynchronizeError(), 0);
    EXPECT_EQ(api.getFirmwareUpdateError(), 0);
    api.connectDeviceModel(&model);
    RecordingDeviceModel::Answers answers;
    answers.synchronizeError = 0;
    answers.firmwareUpdateError = 2;
    model.setAnswers(answers);
    // While online, the getter returns the model's current answer.
    EXPECT_EQ(api.getFirmwareUpdateError(), 2);
    // Clears the connect-time entries so only the disconnect announcements are compared below.
    log.entries.clear();

    // Disconnecting announces to the device status, run status and Dante observers, then calls
    // each meter in slot order. The synchronize and firmware observers hear nothing.
    api.disconnectDeviceModel();
    std::vector<std::string> expected = kDeviceStatus;
    for (const char* n :
         {"updateRunStatus", "updateDanteLockStatus", "updateMeter monitor", "updateMeter channel",
          "updateMeter gainReduction", "updateMeter compressorOutput"}) {
        expected.push_back(n);
    }
    EXPECT_EQ(log.names(), expected);
    EXPECT_EQ(api.getDeviceModel(), nullptr);
    // Worked example: the model reported 0 for synchronize and 2 for firmware, and the kept values
    // are 4 and 2. So a nonzero code is kept as it is, and a zero is kept as 4.
    EXPECT_EQ(api.getSynchronizeError(), 4);
    EXPECT_EQ(api.getFirmwareUpdateError(), 2);

    // A second disconnection does nothing; the kept codes stay.
    log.entries.clear();
    answers.synchronizeError = 6;
    model.setAnswers(answers);
    // Nothing is connected now, so the new answer of 6 is never read and no announcement is made.
    api.disconnectDeviceModel();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(api.getSynchronizeError(), 4);

    // The next disconnection replaces them.
    api.connectDeviceModel(&model);
    // Reconnected, the getter reads 6 straight from the model.
    EXPECT_EQ(api.getSynchronizeError(), 6);
    answers.firmwareUpdateError = 0;
    model.setAnswers(answers);
    api.disconnectDeviceModel();
    EXPECT_EQ(api.getSynchronizeError(), 6);
    // Same rule, applied the other way round: synchronize 6 is nonzero and kept, while firmware 0
    // becomes 4.
    EXPECT_EQ(api.getFirmwareUpdateError(), 4);
}

TEST_F(DeviceModelConnection, ConnectingNullOnlyForgetsTheModel)
{
    setAllObservers();
    api.connectDeviceModel(&model);
    log.entries.clear();
    model.clearCalls();
    // Connecting null drops the model without any announcement or model call. It also captures no
    // error codes, so both stay 0.
    api.connectDeviceModel(nullptr);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(model.calls().empty());
    EXPECT_EQ(api.getDeviceModel(), nullptr);
    EXPECT_EQ(api.getSynchronizeError(), 0);
    EXPECT_EQ(api.getFirmwareUpdateError(), 0);
    api.disconnectDeviceModel(); // nothing connected: nothing happens
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(api.getSynchronizeError(), 0);
}

TEST_F(DeviceModelConnection, PassThroughOnlineAndOffline)
{
    RecordingDeviceModel::Answers a;
    a.runMode = "normal";
    a.errorCode = 7;
    a.fs = "48kHz";
    a.lockStatus = "locked";
    a.power1 = "ok";
    a.power2 = "fail";
    a.runStatus = 3;
    a.danteLock = true;
    a.version = "1.2.3";
    a.name = "vesk-1";
    a.firmwareMessage = "writing";
    a.synchronizeError = 5;
    a.firmwareUpdateError = 1;
    a.monitorMeter = {1, 2};
    a.channelMeter = {3};
    a.gainReductionMeter = {4};
    a.compressorOutputMeter = {5};
    // The answers are set before connecting. The getters below can only return them if each call
    // really reaches the model.
    model.setAnswers(a);

    // Each row pairs the model call name the test expects with an action that calls one api
    // method.
    struct Row
    {
        const char* call;
        std::function<void()> run;
    };
    std::vector<std::string> results;
    auto text = [&](const std::string& s) { results.push_back(s); };
    auto num = [&](int v) { results.push_back(std::to_string(v)); };
    // Only the length of a meter vector is recorded. For example, the monitor answer {1, 2}
    // becomes "2".
    auto vec = [&](const std::vector<int>& v) { results.push_back(std::to_string(v.size())); };
    const VeskSCPDeviceModel::FirmwareFiles files = {{"a", {'x'}}};
    const std::vector<Row> rows = {
        {"startMonitorMeter", [&] { api.startMonitorMeter(30); }},
        {"getMonitorMeter", [&] { vec(api.getMonitorMeter()); }},
        {"stopMonitorMeter", [&] { api.stopMonitorMeter(); }},
        {"startChannelMeter", [&] { api.startChannelMeter(30); }},
        {"getChannelMeter", [&] { vec(api.getChannelMeter()); }},
        {"stopChannelMeter", [&] { api.stopChannelMeter(); }},
        {"startGainReductionMeter", [&] { api.startGainReductionMeter(30); }},
        {"getGainReductionMeter", [&] { vec(api.getGainReductionMeter()); }},
        {"stopGainReductionMeter", [&] { api.stopGainReductionMeter(); }},
        {"startCompressorOutputMeter", [&] { api.startCompressorOutputMeter(30); }},
        {"getCompressorOutputMeter", [&] { vec(api.getCompressorOutputMeter()); }},
        {"stopCompressorOutputMeter", [&] { api.stopCompressorOutputMeter(); }},
        {"getDeviceMACAddress",
         [&] {
             const unsigned char* mac = api.getDeviceMACAddress();
             // Records -1 when there is no address, which is what happens offline.
             num(mac != nullptr ? mac[5] : -1);
         }},
        {"getDeviceVersion", [&] { text(api.getDeviceVersion()); }},
        {"getDeviceName", [&] { text(api.getDeviceName()); }},
        {"setDeviceRunMode", [&] { api.setDeviceRunMode("emergency"); }},
        {"getRunMode", [&] { text(api.getDeviceRunMode()); }},
        {"getErrorCode", [&] { num(api.getDeviceError()); }},
        {"getFs", [&] { text(api.getDeviceFs()); }},
        {"getLockStatus", [&] { text(api.getDeviceLockStatus()); }},
        {"getPower1", [&] { text(api.getDevicePower1()); }},
        {"getPower2", [&] { text(api.getDevicePower2()); }},
        {"getRunStatus", [&] { num(api.getRunStatus()); }},
        {"getDanteLockStatus", [&] { num(api.getDanteLockStatus()); }},
        {"suspendSend", [&] { api.updateDeviceSuspend(); }},
        {"resumeSend", [&] { api.updateDeviceResume(); }},
        {"startPaste", [&] { api.startPaste(); }},
        {"endPaste", [&] { api.endPaste(); }},
        {"getSynchronizeError", [&] { num(api.getSynchronizeError()); }},
        {"firmwareUpdate", [&] { num(api.firmwareUpdate(files)); }},
        {"getFirmwareUpdateMessage", [&] { text(api.getFirmwareUpdateMessage()); }},
        {"getFirmwareUpdateError", [&] { num(api.getFirmwareUpdateError()); }},
        {"checkPasscode", [&] { num(api.checkPasscode("1234")); }},
        {"setPasscode", [&] { num(api.setPasscode("1234")); }},
    };

    api.connectDeviceModel(&model);
    model.clearCalls();
    // Each row must cause exactly one model call with the row's name. The api name can differ, for
    // example getDeviceRunMode is expected to reach the model as getRunMode.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        const std::size_t before = model.calls().size();
        r.run();
        const std::vector<Call> calls = model.calls();
        // Asserting the count first means back() is never read from a list that did not grow.
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().name, r.call);
    }
    // Only rows that return something push a result, in row order. The meter sizes come first,
    // then the texts and numbers from the answers.
    EXPECT_EQ(results, (std::vector<std::string>{"2",      "1", "1",     "1",       "85", "1.2.3", "vesk-1",
                                                 "normal", "7", "48kHz", "locked",  "ok", "fail",  "3",
                                                 "1",      "5", "1",     "writing", "1",  "1",     "1"}));
    // Arguments pass through unchanged: the run mode text and the meter interval reach the model
    // as given.
    EXPECT_EQ(model.calls("setDeviceRunMode").front().text, "emergency");
    EXPECT_EQ(model.calls("startMonitorMeter").front().ints, std::vector<int>{30});

    api.disconnectDeviceModel();
    model.clearCalls();
    results.clear();
    for (const Row& r : rows) {
        r.run();
    }
    // Offline, no row touches the model.
    EXPECT_TRUE(model.calls().empty());
    // Kept errors: the model had 5 and 1.
    EXPECT_EQ(results, (std::vector<std::string>{"0", "0", "0", "0", "-1", "",  "", "",  "0", "", "",
                                                 "",  "",  "0", "0", "5",  "0", "", "1", "0", "0"}));
}

TEST_F(DeviceModelConnection, ForwardingBracketSurvivesTheConnection)
{
    // Offline, terminating only sets the forwarding flag, and the flag is still in force after the
    // connect below.
    api.updateDeviceTerminate(); // offline: the flag only
    api.connectDeviceModel(&model);
    model.clearCalls();
    // The value is stored but not sent, because the flag survived the connection.
    ASSERT_TRUE(api.setValue(113, 0, 0, 50));
    EXPECT_TRUE(model.calls("setValue").empty());
    api.updateDeviceAll();
    // updateDeviceAll sends only updateAll, not the value held back above. After it, writes are
    // forwarded again.
    EXPECT_EQ(names(model.calls()), std::vector<std::string>{"updateAll"});
    ASSERT_TRUE(api.setValue(113, 0, 0, 60));
    EXPECT_EQ(model.calls("setValue").size(), 1u);

    model.clearCalls();
    api.updateDeviceTerminate();
    // Online, terminating sends suspendReceive to the model.
    EXPECT_EQ(names(model.calls()), std::vector<std::string>{"suspendReceive"});
    api.disconnectDeviceModel();
}

// ---- matrix block changes ----

using CellSet = std::set<std::tuple<int, int, int>>; // address, x, y

class MatrixBlock : public ::testing::Test
{
protected:
    // Every cell of the two matrices and the strip mix that holds 1.
    CellSet onCells() const
    {
        CellSet cells;
        // The cases below put monitor cells at 18, monitor rows past 31 at 21, and speaker cells
        // at 136.
        for (int address : {18, 21, 136}) {
            for (int x = 0; x < 32; ++x) {
                for (int y = 0; y < 36; ++y) {
                    bool ok = false;
                    // A cell counts only if the read succeeded, so a failed read returning 1 would
                    // not be counted.
                    if (api.getValue(address, x, y, &ok) == 1 && ok) {
                        cells.emplace(address, x, y);
                    }
                }
            }
        }
        return cells;
    }
    // Writes 0 to every cell so each case starts blank. Nothing is connected, so none of these
    // writes goes anywhere.
    void clearAll()
    {
        for (int address : {18, 21, 136}) {
            for (int x = 0; x < 32; ++x) {
                for (int y = 0; y < 36; ++y) {
                    api.setValue(address, x, y, 0);
                }
            }
        }
    }

    VeskMemAPI api;
    RecordingDeviceModel model;
};

TEST_F(MatrixBlock, QuickAssignAndRectangles)
{
    // Address 177 starts at 1 here. The remapping test changes it to 4.
    ASSERT_EQ(api.getValue(177, 0, 0, nullptr), 1);
    struct Case
    {
        const char* name;
        MatrixType type;
        MatrixSetType set;
        // The start cell is r0, c0 and the end cell is r1, c1. Rows are the first coordinate of
        // the stored cells.
        int r0, c0, r1, c1;
        CellSet expected;
    };
    // Worked example: the first diagonal starts at 0,2 and moves one row and one column per step,
    // giving 1,3, 2,4 and 3,5. It stops at row 3 even though column 10 was never reached. Rows
    // that run backwards write nothing, while columns may run either way.
    const Case cases[] = {
        {"quick assign diagonal right runs by rows",
         MatrixType::Monitor,
         MatrixSetType::QuickAssign,
         0,
         2,
         3,
         10,
         {{18, 0, 2}, {18, 1, 3}, {18, 2, 4}, {18, 3, 5}}},
        {"quick assign diagonal left",
         MatrixType::Monitor,
         MatrixSetType::QuickAssign,
         1,
         5,
         3,
         0,
         {{18, 1, 5}, {18, 2, 4}, {18, 3, 3}}},
        {"quick assign one row",
         MatrixType::Speaker,
         MatrixSetType::QuickAssign,
         4,
         1,
         4,
         3,
         {{136, 4, 1}, {136, 4, 2}, {136, 4, 3}}},
        {"quick assign one row backwards", MatrixType::Monitor, MatrixSetType::QuickAssign, 4, 3, 4, 1, {}},
        {"quick assign one column, into the strips",
         MatrixType::Monitor,
         MatrixSetType::QuickAssign,
         30,
         7,
         33,
         7,
         {{18, 30, 7}, {18, 31, 7}, {21, 0, 7}, {21, 1, 7}}},
        {"quick assign rows backwards", MatrixType::Monitor, MatrixSetType::QuickAssign, 5, 2, 2, 2, {}},
        {"on rectangle, columns either way",
         MatrixType::Monitor,
         MatrixSetType::On,
         1,
         3,
         2,
         2,
         {{18, 1, 2}, {18, 1, 3}, {18, 2, 2}, {18, 2, 3}}},
        {"on rows backwards", MatrixType::Monitor, MatrixSetType::On, 5, 0, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        // Offline, the block is applied straight to the stored cells.
        api.setMatrix(c.type, c.set, c.r0, c.c0, c.r1, c.c1);
        EXPECT_EQ(onCells(), c.expected);
    }
    // Off clears the rectangle only.
    clearAll();
    api.setMatrix(MatrixType::Monitor, MatrixSetType::On, 0, 0, 2, 2);
    // Off clears rows 1 to 2 and columns 1 to 2 out of the 3 by 3 block, leaving an L of five
    // cells.
    api.setMatrix(MatrixType::Monitor, MatrixSetType::Off, 1, 1, 2, 2);
    EXPECT_EQ(onCells(), (CellSet{{18, 0, 0}, {18, 0, 1}, {18, 0, 2}, {18, 1, 0}, {18, 2, 0}}));
    // A selection far outside the grid ends without writing anything.
    clearAll();
    // Columns -5 to -1 lie wholly left of the grid. The diagonal moves one column per row, so long
    // before its row reaches 0 it is far to the right of column 35, or has stopped.
    api.setMatrix(MatrixType::Monitor, MatrixSetType::On, -2000000000, -5, 2000000000, -1);
    api.setMatrix(MatrixType::Monitor, MatrixSetType::QuickAssign, -2000000000, 0, 2000000000, 1);
    EXPECT_TRUE(onCells().empty());
}

TEST_F(MatrixBlock, HighSampleRateRemapsRowsAndColumns)
{
    // Writing 4 at 177 switches on the remapping checked below.
    ASSERT_TRUE(api.setValue(177, 0, 0, 4));
    ASSERT_EQ(api.getValue(177, 0, 0, nullptr), 4);
    clearAll();
    api.setMatrix(MatrixType::Monitor, MatrixSetType::On, 16, 17, 16, 17);
    // Worked example: row 16 becomes strip x 0 at 21, because monitor rows from 16 move to the
    // strips, and column 17 becomes 33.
    EXPECT_EQ(onCells(), (CellSet{{21, 0, 33}}));
    clearAll();
    api.setMatrix(MatrixType::Monitor, MatrixSetType::QuickAssign, 15, 15, 15, 16);
    // Row 15 stays at 18, while columns 15 and 16 map to 15 and 32.
    EXPECT_EQ(onCells(), (CellSet{{18, 15, 15}, {18, 15, 32}}));
    // The speaker matrix has no channel strips and only 16 inputs at this rate: rows past them write
    // nothing, neither the monitor strips nor the inputs that the rate change reset.
    clearAll();
    api.setMatrix(MatrixType::Speaker, MatrixSetType::On, 14, 3, 20, 3);
    EXPECT_EQ(onCells(), (CellSet{{136, 14, 3}, {136, 15, 3}}));
    clearAll();
    api.setMatrix(MatrixType::Speaker, MatrixSetType::QuickAssign, 12, 0, 19, 0);
    EXPECT_EQ(onCells(), (CellSet{{136, 12, 0}, {136, 13, 0}, {136, 14, 0}, {136, 15, 0}}));

    // The static column mapping with 4 moves columns from 16 up by 16. With 3 it leaves column 20
    // unchanged.
    EXPECT_EQ(VeskMemAPI::getMatrixAddressY(4, 16), 32);
    EXPECT_EQ(VeskMemAPI::getMatrixAddressY(4, 15), 15);
    EXPECT_EQ(VeskMemAPI::getMatrixAddressY(3, 20), 20);
}

TEST_F(MatrixBlock, OnlineSendsOneBatchAndNoCells)
{
    api.connectDeviceModel(&model);
    api.updateDeviceTerminate(); // the batch does not depend on forwarding
    model.clearCalls();
    // Speaker rows run backwards from 5 to 2 here, so no cell is written locally, yet the call is
    // still sent as given.
    api.setMatrix(MatrixType::Speaker, MatrixSetType::On, 5, 0, 2, 3);
    api.setMatrix(MatrixType::Monitor, MatrixSetType::QuickAssign, 0, 2, 3, 10);
    // Each block becomes one setMatrix call carrying type, set and both corners, with Speaker and
    // On recorded as 1 and Monitor and QuickAssign as 0. No per-cell setValue is sent, even though
    // forwarding was terminated.
    EXPECT_EQ(model.calls(), (std::vector<Call>{{"setMatrix", {1, 1, 5, 0, 2, 3}, ""},
                                                {"setMatrix", {0, 0, 0, 2, 3, 10}, ""}}));
    // The block is also applied locally: the four cells of the diagonal.
    EXPECT_EQ(onCells().size(), 4u);
    api.disconnectDeviceModel();
}

} // namespace
