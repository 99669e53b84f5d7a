// The speaker management view's paste against the processor simulator on a loopback address of the test's
// own: a paste over several lines goes out as paste events, one per output, and never as single settings.
#include <QApplication>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "ModalResponder.h"
#include "ModelConnector.h"
#include "PasscodeStore.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "SpeakerManagementView.h"
#include "SpeakerOutSourceWidget.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

class SpeakerSimulatorTest : public GuiTest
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
        delete m_view;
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
    SpeakerManagementView* m_view = nullptr;

    // Right press on line 0 at localX, drag to line last, release, and take the menu entry choose.
    void rangeMenu(int localX, int last, const QString& choose)
    {
        ModalResponder responder;
        responder.chooseMenuAction(choose);
        InputEvents::press(m_view->outputRow(0), {localX, 8}, Qt::RightButton);
        if (last > 0) {
            InputEvents::move(m_view, {12 + localX, 56 + 17 * last + 8}, Qt::RightButton);
        }
        InputEvents::release(m_view->outputRow(0), {localX, 8}, Qt::RightButton);
        processEvents();
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }
    void showView()
    {
        m_view = new SpeakerManagementView(m_window.get(), m_memory.get());
        m_window->show();
        m_view->show();
        m_view->raise();
        InputEvents::press(m_view->outputRow(0), {100, 8}, Qt::LeftButton);
        InputEvents::release(m_view->outputRow(0), {100, 8}, Qt::LeftButton);
        processEvents();
    }
};

TEST_F(SpeakerSimulatorTest, PasteAllOverFourLinesGoesOutAsPasteEvents)
{
    m_memory->setValue(138, 0, 0, 45);
    m_memory->setValue(139, 0, 0, 250);
    m_memory->setValue(141, 0, 2, 60);
    showView();
    rangeMenu(100, 0, QStringLiteral("Copy All"));
    // The three settings above reach the processor as single settings; the count starts after them.
    EXPECT_NE(m_sim.command("wait-line ^\\d+ set .*Gain 5000"), "error timeout");
    const std::string singles = m_sim.command("count-lines ^\\d+ set .*(Trim|Delay|Freq|Gain)");
    m_sim.command("mark");
    rangeMenu(100, 3, QStringLiteral("Paste All"));

    const std::string line = m_sim.command("wait-line PasteParamEx 5000");
    EXPECT_NE(line.find("SPManageProc"), std::string::npos) << line;
    // Anything else the paste would have sent has arrived before this answer.
    m_sim.command("get Vesk:Current/Dev/UserAssign/Color 0 0");
    // Line 0 holds the values already: the three other lines change, one paste event each.
    EXPECT_EQ(m_sim.command("count-lines PasteParamEx"), "ok 3");
    EXPECT_EQ(m_sim.command("count-lines ^\\d+ set .*(Trim|Delay|Freq|Gain)"), singles);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m_memory->getValue(139, i, 0, nullptr), 250) << i;
    }
}

TEST_F(SpeakerSimulatorTest, PasteTrimTouchesNoDelayNorEq)
{
    m_memory->setValue(138, 0, 0, -35);
    m_memory->setValue(139, 0, 0, 500);
    m_memory->setValue(141, 0, 1, -40);
    showView();
    rangeMenu(270, 0, QStringLiteral("Copy Trim"));
    m_sim.command("mark");
    rangeMenu(270, 3, QStringLiteral("Paste Trim"));

    const std::string line = m_sim.command("wait-line PasteParamEx 5000");
    EXPECT_NE(line.find("[trim]"), std::string::npos) << line;
    m_sim.command("get Vesk:Current/Dev/UserAssign/Color 0 0");
    EXPECT_EQ(m_sim.command("count-lines PasteParamEx"), "ok 3");
    EXPECT_EQ(m_sim.command("count-lines PasteParamEx.*(delay|eq)"), "ok 0");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m_memory->getValue(138, i, 0, nullptr), -35) << i;
        EXPECT_EQ(m_memory->getValue(139, i, 0, nullptr), 0) << i;
    }
}

} // namespace
