// Processor notifications of the sample-rate index and the studio speaker formats arrive on a device thread
// while the GUI thread runs its event loop: the widgets are touched on the GUI thread only, and once the
// queue has drained the tab shows the last values.
#include <atomic>
#include <thread>

#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "SystemSettingsTab.h"
#include "ui_SystemSettingsTab.h"

namespace {

class SystemSettingsConcurrencyTest : public GuiTest
{
};

TEST_F(SystemSettingsConcurrencyTest, DeviceThreadChangesEndInTheLastState)
{
    FakeMemAPI mem;
    mem.defineAddress(11, "SMD_ITEM_UID_MonMtrxSlsOutFormat");
    mem.defineAddress(177, "SMD_ITEM_UID_DevFsInfo");
    for (int x = 0; x < 8; ++x) {
        mem.cell(11, x).maximum = 2;
    }
    mem.cell(177).value = 1;
    SystemSettingsTab tab(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    tab.show();

    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; i < 300; ++i) {
            mem.changeValue(177, 0, 0, i % 6);
            mem.changeValue(11, i % 8, 0, i % 3);
        }
        mem.changeValue(177, 0, 0, 2);
        for (int x = 0; x < 8; ++x) {
            mem.changeValue(11, x, 0, x % 2);
        }
        done = true;
    });
    while (!done) {
        processEvents();
    }
    device.join();
    processEvents();

    EXPECT_FALSE(tab.ui()->m_pStudioListenSpeakerAutoMuteChannel5To8->isHidden());
    EXPECT_FALSE(tab.ui()->m_pDanteOut17To32->isHidden());
    EXPECT_TRUE(tab.ui()->m_pDanteOut33To64->isHidden());
    for (int c = 1; c <= 8; ++c) {
        const QString label = QStringLiteral("m_pStudioListenSpeakerAutoMuteSls%1Label").arg(c);
        EXPECT_EQ(tab.findChild<QWidget*>(label)->isEnabled(), (c - 1) % 2 == 1) << c;
    }
}

} // namespace
