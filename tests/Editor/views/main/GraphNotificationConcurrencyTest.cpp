// Parameter changes made on another thread (as the device task reports them) reach the graphs through their
// queued relay while the GUI thread paints and switches channels.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <thread>

#include "ChannelCompressorGraphWidget.h"
#include "ChannelFilterEqualizerGraphWidget.h"
#include "OffscreenApp.h"
#include "VeskMemAPI.h"

namespace {

TEST(GraphNotifications, ChangesFromAnotherThreadWhilePainting)
{
    ensureOffscreenApp();
    VeskMemAPI api;
    const int gain = api.getAddress("SMD_ITEM_UID_ChProcInEqGain");
    const int threshold = api.getAddress("SMD_ITEM_UID_ChProcInCompThreshold");
    auto eq = std::make_unique<ChannelFilterEqualizerGraphWidget>(nullptr, &api, true, 10);
    auto comp = std::make_unique<ChannelCompressorGraphWidget>(nullptr, &api, 0);
    eq->resize(216, 139);
    comp->resize(119, 119);

    std::atomic<bool> painting{false};
    std::atomic<bool> done{false};
    std::thread device([&] {
        while (!painting) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 2000; ++i) {
            api.setValue(gain, i % 2, i % 4, (i % 360) - 180);
            api.setValue(threshold, i % 2, 0, -(i % 600));
        }
        done = true;
    });
    int round = 0;
    while (!done) {
        painting = true;
        renderWidget(eq.get());
        renderWidget(comp.get());
        eq->selectChannel(round % 2);
        comp->selectChannel(round % 2);
        QCoreApplication::processEvents();
        ++round;
    }
    device.join();
    EXPECT_GT(round, 0);
    // Notifications still queued for destroyed widgets are dropped with them.
    api.setValue(gain, 0, 0, 33);
    eq.reset();
    comp.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(api.getValue(gain, 0, 0, nullptr), 33);
}

} // namespace
