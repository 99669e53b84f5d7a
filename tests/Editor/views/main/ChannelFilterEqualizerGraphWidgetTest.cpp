// The channel filter and EQ graph over the real memory interface: its observations, what it draws, and the
// handles' hit test, drag, wheel and cursors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>

#include "ChannelFilterEqualizerGraphWidget.h"
#include "OffscreenApp.h"
#include "VeskMemAPI.h"

namespace {

using Graph = ChannelFilterEqualizerGraphWidget;

class ChannelEqGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureOffscreenApp();
        hpfOn = a("ChProcInFilterHpfOn");
        hpfFreq = a("ChProcInFilterHpfFreq");
        lpfOn = a("ChProcInFilterLpfOn");
        lpfFreq = a("ChProcInFilterLpfFreq");
        eqOn = a("ChProcInEqOn");
        curveType = a("ChProcInEqCurveType");
        freq = a("ChProcInEqFreq");
        gain = a("ChProcInEqGain");
        qPeak = a("ChProcInEqQPeak");
        qShelv = a("ChProcInEqQShelv");
        qNotch = a("ChProcInEqQNotch");
        type = a("ChProcInEqType");
    }
    void TearDown() override
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
    }
    int a(const std::string& item) { return api.getAddress("SMD_ITEM_UID_" + item); }

    // The tab variant at its real size, shown so that it has its grid.
    std::unique_ptr<Graph> tab()
    {
        auto w = std::make_unique<Graph>(nullptr, &api, true, 10);
        w->resize(216, 139);
        w->show();
        return w;
    }
    std::unique_ptr<Graph> strip()
    {
        auto w = std::make_unique<Graph>(nullptr, &api, false, 2);
        w->resize(54, 45);
        w->show();
        return w;
    }
    QPoint handle(Graph& w, float f, float g) { return w.getPoint(w.handleRect(), f, g, nullptr); }
    void move(Graph& w, const QPoint& p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
    bool wheel(Graph& w, const QPoint& p, int delta)
    {
        QWheelEvent e(p, w.mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        e.ignore();
        QApplication::sendEvent(&w, &e);
        return e.isAccepted();
    }
    // The value the memory makes of a text, worked out on channel 7.
    int snapped(int address, int y, const QString& text)
    {
        api.setString(address, 7, y, text.toStdString());
        return api.getValue(address, 7, y, nullptr);
    }
    Qt::CursorShape cursor() const
    {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    }

    VeskMemAPI api;
    int hpfOn, hpfFreq, lpfOn, lpfFreq, eqOn, curveType, freq, gain, qPeak, qShelv, qNotch, type;
};

TEST_F(ChannelEqGraph, ObservesExactlyItsChannelsTwentyFiveCells)
{
    auto w = strip();
    w->selectChannel(3);
    const struct
    {
        int address;
        int count;
    } expected[] = {{hpfOn, 1}, {hpfFreq, 1}, {lpfOn, 1}, {lpfFreq, 1}, {eqOn, 1},   {curveType, 1},
                    {freq, 4},  {gain, 4},    {qPeak, 4}, {qShelv, 2},  {qNotch, 2}, {type, 4}};
    for (const auto& e : expected) {
        EXPECT_FALSE(api.unregisterValueObserver(w.get(), e.address, 0, 0)) << e.address;
        for (int i = 0; i < e.count; ++i) {
            EXPECT_TRUE(api.unregisterValueObserver(w.get(), e.address, 3, 0)) << e.address;
        }
        EXPECT_FALSE(api.unregisterValueObserver(w.get(), e.address, 3, 0)) << e.address;
    }
    // The destructor withdraws what it holds: a notification after it must not reach the widget.
    w->selectChannel(5);
    w.reset();
    EXPECT_TRUE(api.setValue(gain, 5, 0, 60));
    EXPECT_TRUE(api.setValue(hpfOn, 5, 0, 1));
}

struct Colour
{
    int r, g, b;
};
const Colour kFilter{1, 152, 117};
const Colour kEq{0, 158, 230};
const Colour kGrey{80, 80, 80};

bool is(QRgb px, Colour c)
{
    return qAlpha(px) > 100 && std::abs(qRed(px) - c.r) <= 2 && std::abs(qGreen(px) - c.g) <= 2 &&
           std::abs(qBlue(px) - c.b) <= 2;
}

TEST_F(ChannelEqGraph, FilterFieldColourFollowsEitherSwitch)
{
    auto w = strip(); // 25 points; 0 dB at row 2 + 41 * 20 / 40 = 22
    const int zeroRow = 2 + 41 / 2;
    QImage img = renderWidget(w.get());
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(is(img.pixel(3 + 2 * i, zeroRow), kGrey)) << i; // filter columns m + 1 + 2i
        EXPECT_TRUE(is(img.pixel(2 + 2 * i, zeroRow), kGrey)) << i; // EQ columns m + 2i, grey while off
    }
    ASSERT_TRUE(api.setValue(lpfOn, 0, 0, 1));
    img = renderWidget(w.get());
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(is(img.pixel(3 + 2 * i, zeroRow), kFilter) || i == 24) << i;
    }
    // The 16 kHz low-pass falls at the right end only.
    EXPECT_TRUE(is(img.pixel(3 + 2 * 24, zeroRow + 2), kFilter));
    EXPECT_EQ(qAlpha(img.pixel(3 + 2 * 10, zeroRow + 2)), 0);
}

TEST_F(ChannelEqGraph, BandsAndNotchInTheEqField)
{
    auto w = tab(); // handle rectangle (10,10)-(205,128): h 119, 0 dB at row 69
    ASSERT_TRUE(api.setValue(eqOn, 0, 0, 1));
    ASSERT_TRUE(api.setString(freq, 0, 1, "1000"));
    ASSERT_TRUE(api.setString(gain, 0, 1, "12"));
    const QPoint peak = handle(*w, 1000.0f, 12.0f);
    QImage img = renderWidget(w.get());
    EXPECT_TRUE(is(img.pixel(peak.x(), peak.y() + 4), kEq));
    EXPECT_TRUE(is(img.pixel(peak.x(), 69), kEq));
    EXPECT_EQ(qAlpha(img.pixel(peak.x(), 75)), 0); // nothing below the 0 dB line under a boost

    // Band 3 as a notch: its handle sits at 0 dB and its bar reaches the bottom of the graph.
    ASSERT_TRUE(api.setValue(type, 0, 2, 1));
    ASSERT_TRUE(api.setString(freq, 0, 2, "5000"));
    ASSERT_TRUE(api.setString(gain, 0, 2, "9"));
    const QPoint notch = handle(*w, 5000.0f, 0.0f);
    img = renderWidget(w.get());
    EXPECT_TRUE(is(img.pixel(notch.x(), 128), kEq));
    EXPECT_EQ(qAlpha(img.pixel(notch.x(), 129)), 0);
    EXPECT_EQ(w->getHandle(notch, nullptr), Graph::Band3Handle);

    // The strip variant draws no handles: nothing white.
    auto s = strip();
    img = renderWidget(s.get());
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            ASSERT_FALSE(qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) > 200) << x << " " << y;
        }
    }
}

TEST_F(ChannelEqGraph, HitTestOrderAndReach)
{
    auto w = tab();
    ASSERT_TRUE(api.setString(hpfFreq, 0, 0, "1000"));
    ASSERT_TRUE(api.setString(lpfFreq, 0, 0, "1000"));
    const QPoint p = handle(*w, 1000.0f, 0.0f);
    QPoint offset;
    EXPECT_EQ(w->getHandle(p + QPoint(2, 1), &offset), Graph::HpfHandle); // ties keep the earlier handle
    EXPECT_EQ(offset, QPoint(2, 1));
    EXPECT_EQ(w->getHandle(p + QPoint(3, 3), nullptr), Graph::HpfHandle);
    EXPECT_EQ(w->getHandle(p + QPoint(4, 3), nullptr), Graph::NoHandle); // 7 pixels away
    // The top frequency is the grid's last point, so its handle hits; the off switches play no part.
    ASSERT_TRUE(api.setString(lpfFreq, 0, 0, "20000"));
    EXPECT_EQ(w->getHandle(handle(*w, 20000.0f, 0.0f), nullptr), Graph::LpfHandle);
}

TEST_F(ChannelEqGraph, DragWritesTheColumnUnderTheHandleCentre)
{
    auto w = tab();
    ASSERT_TRUE(api.setString(freq, 0, 1, "1000"));
    ASSERT_TRUE(api.setString(gain, 0, 1, "6"));
    const QPoint h = handle(*w, 1000.0f, 6.0f);
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, h + QPoint(3, 0));
    EXPECT_EQ(w->activeHandle(), Graph::Band2Handle);
    EXPECT_EQ(cursor(), Qt::ClosedHandCursor);

    const QPoint to = h + QPoint(3 + 20, -30);
    move(*w, to, Qt::LeftButton);
    const QPoint centre = to - QPoint(3, 0);
    const QString f = QString::number(w->getPointFrequency(w->handleRect(), centre), 'g', 6);
    const QString g = QString::number(w->getPointGain(w->handleRect(), centre), 'g', 6);
    EXPECT_EQ(api.getValue(freq, 0, 1, nullptr), snapped(freq, 1, f)) << f.toStdString();
    EXPECT_EQ(api.getValue(gain, 0, 1, nullptr), snapped(gain, 1, g)) << g.toStdString();
    EXPECT_EQ(api.getString(gain, 0, 1, nullptr), "16.3"); // 30 rows of 40/119 dB above +6 dB

    // Beyond the graph: the ends of its ranges, then the parameter's own.
    move(*w, QPoint(-50, -50), Qt::LeftButton);
    EXPECT_EQ(api.getString(freq, 0, 1, nullptr), "20.0");
    EXPECT_EQ(api.getString(gain, 0, 1, nullptr), "18.0");
    move(*w, QPoint(500, 500), Qt::LeftButton);
    EXPECT_EQ(api.getString(freq, 0, 1, nullptr), "20.0k");
    EXPECT_EQ(api.getString(gain, 0, 1, nullptr), "-18.0");

    // Release over the handle: pointing hand; leaving: no override cursor.
    const QPoint now = handle(*w, 20000.0f, -18.0f);
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, now);
    EXPECT_EQ(w->activeHandle(), Graph::NoHandle);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.get(), &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Hovering sets the pointing hand over a handle only.
    move(*w, now, Qt::NoButton);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    move(*w, QPoint(100, 20), Qt::NoButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ChannelEqGraph, NotchAndFilterHandlesMoveOnlyTheirFrequency)
{
    auto w = tab();
    ASSERT_TRUE(api.setValue(type, 0, 1, 1)); // band 2 notch
    ASSERT_TRUE(api.setString(freq, 0, 1, "1000"));
    ASSERT_TRUE(api.setString(gain, 0, 1, "-4"));
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, handle(*w, 1000.0f, 0.0f));
    ASSERT_EQ(w->activeHandle(), Graph::Band2Handle);
    move(*w, QPoint(150, 20), Qt::LeftButton);
    EXPECT_NE(api.getString(freq, 0, 1, nullptr), "1.00k");
    EXPECT_EQ(api.getString(gain, 0, 1, nullptr), "-4.0");
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));

    const std::string lpf = api.getString(lpfFreq, 0, 0, nullptr);
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, handle(*w, 80.0f, 0.0f));
    ASSERT_EQ(w->activeHandle(), Graph::HpfHandle);
    move(*w, QPoint(30, 20), Qt::LeftButton);
    const QString f = QString::number(w->frequencies().at(10), 'g', 6); // column (30 - 10) / 2
    EXPECT_EQ(api.getValue(hpfFreq, 0, 0, nullptr), snapped(hpfFreq, 0, f));
    EXPECT_EQ(api.getString(lpfFreq, 0, 0, nullptr), lpf);
}

TEST_F(ChannelEqGraph, FocusLossEndsTheDrag)
{
    auto w = tab();
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, handle(*w, 80.0f, 0.0f));
    ASSERT_EQ(w->activeHandle(), Graph::HpfHandle);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.get(), &out);
    EXPECT_EQ(w->activeHandle(), Graph::NoHandle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    move(*w, QPoint(150, 20), Qt::LeftButton);
    EXPECT_EQ(api.getString(hpfFreq, 0, 0, nullptr), "80.0");
}

TEST_F(ChannelEqGraph, WheelStepsTheBandQ)
{
    auto w = tab();
    ASSERT_TRUE(api.setValue(type, 0, 0, 0)); // band 1 peak, at 125 Hz and 0 dB
    const QPoint band1 = handle(*w, 125.0f, 0.0f);
    const int q = api.getValue(qPeak, 0, 0, nullptr);
    EXPECT_TRUE(wheel(*w, band1, 240));
    EXPECT_EQ(api.getValue(qPeak, 0, 0, nullptr), q + 2);
    EXPECT_TRUE(wheel(*w, band1, 119));
    EXPECT_EQ(api.getValue(qPeak, 0, 0, nullptr), q + 2);
    EXPECT_TRUE(wheel(*w, band1, -120));
    EXPECT_EQ(api.getValue(qPeak, 0, 0, nullptr), q + 1);

    // Shelf band: only with curve type 0.
    ASSERT_TRUE(api.setValue(type, 0, 0, 1));
    const int shelfQ = api.getValue(qShelv, 0, 0, nullptr);
    for (int c : {1, 3}) {
        ASSERT_TRUE(api.setValue(curveType, 0, 0, c));
        EXPECT_TRUE(wheel(*w, band1, 120));
        EXPECT_EQ(api.getValue(qShelv, 0, 0, nullptr), shelfQ) << c;
    }
    ASSERT_TRUE(api.setValue(curveType, 0, 0, 0));
    EXPECT_TRUE(wheel(*w, band1, 120));
    EXPECT_EQ(api.getValue(qShelv, 0, 0, nullptr), shelfQ + 1);

    // Notch band 3 steps its notch Q; filters and empty places change nothing but still take the event.
    ASSERT_TRUE(api.setValue(type, 0, 2, 1));
    const int notchQ = api.getValue(qNotch, 0, 1, nullptr);
    EXPECT_TRUE(wheel(*w, handle(*w, 3550.0f, 0.0f), 120));
    EXPECT_EQ(api.getValue(qNotch, 0, 1, nullptr), notchQ + 1);
    EXPECT_TRUE(wheel(*w, handle(*w, 80.0f, 0.0f), 120));
    EXPECT_TRUE(wheel(*w, QPoint(100, 20), 120));

    // While a handle is held the wheel acts on it wherever the pointer is.
    QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, handle(*w, 3550.0f, 0.0f));
    EXPECT_TRUE(wheel(*w, QPoint(100, 20), 120));
    EXPECT_EQ(api.getValue(qNotch, 0, 1, nullptr), notchQ + 2);
}

TEST_F(ChannelEqGraph, StripAndDisabledGraphsPassTheMouseOn)
{
    auto s = strip();
    auto t = tab();
    t->setEnabled(false);
    for (Graph* w : {s.get(), t.get()}) {
        const QPoint p = handle(*w, 80.0f, 0.0f);
        QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        if (w == s.get()) {
            EXPECT_FALSE(press.isAccepted()); // left to the parent
        }
        EXPECT_EQ(w->activeHandle(), Graph::NoHandle);
        EXPECT_FALSE(wheel(*w, p, 120));
        move(*w, p + QPoint(40, 0), Qt::LeftButton);
    }
    EXPECT_EQ(api.getString(hpfFreq, 0, 0, nullptr), "80.0");
    EXPECT_EQ(api.getValue(qPeak, 0, 0, nullptr), api.getDefaultValue(qPeak, 0, 0, nullptr));
}

} // namespace
