// Receiving side of the device model: which value wins while an edit is in flight, mirrors, value forms,
// range checks of processor input, status addresses, the snapshot-recall watch and library reports.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ISCPDeviceModelObserver.h"
#include "IVeskRunStatusObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "LineCaptureDeviceModel.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"

namespace {

using Lines = std::vector<std::string>;
using Cell = std::tuple<int, int, int>;

// The fader address; cells beyond 8 channels or beyond element 0 are rejected, as the range test
// shows.
constexpr int kFader = 113;

// Logs every cell the model reports, in order, so a test can check which cells a line touched and
// in what order. It observes the model alone, with no memory API.
class CellLog : public ISCPDeviceModelObserver
{
public:
    void updateValue(SCPDeviceModel*, int address, int x, int y) override
    {
        cells.emplace_back(address, x, y);
    }
    std::vector<Cell> cells;
};

// An edit in flight keeps the editor's value in the memory; the processor's value is stored in the model.
TEST(ModelReceive, NotifyWhileAnEditIsPendingOrWaitingLeavesTheEditorValue)
{
    VeskMemAPI api;
    LineCaptureDeviceModel model;
    api.connectDeviceModel(&model);
    // An API edit that has not been sent yet leaves the cell pending in the model.
    ASSERT_TRUE(api.setValue(kFader, 1, 0, -100, false));
    model.receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level 1 0 -300"); // pending
    EXPECT_EQ(-100, api.getValue(kFader, 1, 0, nullptr, false));
    // The model itself keeps the processor's value while the memory keeps the editor's.
    EXPECT_EQ(-300, model.getValue(kFader, 1, 0, nullptr));
    model.idle();
    // idle sends the pending -100; the cell now waits for its answer.
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/Fader/Level 1 0 -100"}, model.takeLines());
    model.receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level 1 0 -310"); // waiting
    EXPECT_EQ(-100, api.getValue(kFader, 1, 0, nullptr, false));
    model.receive("OK set Vesk:Current/ChProcIn/Fader/Level 1 0 -100");
    EXPECT_EQ(-100, api.getValue(kFader, 1, 0, nullptr, false));
    model.receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level 1 0 -320"); // nothing in flight
    // With nothing in flight, the processor's value reaches the memory.
    EXPECT_EQ(-320, api.getValue(kFader, 1, 0, nullptr, false));
    api.disconnectDeviceModel();
}

TEST(ModelReceive, ValueFormsAndMirrorsNotifyEveryCellInOrder)
{
    LineCaptureDeviceModel model;
    CellLog log;
    model.setObserver(&log);
    model.receive("NOTIFY set Vesk:Current/MonProc/MainMon/Dim/On 0 0 1"); // 36 mirrors into 35
    // The mirror cell is reported before the addressed one.
    EXPECT_EQ((std::vector<Cell>{{35, 0, 0}, {36, 0, 0}}), log.cells);
    EXPECT_EQ(1, model.getValue(35, 0, 0, nullptr));
    log.cells.clear();

    model.receive("NOTIFY set Vesk:Current/ChProcIn/EffctOrder 2 0 \"FEXIV\"");
    EXPECT_EQ((std::vector<Cell>{{89, 2, 0}, {89, 2, 1}, {89, 2, 2}, {89, 2, 3}, {89, 2, 4}}), log.cells);
    const int expected[5] = {1, 2, 0, 4, 5};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(expected[s], model.getValue(89, 2, s, nullptr));
    }
    log.cells.clear();
    // Four or six letters, or y other than 0: not an effect order.
    model.receive("NOTIFY set Vesk:Current/ChProcIn/EffctOrder 3 0 \"FECI\"");
    model.receive("NOTIFY set Vesk:Current/ChProcIn/EffctOrder 3 0 \"FECIVV\"");
    model.receive("NOTIFY set Vesk:Current/ChProcIn/EffctOrder 3 1 \"FECIV\"");
    // A library table with 19 values, or with x 1.
    model.receive(
        "NOTIFY set Vesk:Current/Dev/Snapshot/LibIndex 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");
    model.receive("NOTIFY set Vesk:Current/Dev/Snapshot/LibIndex 1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
                  "17 18 19 1");
    model.receive("NOTIFY set Vesk:Current/Dev/UserAssign/Color 0 1 1 2 3");
    // None of these six lines touched a cell.
    EXPECT_TRUE(log.cells.empty());

    // Three values fill y 0 to 2 of entry 4.
    model.receive("NOTIFY set Vesk:Current/Dev/UserAssign/Color 4 0 10 20 30");
    EXPECT_EQ((std::vector<Cell>{{173, 4, 0}, {173, 4, 1}, {173, 4, 2}}), log.cells);
    log.cells.clear();
    // Twenty values fill x 0 to 19 of address 194. The value at x 7 is 7.
    model.receive("NOTIFY set Vesk:Current/Dev/Snapshot/LibIndex 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 "
                  "16 17 18 19");
    ASSERT_EQ(20u, log.cells.size());
    EXPECT_EQ(Cell(194, 19, 0), log.cells.back());
    EXPECT_EQ(7, model.getValue(194, 7, 0, nullptr));
    log.cells.clear();
    // Values at this address are read as hexadecimal even without letters: the next line reads
    // 80000001 as 0x80000001.
    model.receive("NOTIFY set Vesk:Current/ComProc/GPIOut/Func 1 0 ff");
    EXPECT_EQ(255, model.getValue(75, 1, 0, nullptr));
    // Hexadecimal values are bit patterns: the top bit is a value like any other.
    model.receive("NOTIFY set Vesk:Current/ComProc/GPIOut/Func 2 0 80000001");
    EXPECT_EQ(static_cast<int>(0x80000001u), model.getValue(75, 2, 0, nullptr));
    log.cells.clear();
    // The channel name is both a text and a number.
    model.receive("NOTIFY set Vesk:Current/ChProc/Name 0 0 \"Kick \\\"In\\\"\"");
    bool ok = false;
    EXPECT_EQ("Kick \"In\"", model.getString(79, 0, 0, &ok));
    EXPECT_TRUE(ok);
    // The same cell is reported twice, once for the text and once for the number.
    EXPECT_EQ((std::vector<Cell>{{79, 0, 0}, {79, 0, 0}}), log.cells);
}

// Processor input is outside input: a cell outside the parameter is dropped before it is stored or reaches
// the memory.
TEST(ModelReceive, ReportsOfCellsOutsideTheParameterAreDropped)
{
    LineCaptureDeviceModel model;
    CellLog log;
    model.setObserver(&log);
    const char* lines[] = {
        "NOTIFY set Vesk:Current/ChProcIn/Fader/Level 8 0 -100", // 8 channels
        "NOTIFY set Vesk:Current/ChProcIn/Fader/Level -1 0 -100",
        "NOTIFY set Vesk:Current/ChProcIn/Fader/Level 0 1 -100", // one element
        "NOTIFY set Vesk:Current/ChProcIn/Fader/Level 0 -5 -100",
        "NOTIFY set Vesk:Current/ChProcIn/EffctOrder 8 0 \"FECIV\"",
        "NOTIFY set Vesk:Current/Dev/UserAssign/Color 35 0 1 2 3",
        "NOTIFY set Vesk:Current/ChProc/Name 2147483647 0 \"x\"",
        "OK get Vesk:Current/ChProcIn/Fader/Level 100000 100000 0",
    };
    for (const char* line : lines) {
        model.receive(line);
    }
    EXPECT_TRUE(log.cells.empty());
    // ok starts true, so reading false shows the call cleared it.
    bool ok = true;
    model.getValue(kFader, 8, 0, &ok);
    EXPECT_FALSE(ok);
    // Cell (0,0) was never set, because both lines for it were out of range, so it reads as not ok
    // as well.
    model.getValue(kFader, 0, 0, &ok);
    EXPECT_FALSE(ok);
}

// A value outside the parameter's limits goes to the memory, which clips it: the editor shows the nearest
// value it can hold instead of a stale one.
TEST(ModelReceive, ValuesBeyondTheLimitsReachTheMemoryClipped)
{
    VeskMemAPI api;
    LineCaptureDeviceModel model;
    api.connectDeviceModel(&model);
    struct Case
    {
        const char* line;
        int address, x, y;
        int stored;
    };
    // Each stored value is the memory's clipped value for that parameter: 120 and -1351 for the
    // fader, 0 for the colour and 200 for the EQ frequency.
    const Case cases[] = {
        {"NOTIFY set Vesk:Current/ChProcIn/Fader/Level 0 0 99999999", kFader, 0, 0, 120},
        {"OK get Vesk:Current/ChProcIn/Fader/Level 1 0 -99999", kFader, 1, 0, -1351},
        {"NOTIFY set Vesk:Current/Dev/UserAssign/Color 0 0 1 2 -5", 173, 0, 2, 0},
        {"NOTIFY set Vesk:Current/ChProcIn/EQ/Freq 2 3 7", 96, 2, 3, 200},
    };
    for (const Case& c : cases) {
        model.receive(c.line);
        // The line is streamed so that a failing case names itself.
        EXPECT_EQ(c.stored, api.getValue(c.address, c.x, c.y, nullptr, false)) << c.line;
    }
    api.disconnectDeviceModel();
}

// Logs run status calls and the direction of compatible-code mismatches. The synchronisation
// callbacks are left empty because only the mismatch is checked.
class RunStatusLog : public IVeskRunStatusObserver, public IVeskSynchronizeObserver
{
public:
    void updateRunStatus() override { calls.push_back("runstatus"); }
    void synchronizeEnter() override { }
    void synchronizeComplete() override { }
    void synchronizeProgress(int) override { }
    void synchronizeError() override { }
    void compatibleCodeMismatch(bool newer) override { calls.push_back(newer ? "newer" : "older"); }
    std::vector<std::string> calls;
};

TEST(ModelReceive, StatusAddresses)
{
    LineCaptureDeviceModel model;
    RunStatusLog log;
    model.setRunStatusObserver(&log);
    model.setSynchronizeObserver(&log);
    // 1A and 1a carry the same value, and the x 1 line is ignored. Code 3 reports newer, code 1
    // older, and code 2 nothing.
    const char* lines[] = {
        "NOTIFY set Vesk:Current/Dev/RunSts 0 0 1A",          "NOTIFY set Vesk:Current/Dev/RunSts 0 0 1a",
        "NOTIFY set Vesk:Current/Dev/RunSts 1 0 0",           "OK get Vesk:Current/Dev/CompatibleCode 0 0 3",
        "OK get Vesk:Current/Dev/CompatibleCode 0 0 1",       "OK get Vesk:Current/Dev/CompatibleCode 0 0 2",
        "NOTIFY set Vesk:Current/Dev/Dante/DevLockSts 0 0 1",
    };
    for (const char* line : lines) {
        model.receive(line);
    }
    // A single runstatus call, so the case of hex letters does not change the value.
    EXPECT_EQ((std::vector<std::string>{"runstatus", "newer", "older"}), log.calls);
    EXPECT_EQ(0x1A, model.getRunStatus());
    EXPECT_TRUE(model.getDanteLockStatus());
}

TEST(ModelReceive, RunStatusBackToIdleAfterAReportedSnapshotRecallFetchesTheSnapshotOnlyWhenValuesMoved)
{
    VeskMemAPI api;
    LineCaptureDeviceModel model;
    api.connectDeviceModel(&model);
    using Sync = LineCaptureDeviceModel::SyncRequest;
    // A reported recall whose busy period moves no value asks for nothing.
    model.receive("NOTIFY ssrecall_ex snapshot 1");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 1");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 0");
    EXPECT_TRUE(model.syncRequests().empty());

    model.receive("NOTIFY ssrecall_ex snapshot 1");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 1");
    // A value moves while the status is busy.
    model.receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level 0 0 -10");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 0");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 1");
    model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 0");
    // The current snapshot is fetched once. The later busy-idle pair, with no new recall, adds
    // nothing.
    EXPECT_EQ((std::vector<Sync>{{1, 6, -1}}), model.syncRequests());
    api.disconnectDeviceModel();
}

TEST(ModelReceive, LibraryReportsApplyWithoutSendingBackAndLoseToALocalChange)
{
    VeskMemAPI api;
    LineCaptureDeviceModel model;
    api.connectDeviceModel(&model);
    SceneManager* scenes = api.getSceneManager();
    // The Fs report at x 3 creates scene 3 in the library.
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Fs 3 0 1");
    std::string name;
    int fs = -1;
    bool locked = true;
    ASSERT_TRUE(scenes->getScene(3, name, fs, locked));
    EXPECT_EQ(1, fs);
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Name 3 0 \"Drums\"");
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Lock 3 0 1");
    ASSERT_TRUE(scenes->getScene(3, name, fs, locked));
    EXPECT_EQ("Drums", name);
    EXPECT_TRUE(locked);
    model.idle();
    // Library reports are applied without any line going back.
    EXPECT_EQ(Lines{}, model.takeLines());
    // y other than 0 and numbers outside the library are ignored.
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Lock 3 1 0");
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Fs 20 0 1");
    EXPECT_TRUE(scenes->isLock(3));
    // The Fs report for 20 landed nowhere, not even on index 19.
    EXPECT_FALSE(scenes->getScene(19, name, fs, locked));

    // A local rename that is still pending.
    model.renameScene(4, "Mine");
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Fs 4 0 1");
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Name 4 0 \"Theirs\"");
    ASSERT_TRUE(scenes->getScene(4, name, fs, locked));
    // Neither report won: the library keeps its default name, neither the reported Theirs nor the
    // local Mine.
    EXPECT_EQ("Scene 5", name);
    // An Fs of -1 removes the scene from the library.
    model.receive("NOTIFY set Vesk:Current/Dev/Scene/Fs 4 0 -1");
    EXPECT_FALSE(scenes->getScene(4, name, fs, locked));
    api.disconnectDeviceModel();
}

} // namespace
