// The main view's three meter streams against a recording device model: the requests on show, hide, going
// online and offline and on the 8000 ms renewal, as the lines the processor receives; the values handed to the
// strips and the selected-channel page, with the gain reduction held at 126 while the selected compressor is
// off; notifications from the device task arrive through the queued relay.
#include <QTest>
#include <memory>
#include <thread>

#include "CenterSection.h"
#include "ChannelSection.h"
#include "ChannelStrip.h"
#include "CustomSection.h"
#include "GainReductionBar.h"
#include "GuiTest.h"
#include "IVeskMeterObserver.h"
#include "MainView.h"
#include "MeterBar.h"
#include "RecordingDeviceModel.h"
#include "SelectedChannelTab.h"
#include "VeskMemAPI.h"

namespace {

// The processor's side of the meter requests: the line each request puts on the wire.
class LineRecordingModel : public RecordingDeviceModel
{
public:
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }
    void clearLines()
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.clear();
    }
    void startChannelMeter(int n) override { start("ChMeter", n), RecordingDeviceModel::startChannelMeter(n); }
    void startGainReductionMeter(int n) override
    {
        start("GRMeter", n), RecordingDeviceModel::startGainReductionMeter(n);
    }
    void startCompressorOutputMeter(int n) override
    {
        start("CompOutMeter", n), RecordingDeviceModel::startCompressorOutputMeter(n);
    }
    void stopChannelMeter() override { stop("ChMeter"), RecordingDeviceModel::stopChannelMeter(); }
    void stopGainReductionMeter() override { stop("GRMeter"), RecordingDeviceModel::stopGainReductionMeter(); }
    void stopCompressorOutputMeter() override
    {
        stop("CompOutMeter"), RecordingDeviceModel::stopCompressorOutputMeter();
    }

private:
    void start(const char* stream, int n) { add("mtrstart Vesk:Current/ChProcIn/" + std::string(stream) + " " + std::to_string(n)); }
    void stop(const char* stream) { add("mtrstop Vesk:Current/ChProcIn/" + std::string(stream)); }
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.push_back(std::move(line));
    }
    mutable std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

class OnlineMainView : public MainView
{
public:
    explicit OnlineMainView(VeskMemAPI* memory)
        : MainView(nullptr, memory)
    {
    }
    void setOnline(bool online)
    {
        m_online = online;
        updateOnline();
    }

protected:
    bool isOnline() const override { return m_online; }

private:
    bool m_online = false;
};

const std::vector<std::string> kStarts = {"mtrstart Vesk:Current/ChProcIn/ChMeter 30",
                                          "mtrstart Vesk:Current/ChProcIn/GRMeter 30",
                                          "mtrstart Vesk:Current/ChProcIn/CompOutMeter 30"};
const std::vector<std::string> kStops = {"mtrstop Vesk:Current/ChProcIn/ChMeter",
                                         "mtrstop Vesk:Current/ChProcIn/GRMeter",
                                         "mtrstop Vesk:Current/ChProcIn/CompOutMeter"};

class MainViewMeterTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_memory = std::make_unique<VeskMemAPI>();
        m_model = std::make_unique<LineRecordingModel>();
        m_memory->connectDeviceModel(m_model.get());
        m_view = std::make_unique<OnlineMainView>(m_memory.get());
        m_compOn = m_memory->getAddress("SMD_ITEM_UID_ChProcInCompOn");
        processEvents();
    }
    void TearDown() override
    {
        m_view.reset();
        m_memory->disconnectDeviceModel();
        m_model.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }
    void answer(std::vector<int> levels, std::vector<int> reductions, std::vector<int> outputs)
    {
        RecordingDeviceModel::Answers a = m_model->answers();
        a.channelMeter = std::move(levels);
        a.gainReductionMeter = std::move(reductions);
        a.compressorOutputMeter = std::move(outputs);
        m_model->setAnswers(a);
    }
    // New meter data, reported on a task thread as the device model does.
    void report()
    {
        IVeskMeterObserver* observer = m_model->channelMeterObserver();
        ASSERT_EQ(observer, static_cast<IVeskMeterObserver*>(m_view.get()));
        std::thread task([observer] { observer->updateMeter(); });
        task.join();
        processEvents();
    }
    int level(int ch) const { return m_view->channelSection()->strip(ch)->levelBar()->meterValue(); }
    SelectedChannelTab* tab() const { return m_view->centerSection()->selectedChannelTab(); }
    int gainReduction() const { return tab()->gainReductionBar()->gainReductionValue(); }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<LineRecordingModel> m_model;
    std::unique_ptr<OnlineMainView> m_view;
    int m_compOn = -1;
};

TEST_F(MainViewMeterTest, ConstructionPlacesTheSectionsAndTakesTheThreeStreams)
{
    EXPECT_EQ(m_view->channelSection()->pos(), QPoint(3, 147));
    EXPECT_EQ(m_view->centerSection()->pos(), QPoint(448, 148));
    EXPECT_EQ(m_view->customSection()->pos(), QPoint(977, 148));
    EXPECT_TRUE(m_view->isHidden());
    EXPECT_EQ(m_view->pos(), QPoint(0, 34));
    EXPECT_EQ(m_model->channelMeterObserver(), static_cast<IVeskMeterObserver*>(m_view.get()));
    EXPECT_EQ(m_model->gainReductionMeterObserver(), static_cast<IVeskMeterObserver*>(m_view.get()));
    EXPECT_EQ(m_model->compressorOutputMeterObserver(), static_cast<IVeskMeterObserver*>(m_view.get()));
    EXPECT_EQ(m_view->meterTimer().interval(), 8000);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    m_view.reset();
    EXPECT_EQ(m_model->channelMeterObserver(), nullptr);
    EXPECT_EQ(m_model->gainReductionMeterObserver(), nullptr);
    EXPECT_EQ(m_model->compressorOutputMeterObserver(), nullptr);
}

TEST_F(MainViewMeterTest, OfflineShowAndHideRequestNothing)
{
    m_view->show();
    processEvents();
    m_view->hide();
    processEvents();
    EXPECT_TRUE(m_model->lines().empty());
    EXPECT_FALSE(m_view->meterTimer().isActive());
}

TEST_F(MainViewMeterTest, RequestsOnShowRenewalHideAndOnlineChanges)
{
    m_view->setOnline(true);  // hidden: nothing yet
    EXPECT_TRUE(m_model->lines().empty());
    m_view->show();
    EXPECT_EQ(m_model->lines(), kStarts);
    EXPECT_TRUE(m_view->meterTimer().isActive());
    EXPECT_EQ(m_view->meterTimer().interval(), 8000);

    m_model->clearLines();
    m_view->meterTimeout();  // what the timer does every 8000 ms
    EXPECT_EQ(m_model->lines(), kStarts);

    // Going offline while shown: the stops go out, the displayed values stay.
    m_memory->setValue(m_compOn, 0, 0, 1);
    answer({100, 101}, {60}, {70});
    report();
    m_model->clearLines();
    m_view->setOnline(false);
    EXPECT_EQ(m_model->lines(), kStops);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_EQ(level(0), 100);
    EXPECT_EQ(gainReduction(), 60);

    m_model->clearLines();
    m_view->setOnline(true);
    EXPECT_EQ(m_model->lines(), kStarts);
    EXPECT_TRUE(m_view->meterTimer().isActive());

    // Hiding online: stops, and every level back to its idle value.
    answer({100, 101}, {60}, {70});
    report();
    m_model->clearLines();
    m_view->hide();
    EXPECT_EQ(m_model->lines(), kStops);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_EQ(level(0), 0);
    EXPECT_EQ(level(1), 0);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 0);
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 0);

    // A timeout that finds the view hidden does nothing; one that finds it offline stops the timer.
    m_model->clearLines();
    m_view->meterTimeout();
    EXPECT_TRUE(m_model->lines().empty());
    m_view->show();
    m_view->setOnline(false);
    m_model->clearLines();
    const_cast<QTimer&>(m_view->meterTimer()).start();
    m_view->meterTimeout();
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_TRUE(m_model->lines().empty());
}

TEST_F(MainViewMeterTest, GainReductionIsHeldAt126WhileTheSelectedCompressorIsOff)
{
    m_view->setOnline(true);
    m_view->show();
    m_memory->setValue(m_compOn, 0, 0, 0);
    m_memory->setValue(m_compOn, 2, 0, 1);
    answer({90, 91, 92, 93, 94, 95, 96, 97}, {40, 41, 42, 43, 44, 45, 46, 47}, {80, 81, 82, 83, 84, 85, 86, 87});
    report();
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 90);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 80);
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 90 + ch);
    }
    m_memory->setValue(m_compOn, 5, 0, 1);  // another strip: no refresh
    EXPECT_EQ(gainReduction(), 126);
    m_memory->setValue(m_compOn, 0, 0, 1);  // the selected strip: at once
    EXPECT_EQ(gainReduction(), 40);
    m_memory->setValue(m_compOn, 0, 0, 0);
    EXPECT_EQ(gainReduction(), 126);

    // Selecting a strip refreshes its values at once; the compressor registration moves with it.
    m_view->selectStrip(2);
    EXPECT_EQ(gainReduction(), 42);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 92);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 82);
    m_memory->setValue(m_compOn, 0, 0, 1);
    m_memory->setValue(m_compOn, 2, 0, 0);
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_FALSE(m_memory->unregisterValueObserver(m_view.get(), m_compOn, 0, 0));
}

TEST_F(MainViewMeterTest, ShortEmptyAndOutOfRangeListsAreReadSafely)
{
    m_view->setOnline(true);
    m_view->show();
    m_memory->setValue(m_compOn, 0, 0, 1);
    m_view->selectStrip(5);
    m_memory->setValue(m_compOn, 5, 0, 1);
    answer({200, -7, 127}, {3}, {});
    report();
    EXPECT_EQ(level(0), 200);
    EXPECT_EQ(level(1), -7);
    EXPECT_EQ(level(2), 127);
    for (int ch = 3; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 0);
    }
    EXPECT_EQ(tab()->levelBar()->meterValue(), 0);   // strip 6 missing
    EXPECT_EQ(gainReduction(), 126);                 // missing: idle
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 0);
    answer({}, {}, {});
    report();
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 0);
    }
    // A hidden view takes no values.
    m_view->hide();
    answer({110}, {}, {});
    report();
    EXPECT_EQ(level(0), 0);
}

}  // namespace
