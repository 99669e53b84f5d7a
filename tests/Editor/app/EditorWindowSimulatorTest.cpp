// The main window online, against the processor simulator on a loopback address of the test's own: the
// emergency-mode shortcut asks the processor for "emergency" and, once the processor reports that mode, for
// "normal" again, the banner following the processor's answers; the processor's current scene shows in the
// scene pull-down.
#include <QAction>
#include <QPushButton>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "ModelConnector.h"
#include "PasscodeStore.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "VeskMemAPI.h"
#include "oswrap.h"

namespace {

class EditorWindowSimulatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        m_window = std::make_unique<EditorWindow>(&m_memory, nullptr);
        processEvents();

        ASSERT_TRUE(startOnLoopback(m_sim)) << "no simulator";
        m_device = simDevice(m_sim, &m_connector);
        ASSERT_TRUE(m_device->connect());
        ASSERT_NE(m_connector.waitForModel(), nullptr) << "no connection to the simulator";
        m_sim.command("mark");
    }
    void TearDown() override
    {
        m_device.reset();
        processEvents();
        m_window.reset();
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }

    QAction* actionFor(const QKeySequence& keys) const
    {
        for (QAction* action : m_window->actions()) {
            if (action->shortcut() == keys) {
                return action;
            }
        }
        return nullptr;
    }

    VeskMemAPI m_memory;
    ModelConnector m_connector{m_memory};
    SimProcess m_sim;
    std::unique_ptr<SCPDevice> m_device;
    std::unique_ptr<EditorWindow> m_window;
};

TEST_F(EditorWindowSimulatorTest, EmergencyShortcutAsksForEmergencyThenForNormal)
{
    QAction* shift = actionFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    ASSERT_NE(shift, nullptr);
    QWidget* banner = m_window->findChild<QWidget*>("m_pEmergencyModeLabel");
    ASSERT_TRUE(banner->isHidden());

    shift->trigger();
    EXPECT_EQ(m_sim.waitLine("devmode "), "devmode emergency");
    // The processor's answer sets the run mode; the banner starts blinking.
    ASSERT_TRUE(waitFor([this] { return m_memory.getDeviceRunMode() == "emergency"; }, 10000));
    EXPECT_TRUE(waitFor([banner] { return !banner->isHidden(); }, 5000));

    shift->trigger();
    EXPECT_EQ(m_sim.waitLine("devmode "), "devmode normal");
    ASSERT_TRUE(waitFor([this] { return m_memory.getDeviceRunMode() == "normal"; }, 10000));
    EXPECT_TRUE(waitFor([banner] { return banner->isHidden(); }, 5000));
    EXPECT_EQ(m_sim.countLines("devmode "), 2);
}

TEST_F(EditorWindowSimulatorTest, ProcessorsCurrentSceneOneShowsTheFirstSceneInThePullDown)
{
    ISceneManager* scenes = m_memory.getSceneIF();
    ASSERT_TRUE(scenes->empty(0, 0));
    ASSERT_TRUE(scenes->empty(1, 0));
    auto* pullDown = m_window->findChild<QPushButton*>("m_pFileLabel");
    // The processor numbers scenes from 1; its scene 1 is the editor's scene 0.
    for (const auto& report : {std::make_pair(2, "Scene 2"), std::make_pair(1, "Scene 1")}) {
        ASSERT_EQ(m_sim.command("other-current scene " + std::to_string(report.first)).rfind("ok", 0), 0u);
        EXPECT_TRUE(waitFor([&] { return pullDown->text() == QString::fromLatin1(report.second); }, 10000))
            << report.first << " shows " << pullDown->text().toStdString();
        EXPECT_EQ(m_window->recentSceneNumber(), report.first - 1);
    }
}

} // namespace
