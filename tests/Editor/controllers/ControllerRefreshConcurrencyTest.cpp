// Changes reported on a task thread reach every control through its queued relay only: one refresh, on the
// GUI thread. Controls destroyed while a task keeps reporting are never reached afterwards.
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ButtonGroupController.h"
#include "FaderController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "IncDecButtonController.h"
#include "KnobController.h"
#include "MultiLineTextEditController.h"
#include "PullDownButtonController.h"
#include "PushButtonController.h"
#include "TabButtonController.h"
#include "TextEditController.h"

namespace {

class ControllerRefreshConcurrencyTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(10, "SMD_ITEM_UID_Level");
        // Maximum 255 keeps the value 77 written by the task in range for every control.
        mem.cell(10, 0, 0).maximum = 255;
    }
    template <typename Control> void expectOneRefreshOnTheGuiThread()
    {
        Control control;
        control.setMemAPI(&mem);
        control.setAddress(10);
        // Running the loop before connecting lets binding and any child registration settle, so
        // only the task's change is counted below.
        processEvents();
        QThread* refreshThread = nullptr;
        int refreshes = 0;
        // A DirectConnection runs the lambda on whichever thread emits, so a refresh made on the
        // task thread would be caught with refreshes already 1 before processEvents().
        QObject::connect(
            &control, &Control::valueUpdated, &control,
            [&] {
                refreshThread = QThread::currentThread();
                ++refreshes;
            },
            Qt::DirectConnection);
        std::thread task([this] { mem.changeValue(10, 0, 0, 77); });
        // Joining first ensures the change is complete before the first check.
        task.join();
        EXPECT_EQ(refreshes, 0) << "refreshed on the task thread";
        processEvents();
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(refreshThread, QThread::currentThread());
        EXPECT_EQ(control.value(), 77);
    }
    FakeMemAPI mem;
};

TEST_F(ControllerRefreshConcurrencyTest, EveryControlRefreshesOnceOnTheGuiThread)
{
    expectOneRefreshOnTheGuiThread<KnobController>();
    expectOneRefreshOnTheGuiThread<FaderController>();
    expectOneRefreshOnTheGuiThread<PushButtonController>();
    expectOneRefreshOnTheGuiThread<PullDownButtonController>();
    expectOneRefreshOnTheGuiThread<IncDecButtonController>();
    expectOneRefreshOnTheGuiThread<TabButtonController>();
    expectOneRefreshOnTheGuiThread<ButtonGroupController>();
    expectOneRefreshOnTheGuiThread<TextLabelController>();
    expectOneRefreshOnTheGuiThread<TextEditController>();
    expectOneRefreshOnTheGuiThread<MultiLineTextEditController>();
}

TEST_F(ControllerRefreshConcurrencyTest, ControlsDestroyedWhileATaskReportsAreNotReached)
{
    std::atomic<bool> stop{false};
    // The task cycles values 1 to 255 and then 0 until stopped, so refreshes keep being queued
    // while controls are built and destroyed.
    std::thread task([&] {
        int v = 0;
        while (!stop.load()) {
            mem.changeValue(10, 0, 0, ++v % 256);
            // Paced like a device task, so the GUI thread can keep up with the queued refreshes.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 50; ++round) {
        std::vector<std::unique_ptr<QWidget>> controls;
        for (int i = 0; i < 4; ++i) {
            auto knob = std::make_unique<KnobController>();
            knob->setMemAPI(&mem);
            knob->setAddress(10);
            controls.push_back(std::move(knob));
            auto label = std::make_unique<TextEditController>();
            label->setMemAPI(&mem);
            label->setAddress(10);
            controls.push_back(std::move(label));
        }
        processEvents();
        // Eight bound controls are destroyed here, possibly with refreshes still queued for them.
        controls.clear();
    }
    stop = true;
    task.join();
    // Draining the queue after the join delivers any refresh queued for an already-destroyed
    // control.
    processEvents();
    // No registrations remain, so every destroyed control dropped its binding to mem.
    EXPECT_TRUE(mem.registrations().empty());
}

} // namespace
