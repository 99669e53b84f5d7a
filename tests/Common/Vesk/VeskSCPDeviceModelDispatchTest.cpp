// The line dispatch of the device model: one row per form of incoming line, each run on a fresh model that is
// connected to a memory API with one stored snapshot, and checked by what the line changed (lines sent,
// synchronisation requests, observer calls, memory, library, flags) or by its changing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ISnapshotManager.h"
#include "IVeskDanteStatusObserver.h"
#include "IVeskDeviceStatusObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskMeterObserver.h"
#include "IVeskRunStatusObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "LineCaptureDeviceModel.h"
#include "Scene.h"
#include "SceneManager.h"
#include "SnapshotManager.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"

namespace {

using Lines = std::vector<std::string>;
using Sync = LineCaptureDeviceModel::SyncRequest;
using Syncs = std::vector<Sync>;
using Calls = std::vector<std::string>;

// Addresses read back through value() by the sscurrent_ex rows, which show they hold a zero-based
// number: scene 5 reads 4, scene 1 reads 0, snapshot 5 reads 4 and snapshot 0 reads -1.
constexpr int kFader = 113; // "Vesk:Current/ChProcIn/Fader/Level", a snapshot item
constexpr int kRecentScene = 174;
constexpr int kRecentSnapshot = 175;

// Logs every observer callback by a short name in arrival order, so a row can require exactly the
// calls its line caused and no others.
class Recorder : public IVeskDeviceStatusObserver,
                 public IVeskRunStatusObserver,
                 public IVeskDanteStatusObserver,
                 public IVeskSynchronizeObserver,
                 public IVeskFirmwareUpdateObserver
{
public:
    // The meter observers are nested members because one class can override updateMeter only once;
    // each forwards to the shared log under its own name, so the four meter kinds stay apart.
    struct Meter : IVeskMeterObserver
    {
        Meter(Recorder& r, const char* n)
            : rec(r)
            , name(n)
        {
        }
        void updateMeter() override { rec.calls.push_back(name); }
        // Points back at the enclosing Recorder, which constructs the Meter members itself, so the
        // reference lives as long as the Meter.
        Recorder& rec;
        std::string name;
    };
    void updateRunMode() override { calls.push_back("runmode"); }
    void updateError() override { calls.push_back("error"); }
    void updateFs() override { calls.push_back("fs"); }
    void updateLockStatus() override { calls.push_back("lockstatus"); }
    void updatePower1() override { calls.push_back("power1"); }
    void updatePower2() override { calls.push_back("power2"); }
    void updateRunStatus() override { calls.push_back("runstatus"); }
    void updateDanteLockStatus() override { calls.push_back("dante"); }
    void synchronizeEnter() override { calls.push_back("syncEnter"); }
    void synchronizeComplete() override { calls.push_back("syncComplete"); }
    void synchronizeProgress(int) override { calls.push_back("syncProgress"); }
    void synchronizeError() override { calls.push_back("syncError"); }
    // The flag is logged because the direction of the mismatch is what the compatible-code lines
    // decide.
    void compatibleCodeMismatch(bool newer) override { calls.push_back(newer ? "mismatch:1" : "mismatch:0"); }
    void firmwareUpdateEnter() override { calls.push_back("fwEnter"); }
    void firmwareUpdateComplete() override { calls.push_back("fwComplete"); }
    void firmwareUpdateProgress(int, int, int, int) override { calls.push_back("fwProgress"); }
    void firmwareUpdateError() override { calls.push_back("fwError"); }
    // Cleared once at the end of World's setup and again just before each row's line.
    Calls calls;
    // Passing *this from a member initializer works here because Meter only stores the reference
    // and does not call into the Recorder while it is being built.
    Meter monitor{*this, "meter:monitor"}, channel{*this, "meter:channel"}, gr{*this, "meter:gr"},
        compOut{*this, "meter:compOut"};
};

// A fresh fixture for each row. Members are built in declaration order (api, serialize, model,
// rec), so serialize can take &api. They are destroyed in reverse, after the destructor body has
// run.
struct World
{
    World()
    {
        // One stored snapshot (index 0) with fader 2 at -100, then the fader moved to -200.
        api.setValue(kFader, 2, 0, -100, false);
        // The store must succeed, because nothingChanged expects one snapshot and recalledLocally
        // expects the stored -100 back.
        EXPECT_TRUE(api.getSceneManager()->getCurrentScene()->getSnapshotIF()->store(0));
        // Moving the fader after the store makes a local recall visible: it reads -100 after the
        // recall and -200 otherwise.
        api.setValue(kFader, 2, 0, -200, false);
        api.setDeviceStatusObserver(&rec);
        api.setRunStatusObserver(&rec);
        api.setDanteStatusObserver(&rec);
        api.setSynchronizeObserver(&rec);
        api.setFirmwareUpdateObserver(&rec);
        api.setMonitorMeterObserver(&rec.monitor);
        api.setChannelMeterObserver(&rec.channel);
        api.setGainReductionMeterObserver(&rec.gr);
        api.setCompressorOutputMeterObserver(&rec.compOut);
        // Connecting comes after the seed edits, so those edits go only into the memory.
        api.connectDeviceModel(&model);
        model.setSerialize(&serialize);
        // Whatever connecting and registering produced, in calls and in queued lines, is
        // discarded, so each row starts from empty.
        rec.calls.clear();
        model.takeLines();
    }
    // The body runs before any member is destroyed, so the API lets go of the model before the
    // model goes away.
    ~World() { api.disconnectDeviceModel(); }

    // Reads one cell through the overload whose last argument is false; the fader checks on
    // channel 2 use it.
    int raw(int address, int x = 0, int y = 0) { return api.getValue(address, x, y, nullptr, false); }
    // Reads cell (0,0) through the four-argument overload; only the recent scene and recent
    // snapshot checks use it.
    int value(int address) { return api.getValue(address, 0, 0, nullptr); }
    int snapshotCount()
    {
        return api.getSceneManager()->getCurrentScene()->getSnapshotIF()->getNumOfSnapshot();
    }
    // Whether a flag is set, read through the request it refuses (a refused request sends nothing).
    bool storePending()
    {
        // A refused storeSnapshot means a store was already in flight. The OK ssupdate_ex then
        // clears the flag again, whether the row set it or the probe did. Rows check lines and
        // sync requests before probing, because an accepted probe goes on as a real request.
        const bool refused = !model.storeSnapshot(19);
        model.receive("OK ssupdate_ex");
        return refused;
    }
    bool recallPending()
    {
        // The same probe for the recall flag, cleared again by OK ssrecall_ex.
        const bool refused = !model.recallScene(19);
        model.receive("OK ssrecall_ex");
        return refused;
    }

    VeskMemAPI api;
    VeskSerialize serialize{&api};
    LineCaptureDeviceModel model;
    Recorder rec;
};

// One table entry: the line given to receive, optional setup, and the check that runs right after.
struct Row
{
    const char* line;
    std::function<void(World&)> before; // may be empty
    // Called unconditionally by the test, so every row must supply it.
    std::function<void(World&)> check;
};

// The check for lines that must be ignored. It compares every observable the rows use with the
// state World leaves: no lines, no sync requests, no calls, fader 2 at -200, one snapshot and no
// gain-reduction values.
void nothingChanged(World& w)
{
    // takeLines empties the capture, so a check that runs later does not see these lines again.
    EXPECT_EQ(Lines{}, w.model.takeLines());
    EXPECT_EQ(Syncs{}, w.model.syncRequests());
    EXPECT_EQ(Calls{}, w.rec.calls);
    EXPECT_EQ(-200, w.raw(kFader, 2));
    EXPECT_EQ(1, w.snapshotCount());
    EXPECT_TRUE(w.model.getGainReductionMeter().empty());
}

// Puts a store and a recall of scene 0 in flight, so a reply can be shown to clear one flag and
// leave the other. The request lines are dropped, so the row sees only what the reply sends.
void requestBoth(World& w)
{
    ASSERT_TRUE(w.model.storeScene(0));
    ASSERT_TRUE(w.model.recallScene(0));
    w.model.takeLines();
}

// The fader of channel 2 is back at the stored snapshot, without a recall line to the processor.
void recalledLocally(World& w)
{
    // -100 is the value World stored in snapshot 0; the live value was -200.
    EXPECT_EQ(-100, w.raw(kFader, 2));
    // No line went out, so the recall was applied from the local library.
    EXPECT_EQ(Lines{}, w.model.takeLines());
}

// Sync triples compare as {1, kind, index}. The rows map ALL and current_setup to kind 1, setup to
// 3, the current scene to 4, scene n to 5, the current snapshot to 6 and snapshot n to 7. Indices
// are zero-based: scene_7 gives 6, snapshot_20 gives 19.
const Row kRows[] = {
    // NOTIFY
    {"NOTIFY mtr Vesk:Current/ChProcIn/GRMeter gr 1A 0 ff", nullptr,
     [](World& w) {
         // Meter values are hexadecimal, so 1A is 26 and ff is 255. The next row, the same address
         // with the word level, changes nothing: GRMeter needs the word gr.
         EXPECT_EQ((std::vector<int>{26, 0, 255}), w.model.getGainReductionMeter());
         EXPECT_EQ(Calls{"meter:gr"}, w.rec.calls);
     }},
    {"NOTIFY mtr Vesk:Current/ChProcIn/GRMeter level 1A", nullptr, nothingChanged},
    {"NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level", nullptr,
     [](World& w) {
         // An empty value list still replaces the meter and notifies. A line with no meter word at
         // all, two rows down, is ignored.
         EXPECT_TRUE(w.model.getChannelMeter().empty());
         EXPECT_EQ(Calls{"meter:channel"}, w.rec.calls);
     }},
    {"NOTIFY mtr Vesk:Current/MonProc/MtrxOut/OutLevelMeter level 1 2", nullptr,
     [](World& w) {
         EXPECT_EQ((std::vector<int>{1, 2}), w.model.getMonitorMeter());
         EXPECT_EQ(Calls{"meter:monitor"}, w.rec.calls);
     }},
    {"NOTIFY mtr Vesk:Current/ChProcIn/CompOutMeter level 7F", nullptr,
     [](World& w) {
         // 7F is 127.
         EXPECT_EQ((std::vector<int>{127}), w.model.getCompressorOutputMeter());
         EXPECT_EQ(Calls{"meter:compOut"}, w.rec.calls);
     }},
    {"NOTIFY mtr Vesk:Current/ChProcIn/ChMeter", nullptr, nothingChanged},
    {"NOTIFY mtr", nullptr, nothingChanged},
    {"NOTIFY set Vesk:Current/ChProcIn/Fader/Level 2 0 -300", nullptr,
     [](World& w) { EXPECT_EQ(-300, w.raw(kFader, 2)); }},
    {"NOTIFY devstatus power1 ok", nullptr, [](World& w) { EXPECT_EQ(Calls{"power1"}, w.rec.calls); }},
    {"NOTIFY event Vesk:ClearSnapshotLib", nullptr, [](World& w) { EXPECT_EQ(0, w.snapshotCount()); }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk scene_7", nullptr,
     [](World& w) {
         // The scene number in the line is one-based, so scene_7 asks for kind 5 with index 6.
         EXPECT_EQ((Syncs{{1, 5, 6}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk ALL", nullptr,
     [](World& w) {
         EXPECT_EQ((Syncs{{1, 1, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk current_setup", nullptr,
     [](World& w) {
         // current_setup asks for the same request as ALL.
         EXPECT_EQ((Syncs{{1, 1, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk setup", nullptr,
     [](World& w) {
         EXPECT_EQ((Syncs{{1, 3, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk scene_current", nullptr,
     [](World& w) {
         EXPECT_EQ((Syncs{{1, 4, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk snapshot_current", nullptr,
     [](World& w) {
         EXPECT_EQ((Syncs{{1, 6, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk snapshot_20", nullptr,
     [](World& w) {
         // snapshot_20 is accepted and gives 19. scene_21, the Vsk2Ed direction and a line with no
         // target ask for nothing.
         EXPECT_EQ((Syncs{{1, 7, 19}}), w.model.syncRequests());
     }},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk scene_21", nullptr, nothingChanged},
    {"NOTIFY event Vesk:TransSyncData Vsk2Ed ALL", nullptr, nothingChanged},
    {"NOTIFY event Vesk:TransSyncData Ed2Vsk", nullptr, nothingChanged},
    {"NOTIFY event Vesk:UpdateStatus 1 2 3 4 text", nullptr, nothingChanged},
    {"NOTIFY event Vesk:Other", nullptr, nothingChanged},
    {"NOTIFY ssupdate_ex scene 3", requestBoth,
     [](World& w) {
         // The notify asks for scene index 2 as the OK reply does. Unlike that reply, it leaves
         // the store from requestBoth pending.
         EXPECT_EQ((Syncs{{1, 5, 2}}), w.model.syncRequests());
         EXPECT_TRUE(w.storePending());
     }},
    {"NOTIFY ssupdate_ex snapshot 20", nullptr,
     [](World& w) {
         // snapshot 20 gives index 19. The next row shows snapshot 0 is refused, since numbering
         // starts at 1.
         EXPECT_EQ((Syncs{{1, 7, 19}}), w.model.syncRequests());
     }},
    {"NOTIFY ssupdate_ex snapshot 0", nullptr, nothingChanged},
    {"NOTIFY ssupdate_ex scene 21", nullptr, nothingChanged},
    {"NOTIFY ssrecall_ex scene 4", nullptr,
     [](World& w) {
         // A notified scene recall asks for the current scene, with no index.
         EXPECT_EQ((Syncs{{1, 4, -1}}), w.model.syncRequests());
     }},
    {"NOTIFY ssrecall_ex snapshot 1", nullptr,
     [](World& w) {
         // snapshot 1 is snapshot 0 in the library, applied locally.
         recalledLocally(w);
         // No recall was requested beforehand, so none is left pending.
         EXPECT_FALSE(w.recallPending());
     }},
    {"NOTIFY ssrecall_ex snapshot 21", nullptr, nothingChanged},
    {"NOTIFY sscurrent_ex scene 5", nullptr, [](World& w) { EXPECT_EQ(4, w.value(kRecentScene)); }},
    {"NOTIFY sscurrent_ex snapshot 5", nullptr, [](World& w) { EXPECT_EQ(4, w.value(kRecentSnapshot)); }},
    {"NOTIFY devmode normal", nullptr, nothingChanged},
    // OK
    {"OK get Vesk:Current/ChProcIn/Fader/Level 2 0 -400", nullptr,
     [](World& w) { EXPECT_EQ(-400, w.raw(kFader, 2)); }},
    {"OK set Vesk:Current/ChProcIn/Fader/Level 2 0 -50",
     [](World& w) {
         // -50 is sent and stays unanswered, so the later -60 waits behind it. The sent line is
         // dropped.
         w.model.setValue(kFader, 2, 0, -50);
         w.model.idle();
         w.model.setValue(kFader, 2, 0, -60);
         w.model.takeLines();
     },
     [](World& w) {
         // Released, so the newer value goes out; not applied, because that newer value is pending.
         w.model.idle();
         // The OK releases the cell, so the next idle sends the waiting -60.
         EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/Fader/Level 2 0 -60"}, w.model.takeLines());
         // The echoed -50 did not reach the memory, which keeps World's -200.
         EXPECT_EQ(-200, w.raw(kFader, 2));
     }},
    {"OK devstatus error 3", nullptr,
     [](World& w) {
         // The reply carries the code: the error observer fires and the model keeps 3.
         EXPECT_EQ(Calls{"error"}, w.rec.calls);
         EXPECT_EQ(3, w.model.getErrorCode());
     }},
    {"OK devmode normal", nullptr,
     [](World& w) {
         // The same reply a second time still leaves only one runmode call, so only one of the two
         // notifies.
         w.model.receive("OK devmode normal");
         EXPECT_EQ(Calls{"runmode"}, w.rec.calls);
     }},
    {"OK event Vesk:Authorize Success", nullptr, nothingChanged},
    {"OK event Vesk:Authorize Failure Full", nullptr, nothingChanged},
    {"OK event Vesk:StartToSync", nullptr, nothingChanged},
    {"OK event Vesk:TransSyncData Ed2Vsk ALL 50111", nullptr, nothingChanged},
    {"OK event Vesk:EndToSync", nullptr, nothingChanged},
    {"OK event Vesk:EndToUpdate", nullptr, nothingChanged},
    {"OK event Vesk:StartToUpdate", nullptr, nothingChanged},
    {"OK ssupdate_ex scene 3", requestBoth,
     [](World& w) {
         // The store reply asks for scene index 2 and clears only the store flag.
         EXPECT_EQ((Syncs{{1, 5, 2}}), w.model.syncRequests());
         EXPECT_FALSE(w.storePending());
         EXPECT_TRUE(w.recallPending());
     }},
    {"OK ssupdate_ex", requestBoth,
     [](World& w) {
         // With no scene number the reply still clears the store flag, but it asks for nothing.
         EXPECT_EQ(Syncs{}, w.model.syncRequests());
         EXPECT_FALSE(w.storePending());
     }},
    {"OK ssrecall_ex scene 3", requestBoth,
     [](World& w) {
         // The recall reply asks for the current scene and clears only the recall flag.
         EXPECT_EQ((Syncs{{1, 4, -1}}), w.model.syncRequests());
         EXPECT_FALSE(w.recallPending());
         EXPECT_TRUE(w.storePending());
     }},
    {"OK ssrecall_ex snapshot 1",
     [](World& w) {
         // Only a recall is in flight, so the reply can be shown both to apply snapshot 0 and to
         // clear that flag.
         ASSERT_TRUE(w.model.recallScene(0));
         w.model.takeLines();
     },
     [](World& w) {
         recalledLocally(w);
         EXPECT_FALSE(w.recallPending());
     }},
    {"OK ssrecall_ex", requestBoth, [](World& w) { EXPECT_FALSE(w.recallPending()); }},
    {"OK sscurrent_ex scene 1", nullptr, [](World& w) { EXPECT_EQ(0, w.value(kRecentScene)); }},
    {"OK sscurrent_ex snapshot 0", nullptr, [](World& w) { EXPECT_EQ(-1, w.value(kRecentSnapshot)); }},
    {"OK sscurrent_ex snapshot 21", nullptr, nothingChanged},
    {"OK mtrstart Vesk:Current/ChProcIn/ChMeter 30", nullptr, nothingChanged},
    // OKm
    {"OKm set Vesk:Current/ChProcIn/Fader/Level 2 0 -70", nullptr,
     [](World& w) { EXPECT_EQ(-70, w.raw(kFader, 2)); }},
    {"OKm devmode emergency", nullptr, [](World& w) { EXPECT_EQ(Calls{"runmode"}, w.rec.calls); }},
    {"OKm event Vesk:Authorize Failure Mismatch", nullptr, nothingChanged},
    {"OKm event Vesk:Authorize Success", nullptr, nothingChanged},
    {"OKm ssupdate_ex scene 3", requestBoth,
     [](World& w) {
         // An OKm to a store sends an sscurrent_ex query of the same kind and clears the store
         // flag.
         EXPECT_EQ(Lines{"sscurrent_ex scene"}, w.model.takeLines());
         EXPECT_FALSE(w.storePending());
     }},
    {"OKm ssupdate_ex snapshot", requestBoth,
     [](World& w) {
         EXPECT_EQ(Lines{"sscurrent_ex snapshot"}, w.model.takeLines());
         EXPECT_FALSE(w.storePending());
         // The recall from requestBoth is still pending.
         EXPECT_TRUE(w.recallPending());
     }},
    {"OKm ssrecall_ex scene 2", requestBoth,
     [](World& w) {
         // An OKm to a scene recall sends the query and also asks for the current scene.
         EXPECT_EQ(Lines{"sscurrent_ex scene"}, w.model.takeLines());
         EXPECT_EQ((Syncs{{1, 4, -1}}), w.model.syncRequests());
         EXPECT_FALSE(w.recallPending());
     }},
    {"OKm ssrecall_ex snapshot 2", requestBoth,
     [](World& w) {
         EXPECT_EQ(Lines{"sscurrent_ex snapshot"}, w.model.takeLines());
         // For a snapshot it asks for the current snapshot, kind 6.
         EXPECT_EQ((Syncs{{1, 6, -1}}), w.model.syncRequests());
         EXPECT_FALSE(w.recallPending());
     }},
    {"OKm ssrecall_ex", requestBoth, [](World& w) { EXPECT_FALSE(w.recallPending()); }},
    {"OKm get Vesk:Current/ChProcIn/Fader/Level 2 0 -400", nullptr, nothingChanged},
    {"OKm devstatus power1 ok", nullptr, nothingChanged},
    // ERROR and other first words
    {"ERROR set WrongValue",
     [](World& w) {
         // As in the OK set row, -60 waits behind an unanswered -50.
         w.model.setValue(kFader, 2, 0, -50);
         w.model.idle();
         w.model.setValue(kFader, 2, 0, -60);
         w.model.takeLines();
     },
     [](World& w) {
         // An ERROR releases the cell as an OK does, so -60 goes out and the memory stays at -200.
         w.model.idle();
         EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/Fader/Level 2 0 -60"}, w.model.takeLines());
         EXPECT_EQ(-200, w.raw(kFader, 2));
     }},
    {"ERROR ssupdate_ex EmptySlot", requestBoth,
     [](World& w) {
         // An ERROR to a store clears only the store flag; the recall stays pending.
         EXPECT_FALSE(w.storePending());
         EXPECT_TRUE(w.recallPending());
     }},
    {"ERROR ssrecall_ex EmptySlot", requestBoth,
     [](World& w) {
         EXPECT_FALSE(w.recallPending());
         EXPECT_TRUE(w.storePending());
     }},
    {"ERROR", nullptr, nothingChanged},
    {"notify set Vesk:Current/ChProcIn/Fader/Level 2 0 -300", nullptr, nothingChanged},
    {" NOTIFY set Vesk:Current/ChProcIn/Fader/Level 2 0 -300", nullptr, nothingChanged},
    {"", nullptr, nothingChanged},
};

class Dispatch : public ::testing::TestWithParam<Row>
{
};

// Each row runs on its own World, so no row sees another's state.
TEST_P(Dispatch, LineHasItsEffectAndNoOther)
{
    const Row& row = GetParam();
    World w;
    if (row.before) {
        row.before(w);
    }
    // Cleared again because the row's setup may have caused callbacks.
    w.rec.calls.clear();
    w.model.receive(row.line);
    row.check(w);
}

// Rows are named by index because the lines hold spaces and symbols that gtest does not accept in
// test names.
INSTANTIATE_TEST_SUITE_P(EveryLineForm, Dispatch, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return "row" + std::to_string(info.index);
                         });

// While receiving is suspended, values change nothing but meters still stream and replies still release.
TEST(DispatchSuspended, ValuesAreIgnoredMetersAndReleasesGoOn)
{
    World w;
    // Leaves -20 waiting behind an unanswered -10 on channel 3, so the OK below can be seen to
    // release it.
    w.model.setValue(kFader, 3, 0, -10);
    w.model.idle();
    w.model.setValue(kFader, 3, 0, -20);
    w.model.takeLines();
    // Suspends receiving; the set lines after this are ignored.
    w.api.updateDeviceTerminate();
    w.model.receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level 2 0 -300");
    w.model.receive("NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level 5");
    w.model.receive("OK set Vesk:Current/ChProcIn/Fader/Level 3 0 -10");
    w.model.receive("NOTIFY set Vesk:Current/Dev/RunSts 0 0 1");
    // The NOTIFY value for channel 2 was dropped.
    EXPECT_EQ(-200, w.raw(kFader, 2));
    // The run status is a set line too, so it stays 0.
    EXPECT_EQ(0, w.model.getRunStatus());
    // The meter still streamed.
    EXPECT_EQ((std::vector<int>{5}), w.model.getChannelMeter());
    w.model.idle();
    // The OK still released channel 3, so the waiting -20 went out.
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/Fader/Level 3 0 -20"}, w.model.takeLines());
}

} // namespace
