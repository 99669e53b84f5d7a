// The compressor transfer curve, column by column against its closed form, and its observations.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <string>

#include "ChannelCompressorGraphWidget.h"
#include "OffscreenApp.h"
#include "VeskMemAPI.h"

namespace {

class CompressorGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureOffscreenApp();
        on = a("ChProcInCompOn");
        threshold = a("ChProcInCompThreshold");
        ratio = a("ChProcInCompRatio");
        knee = a("ChProcInCompKnee");
        outGain = a("ChProcInCompOutGain");
    }
    int a(const std::string& item) { return api.getAddress("SMD_ITEM_UID_" + item); }

    // Bar height of column i of n in a graph `rows` high, from the curve's closed form: unity below the
    // threshold t, slope s above it, minus the knee term, plus the output gain; both axes -72..+18 dB.
    static int expectedHeight(int i, int n, int rows, double t, double s, double kw, double out)
    {
        const double x = -72.0 + 90.0 * i / (n - 1);
        double y = (x < t ? x : t + (x - t) * s) + out;
        if (kw > 0) {
            y -= kw / 2 * (1 - s) * std::exp(-std::fabs(x - t) / kw);
        }
        return static_cast<int>(rows * (y + 72.0) / 90.0);
    }

    // Painted height of every even column: rows from the first painted pixel down to the bottom.
    static std::vector<int> heights(const QImage& img, int margin, int n)
    {
        std::vector<int> h;
        const int bottom = img.height() - 1 - margin;
        for (int i = 0; i < n; ++i) {
            int top = bottom + 1;
            for (int y = margin; y <= bottom; ++y) {
                if (qAlpha(img.pixel(margin + 2 * i, y)) != 0) {
                    top = y;
                    break;
                }
            }
            h.push_back(bottom + 1 - top);
        }
        return h;
    }

    VeskMemAPI api;
    int on, threshold, ratio, knee, outGain;
};

TEST_F(CompressorGraph, ColumnsFollowTheClosedForm)
{
    ChannelCompressorGraphWidget w(nullptr, &api, 0);
    w.resize(119, 119);
    const int n = 60;
    const int rows = 119;
    const int maxRatio = api.getMaximumValue(ratio, 0, 0, nullptr);
    const struct
    {
        const char* what;
        int threshold; // 0.1 dB
        int ratioIndex;
        int knee;
        int outGain; // 0.1 dB
        double t, s, kw, out;
    } cases[] = {
        {"diagonal", 0, 0, 0, 0, 0, 1, 0, 0},
        {"4:1 hard at -30", -300, 60, 0, 0, -30, 0.25, 0, 0},
        {"4:1 soft5 at -30", -300, 60, 5, 0, -30, 0.25, 10, 0},
        {"infinite hard", -200, maxRatio, 0, 0, -20, 1 / 655.35, 0, 0},
        {"infinite soft1", -200, maxRatio, 1, 0, -20, 0, 2, 0},
        {"output +24 cut at the top", -100, 20, 2, 240, -10, 0.5, 4, 24},
        {"output -24", 0, 0, 0, -240, 0, 1, 0, -24},
    };
    for (const auto& c : cases) {
        api.setValue(threshold, 0, 0, c.threshold);
        ASSERT_EQ(api.getValue(threshold, 0, 0, nullptr), c.threshold);
        api.setValue(ratio, 0, 0, c.ratioIndex);
        api.setValue(knee, 0, 0, c.knee);
        api.setValue(outGain, 0, 0, c.outGain);
        const std::vector<int> got = heights(renderWidget(&w), 0, n);
        for (int i = 0; i < n; ++i) {
            const int e = std::clamp(expectedHeight(i, n, rows, c.t, c.s, c.kw, c.out), 0, rows);
            EXPECT_EQ(got[i], e) << c.what << " column " << i;
        }
        // Odd columns stay empty.
        const QImage img = renderWidget(&w);
        EXPECT_EQ(qAlpha(img.pixel(1, 118)), 0) << c.what;
    }
}

TEST_F(CompressorGraph, ColourAndStripColumns)
{
    ChannelCompressorGraphWidget w(nullptr, &api, 2);
    w.resize(54, 45);
    QImage img = renderWidget(&w); // defaults: threshold 0, 1:1, off
    QRgb px = img.pixel(2 + 2 * 24, 3);
    EXPECT_TRUE(qRed(px) == qGreen(px) && qAlpha(px) > 100) << "grey while off";
    ASSERT_TRUE(api.setValue(on, 0, 0, 1));
    img = renderWidget(&w);
    px = img.pixel(2 + 2 * 24, 3);
    EXPECT_GT(qRed(px), 250);
    EXPECT_NEAR(qGreen(px), 153, 2);
    const std::vector<int> h = heights(img, 2, 25);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[24], 41);
    // Nothing outside the margin.
    for (int x = 0; x < 54; ++x) {
        EXPECT_EQ(qAlpha(img.pixel(x, 44)), 0) << x;
        EXPECT_EQ(qAlpha(img.pixel(x, 0)), 0) << x;
    }
}

TEST_F(CompressorGraph, ObservesFiveCellsOfItsChannel)
{
    auto w = std::make_unique<ChannelCompressorGraphWidget>(nullptr, &api, 0);
    w->selectChannel(6);
    for (int address : {on, threshold, ratio, knee, outGain}) {
        EXPECT_FALSE(api.unregisterValueObserver(w.get(), address, 0, 0)) << address;
        EXPECT_TRUE(api.unregisterValueObserver(w.get(), address, 6, 0)) << address;
        EXPECT_FALSE(api.unregisterValueObserver(w.get(), address, 6, 0)) << address;
    }
    w->selectChannel(-1); // observes nothing, draws nothing bound
    w->resize(20, 20);
    renderWidget(w.get());
    w->selectChannel(1);
    w.reset();
    EXPECT_TRUE(api.setValue(on, 1, 0, 1)); // no observer left behind
}

TEST_F(CompressorGraph, SingleColumnShowsTheLeftEnd)
{
    // One column would put the input level at 0/0; it shows -72 dB in, here -48 dB out: 10 * 24 / 90 rows.
    api.setValue(outGain, 0, 0, 240);
    ChannelCompressorGraphWidget w(nullptr, &api, 0);
    w.resize(1, 10);
    EXPECT_EQ(heights(renderWidget(&w), 0, 1), std::vector<int>{2});
}

} // namespace
