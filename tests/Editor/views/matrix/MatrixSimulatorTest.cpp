// The grid against the processor simulator on a loopback address of the test's own: one Quick Assign from
// a right drag reaches the processor as exactly one block command.
#include <QApplication>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "MatrixController.h"
#include "MatrixTestSupport.h"
#include "ModelConnector.h"
#include "PasscodeStore.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

class MatrixSimulatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        ASSERT_TRUE(startOnLoopback(m_sim)) << "simulator did not start";
        m_memory = std::make_unique<VeskMemAPI>();
        m_dialog = std::make_unique<ModelConnector>(*m_memory);
        m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
        m_device = simDevice(m_sim, m_dialog.get());
        ASSERT_TRUE(m_device->connect());
        ASSERT_NE(nullptr, m_dialog->waitForModel()) << "no connection to the simulator";
    }
    void TearDown() override
    {
        m_host.reset();
        m_device.reset();
        m_window.reset();
        m_dialog.reset();
        m_memory.reset();
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }

    SimProcess m_sim;
    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<ModelConnector> m_dialog;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<SCPDevice> m_device;
    std::unique_ptr<QWidget> m_host;
};

TEST_F(MatrixSimulatorTest, OneQuickAssignSendsOneBlockCommand)
{
    m_host = std::make_unique<QWidget>();
    auto* grid = new MatrixController(QPoint(0, 0), 6, 6, m_host.get(), m_window.get(), m_memory.get());
    grid->m_matrixType = 1;
    grid->m_onAddress = m_memory->getAddress("SMD_ITEM_UID_SpProcMtrxInPatch");
    grid->m_menusEnabled = true;
    grid->m_rightSelect = true;
    m_host->show();
    processEvents();
    m_sim.command("mark");

    InputEvents::press(grid, QPoint(1 * 25 + 12, 1 * 17 + 8), Qt::RightButton);
    InputEvents::move(grid, QPoint(4 * 25 + 12, 3 * 17 + 8), Qt::RightButton);
    MenuPick pick(QStringLiteral("Quick Assign"));
    InputEvents::release(grid, QPoint(4 * 25 + 12, 3 * 17 + 8), Qt::RightButton);
    processEvents();
    ASSERT_TRUE(pick.seen());

    const std::string line = m_sim.command("wait-line BatchSetMatrix 5000");
    // The processor counts rows and columns from 1.
    EXPECT_NE(line.find("event Vesk:BatchSetMatrix \"Speaker\" \"Quick Assign\" 2 2 4 5"), std::string::npos)
        << line;
    // Anything the drag or the local writes would have sent besides has arrived before this answer.
    m_sim.command("get Vesk:Current/Dev/UserAssign/Color 0 0");
    EXPECT_EQ(m_sim.command("count-lines BatchSetMatrix"), "ok 1");
    // The local writes of the block are not forwarded one by one.
    EXPECT_EQ(m_sim.command("count-lines ^\\d+ set "), "ok 0");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m_memory->getValue(grid->m_onAddress, k, k, nullptr), 1) << k;
    }
}

} // namespace
