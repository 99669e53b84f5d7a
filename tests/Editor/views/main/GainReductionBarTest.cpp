// Bar heights from the meter value, painted ends, and repaint only on change.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "GainReductionBar.h"
#include "OffscreenApp.h"

namespace {

class GainReduction : public ::testing::Test
{
protected:
    // The offscreen application has to exist before any widget is constructed in a test body.
    void SetUp() override { ensureOffscreenApp(); }
};

TEST_F(GainReduction, HeightTable)
{
    // Every value up to 85 leaves the bar fully lit, so its empty fraction is exactly 0.
    EXPECT_EQ(GainReductionBar::emptyFraction(0), 0.0);
    EXPECT_EQ(GainReductionBar::emptyFraction(85), 0.0);
    const struct
    {
        int v;
        double f;
    } spots[] = {{86, 0.001},  {96, 0.112},  {97, 0.131},  {104, 0.26}, {108, 0.334},
                 {118, 0.704}, {119, 0.741}, {125, 0.963}, {126, 1.0}};
    for (const auto& s : spots) {
        EXPECT_EQ(GainReductionBar::emptyFraction(s.v), s.f) << s.v;
    }
    // The loop starts at 86 and compares against v - 1, so each step from 85 up to 126 must raise
    // the fraction strictly.
    for (int v = 86; v <= 126; ++v) {
        EXPECT_GT(GainReductionBar::emptyFraction(v), GainReductionBar::emptyFraction(v - 1)) << v;
    }
    // With a 105-pixel bar, 0 to 86 give the full 105 pixels and 100 gives 85. Anything from 126
    // up, or below zero, gives no bar at all.
    const struct
    {
        int v;
        int h;
    } heights[] = {{-1, 0},  {0, 105}, {85, 105}, {86, 105}, {100, 85},
                   {125, 4}, {126, 0}, {127, 0},  {1000, 0}};
    for (const auto& c : heights) {
        EXPECT_EQ(GainReductionBar::barHeight(c.v, 105), c.h) << c.v;
    }
}

TEST_F(GainReduction, PaintedEnds)
{
    GainReductionBar bar(nullptr);
    bar.resize(2, 105);
    // A new bar starts at 126, the value whose height is 0, so nothing is lit before the first
    // update.
    EXPECT_EQ(bar.gainReductionValue(), 126);
    const struct
    {
        int v;
        int h;
    } cases[] = {{126, 0}, {85, 105}, {100, 85}, {125, 4}, {-5, 0}, {200, 0}};
    for (const auto& c : cases) {
        bar.setGainReductionValue(c.v);
        const QImage img = renderWidget(&bar);
        for (int x = 0; x < 2; ++x) {
            // The lit part is painted from row 0 downward. Its first and last rows must be opaque
            // orange, and the rows from c.h down to 104 must stay fully transparent.
            if (c.h > 0) {
                EXPECT_EQ(img.pixel(x, 0), qRgba(255, 153, 0, 255)) << c.v;
                EXPECT_EQ(img.pixel(x, c.h - 1), qRgba(255, 153, 0, 255)) << c.v;
            }
            if (c.h < 105) {
                EXPECT_EQ(qAlpha(img.pixel(x, c.h)), 0) << c.v;
                EXPECT_EQ(qAlpha(img.pixel(x, 104)), 0) << c.v;
            }
        }
    }
}

// Counts paint events so the test can tell whether a value change asked for a repaint.
class CountingBar : public GainReductionBar
{
public:
    CountingBar()
        : GainReductionBar(nullptr)
    {
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        GainReductionBar::paintEvent(e);
    }
};

TEST_F(GainReduction, RepaintsOnlyOnChange)
{
    CountingBar bar;
    bar.resize(2, 105);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTRY_VERIFY_WITH_TIMEOUT(bar.paints > 0, 2000);
    // The paints from the first exposure are flushed before the counter is reset, so they are not
    // counted after it.
    QCoreApplication::processEvents();
    bar.paints = 0;
    bar.setGainReductionValue(100);
    QTRY_COMPARE_WITH_TIMEOUT(bar.paints, 1, 2000);
    // Setting the same value again must not schedule an update. Two event passes give any queued
    // repaint a chance to run before the count is checked.
    bar.setGainReductionValue(100);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.paints, 1);
}

} // namespace
