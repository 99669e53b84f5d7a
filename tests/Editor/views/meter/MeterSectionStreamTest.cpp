// The monitor meter stream of the meter section on a recording device model: the requests on show, hide,
// going online and offline and on the 8000 ms renewal; the values handed to the 36 bars (a bar travels with
// its column); the disconnect clearing the bars; and updates from the device task arriving queued, one
// queued call however many lines wait.
#include <QSignalSpy>
#include <thread>

#include "MeterBar.h"
#include "MeterFixture.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

class MeterSectionStreamTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_memory.connectDeviceModel(&m_model);
        m_section = std::make_unique<TestMeterSection>(&m_memory, &m_memory);
        processEvents();
        m_model.clearCalls();
    }
    void TearDown() override
    {
        m_section.reset();
        m_memory.disconnectDeviceModel();
        GuiTest::TearDown();
    }
    // The meter requests since the last call, as "start 30" and "stop".
    std::vector<std::string> requests() { return m_model.takeMonitorMeterRequests(); }
    // The processor sends a meter line: the model stores it and tells the observer on its own task.
    void line(std::vector<int> values)
    {
        RecordingDeviceModel::Answers answers = m_model.answers();
        answers.monitorMeter = std::move(values);
        m_model.setAnswers(answers);
        IVeskMeterObserver* observer = m_model.monitorMeterObserver();
        ASSERT_EQ(observer, m_section.get());
        std::thread([observer] { observer->updateMeter(); }).join();
        processEvents();
    }
    int bar(int i) const { return m_section->meterBars()[i]->meterValue(); }

    VeskMemAPI m_memory;
    RecordingDeviceModel m_model;
    std::unique_ptr<TestMeterSection> m_section;
};

const std::vector<std::string> kStart = {"start 30"};
const std::vector<std::string> kStop = {"stop"};

TEST_F(MeterSectionStreamTest, RequestsFollowVisibilityOnlineStateAndTheRenewal)
{
    EXPECT_EQ(m_section->meterTimer().interval(), 8000);
    EXPECT_FALSE(m_section->meterTimer().isActive());
    m_section->show(); // offline: nothing
    m_section->hide();
    EXPECT_TRUE(requests().empty());

    m_section->setOnline(true); // hidden: nothing yet
    EXPECT_TRUE(requests().empty());
    m_section->show();
    EXPECT_EQ(requests(), kStart);
    EXPECT_TRUE(m_section->meterTimer().isActive());
    m_section->meterTimeout(); // what the timer does every 8000 ms
    EXPECT_EQ(requests(), kStart);

    // Going offline while shown stops the timer and the stream.
    m_section->setOnline(false);
    EXPECT_EQ(requests(), kStop);
    EXPECT_FALSE(m_section->meterTimer().isActive());
    m_section->setOnline(true);
    EXPECT_EQ(requests(), kStart);

    // Hiding online stops, and clears every bar.
    line(std::vector<int>(36, 100));
    m_section->hide();
    EXPECT_EQ(requests(), kStop);
    EXPECT_FALSE(m_section->meterTimer().isActive());
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(bar(i), 0) << i;
    }
    // A hidden section neither renews nor takes values.
    m_section->meterTimeout();
    line(std::vector<int>(36, 90));
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(bar(0), 0);
    m_section->show();
    EXPECT_EQ(requests(), kStart);

    // A timeout that finds the editor offline only stops the timer.
    m_section->setOnline(false);
    requests();
    const_cast<QTimer&>(m_section->meterTimer()).start();
    m_section->meterTimeout();
    EXPECT_FALSE(m_section->meterTimer().isActive());
    EXPECT_TRUE(requests().empty());
}

TEST_F(MeterSectionStreamTest, ValuesDriveTheBarsOfTheirOutputsWhereverTheyStand)
{
    m_section->setOnline(true);
    m_section->show();
    std::vector<int> values;
    for (int i = 0; i < 40; ++i) {
        values.push_back(50 + i);
    }
    line(values);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(bar(i), 50 + i) << i; // values beyond the 36th are ignored
    }
    // The first value drives output 1's bar, inside output 1's column, after a reorder too.
    const int mainFormat = m_memory.getAddress("SMD_ITEM_UID_MonMtrxMainMonOutFormat");
    m_memory.setValue(mainFormat, 0, 0, 4);
    for (const auto& [p, channel] : {std::pair{0, 2}, std::pair{1, 0}, std::pair{2, 1}}) {
        m_memory.setValue(50, p, 0, channel);
    }
    processEvents();
    ASSERT_EQ(m_section->monitorOutputs()[0]->x(), 38 + 37);
    line({121, 0, 7});
    EXPECT_EQ(bar(0), 121);
    EXPECT_TRUE(m_section->monitorOutputs()[0]->isAncestorOf(m_section->meterBars()[0]));
    for (int i = 3; i < 36; ++i) {
        EXPECT_EQ(bar(i), 0) << i; // a short line: the rest fall to 0
    }
    // The fixed meters: downmix L, R, headphone L, R.
    std::vector<int> fixed(36, 0);
    fixed[32] = 1;
    fixed[33] = 2;
    fixed[34] = 3;
    fixed[35] = 4;
    line(fixed);
    EXPECT_EQ(m_section->meterBars()[33]->parentWidget()->objectName(),
              QStringLiteral("m_pMonitorOutput34MeterBackground"));
    EXPECT_EQ(bar(33), 2);
    EXPECT_EQ(bar(35), 4);

    // The connection ends: the memory tells the observer once more, and the empty list clears the bars.
    m_memory.disconnectDeviceModel();
    processEvents();
    EXPECT_EQ(bar(35), 0);
    EXPECT_EQ(bar(0), 0);
}

TEST_F(MeterSectionStreamTest, LinesFromTheDeviceTaskQueueOneCall)
{
    m_section->setOnline(true);
    m_section->show();
    QSignalSpy queued(m_section.get(), &MeterSection::_updateMeter);
    RecordingDeviceModel::Answers answers = m_model.answers();
    answers.monitorMeter = {77};
    m_model.setAnswers(answers);
    std::thread([this] {
        for (int i = 0; i < 5; ++i) {
            m_section->updateMeter();
        }
    }).join();
    EXPECT_EQ(bar(0), 0); // not yet: the work waits for the GUI thread
    EXPECT_EQ(queued.count(), 1);
    processEvents();
    EXPECT_EQ(bar(0), 77);
    std::thread([this] { m_section->updateMeter(); }).join();
    EXPECT_EQ(queued.count(), 2);
    processEvents();
    // The section is gone: no meter call reaches it any more.
    m_section.reset();
    EXPECT_EQ(m_model.monitorMeterObserver(), nullptr);
}

} // namespace
