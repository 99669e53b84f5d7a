// The speaker output EQ graph: its observations, its grid and summed curve against the scipy reference
// table, what it draws, and the handles' hit test, drag, wheel and cursors over the real memory.
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "SpeakerEqAddress.h"
#include "SpeakerEqMemory.h"
#include "SpeakerManagementEqualizerGraphWidget.h"
#include "VeskMemAPI.h"

namespace {

using Graph = SpeakerManagementEqualizerGraphWidget;
using namespace SpeakerEq;

// The pop-up's graph (807 x 259, margin 10, a point per two pixels) or the miniature (40 x 16, margin 1).
std::unique_ptr<Graph> popupGraph(IMemAPI* api)
{
    auto g = std::make_unique<Graph>(nullptr, api, true, true, 10);
    g->resize(807, 259);
    g->show();
    return g;
}

std::unique_ptr<Graph> miniature(IMemAPI* api)
{
    auto g = std::make_unique<Graph>(nullptr, api, false, false, 1);
    g->resize(40, 16);
    g->show();
    return g;
}

QImage render(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void move(QWidget* w, const QPoint& p, Qt::MouseButtons buttons)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

bool press(QWidget* w, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

void release(QWidget* w, const QPoint& p)
{
    QMouseEvent e(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

bool wheel(QWidget* w, const QPoint& p, int delta)
{
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    e.ignore();
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

Qt::CursorShape cursor()
{
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

class SpeakerEqGraph : public GuiTest
{
protected:
    void TearDown() override
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
        GuiTest::TearDown();
    }
    // Output 4's band y as the user would leave it in the memory.
    void band(int y, int type, const char* freq, const char* gain)
    {
        ASSERT_TRUE(api.setValue(Type, 4, y, type));
        ASSERT_TRUE(api.setString(Freq, 4, y, freq));
        ASSERT_TRUE(api.setString(Gain, 4, y, gain));
    }
    std::string text(int address, int y) { return api.getString(address, 4, y, nullptr); }
    QPoint centre(Graph& g, int b)
    {
        bool ok = false;
        const QPoint p = g.handleCentre(b, &ok);
        EXPECT_TRUE(ok) << b;
        return p;
    }

    VeskMemAPI api;
};

TEST_F(SpeakerEqGraph, AddressesAreTheMemorysOwn)
{
    const struct
    {
        int address;
        const char* name;
    } items[] = {{DevFsInfo, "DevFsInfo"},          {OutLabel, "SpProcMtrxOutLabel"},
                 {Freq, "SpProcMtrxOutEqFreq"},     {Gain, "SpProcMtrxOutEqGain"},
                 {QPeak, "SpProcMtrxOutEqQPeak"},   {QShelf, "SpProcMtrxOutEqQShelv"},
                 {QNotch, "SpProcMtrxOutEqQNotch"}, {Type, "SpProcMtrxOutEqType"}};
    for (const auto& i : items) {
        EXPECT_EQ(api.getAddress(std::string("SMD_ITEM_UID_") + i.name), i.address) << i.name;
    }
    // A drag writes 'g'-format texts; the memory reads their exponent forms.
    ASSERT_TRUE(api.setString(Gain, 0, 0, "1.52588e-05"));
    EXPECT_EQ(api.getString(Gain, 0, 0, nullptr), "0.0");
    ASSERT_TRUE(api.setString(Gain, 0, 0, "1.25e+01"));
    EXPECT_EQ(api.getString(Gain, 0, 0, nullptr), "12.5");
    ASSERT_TRUE(api.setString(Freq, 0, 0, "1.2e+03"));
    EXPECT_EQ(api.getString(Freq, 0, 0, nullptr), "1.18k"); // the nearest entry of the frequency table
}

TEST_F(SpeakerEqGraph, ThirtyRegistrationsFollowTheOutput)
{
    FakeMemAPI fake;
    SpeakerEqMemory::define(fake);
    auto g = miniature(&fake);
    std::vector<std::tuple<int, int, int>> expected;
    for (int y = 0; y < kBands; ++y) {
        const QCell other = qCell(y, true);
        expected.insert(
            expected.end(),
            {{Freq, 4, y}, {Gain, 4, y}, {QPeak, 4, y}, {other.address, 4, other.y}, {Type, 4, y}});
    }
    auto mine = [&](int x) {
        std::vector<std::tuple<int, int, int>> out;
        for (const auto& r : fake.registrations()) {
            if (r.observer == g.get() && (x < 0 || r.x == x)) {
                out.emplace_back(r.address, r.x, r.y);
            }
        }
        return out;
    };
    EXPECT_EQ(mine(0).size(), 30u); // output 0 until the first selectChannel
    g->selectChannel(4);
    EXPECT_EQ(mine(-1), expected); // all on output 4, in order
    g->selectChannel(4);
    EXPECT_EQ(mine(-1), expected);
    g->selectChannel(-1);
    EXPECT_TRUE(mine(-1).empty());
    g->selectChannel(7);
    g.reset();
    EXPECT_TRUE(fake.registrations().empty());
}

// The reference table: per case the six bands as memory texts, then the grid frequency and summed dB of
// each point.
struct ReferenceCase
{
    std::string name;
    int points = 0;
    struct Band
    {
        int type;
        std::string freq, gain, q;
    } bands[kBands];
    std::vector<double> freqs, db;
};

std::vector<ReferenceCase> readReference()
{
    std::ifstream in(VESK_TEST_DATA_DIR "/eqmath/speaker_eq_reference.txt");
    std::vector<ReferenceCase> cases;
    std::string line;
    int band = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string head;
        s >> head;
        if (head == "#" || head.empty()) {
            continue;
        }
        if (head == "case") {
            cases.emplace_back();
            s >> cases.back().name >> cases.back().points;
            band = 0;
        } else if (head == "band") {
            ReferenceCase::Band& b = cases.back().bands[band++];
            s >> b.type >> b.freq >> b.gain >> b.q;
        } else {
            double db = 0.0;
            s >> db;
            cases.back().freqs.push_back(std::stod(head));
            cases.back().db.push_back(db);
        }
    }
    return cases;
}

TEST_F(SpeakerEqGraph, GridAndSummedCurveMatchScipy)
{
    const std::vector<ReferenceCase> cases = readReference();
    ASSERT_EQ(cases.size(), 10u);
    FakeMemAPI fake;
    SpeakerEqMemory::define(fake);
    auto pop = popupGraph(&fake);
    auto mini = miniature(&fake);
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.points));
        for (int y = 0; y < kBands; ++y) {
            const auto& b = c.bands[y];
            SpeakerEqMemory::setBand(fake, 0, y, b.type, b.freq, b.gain, b.q);
        }
        Graph* g = c.points == 394 ? pop.get() : mini.get();
        ASSERT_EQ(g->points(), c.points);
        const QList<double> curve = g->summedCurve();
        ASSERT_EQ(curve.size(), c.points);
        for (int i = 0; i < c.points; ++i) {
            EXPECT_NEAR(g->frequencies().at(i), c.freqs[i], 1e-9 * c.freqs[i]) << i;
            EXPECT_NEAR(curve.at(i), c.db[i], 0.01) << i << " at " << c.freqs[i] << " Hz";
        }
    }
}

struct Colour
{
    int r, g, b;
};

bool is(QRgb px, Colour c, int tolerance = 3)
{
    return qAlpha(px) > 60 && std::abs(qRed(px) - c.r) <= tolerance &&
           std::abs(qGreen(px) - c.g) <= tolerance && std::abs(qBlue(px) - c.b) <= tolerance;
}

const Colour kCurve{0x00, 0x9e, 0xe6};
const Colour kHighlighted{0xe0, 0xe0, 0xe0};
const Colour kWhite{0xff, 0xff, 0xff};

int countOf(const QImage& img, Colour c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            n += is(img.pixel(x, y), c) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(SpeakerEqGraph, NotchReachesTheFloorAndHandlesShowOnlyWhenInteractive)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(2, 1, "2.00k", "9.0"); // band 3 as a notch: the gain plays no part
    const QPoint notch = centre(*g, 3);
    EXPECT_EQ(notch.y(), 10 + 239 / 2); // 0 dB line
    QImage img = render(g.get());
    // The bar of the notch's column runs from the 0 dB line to the bottom row of the plot and no further.
    EXPECT_TRUE(is(img.pixel(notch.x(), 247), kCurve));
    EXPECT_EQ(qAlpha(img.pixel(notch.x(), 249)), 0);
    EXPECT_TRUE(is(img.pixel(notch.x() - 1, notch.y() - 1), kWhite)); // its handle, on the 0 dB line
    EXPECT_GT(countOf(img, kWhite), 0);

    // Highlighting changes the curve's colour only; the miniature draws no handles.
    auto m = miniature(&api);
    m->selectChannel(4);
    img = render(m.get());
    EXPECT_EQ(countOf(img, kWhite), 0);
    const int normal = countOf(img, kCurve);
    EXPECT_GT(normal, 0);
    m->enterHighlight();
    img = render(m.get());
    EXPECT_EQ(countOf(img, kCurve), 0);
    EXPECT_EQ(countOf(img, kHighlighted), normal);
    m->leaveHighlight();
    EXPECT_EQ(countOf(render(m.get()), kCurve), normal);
}

TEST_F(SpeakerEqGraph, HitTestTiesReachAndEmptyGround)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(0, 0, "1.00k", "6.0");
    band(1, 0, "1.00k", "6.0");
    band(3, 0, "1.06k", "6.0"); // one table step up: two grid points to the right
    const QPoint h1 = centre(*g, 1);
    const QPoint h4 = centre(*g, 4);
    ASSERT_EQ(centre(*g, 2), h1);
    ASSERT_GT(h4.x(), h1.x());
    const int mid = h4.x() - h1.x(); // pixels between them
    const struct
    {
        QPoint pos;
        int band;
    } cases[] = {
        {h1, 1}, // bands 1 and 2 on one spot: the lower wins
        {h1 + QPoint(0, 6), 1}, // reach of 6 pixels
        {h1 + QPoint(-4, 3), 0}, // 7 pixels away from every handle
        {h4, 4}, // strictly closer
        {h1 + QPoint(mid / 2, 0), mid % 2 ? 4 : 1}, // equidistant: the lower band
        {QPoint(400, 30), 0}, // empty ground
    };
    for (const auto& c : cases) {
        QPoint offset(99, 99);
        EXPECT_EQ(g->getHandle(c.pos, &offset), c.band) << c.pos.x() << "," << c.pos.y();
        if (c.band) {
            EXPECT_EQ(offset, c.pos - centre(*g, c.band));
        }
    }

    // A press on empty ground grabs nothing: moving with the button held writes nothing, sets no cursor.
    const std::string before = text(Freq, 0) + text(Gain, 0) + text(Freq, 3);
    press(g.get(), QPoint(400, 30));
    EXPECT_EQ(g->draggedBand(), 0);
    move(g.get(), QPoint(300, 200), Qt::LeftButton);
    EXPECT_EQ(text(Freq, 0) + text(Gain, 0) + text(Freq, 3), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SpeakerEqGraph, DragsWriteTheGridEndsAndTheParameterRange)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(5, 1, "5.00k", "-3.0"); // band 6 as a high shelf keeps its gain handle
    band(2, 1, "1.00k", "4.0"); // band 3 as a notch: frequency only
    const struct
    {
        int band;
        QPoint to;
        const char* freq;
        const char* gain;
    } cases[] = {
        {6, QPoint(-40, -40), "20.0", "18.0"}, // left of and above: 20 Hz, +20 dB asked, +18.0 stored
        {6, QPoint(900, 400), "20.0k", "-18.0"}, // right of and below
        {3, QPoint(-5, 40), "20.0", "4.0"}, // the notch keeps its gain
        {3, QPoint(1000, 250), "20.0k", "4.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        const QPoint grab = centre(*g, c.band) + QPoint(1, -2);
        press(g.get(), grab);
        ASSERT_EQ(g->draggedBand(), c.band);
        EXPECT_EQ(cursor(), Qt::ClosedHandCursor);
        move(g.get(), c.to, Qt::LeftButton);
        EXPECT_EQ(text(Freq, c.band - 1), c.freq);
        EXPECT_EQ(text(Gain, c.band - 1), c.gain);
        release(g.get(), c.to);
        EXPECT_EQ(g->draggedBand(), 0);
    }
    // Released over a handle: the pointing hand, until the pointer leaves.
    release(g.get(), centre(*g, 6));
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g.get(), &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    move(g.get(), centre(*g, 3), Qt::NoButton);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    move(g.get(), QPoint(400, 30), Qt::NoButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SpeakerEqGraph, EveryRowAndColumnParsesBackWithinTheDisplayStep)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(0, 0, "1.00k", "0.0");
    const QRect plot = g->plotRect();
    press(g.get(), centre(*g, 1));
    ASSERT_EQ(g->draggedBand(), 1);
    // Each row of the plot: the gain asked, held to the parameter's range, within half a 0.1 dB step.
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        const QPoint p(plot.left() + 300, y);
        move(g.get(), p, Qt::LeftButton);
        const float asked = std::max(-18.0f, std::min(18.0f, g->getPointGain(plot, p)));
        EXPECT_NEAR(std::stod(text(Gain, 0)), asked, 0.05 + 1e-4) << "row " << y;
    }
    // Each grid column: the nearest entry of the frequency table (about 1/24 octave apart), so within a step.
    const double step = std::pow(2.0, 1.0 / 24.0);
    for (int x = plot.left(); x <= plot.right(); x += 2) {
        const QPoint p(x, plot.top() + 50);
        move(g.get(), p, Qt::LeftButton);
        QString f = QString::fromStdString(text(Freq, 0));
        double stored = f.endsWith('k') ? f.chopped(1).toDouble() * 1000.0 : f.toDouble();
        const double asked = g->getPointFrequency(plot, p);
        EXPECT_LE(std::max(stored / asked, asked / stored), step) << "column " << x << " " << f.toStdString();
    }
}

TEST_F(SpeakerEqGraph, WheelStepsTheQOfTheBandsType)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(0, 0, "100.0", "0.0");
    band(3, 1, "5.00k", "0.0");
    const QPoint h1 = centre(*g, 1);
    const QPoint h4 = centre(*g, 4);
    const int peak = api.getValue(QPeak, 4, 0, nullptr);
    const int notch = api.getValue(QNotch, 4, 2, nullptr);
    const struct
    {
        QPoint at;
        int delta;
        int address, y, expected;
    } cases[] = {
        {h1, 120, QPeak, 0, peak + 1},
        {h1, 60, QPeak, 0, peak + 1}, // less than a notch: nothing, and nothing carried over
        {h1, 60, QPeak, 0, peak + 1},
        {h1, -240, QPeak, 0, peak - 1},
        {h4, 120, QNotch, 2, notch + 1}, // the notch steps its own Q
        {QPoint(400, 30), 120, QNotch, 2, notch + 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(wheel(g.get(), c.at, c.delta));
        EXPECT_EQ(api.getValue(c.address, 4, c.y, nullptr), c.expected) << c.delta;
    }
    // The shelf of band 1 takes its Q from the shelf cell 0.
    ASSERT_TRUE(api.setValue(Type, 4, 0, 1));
    const int shelf = api.getValue(QShelf, 4, 0, nullptr);
    EXPECT_TRUE(wheel(g.get(), centre(*g, 1), -120));
    EXPECT_EQ(api.getValue(QShelf, 4, 0, nullptr), shelf - 1);
    // While a handle is held the wheel acts on it wherever the pointer is.
    press(g.get(), h4);
    EXPECT_TRUE(wheel(g.get(), QPoint(400, 30), 120));
    EXPECT_EQ(api.getValue(QNotch, 4, 2, nullptr), notch + 2);
}

TEST_F(SpeakerEqGraph, FocusLossEndsTheDrag)
{
    auto g = popupGraph(&api);
    g->selectChannel(4);
    band(1, 0, "500.0", "3.0");
    press(g.get(), centre(*g, 2));
    ASSERT_EQ(g->draggedBand(), 2);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(g.get(), &out);
    EXPECT_EQ(g->draggedBand(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    move(g.get(), QPoint(600, 30), Qt::LeftButton);
    EXPECT_EQ(text(Freq, 1), "500.0");
    EXPECT_EQ(text(Gain, 1), "3.0");
}

TEST_F(SpeakerEqGraph, MiniatureAndDisabledGraphPassEventsOn)
{
    auto m = miniature(&api);
    auto d = popupGraph(&api);
    d->setEnabled(false);
    for (Graph* g : {m.get(), d.get()}) {
        bool ok = false;
        const QPoint p = g->handleCentre(1, &ok);
        ASSERT_TRUE(ok);
        const bool accepted = press(g, p);
        if (g == m.get()) {
            EXPECT_FALSE(accepted); // left to the button under it
        }
        EXPECT_EQ(g->draggedBand(), 0);
        EXPECT_FALSE(wheel(g, p, 120));
        move(g, p + QPoint(30, 5), Qt::LeftButton);
    }
    EXPECT_EQ(api.getString(Freq, 0, 0, nullptr), api.getDefaultString(Freq, 0, 0, nullptr));
    EXPECT_EQ(api.getValue(QPeak, 0, 0, nullptr), api.getDefaultValue(QPeak, 0, 0, nullptr));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SpeakerEqGraph, RestoresOnlyTheCursorItSet)
{
    QApplication::setOverrideCursor(Qt::WaitCursor); // someone else's
    {
        auto g = popupGraph(&api);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(g.get(), &leave);
        move(g.get(), QPoint(400, 30), Qt::NoButton);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(g.get(), &out);
        EXPECT_EQ(cursor(), Qt::WaitCursor);
        move(g.get(), centre(*g, 1), Qt::NoButton);
        EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(cursor(), Qt::WaitCursor); // the destructor took back only its own
}

} // namespace
