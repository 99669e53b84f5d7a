// A storm on one connected device model: edits, brackets and status reads from the GUI thread, NOTIFY bursts,
// answers and idle passes from the device's task, and a disconnect from a third thread, all at once. The
// device task holds a stand-in for the device's connect lock around receive and idle, and the model is
// deleted under it after the memory API has let go of it, as the device does.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IVeskMeterObserver.h"
#include "IVeskRunStatusObserver.h"
#include "LineCaptureDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

constexpr int kFader = 113;
constexpr int kKeyColor = 173;
constexpr int kEffectOrder = 89;

class Counter : public IVeskMeterObserver, public IVeskRunStatusObserver
{
public:
    void updateMeter() override { meters.fetch_add(1); }
    void updateRunStatus() override { runStatus.fetch_add(1); }
    std::atomic<int> meters{0};
    std::atomic<int> runStatus{0};
};

TEST(ModelStorm, EditsNotifyBurstsAndADisconnectAtOnce)
{
    VeskMemAPI api;
    Counter counter;
    api.setChannelMeterObserver(&counter);
    api.setRunStatusObserver(&counter);
    auto* model = new LineCaptureDeviceModel();
    api.connectDeviceModel(model);

    std::mutex connectLock; // the device's connect lock: held around receive and idle, and for the deletion
    std::atomic<int> devicePasses{0};
    std::atomic<bool> guiDone{false};

    std::thread device([&] {
        for (int pass = 0;; ++pass) {
            std::lock_guard<std::mutex> lock(connectLock);
            if (model == nullptr) {
                return;
            }
            for (int k = 0; k < 8; ++k) {
                const int v = -(pass * 8 + k) % 900;
                model->receive("NOTIFY set Vesk:Current/ChProcIn/Fader/Level " + std::to_string(k) + " 0 " +
                               std::to_string(v));
            }
            model->receive("NOTIFY set Vesk:Current/ChProcIn/EffctOrder 1 0 \"VICEF\"");
            model->receive("NOTIFY set Vesk:Current/Dev/UserAssign/Color 2 0 1 2 3");
            model->receive("NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level 1 2 3 4 5 6 7 8");
            model->receive(std::string("NOTIFY set Vesk:Current/Dev/RunSts 0 0 ") + (pass % 2 ? "1" : "0"));
            model->receive("NOTIFY devstatus runmode " + std::string(pass % 3 ? "normal" : "emergency"));
            // Answer every line of the last pass, as the processor would.
            for (const std::string& line : model->takeLines()) {
                if (line.rfind("set ", 0) == 0) {
                    model->receive("OK " + line);
                }
            }
            model->idle();
            devicePasses.fetch_add(1);
        }
    });

    std::thread gui([&] {
        for (int i = 0; i < 600; ++i) {
            api.setValue(kFader, i % 8, 0, -(i % 700), false);
            api.setValue(kKeyColor, i % 35, i % 3, i % 256, false);
            api.setValue(kEffectOrder, i % 8, 0, 1 + i % 5, false);
            if (i % 50 == 0) {
                api.startPaste();
                api.setValue(102, i % 8, 0, i % 2, false);
                api.endPaste();
                api.updateDeviceSuspend();
                api.setValue(kFader, 0, 0, -1, false);
                api.updateDeviceResume();
            }
            (void)api.getRunStatus();
            (void)api.getDeviceRunMode();
            (void)api.getChannelMeter();
        }
        guiDone.store(true);
    });

    std::thread disconnect([&] {
        while (devicePasses.load() < 50) {
            std::this_thread::yield();
        }
        api.disconnectDeviceModel();
        std::lock_guard<std::mutex> lock(connectLock);
        delete model;
        model = nullptr;
    });

    gui.join();
    disconnect.join();
    device.join();
    EXPECT_TRUE(guiDone.load());
    EXPECT_GE(devicePasses.load(), 50);
    EXPECT_GT(counter.meters.load(), 0);
    EXPECT_EQ(nullptr, api.getDeviceModel());
    // Offline again: edits change the memory and go nowhere.
    EXPECT_TRUE(api.setValue(kFader, 0, 0, -5, false));
    EXPECT_EQ(-5, api.getValue(kFader, 0, 0, nullptr, false));
}

} // namespace
