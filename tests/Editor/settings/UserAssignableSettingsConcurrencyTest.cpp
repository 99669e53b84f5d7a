// Processor notices of the key items arrive on a device thread while the GUI thread runs its event loop, each
// key many times over while its refresh still waits: once the queue has drained every key shows the last
// stored function code, label and colour, and no notice was echoed.
#include <QLabel>
#include <atomic>
#include <thread>

#include "ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "PullDownButtonController.h"
#include "UserAssignableSettingsTab.h"

namespace {

class UserAssignableSettingsConcurrencyTest : public GuiTest
{
};

// A memory whose processor changes key 1's colour on a device thread while the tab is still registering: the
// notice falls between the registrations and the end of the constructor.
class NoticeWhileRegistering : public FakeMemAPI
{
public:
    bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        const bool done = FakeMemAPI::registerValueObserver(observer, address, x, y);
        if (address == 171 && x == 0) {
            std::thread([this] { changeValue(173, 0, 0, 200); }).join();
        }
        return done;
    }
};

void defineKeyItems(FakeMemAPI& mem)
{
    for (int k = 0; k < 35; ++k) {
        mem.cell(171, k).maximum = 0x7FFFFFFF;
        mem.cell(172, k).isString = true;
        mem.cell(172, k).maxLength = 17;
        for (int y = 0; y < 3; ++y) {
            mem.cell(173, k, y).maximum = 255;
        }
    }
}

TEST_F(UserAssignableSettingsConcurrencyTest, DeviceThreadNoticesEndInTheLastState)
{
    FakeMemAPI mem;
    defineKeyItems(mem);
    UserAssignableSettingsTab tab(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    tab.show();
    mem.clearLog();

    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; i < 20; ++i) {
            for (int k = 0; k < 35; ++k) {
                mem.changeValue(171, k, 0, ((i + k) % 20 + 1) << 16 | (i % 4));
                mem.changeString(172, k, 0, "K" + std::to_string(k) + "/" + std::to_string(i));
                for (int y = 0; y < 3; ++y) {
                    mem.changeValue(173, k, y, (i * 13 + k * 7 + y * 50) & 0xFF);
                }
            }
        }
        done = true;
    });
    while (!done) {
        processEvents();
    }
    device.join();
    processEvents();

    for (int k = 0; k < 35; ++k) {
        const int code = mem.cell(171, k).value;
        auto find = [&](const char* pattern) {
            return tab.findChild<QWidget*>(QString::fromLatin1(pattern).arg(k + 1));
        };
        EXPECT_EQ(static_cast<PullDownButtonController*>(find("m_pUserAssignable%1Function"))->text(),
                  QString::fromLatin1(g_uaFunctionNames[code >> 16]))
            << k;
        EXPECT_EQ(static_cast<QLabel*>(find("m_pUserAssignablePlace%1Label"))->text(),
                  QString::fromStdString(mem.cell(172, k).text))
            << k;
        const QColor colour(mem.cell(173, k, 0).value, mem.cell(173, k, 1).value, mem.cell(173, k, 2).value);
        EXPECT_EQ(find("m_pUserAssignablePlace%1")->palette().color(QPalette::Window), colour) << k;
        EXPECT_EQ(find("m_pUserAssignable%1Color")->palette().color(QPalette::Button), colour) << k;
    }
    EXPECT_TRUE(mem.writes().empty());
}

// A notice during construction is shown once the event loop runs, and the key keeps following later notices
// from the device thread.
TEST_F(UserAssignableSettingsConcurrencyTest, NoticeDuringConstructionLeavesTheKeyFollowing)
{
    NoticeWhileRegistering mem;
    defineKeyItems(mem);
    UserAssignableSettingsTab tab(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    tab.show();
    auto place = [&](int k) {
        return tab.findChild<QWidget*>(QStringLiteral("m_pUserAssignablePlace%1").arg(k + 1));
    };
    processEvents();
    EXPECT_EQ(place(0)->palette().color(QPalette::Window), QColor(200, 0, 0));

    std::thread([&] {
        for (int k = 0; k < 2; ++k) {
            for (int y = 0; y < 3; ++y) {
                mem.changeValue(173, k, y, 10);
            }
        }
    }).join();
    processEvents();
    EXPECT_EQ(place(0)->palette().color(QPalette::Window), QColor(10, 10, 10));
    EXPECT_EQ(place(1)->palette().color(QPalette::Window), QColor(10, 10, 10));
    EXPECT_TRUE(mem.writes().empty());
}

} // namespace
