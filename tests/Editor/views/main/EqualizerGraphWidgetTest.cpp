// The EQ graph base: grid, section curves on it, sums, pixel mapping, bar and handle drawing, and the move of
// value notifications to the GUI thread.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <thread>

#include "EqualizerGraphWidget.h"
#include "OffscreenApp.h"
#include "SectionCoef.h"

namespace {

class EqualizerGraph : public ::testing::Test
{
protected:
    void SetUp() override { ensureOffscreenApp(); }
    EqualizerGraphWidget* make()
    {
        return new EqualizerGraphWidget(nullptr, nullptr, 20, 20000, -20.0f, 20.0f);
    }
};

TEST_F(EqualizerGraph, GridEndsExactlyAtTheMaximum)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    EXPECT_EQ(w->points(), 0);
    w->setPoints(25);
    ASSERT_EQ(w->frequencies().size(), 25);
    EXPECT_EQ(w->frequencies().first(), 20.0);
    EXPECT_EQ(w->frequencies().last(), 20000.0);
    EXPECT_NEAR(w->frequencies().at(12), 20.0 * std::pow(1000.0, 12.0 / 24.0), 1e-9);
    for (int i = 1; i < 25; ++i) {
        EXPECT_GT(w->frequencies().at(i), w->frequencies().at(i - 1));
    }
    // The same count keeps the grid (same storage); a new one rebuilds it.
    const double* data = &w->frequencies().first();
    w->setPoints(25);
    EXPECT_EQ(&w->frequencies().first(), data);
    w->setPoints(98);
    EXPECT_EQ(w->frequencies().size(), 98);
    EXPECT_EQ(w->frequencies().last(), 20000.0);
    // Counts below 2 leave no grid rather than dividing by zero.
    for (int n : {1, 0, -5}) {
        w->setPoints(n);
        EXPECT_EQ(w->points(), 0) << n;
        EXPECT_TRUE(w->frequencies().isEmpty()) << n;
        EXPECT_TRUE(w->getCurveList(48000, 1000, 6, 1, EqBell, EqPrecise).isEmpty());
    }
}

TEST_F(EqualizerGraph, SectionCurves)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    w->setPoints(25);
    // Gain exactly 0: n zeros for every filter type, the pass filters included.
    for (int type = 0; type < EqFilterTypeCount; ++type) {
        const QList<double> c = w->getCurveList(48000, 1000, 0.0f, 0.707106f, type, EqLegacy);
        ASSERT_EQ(c.size(), 25);
        for (double v : c) {
            EXPECT_EQ(v, 0.0) << type;
        }
    }
    // A bell between grid points shows its gain at the first grid point above its centre.
    const float centre = static_cast<float>((w->frequencies().at(10) + w->frequencies().at(11)) / 2);
    for (int curve : {EqPrecise, EqLegacy}) {
        const QList<double> bell = w->getCurveList(48000, centre, 7.5f, 4.0f, EqBell, curve);
        EXPECT_EQ(bell.at(11), 7.5);
        EXPECT_LT(bell.at(10), 7.0);
        // A notch shows its depth there.
        const QList<double> notch = w->getCurveList(48000, centre, -90.0f, 1.0f, EqNotchBandPass, curve);
        EXPECT_EQ(notch.at(11), -90.0);
        EXPECT_GT(notch.at(0), -1.0);
    }
    // Above the last grid point nothing is replaced.
    const QList<double> high = w->getCurveList(48000, 21000, 6.0f, 1.0f, EqBell, EqPrecise);
    EXPECT_NE(high.last(), 6.0);
    // A high-pass at 1 kHz: -3 dB near its corner, steep below.
    const QList<double> hpf = w->getCurveList(48000, 1000, 1.0f, 0.707106f, EqHighPass, EqPrecise);
    EXPECT_LT(hpf.first(), -60.0);
    EXPECT_NEAR(hpf.last(), 0.0, 0.5);
}

TEST_F(EqualizerGraph, MergedCurves)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    w->setPoints(4);
    const QList<double> a = {1, 2, 3, 4};
    const QList<double> b = {10, 20, 30, 40};
    const QList<double> shortCurve = {100};
    EXPECT_EQ(w->mergeCurveList(4, {&a}), a);
    EXPECT_EQ(w->mergeCurveList(4, {&a, &b}), (QList<double>{11, 22, 33, 44}));
    EXPECT_EQ(w->mergeCurveList(2, {&a, &b, &a}), (QList<double>{12, 24}));
    EXPECT_TRUE(w->mergeCurveList(0, {&a}).isEmpty());
    EXPECT_TRUE(w->mergeCurveList(-1, {&a}).isEmpty());
    // A curve shorter than the count adds nothing where it has no values.
    EXPECT_EQ(w->mergeCurveList(4, {&a, &shortCurve}), (QList<double>{101, 2, 3, 4}));
}

TEST_F(EqualizerGraph, PixelMapping)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    w->setPoints(98);
    const QRect r(QPoint(10, 10), QPoint(205, 128)); // 196 x 119: two pixels per point
    bool ok = false;
    EXPECT_EQ(w->getPoint(r, 20, 20, &ok), QPoint(10, 10));
    EXPECT_TRUE(ok);
    EXPECT_EQ(w->getPoint(r, 20000, 0, &ok), QPoint(10 + 97 * 2, 10 + 59));
    EXPECT_EQ(w->getPoint(r, 20001, 0, &ok), QPoint(0, 0));
    EXPECT_FALSE(ok);
    EXPECT_EQ(w->getPoint(r, 20, -20, nullptr).y(), 10 + 119);

    EXPECT_EQ(w->getPointFrequency(r, QPoint(9, 50)), 20.0f);
    EXPECT_EQ(w->getPointFrequency(r, QPoint(-100, 50)), 20.0f);
    EXPECT_EQ(w->getPointFrequency(r, QPoint(10 + 2 * 40 + 1, 50)),
              static_cast<float>(w->frequencies().at(40)));
    EXPECT_EQ(w->getPointFrequency(r, QPoint(10 + 2 * 98, 50)), 20000.0f);
    EXPECT_EQ(w->getPointFrequency(r, QPoint(5000, 50)), 20000.0f);

    EXPECT_EQ(w->getPointGain(r, QPoint(50, 9)), 20.0f);
    EXPECT_EQ(w->getPointGain(r, QPoint(50, 10)), 20.0f);
    EXPECT_EQ(w->getPointGain(r, QPoint(50, 129)), -20.0f);
    EXPECT_EQ(w->getPointGain(r, QPoint(50, 100000)), -20.0f);
    EXPECT_NEAR(w->getPointGain(r, QPoint(50, 128)), -20.0f + 40.0f / 119.0f, 1e-5);
    // A narrow rectangle gets one pixel per point.
    const QRect narrow(QPoint(0, 0), QPoint(100, 40));
    EXPECT_EQ(w->getPoint(narrow, 20000, 0, nullptr).x(), 97);
}

QRgb at(const QImage& img, int x, int y)
{
    return img.pixel(x, y);
}

TEST_F(EqualizerGraph, BarsRunFromTheZeroLineToTheirValue)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    w->setPoints(5);
    QImage img(20, 41, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRect r(QPoint(0, 0), QPoint(9, 39)); // h = 40: 1 px per dB, 0 dB at row 20
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    {
        QPainter p(&img);
        p.setClipRect(QRect(0, 0, 20, 41));
        w->drawGraph(&p, r, Qt::red, {10.0, -5.0, -200.0, inf, nan});
        // The clip set before is replaced by the rectangle, and restored afterwards.
        p.fillRect(QRect(15, 0, 1, 1), Qt::blue);
    }
    EXPECT_EQ(at(img, 15, 0), qRgb(0, 0, 255));
    auto painted = [&](int x, int y) { return qAlpha(at(img, x, y)) != 0; };
    // Column 0 (+10 dB): rows 10..20; column 2 (-5 dB): rows 20..25.
    EXPECT_FALSE(painted(0, 9));
    EXPECT_TRUE(painted(0, 10));
    EXPECT_TRUE(painted(0, 20));
    EXPECT_FALSE(painted(0, 21));
    EXPECT_FALSE(painted(2, 19));
    EXPECT_TRUE(painted(2, 25));
    EXPECT_FALSE(painted(2, 26));
    // The floor and +inf are cut by the rectangle; NaN draws something finite. Nothing leaves the rectangle.
    EXPECT_TRUE(painted(4, 39));
    EXPECT_FALSE(painted(4, 40));
    EXPECT_TRUE(painted(6, 0));
    EXPECT_FALSE(painted(1, 20));
    for (int x = 10; x < 15; ++x) {
        for (int y = 0; y < 41; ++y) {
            EXPECT_FALSE(painted(x, y)) << x << " " << y;
        }
    }
}

// Rows holding any painted pixel in the columns x0..x1.
std::pair<int, int> paintedRows(const QImage& img, int x0, int x1)
{
    int top = img.height();
    int bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (qAlpha(img.pixel(x, y)) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {top, bottom};
}

TEST_F(EqualizerGraph, HandleLabelSidesAndHandlesOffTheGrid)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    w->setPoints(50);
    const QRect r(QPoint(0, 0), QPoint(99, 99));
    for (float gain : {6.0f, 0.0f, -6.0f}) {
        QImage img(100, 100, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            w->drawHandle(&p, r, Qt::white, QStringLiteral("HPF"), 1000.0f, gain);
        }
        const QPoint c = w->getPoint(r, 1000.0f, gain, nullptr);
        const auto rows = paintedRows(img, 0, 99);
        if (gain >= 0.0f) {
            EXPECT_LE(rows.first, c.y() - 2) << gain; // circle reaches up to y - 2
            EXPECT_GT(rows.second, c.y() + 4) << gain; // label below it
        } else {
            EXPECT_LT(rows.first, c.y() - 4) << gain; // label above it
            EXPECT_LE(rows.second, c.y() + 2) << gain;
        }
    }
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        w->drawHandle(&p, r, Qt::white, QStringLiteral("LPF"), 20001.0f, 0.0f);
    }
    EXPECT_EQ(paintedRows(img, 0, 99).second, -1);
}

TEST_F(EqualizerGraph, NotificationsMoveToTheGuiThread)
{
    std::unique_ptr<EqualizerGraphWidget> w(make());
    QSignalSpy spy(w.get(), &EqualizerGraphWidget::_updateValue);
    w->updateValue(96, 0, 1);
    EXPECT_EQ(spy.count(), 0);
    std::thread([&] { w->updateValue(97, 2, 3); }).join();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 97);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 3);
    QCoreApplication::processEvents(); // the queued call runs on this thread and only schedules a repaint
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
