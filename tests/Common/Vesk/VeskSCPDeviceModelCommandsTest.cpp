// Device commands of the model against a line-capture device: status polls, matrix, meters, identify,
// passcode, store and recall with their flags, and the device-status lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IVeskDeviceStatusObserver.h"
#include "IVeskMeterObserver.h"
#include "LineCaptureDeviceModel.h"
#include "SCPDevice.h"

namespace {

using Lines = std::vector<std::string>;
using MatrixType = VeskSCPDeviceModel::MatrixType;
using MatrixSetType = VeskSCPDeviceModel::MatrixSetType;

class ModelCommands : public ::testing::Test
{
protected:
    // Collects the command lines the model sends; takeLines returns them and empties the list, as
    // the scene poll below returning only its own 90 lines shows.
    LineCaptureDeviceModel model;
};

TEST_F(ModelCommands, StatusPollAsksEveryTableCellInOrderThenRunStatusAndPasscode)
{
    model.getStatus();
    const Lines lines = model.takeLines();
    // The full poll is 140 lines in a fixed order: 33 monitor lines for x 0..31 of OSCInt after
    // DMixInt/On, then the remaining table cells, and finally nickname, alarm, run status and
    // passcode.
    ASSERT_EQ(140u, lines.size());
    EXPECT_EQ("get Vesk:Current/MonProc/MainMon/DMixInt/On 0 0", lines[0]);
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 0 0", lines[1]);
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 31 0", lines[32]);
    EXPECT_EQ("get Vesk:Current/ComProc/TB/Dest/On 0 0", lines[33]);
    EXPECT_EQ("get Vesk:Current/SpProc/Sel 0 0", lines[89]);
    EXPECT_EQ("get Vesk:Current/Dev/ClkSource/LockSts 4 0", lines[94]);
    EXPECT_EQ("get Vesk:Current/Dev/Connect/Node/Type 15 0", lines[135]);
    EXPECT_EQ("get Vesk:Current/Dev/Nickname 0 0", lines[136]);
    EXPECT_EQ("get Vesk:Current/Dev/Alarm 0 0", lines[137]);
    EXPECT_EQ("get Vesk:Current/Dev/RunSts 0 0", lines[138]);
    EXPECT_EQ("get Vesk:Current/Dev/Passcode 0 0", lines[139]);

    model.getSceneStatus();
    const Lines scene = model.takeLines();
    ASSERT_EQ(90u, scene.size());
    // The scene poll is exactly the first 90 lines of the full poll.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 90), scene);

    model.getSceneInformation(7);
    // A slot's information is three lines, Fs, Name and Lock, with the slot number sent as given.
    EXPECT_EQ((Lines{"get Vesk:Current/Dev/Scene/Fs 7 0", "get Vesk:Current/Dev/Scene/Name 7 0",
                     "get Vesk:Current/Dev/Scene/Lock 7 0"}),
              model.takeLines());
    model.getAllSceneInformation();
    const Lines all = model.takeLines();
    // 20 scenes of three lines each make 60, ending with Lock of scene 19.
    ASSERT_EQ(60u, all.size());
    EXPECT_EQ("get Vesk:Current/Dev/Scene/Fs 0 0", all.front());
    EXPECT_EQ("get Vesk:Current/Dev/Scene/Lock 19 0", all.back());
}

TEST_F(ModelCommands, MatrixIdentifyRunModeAndMeterLines)
{
    // Indices go out one higher than given: 0,1,2,3 is sent as 1 2 3 4.
    model.setMatrix(MatrixType::Monitor, MatrixSetType::QuickAssign, 0, 1, 2, 3);
    model.setMatrix(MatrixType::Speaker, MatrixSetType::Off, 4, 4, 5, 5);
    // Set type 3 sends no line at all.
    model.setMatrix(MatrixType::Speaker, static_cast<MatrixSetType>(3), 0, 0, 0, 0);
    // identify sends the identify event twice, first 1, then 0.
    model.identify();
    model.setDeviceRunMode("emergency");
    model.startChannelMeter(30);
    model.stopMonitorMeter();
    EXPECT_EQ((Lines{"event Vesk:BatchSetMatrix \"Monitor\" \"Quick Assign\" 1 2 3 4",
                     "event Vesk:BatchSetMatrix \"Speaker\" \"Off\" 5 5 6 6",
                     "set IO:Event/Dev/Identify 0 0 1", "set IO:Event/Dev/Identify 0 0 0",
                     "devmode emergency", "mtrstart Vesk:Current/ChProcIn/ChMeter 30",
                     "mtrstop Vesk:Current/MonProc/MtrxOut/OutLevelMeter"}),
              model.takeLines());
}

TEST_F(ModelCommands, StopEmptiesTheMeterAtOnce)
{
    model.receive("NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level 10 20");
    // The reported levels 10 and 20 are read back as 16 and 32.
    EXPECT_EQ((std::vector<int>{16, 32}), model.getChannelMeter());
    model.stopChannelMeter();
    // Stopping empties the meter at once, without waiting for another report.
    EXPECT_TRUE(model.getChannelMeter().empty());
}

TEST_F(ModelCommands, PasscodeIsFourDigitsOrNone)
{
    struct Case
    {
        const char* code;
        bool accepted;
    };
    // Only no code or exactly four digits is accepted; a letter, three or five digits, a space or
    // a quote is refused.
    const Case cases[] = {{"", true},       {"0123", true},  {"12a4", false}, {"123", false},
                          {"12345", false}, {"12 4", false}, {"\"123", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, model.setPasscode(c.code)) << c.code;
    }
    // Only the two accepted codes are sent, and no code goes out as four spaces.
    EXPECT_EQ(
        (Lines{"set Vesk:Current/Dev/Passcode 0 0 \"    \"", "set Vesk:Current/Dev/Passcode 0 0 \"0123\""}),
        model.takeLines());
    // The stored passcode changes only when the processor reports it.
    EXPECT_TRUE(model.checkPasscode(""));
    // An OK reply echoing the set is what makes 0123 the stored code.
    model.receive("OK set Vesk:Current/Dev/Passcode 0 0 \"0123\"");
    EXPECT_TRUE(model.checkPasscode("0123"));
    EXPECT_FALSE(model.checkPasscode("012"));
    // A report of four spaces clears the code again.
    model.receive("NOTIFY set Vesk:Current/Dev/Passcode 0 0 \"    \"");
    EXPECT_TRUE(model.checkPasscode(""));
}

TEST_F(ModelCommands, OneStoreAndOneRecallAtATime)
{
    // Slots run 0..19, so 20 and -1 are refused.
    EXPECT_FALSE(model.storeScene(20));
    EXPECT_FALSE(model.storeScene(-1));
    EXPECT_TRUE(model.storeScene(3));
    // While store 3 is outstanding, a second scene store and a snapshot store are both refused.
    EXPECT_FALSE(model.storeScene(4));
    EXPECT_FALSE(model.storeSnapshot(0));
    EXPECT_TRUE(model.recallScene(0));
    EXPECT_FALSE(model.recallScene(1));
    // An own recall is outstanding: a snapshot recall is refused, so the library does not apply it either.
    EXPECT_FALSE(model.recallSnapshot(2));
    // Slots go out one higher: store 3 is sent as scene 4 and recall 0 as scene 1.
    EXPECT_EQ((Lines{"ssupdate_ex scene 4", "ssrecall_ex scene 1"}), model.takeLines());

    // OK ends the store and OKm ends the recall, so both kinds of command are accepted again
    // afterwards.
    model.receive("OK ssupdate_ex");
    model.receive("OKm ssrecall_ex");
    EXPECT_TRUE(model.storeSnapshot(19));
    EXPECT_TRUE(model.recallSnapshot(19));
    EXPECT_EQ((Lines{"ssupdate_ex snapshot 20", "ssrecall_ex snapshot 20"}), model.takeLines());
}

TEST_F(ModelCommands, StoreAndRecallFlagsEndWithAnErrorAnswerOrTheReplyTimeOut)
{
    ASSERT_TRUE(model.storeScene(0));
    ASSERT_TRUE(model.recallScene(0));
    // An ERROR answer ends the outstanding store, but the recall stays outstanding.
    model.receive("ERROR ssupdate_ex EmptySlot");
    EXPECT_TRUE(model.storeScene(1));
    EXPECT_FALSE(model.recallScene(1));
    // Only after the reply timeout has passed and idle() has run does the recall flag clear.
    model.advance(VeskSCPDeviceModel::kReplyTimeoutMs);
    model.idle();
    EXPECT_TRUE(model.recallScene(1));
    EXPECT_TRUE(model.storeScene(2));
}

// Records the name of each device-status callback in the order it arrives.
class StatusCounter : public IVeskDeviceStatusObserver
{
public:
    void updateRunMode() override { calls.push_back("runmode"); }
    void updateError() override { calls.push_back("error"); }
    void updateFs() override { calls.push_back("fs"); }
    void updateLockStatus() override { calls.push_back("lockstatus"); }
    void updatePower1() override { calls.push_back("power1"); }
    void updatePower2() override { calls.push_back("power2"); }
    std::vector<std::string> calls;
};

TEST_F(ModelCommands, DeviceStatusReachesTheObserverOnlyOnChange)
{
    StatusCounter status;
    model.setDeviceStatusObserver(&status);
    const char* lines[] = {
        "OK devstatus runmode normal",
        "NOTIFY devstatus runmode normal",
        "OK devstatus error 0",
        "OK devstatus error 3",
        "OK devstatus error x",
        "NOTIFY devstatus fs 48kHz",
        "OK devstatus lockstatus lock",
        "OK devstatus power1 ok",
        "OK devstatus power2 fail",
        "OK devstatus power2 fail",
        "OK devstatus other 1",
        "OK devstatus fs",
        "OK devmode normal",
        "OKm devmode emergency",
    };
    for (const char* line : lines) {
        model.receive(line);
    }
    // The repeated runmode normal and power2 fail lines notify nothing, three error lines notify
    // twice, the unknown key and the fs line without a value are ignored, and of the two devmode
    // answers only OKm emergency notifies.
    EXPECT_EQ((std::vector<std::string>{"runmode", "error", "error", "fs", "lockstatus", "power1", "power2",
                                        "runmode"}),
              status.calls);
    EXPECT_EQ("emergency", model.getRunMode());
    EXPECT_EQ(0, model.getErrorCode());
    EXPECT_EQ("48kHz", model.getFs());
    EXPECT_EQ("lock", model.getLockStatus());
    EXPECT_EQ("ok", model.getPower1());
    EXPECT_EQ("fail", model.getPower2());
}

TEST(ModelLifecycle, OnlyNorvalVeskProcessorsAreValid)
{
    const unsigned char mac[6] = {2, 0, 0, 0, 0, 1};
    netc_addr address = {};
    address.family = 4;
    address.addr[0] = 127;
    address.addr[3] = 1;
    struct Case
    {
        const char* maker;
        const char* model;
        bool valid;
    };
    // Maker and model must match exactly, including case; a suffix or empty strings fail.
    const Case cases[] = {{"Norval", "Vesk", true},
                          {"Norval", "vesk", false},
                          {"norval", "Vesk", false},
                          {"Norval", "Vesk2", false},
                          {"", "", false}};
    for (const Case& c : cases) {
        SCPDevice device(mac, address, mac, address, 0, c.maker, c.model, "Studio", "");
        EXPECT_EQ(c.valid, VeskSCPDeviceModel::isValid(&device)) << c.maker << "/" << c.model;
    }
    // A null device is never valid.
    EXPECT_FALSE(VeskSCPDeviceModel::isValid(nullptr));
}

} // namespace
