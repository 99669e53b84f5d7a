// The Talkback Destination tab on a real connection to the processor simulator: showing destinations and a
// processor notice of a new microphone pattern send no set line, one click on a microphone box sends one.
#include <QAbstractButton>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISCPDeviceObserver.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "TalkbackDestinationSettingsTab.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

using Tab = TalkbackDestinationSettingsTab;

const char* const kMicLines = "set Vesk:Current/ComProc/TB/Dest/Mic ";
const char* const kSendPath = "Vesk:Current/ComProc/TB/Dest/Send";

// The device dialog's part: the model is made on the device's idle task and connected to the memory.
class Connection : public ISCPDeviceObserver
{
public:
    explicit Connection(VeskMemAPI& api)
        : m_api(api)
    {
    }
    void connectDevice(SCPDevice* device) override
    {
        m_api.connectDeviceModel(new VeskSCPDeviceModel(device));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected = true;
        m_changed.notify_all();
    }
    void failedDevice(SCPDevice*) override { }
    void disconnectDevice(SCPDevice*) override { m_api.disconnectDeviceModel(); }
    bool waitConnected()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_connected; });
    }

private:
    VeskMemAPI& m_api;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
};

class TalkbackDestinationSimulatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_EQ(OSW_E_OK, oswrap_init());
    }
    void TearDown() override
    {
        m_tab.reset();
        m_device.reset();
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }
    void connect()
    {
        ASSERT_TRUE(startOnLoopback(m_sim));
        m_device = simDevice(m_sim, &m_connection);
        ASSERT_TRUE(m_device->connect());
        ASSERT_TRUE(m_connection.waitConnected());
    }
    std::string sim(const std::string& command)
    {
        const std::string answer = m_sim.command(command);
        EXPECT_EQ(answer.rfind("ok", 0), 0u) << command << ": " << answer;
        return answer;
    }
    // Every line the editor sent before this call has reached the simulator: lines of one connection keep
    // their order, so the editor's next write is awaited behind them.
    void drain()
    {
        const int value = ++m_barrier % 2;
        ASSERT_TRUE(m_memAPI.setValue(Tab::kTbDestSend, 7, 47, value));
        sim("wait-line " + std::string(kSendPath) + " 7 47 " + std::to_string(value) + " 10000");
    }
    int micLines() { return std::stoi(sim(std::string("count-lines ") + kMicLines).substr(3)); }
    ColorPushButtonController* box(const char* name) const
    {
        return m_tab->findChild<ColorPushButtonController*>(QLatin1String(name));
    }
    void pick(int destination)
    {
        m_tab->findChild<QAbstractButton*>(QStringLiteral("m_pDestination%1Button").arg(destination))
            ->click();
    }

    VeskMemAPI m_memAPI;
    Connection m_connection{m_memAPI};
    SimProcess m_sim;
    std::unique_ptr<SCPDevice> m_device;
    std::unique_ptr<Tab> m_tab;
    int m_barrier = 0;
};

TEST_F(TalkbackDestinationSimulatorTest, ShowingSendsNothingAndOneClickSendsOneLine)
{
    connect();
    m_tab = std::make_unique<Tab>(nullptr, nullptr, &m_memAPI);
    EditorWindow::setMemAPI(m_tab.get(), &m_memAPI);
    processEvents();

    // Another client gives destination 2 the pattern 3 (both microphones).
    sim("set Vesk:Current/ComProc/TB/Dest/Mic 1 0 3");
    ASSERT_TRUE(waitFor([this] { return m_memAPI.getValue(Tab::kTbDestMic, 1, 0, nullptr) == 3; }, 10000));
    pick(2);
    EXPECT_TRUE(box("m_pBus1Mic1Button")->isChecked() && box("m_pBus1Mic2Button")->isChecked());
    pick(1);
    EXPECT_FALSE(box("m_pBus1Mic1Button")->isChecked() || box("m_pBus1Mic2Button")->isChecked());
    pick(2);
    // A processor notice of a new pattern for the destination shown.
    sim("set Vesk:Current/ComProc/TB/Dest/Mic 1 0 1");
    ASSERT_TRUE(waitFor([this] { return !box("m_pBus1Mic2Button")->isChecked(); }, 10000));
    EXPECT_TRUE(box("m_pBus1Mic1Button")->isChecked());
    drain();
    EXPECT_EQ(micLines(), 0);

    box("m_pBus1Mic2Button")->click();
    drain();
    EXPECT_EQ(micLines(), 1);
    EXPECT_EQ(sim("get Vesk:Current/ComProc/TB/Dest/Mic 1 0"), "ok Vesk:Current/ComProc/TB/Dest/Mic 1 0 3");
}

} // namespace
