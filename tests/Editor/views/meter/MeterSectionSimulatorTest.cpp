// The meter section against the processor simulator on a loopback address of the test's own: the
// "mtrstart" and "mtrstop" lines it receives, and the bars fed by its meter notices through the device task.
#include <condition_variable>
#include <mutex>

#include "GuiTest.h"
#include "MeterBar.h"
#include "MeterFixture.h"
#include "ModelConnector.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

const std::string kMeter = "Vesk:Current/MonProc/MtrxOut/OutLevelMeter";

class MeterSectionSimulatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        ASSERT_TRUE(startOnLoopback(m_sim, {"--meter-interval-ms", "40"})) << "simulator did not start";
        m_section = std::make_unique<TestMeterSection>(&m_api, &m_api);
        m_device = simDevice(m_sim, &m_connector, 3);
        ASSERT_TRUE(m_device->connect());
        ASSERT_NE(nullptr, m_connector.waitForModel()) << "no connection to the simulator";
    }
    void TearDown() override
    {
        m_device.reset();
        processEvents();
        m_section.reset();
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }

    VeskMemAPI m_api;
    ModelConnector m_connector{m_api};
    SimProcess m_sim;
    std::unique_ptr<TestMeterSection> m_section;
    std::unique_ptr<SCPDevice> m_device;
};

TEST_F(MeterSectionSimulatorTest, StartsTheStreamAndShowsTheProcessorsLevels)
{
    m_sim.command("mark");
    m_section->show();
    m_section->setOnline(true);
    EXPECT_EQ(m_sim.waitLine("mtrstart"), "mtrstart " + kMeter + " 30");

    // The simulator's 32 output levels reach the bars of outputs 1 to 32; the fixed meters get none.
    const QList<MeterBar*>& bars = m_section->meterBars();
    const bool fed = waitFor(
        [&] {
            const std::vector<int> values = m_api.getMonitorMeter();
            if (values.size() != 32) {
                return false;
            }
            for (int i = 0; i < 36; ++i) {
                if (bars[i]->meterValue() != (i < 32 ? values[size_t(i)] : 0)) {
                    return false;
                }
            }
            return true;
        },
        10000);
    EXPECT_TRUE(fed);
    int lit = 0;
    for (int i = 0; i < 32; ++i) {
        lit += bars[i]->meterValue() != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 16);

    m_section->hide();
    EXPECT_EQ(m_sim.waitLine("mtrstop"), "mtrstop " + kMeter);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(bars[i]->meterValue(), 0) << i;
    }
    EXPECT_TRUE(waitFor(
        [&] { return m_sim.command("meter-sent " + kMeter).find("stopped") != std::string::npos; }, 5000));
}

} // namespace
