// Connection, pass-through and key functions while the processor's task reports values on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "IVeskDeviceStatusObserver.h"
#include "IVeskMeterObserver.h"
#include "RecordingDeviceModel.h"
#include "RecordingValueObserver.h"
#include "UserAssignable.h"
#include "VeskMemAPI.h"

namespace {

// Both threads run this many rounds.
constexpr int kRounds = 400;

// One atomic counter takes every status and meter callback, since these may run on the processor
// thread.
struct CountingStatus : IVeskDeviceStatusObserver, IVeskMeterObserver
{
    void updateRunMode() override { ++calls; }
    void updateError() override { ++calls; }
    void updateFs() override { ++calls; }
    void updateLockStatus() override { ++calls; }
    void updatePower1() override { ++calls; }
    void updatePower2() override { ++calls; }
    void updateMeter() override { ++calls; }
    std::atomic<int> calls{0};
};

int code(int type, int index)
{
    // type goes in the upper 16 bits and index in the lower: code(2, 5) = 0x20005 = 131077.
    return type << 16 | index;
}

TEST(DeviceModelConnectionConcurrency, ConnectAndDisconnectWhileTheProcessorReports)
{
    VeskMemAPI api;
    RecordingDeviceModel model;
    CountingStatus status;
    api.setDeviceStatusObserver(&status);
    api.setMonitorMeterObserver(&status);
    api.connectDeviceModel(&model);

    // Both loops wait for this flag, so they start together and overlap as much as possible.
    std::atomic<bool> start{false};
    std::thread processor([&] {
        while (!start.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < kRounds; ++i) {
            // Values arrive from the processor thread while the main thread keeps connecting and
            // disconnecting.
            model.feedValue(113, i % 8, 0, -(i % 1000));
            model.feedValue(171, i % 4, 0, code(1 + i % 20, i % 2));
        }
    });
    start.store(true);
    for (int i = 0; i < kRounds; ++i) {
        // Even rounds disconnect and odd rounds reconnect. Round 399 ends connected, hence the
        // disconnect after join.
        if (i % 2 == 0) {
            api.disconnectDeviceModel();
        } else {
            api.connectDeviceModel(&model);
        }
        api.getMonitorMeter();
        api.getSynchronizeError();
        api.updateDeviceSuspend();
        api.updateDeviceResume();
        api.getValue(200, i % 4, 0, nullptr);
        api.setValue(113, 4 + i % 4, 0, i % 100);
    }
    processor.join();
    api.disconnectDeviceModel();
    EXPECT_EQ(api.getDeviceModel(), nullptr);
    EXPECT_EQ(api.getSynchronizeError(), 4);
    EXPECT_GT(status.calls.load(), 0);
    api.setDeviceStatusObserver(nullptr);
    api.setMonitorMeterObserver(nullptr);
}

TEST(DeviceModelConnectionConcurrency, KeysOperatedWhileTheirCodesArrive)
{
    VeskMemAPI api;
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    RecordingValueObserver lamps;
    for (int key = 0; key < 4; ++key) {
        api.registerValueObserver(&lamps, 200, key, 0);
    }

    std::atomic<bool> start{false};
    std::thread processor([&] {
        while (!start.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < kRounds; ++i) {
            model.feedValue(171, i % 4, 0, code(i % 2 == 0 ? 13 : 4, i % 3)); // headphone mute / solo mute
            model.feedValue(54, 0, 0, i % 2);
            model.feedValue(42, i % 3, 0, i % 2);
        }
    });
    start.store(true);
    for (int i = 0; i < kRounds; ++i) {
        // The main thread writes keys 0..3 on address 200 and codes on 171 at x 4..7, while the
        // processor feeds 171 at x 0..3.
        api.setValue(200, i % 4, 0, i % 2);
        api.getValue(200, i % 4, 0, nullptr);
        api.setValue(171, 4 + i % 4, 0, code(2, i % 8));
    }
    processor.join();
    api.disconnectDeviceModel();
    for (int key = 0; key < 4; ++key) {
        EXPECT_NE(api.getUserAssignable(key), nullptr);
        // Each registration made above is undone before lamps goes out of scope.
        api.unregisterValueObserver(&lamps, 200, key, 0);
    }
    EXPECT_GT(lamps.count(), 0u);
}

} // namespace
