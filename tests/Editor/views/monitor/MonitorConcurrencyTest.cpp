// Processor notifications arrive on a device task while the GUI thread works: the page and the key panel
// only queue them there and show the final state once the GUI thread has run the queue.
#include <atomic>
#include <memory>
#include <thread>

#include "ColorPushButtonController.h"
#include "CustomSection.h"
#include "FakeMemAPI.h"
#include "FakeSceneLibrary.h"
#include "GuiTest.h"
#include "MonitorControlTab.h"
#include "MonitorMemory.h"

namespace {

using namespace MonitorMemory;

// Fixture for the thread tests: each test gets a fresh fake memory with the monitor addresses
// defined and a fake scene library for the key panel to draw from.
class MonitorConcurrencyTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Defines the monitor addresses in the fake memory before any test builds a page over it.
        define(memory);
    }

    FakeMemAPI memory;
    FakeSceneLibrary library;
};

TEST_F(MonitorConcurrencyTest, PageFollowsABurstFromAnotherThread)
{
    // The page is built, bound and settled on the GUI thread before the device thread starts, so
    // every change below arrives as a notification from outside.
    MonitorControlTab tab(nullptr, nullptr, &memory);
    bindControls(&tab, &memory);
    processEvents();
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int round = 0; round < 200; ++round) {
            for (int x = 0; x < 8; ++x) {
                // Each address cycles with the round, so only the last round (199) decides the
                // final state; for x = 1, format (199 + 1) % 3 = 2.
                memory.changeValue(MainMonSourceFormat, x, 0, (round + x) % 3);
                memory.changeValue(MainMonSourceSel, x, 0, (round + x) % 2);
                memory.changeValue(CueOutFormat, x, 0, (round + x) % 2);
            }
        }
        done = true;
    });
    // The GUI thread keeps draining its queue while the device writes; the extra run after join
    // handles whatever was queued after the last drain.
    while (!done) {
        processEvents();
    }
    device.join();
    processEvents();
    for (int x = 0; x < 8; ++x) {
        // Traced for x = 0: 199 % 3 = 1 gives enabled, 199 % 2 = 1 gives checked; for x = 2, 201 %
        // 3 = 0 gives disabled.
        EXPECT_EQ(tab.getMonitorSourceButton(x)->isEnabled(), (199 + x) % 3 != 0) << x;
        EXPECT_EQ(tab.getMonitorSourceButton(x)->isChecked(), (199 + x) % 2 != 0) << x;
    }
}

TEST_F(MonitorConcurrencyTest, KeyPanelFollowsABurstFromAnotherThread)
{
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        // Even keys get function 2 and odd keys function 18, each with source index k % 8; the
        // final check below tells the two kinds apart by k % 2.
        memory.cell(UserAssignFunction, k).value = code(k % 2 ? 18 : 2, k % 8);
    }
    CustomSection section(nullptr, &memory, &library);
    bindControls(&section, &memory);
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int round = 0; round < 100; ++round) {
            for (int k = 0; k < CustomSection::kKeys; ++k) {
                memory.changeValue(UserAssignColor, k, 0, (round * 7 + k) % 256);
            }
            // Interleaves format and assignment changes with the colour burst, so the panel must
            // handle several kinds of notification from the same thread.
            memory.changeValue(MainMonSourceFormat, round % 8, 0, round % 2);
            memory.changeValue(UserAssignable, round % 35, 0, round % 2);
            library.notifyList();
        }
        done = true;
    });
    while (!done) {
        processEvents();
    }
    device.join();
    processEvents();
    for (int k = 0; k < CustomSection::kKeys; ++k) {
        // Snapshot keys (no snapshot exists) and unused sources are grey; the others show the last colour.
        if (k % 2 == 0 && memory.getValue(MainMonSourceFormat, k % 8, 0, nullptr) > 0) {
            // A coloured key shows the last round's colour in its red channel: for k = 3, (99 * 7
            // + 3) % 256 = 184.
            EXPECT_EQ(section.key(k)->palette().color(QPalette::Highlight).red(), (99 * 7 + k) % 256) << k;
        } else {
            EXPECT_EQ(section.key(k)->palette().color(QPalette::Highlight), QColor(0x32, 0x3c, 0x44)) << k;
        }
    }
    // Every wrapper the library handed out during the list notifications must have been released
    // once the burst is handled.
    EXPECT_EQ(library.wrappersAlive(), 0);
}

} // namespace
