// Processor notices of the GPI codes and triggers arrive on a device thread while the GUI thread runs its
// event loop: once the queue has drained every row shows the last stored values, and no notice was echoed.
#include <atomic>
#include <thread>

#include "FakeMemAPI.h"
#include "GPISettingsTab.h"
#include "GuiTest.h"
#include "PullDownButtonController.h"

namespace {

class GPISettingsConcurrencyTest : public GuiTest
{
};

TEST_F(GPISettingsConcurrencyTest, DeviceThreadNoticesEndInTheLastState)
{
    FakeMemAPI mem;
    for (int x = 0; x < 16; ++x) {
        mem.cell(78, x).maximum = 0x7FFFFFFF;
        mem.cell(77, x).maximum = 3;
    }
    for (int x = 0; x < 10; ++x) {
        mem.cell(75, x).maximum = 0x7FFFFFFF;
    }
    GPISettingsTab tab(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    tab.show();
    mem.clearLog();

    // Level-and-edge input functions and triggers only, so no redraw has a trigger to correct.
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; i < 300; ++i) {
            mem.changeValue(78, i % 16, 0, ((1 + i % 3) << 16) | (i % 8));
            mem.changeValue(77, i % 16, 0, i % 4);
            mem.changeValue(75, i % 10, 0, ((13 + i % 2) << 16) | (i % 20));
        }
        for (int x = 0; x < 16; ++x) {
            mem.changeValue(78, x, 0, (11 << 16) | (x % 10));
            mem.changeValue(77, x, 0, x % 4);
        }
        for (int x = 0; x < 10; ++x) {
            mem.changeValue(75, x, 0, (8 << 16) | x);
        }
        done = true;
    });
    while (!done) {
        processEvents();
    }
    device.join();
    processEvents();

    const QStringList triggers{"High", "Low", "On Edge", "Off Edge"};
    for (int x = 0; x < 16; ++x) {
        auto cell = [&](const char* kind) {
            return tab.findChild<PullDownButtonController*>(QString::fromLatin1(kind).arg(x + 1));
        };
        EXPECT_EQ(cell("m_pGPIIn%1Function")->text(), "Generic Function") << x;
        EXPECT_EQ(cell("m_pGPIIn%1Parameter")->text(), QString::number(x % 10 + 1)) << x;
        EXPECT_EQ(cell("m_pGPIIn%1Trigger")->text(), triggers.at(x % 4)) << x;
    }
    for (int x = 0; x < 10; ++x) {
        auto* parameter =
            tab.findChild<PullDownButtonController*>(QStringLiteral("m_pGPIOut%1Parameter").arg(x + 1));
        EXPECT_EQ(parameter->text(), QString::number(x + 1)) << x;
    }
    EXPECT_TRUE(mem.writes().empty());
}

// A memory whose processor changes input 4's trigger on a device thread while the tab is still registering:
// the notice falls between the registrations and the end of the constructor.
class NoticeWhileRegistering : public FakeMemAPI
{
public:
    bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        const bool done = FakeMemAPI::registerValueObserver(observer, address, x, y);
        if (address == 75 && x == 9) {
            std::thread([this] { changeValue(77, 3, 0, 1); }).join();
        }
        return done;
    }
};

TEST_F(GPISettingsConcurrencyTest, NoticeDuringConstructionIsShown)
{
    NoticeWhileRegistering mem;
    for (int x = 0; x < 16; ++x) {
        mem.cell(78, x).maximum = 0x7FFFFFFF;
        mem.cell(77, x).maximum = 3;
    }
    for (int x = 0; x < 10; ++x) {
        mem.cell(75, x).maximum = 0x7FFFFFFF;
    }
    mem.cell(78, 3).value = 1 << 16; // "Cough Mute": level and edge triggers
    GPISettingsTab tab(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    tab.show();
    processEvents();
    EXPECT_EQ(tab.findChild<PullDownButtonController*>(QStringLiteral("m_pGPIIn4Trigger"))->text(), "Low");
    EXPECT_TRUE(mem.writes().empty());
}

} // namespace
