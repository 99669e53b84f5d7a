// The device model on a real connection to the processor simulator on a loopback address of the test's own:
// grouped sends, the paste event, the status poll, an ERROR answer, and meters streamed well above the field
// rate without the editor falling behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ISCPDeviceObserver.h"
#include "IVeskMeterObserver.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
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

// Records the channel meter updates: how many arrived, and how many were not the simulator's next line (its
// line k carries 7k mod 256 as the first value).
class MeterLog : public IVeskMeterObserver
{
public:
    void updateMeter() override
    {
        VeskSCPDeviceModel* const model = source.load();
        const std::vector<int> values = model != nullptr ? model->getChannelMeter() : std::vector<int>();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (model != nullptr && (values.empty() || values[0] * 183 % 256 != m_count % 256)) {
            ++m_outOfOrder;
        }
        ++m_count;
        m_changed.notify_all();
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    int outOfOrder()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outOfOrder;
    }
    // True once more than `than` updates have arrived; false when none more came within the time.
    bool waitBeyond(int than, std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, time, [&] { return m_count > than; });
    }

    // The model whose values the updates are checked against; null: updates are only counted.
    std::atomic<VeskSCPDeviceModel*> source{nullptr};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
    int m_outOfOrder = 0;
};

class ModelOnSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        ASSERT_TRUE(startOnLoopback(sim)) << "simulator did not start";
        api.setChannelMeterObserver(&meters);
        device = simDevice(sim, &dialog);
        ASSERT_TRUE(VeskSCPDeviceModel::isValid(device.get()));
        ASSERT_TRUE(device->connect());
        model = dialog.waitForModel();
        ASSERT_NE(nullptr, model) << "no connection to the simulator";
    }
    void TearDown() override
    {
        meters.source.store(nullptr);
        device.reset(); // disconnects (the dialog lets the memory API go of the model) and deletes the model
        api.setChannelMeterObserver(nullptr);
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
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
    const std::string order = sim.waitLine("EffctOrder");
    EXPECT_EQ(0u, order.rfind("set Vesk:Current/ChProcIn/EffctOrder 3 0 \"V", 0)) << order;
    const std::string color = sim.waitLine("UserAssign/Color");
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
              sim.waitLine("PasteParamEx"));
}

TEST_F(ModelOnSimulator, StatusPollLinesArriveInOrder)
{
    sim.command("mark");
    model->getStatus();
    EXPECT_EQ("get Vesk:Current/MonProc/MainMon/DMixInt/On 0 0", sim.waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 0 0", sim.waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/MonProc/MtrxOut/OSCInt 31 0", sim.waitLine("OSCInt 31 "));
    EXPECT_EQ("get Vesk:Current/Dev/Alarm 0 0", sim.waitLine("Dev/Alarm"));
    EXPECT_EQ("get Vesk:Current/Dev/RunSts 0 0", sim.waitLine("^\\d+ get "));
    EXPECT_EQ("get Vesk:Current/Dev/Passcode 0 0", sim.waitLine("^\\d+ get "));
    EXPECT_EQ("ok 140", sim.command("count-lines ^\\d+ get "));
}

TEST_F(ModelOnSimulator, AnErrorAnswerLetsTheNextEditGoOut)
{
    sim.command("knob error-reply Fader/Level 5 0");
    sim.command("mark");
    ASSERT_TRUE(api.setValue(kFader, 5, 0, -100, false));
    EXPECT_EQ("set Vesk:Current/ChProcIn/Fader/Level 5 0 -100", sim.waitLine("Fader/Level 5 "));
    sim.command("knob error-reply ^never$");
    // Without the release this edit would wait for the reply time-out.
    ASSERT_TRUE(api.setValue(kFader, 5, 0, -120, false));
    const auto start = Clock::now();
    EXPECT_EQ("set Vesk:Current/ChProcIn/Fader/Level 5 0 -120", sim.waitLine("Fader/Level 5 "));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// The field rate is 50 Hz, a line every 20 ms, for as long as meters are shown. The simulator streams as many
// lines as a minute of that, 3000, ten times as fast; with VESK_METER_SECONDS=<s> it streams s seconds at the
// field rate instead. Throughout the stream the backlog is sampled: the lines the simulator has sent that
// have not reached the observer, wherever they wait (the socket buffers of either side, the connection's
// receive buffer, the idle pass that dispatches them). An editor slower than the stream never catches up: its
// backlog only grows. One that keeps up falls back to the lines of an idle pass or two after every delay,
// however long a busy machine kept its tasks waiting (which sets the peak, reported but not judged). So the
// backlog must fall to 100 ms of stream again in the second half of the stream, and be nil once the stream
// has ended.
TEST_F(ModelOnSimulator, MetersStreamWithoutTheEditorFallingBehind)
{
    constexpr int kFieldIntervalMs = 20;
    int intervalMs = 2;
    int lines = 60 * 1000 / kFieldIntervalMs;
    if (const char* seconds = std::getenv("VESK_METER_SECONDS")) {
        intervalMs = kFieldIntervalMs;
        lines = std::atoi(seconds) * 1000 / kFieldIntervalMs;
        ASSERT_GT(lines, 0) << "VESK_METER_SECONDS=" << seconds;
    }
    const int caughtUp = std::max(5, 100 / intervalMs);
    const char* const address = "Vesk:Current/ChProcIn/ChMeter";
    sim.command("knob meter-interval-ms " + std::to_string(intervalMs));
    sim.command("knob meter-values 8");
    sim.command("knob meter-lines " + std::to_string(lines));
    sim.command("knob meter-seconds off");
    meters.source.store(model);

    const auto start = Clock::now();
    const auto limit = start + std::chrono::milliseconds(lines * intervalMs) + std::chrono::seconds(60);
    api.startChannelMeter(30);
    ASSERT_EQ(std::string("mtrstart ") + address + " 30", sim.waitLine("mtrstart"));
    int sent = 0;
    int peak = 0;
    int lateLowest = lines; // the lowest backlog once half the lines are out
    int samples = 0;
    for (bool running = true; running; ++samples) {
        // The observer is read first, so that a sample never shows less backlog than there was.
        const int seen = meters.count();
        std::istringstream answer(sim.command(std::string("meter-sent ") + address));
        std::string ok, state;
        ASSERT_TRUE(answer >> ok >> sent >> state && ok == "ok") << answer.str();
        running = state == "running";
        peak = std::max(peak, sent - seen);
        if (sent * 2 >= lines) {
            lateLowest = std::min(lateLowest, sent - seen);
        }
        ASSERT_LT(Clock::now(), limit) << "the stream did not end; " << sent << " lines sent";
        meters.waitBeyond(seen, std::chrono::milliseconds(20));
    }
    const auto streamed = Clock::now() - start;
    const double seconds = std::chrono::duration<double>(streamed).count();
    std::printf("%d meter lines in %.1f s (%.0f a second); backlog at most %d, in the second half down to %d "
                "(limit %d); %d samples\n",
                sent, seconds, sent / seconds, peak, lateLowest, caughtUp, samples);
    EXPECT_EQ(lines, sent);
    EXPECT_LE(lateLowest, caughtUp) << "the observer fell behind and did not catch up";
    // What is still on its way arrives; then the backlog is nil.
    for (int seen = meters.count(); seen < sent && meters.waitBeyond(seen, std::chrono::seconds(10));) {
        seen = meters.count();
    }
    EXPECT_EQ(sent, meters.count());
    EXPECT_EQ(0, meters.outOfOrder());
    if (intervalMs < kFieldIntervalMs) {
        EXPECT_LT(streamed, std::chrono::milliseconds(lines * kFieldIntervalMs))
            << "slower than the field rate";
    }
    // The last line is the one that stays.
    const std::vector<int> last = api.getChannelMeter();
    ASSERT_EQ(8u, last.size());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(((lines - 1) * 7 + i * 13) % 256, last[static_cast<std::size_t>(i)]) << i;
    }
}

} // namespace
