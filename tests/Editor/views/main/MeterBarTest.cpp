// The level bar drawn in the meter section's geometry (4 x 96): which rows each value colours.
#include <QImage>
#include <memory>

#include "GuiTest.h"
#include "MeterBar.h"

namespace {

// Renders off-screen into a transparent ARGB32 image, so any pixel the bar does not paint keeps
// alpha 0 and reads as unpainted.
QImage renderWidget(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Reference colours for the three zones; they are compared as opaque values because rows() forces
// every painted pixel's alpha to 255.
const QRgb kGreen = qRgb(38, 166, 91);
const QRgb kYellow = qRgb(255, 204, 0);
const QRgb kRed = qRgb(255, 0, 0);

class MeterBarTest : public GuiTest
{
protected:
    // The colour of each row (column 1), 0 for an unpainted row.
    std::vector<QRgb> rows(int value)
    {
        // A fresh bar is built for each call so that no earlier value or size carries over.
        MeterBar bar(nullptr);
        bar.resize(4, 96);
        bar.setMeterValue(value);
        const QImage image = renderWidget(&bar);
        std::vector<QRgb> out;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(1, y);
            // Setting the alpha byte to 0xff makes the comparison depend only on the RGB of a
            // painted row; fully transparent pixels become 0 to match the empty rows of
            // expected().
            out.push_back(qAlpha(p) == 0 ? 0 : (p | 0xff000000u));
        }
        return out;
    }
    static std::vector<QRgb> expected(std::initializer_list<std::tuple<int, int, QRgb>> spans)
    {
        // Sized to the 96 rows that rows() renders; spans are inclusive at both ends, so {95, 95,
        // c} colours exactly one row.
        std::vector<QRgb> out(96, 0);
        for (const auto& [from, to, colour] : spans) {
            for (int y = from; y <= to; ++y) {
                out[y] = colour;
            }
        }
        return out;
    }
};

TEST_F(MeterBarTest, RowsByValue)
{
    const auto full = expected({{6, 48, kYellow}, {49, 95, kGreen}});
    EXPECT_EQ(rows(126), full);
    // Value 40: 0.014 * (96 - 6) = 1.26, plus 0.5 truncates to 1 lit row, so only row 95 is
    // painted.
    EXPECT_EQ(rows(40), expected({{95, 95, kGreen}}));
    EXPECT_EQ(rows(130), expected({{0, 3, kRed}, {6, 48, kYellow}, {49, 95, kGreen}}));
    EXPECT_EQ(rows(127), rows(100000));
    // Value 105: 0.522 * 90 = 46.98, plus 0.5 gives 47 rows, so rows 49..95 are lit and all of
    // them lie in the green zone.
    EXPECT_EQ(rows(105), expected({{49, 95, kGreen}}));
    const auto v106 = rows(106);
    EXPECT_EQ(v106[95], kGreen);
    EXPECT_EQ(v106[48], kYellow); // the yellow zone starts right above the green column of 105
    for (int v : {0, -1, -1000, 1, 39}) {
        EXPECT_EQ(rows(v), std::vector<QRgb>(96, 0)) << v;
    }
    // Short bars, where a low value's span has no rows: nothing is painted for it.
    for (int height : {8, 12, 20, 30, 41}) {
        MeterBar bar(nullptr);
        bar.resize(4, height);
        for (int v : {40, 60, 105}) {
            bar.setMeterValue(v);
            const QImage image = renderWidget(&bar);
            // The top painted row is the height less the rounded fraction of the usable height
            // (height minus 6). For height 8 and value 40, 0.014 * 2 + 0.5 truncates to 0, so top
            // is 8 and no row may be painted.
            const int top = height - int(MeterBar::levelFraction(v) * (height - 6) + 0.5);
            for (int y = 0; y < height; ++y) {
                const bool painted = qAlpha(image.pixel(1, y)) != 0;
                EXPECT_EQ(y >= top && y <= height - 1, painted)
                    << "height " << height << " value " << v << " row " << y;
            }
        }
    }
    // Any height: 126 always starts on row 6.
    MeterBar tall(nullptr);
    // At 204 rows, value 126 has fraction 1.0, giving 198 lit rows and a top of 204 - 198 = 6, the
    // same first row as at 96 rows.
    tall.resize(4, 204);
    tall.setMeterValue(126);
    const QImage image = renderWidget(&tall);
    EXPECT_EQ(qAlpha(image.pixel(1, 5)), 0);
    EXPECT_NE(qAlpha(image.pixel(1, 6)), 0);
}

TEST_F(MeterBarTest, TableEndsAndRepaintsOnlyOnChange)
{
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(39), 0.0);
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(40), 0.014);
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(105), 0.522);
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(126), 1.0);
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(127), 0.0);
    EXPECT_DOUBLE_EQ(MeterBar::levelFraction(-1), 0.0);
    // The fraction must never drop as the value rises from 40 through 126.
    for (int v = 41; v < 127; ++v) {
        EXPECT_GE(MeterBar::levelFraction(v), MeterBar::levelFraction(v - 1)) << v;
    }

    struct CountingBar : MeterBar
    {
        CountingBar()
            : MeterBar(nullptr)
        {
        }
        int paints = 0;
        void paintEvent(QPaintEvent* e) override
        {
            ++paints;
            MeterBar::paintEvent(e);
        }
    };
    CountingBar bar;
    bar.resize(4, 96);
    // The bar is shown and its events flushed first, so the initial paint is already counted in
    // before and only paints caused by the value change remain.
    bar.show();
    processEvents();
    const int before = bar.paints;
    bar.setMeterValue(90);
    // Setting the same value a second time must not add a repaint: the two calls together yield
    // exactly one.
    bar.setMeterValue(90);
    processEvents();
    EXPECT_EQ(bar.paints, before + 1);
}

} // namespace
