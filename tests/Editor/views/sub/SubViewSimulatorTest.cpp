// The sub view online, against the processor simulator on a loopback address of the test's own: Store sends
// the store command and the row changes only when the processor's report has come back through the
// library; Recall sends the recall command and applies the snapshot at once; Paste while the processor is
// busy shows the busy message and starts no synchronisation.
#include <QApplication>
#include <QTest>
#include <condition_variable>
#include <mutex>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "ModalResponder.h"
#include "ModelConnector.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "SnapShotView.h"
#include "SubView.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "oswrap.h"
#include "ui_SubView.h"

namespace {

class SubViewSimulatorTest : public GuiTest
{
protected:
    static constexpr int kLocal = 7;

    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        m_window = std::make_unique<EditorWindow>(&m_memory, nullptr);
        m_window->show();
        m_window->selectSubView();
        m_window->setStoreConfirmation(false);
        m_window->setRecallConfirmation(false);
        processEvents();
        // One snapshot stored offline before the connection, holding a known trim.
        m_memory.setValue(address("MonMtrxMainMonSourceTrim"), 0, 0, 40);
        {
            std::unique_ptr<ISnapshotManager> library(m_memory.getSceneIF()->getSnapshotIF());
            ASSERT_TRUE(library->store(kLocal));
        }

        ASSERT_TRUE(startOnLoopback(m_sim)) << "no simulator";
        m_device = simDevice(m_sim, &m_dialog);
        ASSERT_TRUE(m_device->connect());
        ASSERT_NE(m_dialog.waitForModel(), nullptr) << "no connection to the simulator";
        m_sim.command("mark");
    }
    void TearDown() override
    {
        // A connection ended during a synchronisation reports the failure in a modal box that nobody here
        // would answer: let a running synchronisation finish first.
        if (m_window && m_device) {
            EXPECT_TRUE(waitFor([this] { return !m_window->isSynchronizing(); }, 20000));
        }
        m_device.reset();
        processEvents();
        m_window.reset();
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }

    SubView* view() const { return m_window->subView(); }
    SnapShotView* row(int n) const { return view()->row(n); }
    void select(int n)
    {
        QApplication::setActiveWindow(m_window.get());
        QTest::mouseClick(row(n), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        processEvents();
        ASSERT_EQ(view()->m_selectedSnap, n);
    }
    bool stored(int n) const
    {
        std::unique_ptr<ISnapshotManager> library(m_memory.getSceneIF()->getSnapshotIF());
        std::string name;
        bool lock = false;
        return library->getSnapshot(n, name, lock);
    }
    int address(const char* name) const { return m_memory.getAddress(std::string("SMD_ITEM_UID_") + name); }

    VeskMemAPI m_memory;
    VeskSerialize m_serialize{&m_memory};
    ModelConnector m_dialog{m_memory, &m_serialize};
    SimProcess m_sim;
    std::unique_ptr<SCPDevice> m_device;
    std::unique_ptr<EditorWindow> m_window;
};

TEST_F(SubViewSimulatorTest, StoreSendsTheCommandAndTheRowFollowsTheReport)
{
    select(3);
    view()->ui()->m_pStoreButton->click();
    // Online nothing is stored locally: the row waits for the processor.
    EXPECT_FALSE(stored(3));
    EXPECT_FALSE(row(3)->nameEdit()->isEnabled());
    EXPECT_NE(m_sim.waitLine("ssupdate_ex snapshot 4"), "");
    EXPECT_TRUE(waitFor([this] { return stored(3) && row(3)->nameEdit()->isEnabled(); }, 20000));
    EXPECT_TRUE(view()->ui()->m_pRecallButton->isEnabled());
}

TEST_F(SubViewSimulatorTest, RecallSendsTheCommandAndAppliesAtOnce)
{
    const int trim = address("MonMtrxMainMonSourceTrim");
    const int recent = address("DevSnapshotRecentNum");
    m_memory.setValue(trim, 0, 0, 77);
    m_memory.setValue(recent, 0, 0, 3);
    select(kLocal);
    view()->ui()->m_pRecallButton->click();
    // Applied on the GUI thread before the click returns, not when the processor answers.
    EXPECT_EQ(m_memory.getValue(trim, 0, 0, nullptr), 40);
    EXPECT_EQ(m_memory.getValue(recent, 0, 0, nullptr), kLocal);
    EXPECT_NE(m_sim.waitLine("ssrecall_ex snapshot 8"), "");
}

TEST_F(SubViewSimulatorTest, PasteWhileTheProcessorIsBusyIsRefused)
{
    ASSERT_NE(m_sim.command("other-store snapshot 1").rfind("ok", 0), std::string::npos);
    ASSERT_TRUE(waitFor([this] { return stored(0) && row(0)->nameEdit()->isEnabled(); }, 20000));
    ASSERT_TRUE(waitFor([this] { return !m_window->isSynchronizing(); }, 20000));
    {
        std::unique_ptr<ISnapshotManager> library(m_memory.getSceneIF()->getSnapshotIF());
        ASSERT_TRUE(library->copy(0));
    }
    m_sim.command("runsts 1");
    ASSERT_TRUE(waitFor([this] { return m_window->runStatus() != 0; }, 10000));
    m_sim.command("mark");
    const int syncs = m_sim.countLines("TransSyncData");
    select(5);
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    view()->subPaste();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().text, "We could not perform this process because the device is busy.");
    EXPECT_FALSE(stored(5));
    EXPECT_FALSE(m_window->isSynchronizing());
    EXPECT_EQ(m_sim.waitLine("TransSyncData", 300), "");
    EXPECT_EQ(m_sim.countLines("TransSyncData"), syncs);
}

} // namespace
