// The device model on a real connection to the processor simulator on a loopback address of the test's own:
// grouped sends, the paste event, the status poll, an ERROR answer, and meters streamed well above the field
// rate without the editor falling behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ISCPDeviceObserver.h"
#include "IVeskMeterObserver.h"
#include "SCPDevice.h"
#include "SimProcess.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEffectOrder = 89;
constexpr int kKeyColor = 173;
constexpr int kFader = 113;

// The device dialog's part: on connection, create the model on the device's idle task and connect it.
class Dialog : public ISCPDeviceObserver
{
public:
    explicit Dialog(VeskMemAPI& api)
        : m_api(api)
    {
    }
    void connectDevice(SCPDevice* device) override
    {
        auto* model = new VeskSCPDeviceModel(device);
        m_api.connectDeviceModel(model);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model = model;
        m_changed.notify_all();
    }
    void failedDevice(SCPDevice*) override { }
    void disconnectDevice(SCPDevice*) override { m_api.disconnectDeviceModel(); }

    VeskSCPDeviceModel* waitForModel()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_model != nullptr; });
        return m_model;
    }

private:
    VeskMemAPI& m_api;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    VeskSCPDeviceModel* m_model = nullptr;
};

class MeterLog : public IVeskMeterObserver
{
public:
    void updateMeter() override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(mutex);
        if (count++ == 0) {
            first = now;
        }
        last = now;
    }
    std::mutex mutex;
    int count = 0;
    Clock::time_point first, last;
};

class ModelOnSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OSW_E_OK, oswrap_init());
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
        ASSERT_TRUE(sim.start(VESK_TEST_DATA_DIR "/../sim/vesk_sim.py", dotted)) << "simulator did not start";
        api.setChannelMeterObserver(&meters);
        static const unsigned char mac[6] = {2, 0, 0, 0, 0, 1};
        netc_addr local = {};
        local.family = 4;
        local.addr[0] = 127;
        local.addr[3] = 1;
        device =
            std::make_unique<SCPDevice>(mac, local, mac, address, 0, "Norval", "Vesk", "Sim", "", &dialog);
        ASSERT_TRUE(VeskSCPDeviceModel::isValid(device.get()));
        ASSERT_TRUE(device->connect());
        model = dialog.waitForModel();
        ASSERT_NE(nullptr, model) << "no connection to the simulator";
    }
    void TearDown() override
    {
        device.reset(); // disconnects (the dialog lets the memory API go of the model) and deletes the model
        api.setChannelMeterObserver(nullptr);
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
    }

    // The next line the simulator received that matches the regular expression, without its connection
    // number.
    std::string waitLine(const std::string& regex)
    {
        const std::string answer = sim.command("wait-line " + regex + " 5000");
        const std::size_t space = answer.find(' ', 3);
        return answer.rfind("ok ", 0) == 0 && space != std::string::npos ? answer.substr(space + 1) : answer;
    }

    VeskMemAPI api;
    MeterLog meters;
    Dialog dialog{api};
    SimProcess sim;
    std::unique_ptr<SCPDevice> device;
    VeskSCPDeviceModel* model = nullptr;
};

TEST_F(ModelOnSimulator, GroupedEditsArriveAsOneLineAndAreStored)
{
    sim.command("mark");
    ASSERT_TRUE(api.setValue(kEffectOrder, 3, 0, 5, false));
    ASSERT_TRUE(api.setValue(kKeyColor, 1, 2, 77, false));
    const std::string order = waitLine("EffctOrder");
    EXPECT_EQ(0u, order.rfind("set Vesk:Current/ChProcIn/EffctOrder 3 0 \"V", 0)) << order;
    const std::string color = waitLine("UserAssign/Color");
    EXPECT_EQ(0u, color.rfind("set Vesk:Current/Dev/UserAssign/Color 1 0 ", 0)) << color;
    EXPECT_EQ("77", color.substr(color.size() - 2)) << color;
    const std::string stored = sim.command("get Vesk:Current/Dev/UserAssign/Color 1 0");
    EXPECT_EQ("77", stored.substr(stored.size() - 2)) << stored;
}

TEST_F(ModelOnSimulator, PasteReachesTheProcessorAsTheExactEvent)
{
    sim.command("mark");
    api.startPaste();
    model->setValue(102, 2, 0, 1);
    model->setValue(104, 2, 0, 3);
    model->setValue(96, 2, 0, 100);
    for (int slot = 0; slot < 5; ++slot) {
        model->setValue(kEffectOrder, 2, slot, slot + 1);
    }
    api.endPaste();
    EXPECT_EQ("event Vesk:PasteParamEx ChProc 3 Mute [comp]/on:1/ratio:3/[efford]/order:FECIV/[eq1]/freq:100",
              waitLine("PasteParamEx"));
}

TEST_F(ModelOnSimulator, StatusPollLinesArriveInOrder)
{
    sim.command("mark");
    model->getStatus();
    EXPECT_EQ("get Vesk:Current/MonProc/MainMon/DMixInt/On 0 0", waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 0 0", waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 31 0", waitLine("OSCInt 31 "));
    EXPECT_EQ("get Vesk:Current/Dev/Alarm 0 0", waitLine("Dev/Alarm"));
    EXPECT_EQ("get Vesk:Current/Dev/RunSts 0 0", waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/Dev/Passcode 0 0", waitLine("^\\d+ get "));
    EXPECT_EQ("ok 140", sim.command("count-lines ^\\d+ get "));
}

TEST_F(ModelOnSimulator, AnErrorAnswerLetsTheNextEditGoOut)
{
    sim.command("knob error-reply Fader/Level 5 0");
    sim.command("mark");
    ASSERT_TRUE(api.setValue(kFader, 5, 0, -100, false));
    EXPECT_EQ("set Vesk:Current/ChProcIn/Fader/Level 5 0 -100", waitLine("Fader/Level 5 "));
    sim.command("knob error-reply ^never$");
    // Without the release this edit would wait for the reply time-out.
    ASSERT_TRUE(api.setValue(kFader, 5, 0, -120, false));
    const auto start = Clock::now();
    EXPECT_EQ("set Vesk:Current/ChProcIn/Fader/Level 5 0 -120", waitLine("Fader/Level 5 "));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// The field rate is 50 Hz for as long as meters are shown. The simulator is asked for far more (a line every
// 2 ms) for six seconds and must sustain at least the field rate; the editor must keep up: every update
// reaches the observer while the stream runs, none trails behind it.
TEST_F(ModelOnSimulator, MetersStreamWithoutTheEditorFallingBehind)
{
    constexpr int kIntervalMs = 2;
    constexpr int kSeconds = 6;
    sim.command("knob meter-interval-ms " + std::to_string(kIntervalMs));
    sim.command("knob meter-values 8");
    const auto start = Clock::now();
    api.startChannelMeter(kSeconds);
    // Wait for the stream to end: no update for half a second.
    int seen = -1;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::lock_guard<std::mutex> lock(meters.mutex);
        if (meters.count == seen || Clock::now() - start > std::chrono::seconds(kSeconds + 10)) {
            break;
        }
        seen = meters.count;
    }
    std::lock_guard<std::mutex> lock(meters.mutex);
    // At least the field rate's 300 lines in these six seconds.
    EXPECT_GE(meters.count, 50 * kSeconds);
    // A backlog would stretch the updates beyond the stream's own length.
    EXPECT_LT(meters.last - meters.first, std::chrono::milliseconds(kSeconds * 1000 + 500));
    EXPECT_EQ(8u, api.getChannelMeter().size());
}

} // namespace
