// Processor-side notifications on a second thread while the main thread edits, observes and reads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RecordingDeviceModel.h"
#include "RecordingValueObserver.h"
#include "VeskMemAPI.h"

namespace {

constexpr int kRounds = 2000;

class Concurrency : public ::testing::Test
{
protected:
    void SetUp() override { api.connectDeviceModel(&model); }
    void TearDown() override { api.disconnectDeviceModel(); }

    VeskMemAPI api;
    RecordingDeviceModel model;
};

TEST_F(Concurrency, ProcessorReportsWhileTheEditorWrites)
{
    RecordingValueObserver faderObserver, nameObserver;
    // An observer that reads and writes from inside its notification, whichever thread runs it.
    faderObserver.onUpdate = [this](int, int x, int) {
        const int v = api.getValue(113, x, 0, nullptr, false);
        api.setValue(87, x, 0, v % 240, false);
        api.getString(113, x, 0, nullptr);
    };
    for (int ch = 0; ch < 8; ++ch) {
        api.registerValueObserver(&faderObserver, 113, ch, 0);
        api.registerValueObserver(&nameObserver, 79, ch, 0);
    }

    std::atomic<bool> start{false};
    std::thread processor([&] {
        while (!start.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < kRounds; ++i) {
            model.feedValue(113, i % 4, 0, -(i % 1000)); // channels 0..3 from the processor
            model.feedString(79, i % 4, 0, "P" + std::to_string(i % 100)); // and their names
        }
    });
    start.store(true);
    for (int i = 0; i < kRounds; ++i) {
        const int ch = 4 + i % 4; // channels 4..7 from the editor
        ASSERT_TRUE(api.setValue(113, ch, 0, i % 256));
        ASSERT_TRUE(api.setString(79, ch, 0, "E" + std::to_string(i % 100)));
        RecordingValueObserver transient;
        api.registerValueObserver(&transient, 113, i % 8, 0);
        api.unregisterValueObserver(&transient, 113, i % 8, 0);
        api.getDefaultString(12, i % 32, 0, nullptr);
        api.isDirty();
    }
    processor.join();

    // The last report of each processor channel is stored as reported, and nothing reported was echoed.
    for (int ch = 0; ch < 4; ++ch) {
        int last = -1;
        for (int i = kRounds - 1; i >= 0; --i) {
            if (i % 4 == ch) {
                last = i;
                break;
            }
        }
        EXPECT_EQ(api.getValue(113, ch, 0, nullptr, false), -(last % 1000)) << ch;
        EXPECT_EQ(api.getString(79, ch, 0, nullptr), "P" + std::to_string(last % 100)) << ch;
    }
    // (The observer's own writes of item 87 are editor edits and do go out.)
    for (const auto& c : model.calls("setValue")) {
        if (c.ints[0] == 113) {
            EXPECT_GE(c.ints[1], 4) << "channel " << c.ints[1] << " was echoed";
        }
    }
    for (const auto& c : model.calls("setString")) {
        EXPECT_GE(c.ints[1], 4) << "name " << c.ints[1] << " was echoed";
    }
    EXPECT_GT(faderObserver.count(), 0u);
    EXPECT_GT(nameObserver.count(), 0u);
}

TEST_F(Concurrency, DisconnectWhileTheProcessorReports)
{
    std::atomic<bool> stop{false};
    std::thread processor([&] {
        for (int i = 0; !stop.load(); ++i) {
            model.feedValue(112, i % 8, 0, i % 2);
        }
    });
    for (int i = 0; i < 200; ++i) {
        api.disconnectDeviceModel();
        api.setValue(113, 0, 0, i % 200);
        api.connectDeviceModel(&model);
    }
    api.disconnectDeviceModel();
    const int before = api.getValue(112, 0, 0, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(api.getValue(112, 0, 0, nullptr), before); // reports for a disconnected model change nothing
    stop.store(true);
    processor.join();
}

} // namespace
