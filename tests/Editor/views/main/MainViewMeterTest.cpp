// The main view's three meter streams against the real device model with its lines captured: the requests on
// show, hide, going online and offline and on the 8000 ms renewal, as the lines the processor receives; the
// meter lines the processor sends, handed to the strips and the selected-channel page, with the gain
// reduction held at 126 while the selected compressor is off; notifications from the receiving task arrive
// through the queued relay.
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
#include "LineCaptureDeviceModel.h"
#include "MainView.h"
#include "MeterBar.h"
#include "SelectedChannelTab.h"
#include "VeskMemAPI.h"

namespace {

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

std::string hexList(const std::vector<int>& values)
{
    std::string out;
    char buffer[16];
    for (int v : values) {
        std::snprintf(buffer, sizeof buffer, " %X", static_cast<unsigned>(v) & 0xffu);
        out += buffer;
    }
    return out;
}

class MainViewMeterTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_memory = std::make_unique<VeskMemAPI>();
        m_model = std::make_unique<LineCaptureDeviceModel>();
        m_memory->connectDeviceModel(m_model.get());
        m_view = std::make_unique<OnlineMainView>(m_memory.get());
        m_compOn = m_memory->getAddress("SMD_ITEM_UID_ChProcInCompOn");
        processEvents();
        m_model->takeLines();
    }
    void TearDown() override
    {
        m_view.reset();
        m_memory->disconnectDeviceModel();
        m_model.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }
    // The meter requests sent since the last call.
    std::vector<std::string> meterLines()
    {
        std::vector<std::string> out;
        for (const std::string& line : m_model->takeLines()) {
            if (line.rfind("mtr", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    // The processor reports the three streams; the model hears them on its receiving task.
    void report(std::vector<int> levels, std::vector<int> reductions, std::vector<int> outputs)
    {
        const std::vector<std::string> lines = {
            "NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level" + hexList(levels),
            "NOTIFY mtr Vesk:Current/ChProcIn/GRMeter gr" + hexList(reductions),
            "NOTIFY mtr Vesk:Current/ChProcIn/CompOutMeter level" + hexList(outputs)};
        LineCaptureDeviceModel* model = m_model.get();
        std::thread task([model, lines] {
            for (const std::string& line : lines) {
                model->receive(line);
            }
        });
        task.join();
        processEvents();
    }
    void setCompOn(int ch, int on)
    {
        m_memory->setValue(m_compOn, ch, 0, on);
        m_model->takeLines();
    }
    int level(int ch) const { return m_view->channelSection()->strip(ch)->levelBar()->meterValue(); }
    SelectedChannelTab* tab() const { return m_view->centerSection()->selectedChannelTab(); }
    int gainReduction() const { return tab()->gainReductionBar()->gainReductionValue(); }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<LineCaptureDeviceModel> m_model;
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
    EXPECT_EQ(m_view->meterTimer().interval(), 8000);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    // Once the view is gone, meter data reach nobody.
    m_view.reset();
    report({100}, {50}, {60});
}

TEST_F(MainViewMeterTest, OfflineShowAndHideRequestNothing)
{
    m_view->show();
    processEvents();
    m_view->hide();
    processEvents();
    EXPECT_TRUE(meterLines().empty());
    EXPECT_FALSE(m_view->meterTimer().isActive());
}

TEST_F(MainViewMeterTest, RequestsOnShowRenewalHideAndOnlineChanges)
{
    m_view->setOnline(true); // hidden: nothing yet
    EXPECT_TRUE(meterLines().empty());
    m_view->show();
    EXPECT_EQ(meterLines(), kStarts);
    EXPECT_TRUE(m_view->meterTimer().isActive());
    EXPECT_EQ(m_view->meterTimer().interval(), 8000);

    meterLines();
    m_view->meterTimeout(); // what the timer does every 8000 ms
    EXPECT_EQ(meterLines(), kStarts);

    // Going offline while shown: the stops go out, the displayed values stay.
    setCompOn(0, 1);
    report({100, 101}, {60}, {70});
    meterLines();
    m_view->setOnline(false);
    EXPECT_EQ(meterLines(), kStops);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_EQ(level(0), 100);
    EXPECT_EQ(gainReduction(), 60);

    meterLines();
    m_view->setOnline(true);
    EXPECT_EQ(meterLines(), kStarts);
    EXPECT_TRUE(m_view->meterTimer().isActive());

    // Hiding online: stops, and every level back to its idle value.
    report({100, 101}, {60}, {70});
    meterLines();
    m_view->hide();
    EXPECT_EQ(meterLines(), kStops);
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_EQ(level(0), 0);
    EXPECT_EQ(level(1), 0);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 0);
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 0);

    // A timeout that finds the view hidden does nothing; one that finds it offline stops the timer.
    meterLines();
    m_view->meterTimeout();
    EXPECT_TRUE(meterLines().empty());
    m_view->show();
    m_view->setOnline(false);
    meterLines();
    const_cast<QTimer&>(m_view->meterTimer()).start();
    m_view->meterTimeout();
    EXPECT_FALSE(m_view->meterTimer().isActive());
    EXPECT_TRUE(meterLines().empty());
}

TEST_F(MainViewMeterTest, GainReductionIsHeldAt126WhileTheSelectedCompressorIsOff)
{
    m_view->setOnline(true);
    m_view->show();
    setCompOn(0, 0);
    setCompOn(2, 1);
    report({90, 91, 92, 93, 94, 95, 96, 97}, {40, 41, 42, 43, 44, 45, 46, 47},
           {80, 81, 82, 83, 84, 85, 86, 87});
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 90);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 80);
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 90 + ch);
    }
    setCompOn(5, 1); // another strip: no refresh
    EXPECT_EQ(gainReduction(), 126);
    setCompOn(0, 1); // the selected strip: at once
    EXPECT_EQ(gainReduction(), 40);
    setCompOn(0, 0);
    EXPECT_EQ(gainReduction(), 126);

    // Selecting a strip refreshes its values at once; the compressor registration moves with it.
    m_view->selectStrip(2);
    EXPECT_EQ(gainReduction(), 42);
    EXPECT_EQ(tab()->levelBar()->meterValue(), 92);
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 82);
    setCompOn(0, 1);
    setCompOn(2, 0);
    EXPECT_EQ(gainReduction(), 126);
    EXPECT_FALSE(m_memory->unregisterValueObserver(m_view.get(), m_compOn, 0, 0));
}

TEST_F(MainViewMeterTest, ShortEmptyAndOutOfRangeListsAreReadSafely)
{
    m_view->setOnline(true);
    m_view->show();
    setCompOn(0, 1);
    m_view->selectStrip(5);
    setCompOn(5, 1);
    report({200, 249, 127}, {3}, {});
    EXPECT_EQ(level(0), 200);
    EXPECT_EQ(level(1), 249);
    EXPECT_EQ(level(2), 127);
    for (int ch = 3; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 0);
    }
    EXPECT_EQ(tab()->levelBar()->meterValue(), 0); // strip 6 missing
    EXPECT_EQ(gainReduction(), 126); // missing: idle
    EXPECT_EQ(tab()->compressorOutputBar()->meterValue(), 0);
    report({}, {}, {});
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(level(ch), 0);
    }
    // A hidden view takes no values.
    m_view->hide();
    report({110}, {}, {});
    EXPECT_EQ(level(0), 0);
}

} // namespace
