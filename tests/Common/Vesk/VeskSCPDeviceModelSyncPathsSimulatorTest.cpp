// The paths of a synchronisation that only the processor's side brings about, against the simulator: values
// changed on the processor while the files are in transfer, requests that arrive while one runs, what each
// type reports and polls, and the firmware status notices.
#include <regex>
#include <string>
#include <vector>

#include "SCPVocabularyData.h"
#include "SyncOnSimulator.h"

namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

int raw(VeskMemAPI& api, int address, int x, int y)
{
    return api.getValue(address, x, y, nullptr, false);
}

// The lines after the first one that matches `from`, up to (not including) the first one after it that
// matches `to`; to empty: up to the end.
Lines between(const Lines& lines, const std::string& from, const std::string& to = "")
{
    Lines out;
    bool in = false;
    for (const std::string& line : lines) {
        if (!in) {
            in = std::regex_search(line, std::regex(from));
            continue;
        }
        if (!to.empty() && std::regex_search(line, std::regex(to))) {
            break;
        }
        out.push_back(line);
    }
    return out;
}

Lines withoutPorts(const Lines& lines)
{
    Lines out;
    for (const std::string& line : lines) {
        out.push_back(std::regex_replace(line, std::regex("^(event Vesk:TransSyncData .*) \\d+$"), "$1"));
    }
    return out;
}

// One value the processor changes during the transfer: the control command, the "get" line that asks for it
// again, and the editor's memory once it has the processor's value.
struct HeldCell
{
    std::string set; // operands of the simulator's "set", as they go on the wire
    std::string get;
    std::function<bool(VeskMemAPI&)> applied;
};

// While the files are in transfer the processor changes values of every kind, in no particular order: none
// reaches the memory, except the alarm (a status-poll address), until the transfer is over. Then the
// deferred current-scene question goes out, followed by one "get" per held value in the order of the kinds,
// and the memory ends equal to the processor.
TEST_F(SyncOnSimulator, ValuesChangedDuringTheTransferAreAskedForAgainInKindOrder)
{
    ASSERT_NO_FATAL_FAILURE(connect({"--sync-hold-after", "22"}));
    SceneManager* scenes = api.getSceneManager();
    std::string name;
    int fs = 0;
    bool locked = false;
    ASSERT_TRUE(scenes->getScene(0, name, fs, locked));
    ASSERT_TRUE(scenes->getScene(1, name, fs, locked));
    const bool lock0 = scenes->isLock(0);
    const std::string lockText = lock0 ? "0" : "1";

    const std::vector<HeldCell> cells = {
        {"Vesk:Current/Dev/UserAssign/Label 5 0 \"Held\"", "get Vesk:Current/Dev/UserAssign/Label 5 0",
         [](VeskMemAPI& a) { return a.getString(172, 5, 0, nullptr) == "Held"; }},
        {"Vesk:Current/Dev/UserAssign/Color 4 0 10 20 30", "get Vesk:Current/Dev/UserAssign/Color 4 0",
         [](VeskMemAPI& a) {
             return raw(a, 173, 4, 0) == 10 && raw(a, 173, 4, 1) == 20 && raw(a, 173, 4, 2) == 30;
         }},
        {"Vesk:Current/ChProcIn/Fader/Level 1 0 -317", "get Vesk:Current/ChProcIn/Fader/Level 1 0",
         [](VeskMemAPI& a) { return raw(a, 113, 1, 0) == -317; }},
        {"Vesk:Current/Dev/Scene/Lock 0 0 " + lockText, "get Vesk:Current/Dev/Scene/Lock 0 0",
         [lock0, scenes](VeskMemAPI&) { return scenes->isLock(0) != lock0; }},
        {"Vesk:Current/Dev/Snapshot/LibIndex 0 0 1 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",
         "get Vesk:Current/Dev/Snapshot/LibIndex 0 0",
         [](VeskMemAPI& a) {
             return raw(a, 194, 0, 0) == 1 && raw(a, 194, 1, 0) == 0 && raw(a, 194, 19, 0) == 19;
         }},
        {"Vesk:Current/ComProc/GPIOut/Func 0 0 00000002", "get Vesk:Current/ComProc/GPIOut/Func 0 0",
         [](VeskMemAPI& a) { return raw(a, 75, 0, 0) == 2; }},
        {"Vesk:Current/ChProcIn/EffctOrder 3 0 \"VICEF\"", "get Vesk:Current/ChProcIn/EffctOrder 3 0",
         [](VeskMemAPI& a) { return raw(a, 89, 3, 0) == 5 && raw(a, 89, 3, 4) == 1; }},
        {"Vesk:Current/ChProcIn/EQ/Freq 2 1 5000", "get Vesk:Current/ChProcIn/EQ/Freq 2 1",
         [](VeskMemAPI& a) { return raw(a, 96, 2, 1) == 5000; }},
        {"Vesk:Current/Dev/Scene/Name 1 0 \"Remote\"", "get Vesk:Current/Dev/Scene/Name 1 0",
         [scenes](VeskMemAPI&) {
             std::string n;
             int f = 0;
             bool l = false;
             return scenes->getScene(1, n, f, l) && n == "Remote";
         }},
    };
    for (const HeldCell& c : cells) {
        ASSERT_FALSE(c.applied(api)) << "the editor holds the value already: " << c.set;
    }
    ASSERT_NE(1, api.getValue(174, 0, 0, nullptr)) << "scene 2 is current already";

    model->synchronizeEditorToDevice(Model::NodeEditor, "");
    ASSERT_TRUE(simOk("wait-event ^sync transfer held after 22 60000", 70000));
    for (const HeldCell& c : cells) {
        ASSERT_TRUE(simOk("set " + c.set));
    }
    ASSERT_TRUE(simOk("other-current scene 2"));
    ASSERT_NE(4, raw(api, 189, 0, 0));
    ASSERT_TRUE(simOk("alarm 4"));
    // The alarm applies at once; everything the processor reported before it has been dispatched by then.
    ASSERT_TRUE(eventually([&] { return raw(api, 189, 0, 0) == 4; }));
    for (const HeldCell& c : cells) {
        EXPECT_FALSE(c.applied(api)) << "applied during the transfer: " << c.set;
    }
    EXPECT_NE(1, api.getValue(174, 0, 0, nullptr));
    EXPECT_TRUE(model->isSynchronizing());

    ASSERT_TRUE(simOk("mark"));
    ASSERT_TRUE(simOk("sync-resume"));
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 0; }));
    ASSERT_EQ(1, reports.complete);
    ASSERT_TRUE(roundTrip());

    Lines expected = {"sscurrent_ex scene"};
    for (const char* text : {"EQ/Freq", "Fader/Level", "GPIOut/Func", "EffctOrder", "Snapshot/LibIndex",
                             "UserAssign/Color", "UserAssign/Label", "Scene/Name", "Scene/Lock"}) {
        for (const HeldCell& c : cells) {
            if (c.get.find(text) != std::string::npos) {
                expected.push_back(c.get);
            }
        }
    }
    EXPECT_EQ(expected, between(listLines("^\\d+ (get |sscurrent_ex|event Vesk:EndToSync)"), "EndToSync$"));

    // Both ends hold the processor's values.
    for (const HeldCell& c : cells) {
        EXPECT_EQ("ok " + c.set, sim.command(c.get)) << c.set;
        EXPECT_TRUE(eventually([&] { return c.applied(api); }, 10)) << "not re-read: " << c.set;
    }
    EXPECT_EQ(1, api.getValue(174, 0, 0, nullptr));
    EXPECT_EQ(0, api.getSynchronizeError());
}

// Requests that arrive while a synchronisation runs wait for it to complete and then run in turn, each once;
// a request for the library from the editor itself is not queued at all.
TEST_F(SyncOnSimulator, RequestsArrivingDuringASynchronisationRunInTurnEachOnce)
{
    ASSERT_NO_FATAL_FAILURE(connect({"--sync-hold-after", "22"}));
    model->synchronizeEditorToDevice(Model::NodeEditor, "");
    ASSERT_TRUE(simOk("wait-event ^sync transfer held after 22 60000", 70000));
    ASSERT_TRUE(simOk("knob sync-hold-after -1"));
    ASSERT_TRUE(simOk("other-store scene 4")); // (1, 5, 3)
    ASSERT_TRUE(simOk("other-sync Ed2Vsk scene_current")); // (1, 4, -1)
    ASSERT_TRUE(simOk("other-store scene 4")); // again: behind (1, 4, -1)
    ASSERT_TRUE(roundTrip());
    model->updateScene(6);
    ASSERT_TRUE(simOk("mark"));
    ASSERT_TRUE(simOk("sync-resume"));
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 2; }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(3, reports.complete);
    EXPECT_EQ(0, reports.error);
    EXPECT_EQ(
        (Lines{"event Vesk:EndToSync", "event Vesk:StartToSync",
               "event Vesk:TransSyncData Vsk2Ed scene_current", "event Vesk:EndToSync",
               "event Vesk:StartToSync", "event Vesk:TransSyncData Vsk2Ed scene_4", "event Vesk:EndToSync"}),
        withoutPorts(listLines("event Vesk:(StartToSync|TransSyncData|EndToSync)")));
    EXPECT_FALSE(model->isSynchronizing());
}

// ---- progress and status polls by type ----

Lines pollLines(const SCPAddressTable& table)
{
    Lines lines;
    for (const SCPAddressEntry& e : table) {
        for (int x = 0; x < e.xCount; ++x) {
            for (int y = 0; y < e.yCount; ++y) {
                lines.push_back(std::string("get ") + e.text + " " + std::to_string(x) + " " +
                                std::to_string(y));
            }
        }
    }
    return lines;
}

Lines statusPoll()
{
    Lines lines = pollLines(g_scpStatusPollMap);
    lines.push_back("get Vesk:Current/Dev/RunSts 0 0");
    lines.push_back("get Vesk:Current/Dev/Passcode 0 0");
    return lines;
}

Lines statusAndScenePoll()
{
    Lines lines = statusPoll();
    for (int n = 0; n < 20; ++n) {
        for (const char* text : {"Fs", "Name", "Lock"}) {
            lines.push_back(std::string("get Vesk:Current/Dev/Scene/") + text + " " + std::to_string(n) +
                            " 0");
        }
    }
    return lines;
}

struct TypeCase
{
    const char* name;
    std::vector<std::string> commands; // to the simulator: knobs, then the trigger when it is a notice
    int fetchAll; // processor to editor started by the dialog's call: 1 all, 0 current setup; -1 by a notice
    std::vector<int> progress;
    Lines polls; // "get" lines between the transfer and "event Vesk:EndToSync"
    int setupUploads;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SyncByType : public SyncOnSimulator, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(SyncByType, ReportsItsProgressAndPollsItsStatus)
{
    const TypeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(sendAll());
    const std::size_t progressBefore = reports.progress.size();
    ASSERT_TRUE(simOk("mark"));
    for (const std::string& command : c.commands) {
        ASSERT_TRUE(simOk(command));
    }
    if (c.fetchAll >= 0) {
        model->synchronizeDeviceToEditor(Model::NodeEditor, "", c.fetchAll == 1);
    }
    ASSERT_TRUE(reports.waitFor([this] { return reports.complete + reports.error > 1; }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(2, reports.complete);
    EXPECT_EQ(0, api.getSynchronizeError());
    EXPECT_EQ(c.progress, std::vector<int>(reports.progress.begin() + static_cast<long>(progressBefore),
                                           reports.progress.end()));
    EXPECT_EQ(c.polls, between(listLines("^\\d+ (get |event Vesk:(TransSyncData|EndToSync))"),
                               "TransSyncData", "EndToSync$"));
    if (c.setupUploads >= 0) {
        EXPECT_EQ(c.setupUploads, count("count-events", "^tftp write setup ok"));
    }
}

const std::vector<int> kAllProgress = {0,  5,  9,  14, 18, 23, 27, 32, 36, 41, 45, 50,
                                       55, 59, 64, 68, 73, 77, 82, 86, 91, 95, 100};

INSTANTIATE_TEST_SUITE_P(
    Types, SyncByType,
    ::testing::Values(
        TypeCase{"all", {}, 1, kAllProgress, statusPoll(), 1},
        // What every user but the Administrator sees when connecting; the processor uploads "setup" twice.
        TypeCase{"current_setup", {"knob sync-extra setup"}, 0, {0, 50, 100}, statusAndScenePoll(), 2},
        TypeCase{"setup", {"other-sync Ed2Vsk setup"}, -1, {}, {}, -1},
        TypeCase{"current_scene",
                 {"other-sync Ed2Vsk scene_current"},
                 -1,
                 {},
                 pollLines(g_scpSceneStatusPollMap),
                 -1},
        TypeCase{"stored_scene", {"other-store scene 2"}, -1, {}, {}, -1}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// ---- firmware status notices ----

// Notices as the processor might send them, in the order of the table, with what each one leaves: the
// number of "event Vesk:EndToUpdate" lines it draws, the percentages reported and the message kept.
struct NoticeRow
{
    const char* line;
    int endLines;
    std::vector<int> progress;
    std::string message;
};

TEST_F(SyncOnSimulator, FirmwareNoticesAreRelayedAndEveryFinalOneIsClosed)
{
    // The processor holds its own notices back and never answers the closing line, so that the table's
    // notices find the update still running.
    ASSERT_NO_FATAL_FAILURE(connect({"--fw-stall", "--no-reply", "EndToUpdate"}));
    auto apply = [this](const NoticeRow& row, const char* when) {
        const int endsBefore = count("count-lines", "^\\d+ event Vesk:EndToUpdate$");
        const std::size_t progressBefore = reports.fwProgress.size();
        ASSERT_TRUE(simOk(std::string("send ") + row.line));
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(row.endLines, count("count-lines", "^\\d+ event Vesk:EndToUpdate$") - endsBefore)
            << when << ": " << row.line;
        EXPECT_EQ(row.progress,
                  std::vector<int>(reports.fwProgress.begin() + static_cast<long>(progressBefore),
                                   reports.fwProgress.end()))
            << when << ": " << row.line;
        EXPECT_EQ(row.message, api.getFirmwareUpdateMessage()) << when << ": " << row.line;
    };
    // No update runs yet: nothing at all.
    apply({"NOTIFY event Vesk:UpdateStatus 2 1 100 0 \"Early\"", 0, {}, ""}, "before");

    ASSERT_TRUE(api.firmwareUpdate({{"updater_contents.xml", std::vector<char>(700, 'u')}}));
    ASSERT_TRUE(simOk("wait-event ^fw stalled 20000", 30000));
    ASSERT_TRUE(roundTrip());
    const NoticeRow rows[] = {
        {"NOTIFY event Vesk:UpdateStatus 2 1 99 0 \"Almost\"", 0, {99}, "Almost"},
        {"NOTIFY event Vesk:UpdateStatus 2 1 100 0 \"Done\"", 1, {100}, "Done"},
        {"NOTIFY event Vesk:UpdateStatus 2 2 100 0 \"Again\"", 1, {100}, "Again"},
        {"NOTIFY event Vesk:UpdateStatus 2 3 250 7 \"Over\"", 1, {250}, "Over"},
        // Seven tokens: no notice.
        {"NOTIFY event Vesk:UpdateStatus 2 4 100 0", 0, {}, "Over"},
        // Tokens after the text are ignored.
        {"NOTIFY event Vesk:UpdateStatus 2 5 100 0 \"Last\" extra", 1, {100}, "Last"},
    };
    for (const NoticeRow& row : rows) {
        apply(row, "running");
    }
    EXPECT_TRUE(model->isFirmwareUpdating());
    ASSERT_TRUE(simOk("send OK event Vesk:EndToUpdate"));
    ASSERT_TRUE(reports.waitFor([this] { return reports.fwComplete > 0; }));
    apply({"NOTIFY event Vesk:UpdateStatus 2 6 100 0 \"Late\"", 0, {}, "Last"}, "after");
    EXPECT_EQ(1, reports.fwComplete);
    EXPECT_EQ(0, reports.fwError);
    EXPECT_EQ(0, api.getFirmwareUpdateError());
}

} // namespace
