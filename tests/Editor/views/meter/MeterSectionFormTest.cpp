// The two generated forms against tables transcribed from the layout: names in creation order, classes,
// parents, geometry, address names and x as the set-up leaves them, palettes, fonts and texts; the images;
// and a picture of the section in which bars of values 121 to 86 end on the scale lines they belong to.
#include <QLabel>
#include <QPixmap>
#include <functional>

#include "AbstractController.h"
#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "MeterBar.h"
#include "MeterFixture.h"
#include "MeterTalkbackLabel.h"
#include "PushButtonController.h"
#include "TextLabelController.h"
#include "ui_MeterSection.h"
#include "ui_MeterTalkbackLabel.h"

namespace {

// One expected widget, given in the order walk() visits them.
struct Row
{
    QString name;
    QString cls;
    QString parent;
    QRect geometry;
    QString address; // empty: bound to nothing
    // Column index of the bound address, left 0 for widgets bound to nothing.
    int x;
};

const QString kSection = QStringLiteral("MeterSection");
const QString kLabels = QStringLiteral("m_pLabels");

// Builds the table in creation order. There are 1 container, 7 left labels, 6 lines, 7 downmix and
// headphone labels, 7 right labels, the underline, 3 solo/mute widgets, 5 widgets for each of 32
// columns, the drag indicator and 4 fixed meter wells, for 197 rows.
std::vector<Row> expectedRows()
{
    std::vector<Row> rows;
    // Address and x default to empty and 0, which is what unbound widgets expect.
    auto add = [&](const QString& name, const char* cls, const QString& parent, QRect geo,
                   const char* address = "", int x = 0) {
        rows.push_back({name, QLatin1String(cls), parent, geo, QLatin1String(address), x});
    };
    add(kLabels, "QWidget", kSection, {0, 0, 1360, 147});
    const char* levels[] = {"Minus5", "Minus10", "Minus15", "Minus20", "Minus30", "Minus40", "dB"};
    const int labelY[] = {34, 45, 55, 65, 84, 98, 125};
    // Each scale line lies 9 pixels below the top of its label. For example, -5 has its label at
    // 34 and its line at 43. "dB" has no line, which is why the line loop runs 6 times.
    const int lineY[] = {43, 54, 64, 74, 93, 107};
    for (int i = 0; i < 7; ++i) {
        add(QStringLiteral("m_pMeterLevelLeftLabel%1").arg(QLatin1String(levels[i])), "QLabel", kLabels,
            {5, labelY[i], 16, 16});
    }
    for (int i = 0; i < 6; ++i) {
        add(QStringLiteral("m_pMeterLine%1").arg(QLatin1String(levels[i])), "QWidget", kLabels,
            {27, lineY[i], 1306, 1});
    }
    add("m_pDownmixOutUpperLabel", "QLabel", kLabels, {1235, 0, 51, 16});
    add("m_pDownmixOutLowerLabel", "QLabel", kLabels, {1235, 10, 51, 16});
    add("m_pHeadphoneLabel", "QLabel", kLabels, {1300, 0, 21, 16});
    add("m_pDownmixOutLeftLabel", "QLabel", kLabels, {1240, 127, 16, 16});
    add("m_pDownmixOutRightLabel", "QLabel", kLabels, {1265, 127, 16, 16});
    add("m_pHeadphoneLeftLabel", "QLabel", kLabels, {1290, 127, 16, 16});
    add("m_pHeadphoneRightLabel", "QLabel", kLabels, {1315, 127, 16, 16});
    for (int i = 0; i < 7; ++i) {
        add(QStringLiteral("m_pMeterLevelRightLabel%1").arg(QLatin1String(levels[i])), "QLabel", kLabels,
            {1340, labelY[i], 16, 16});
    }
    add("m_pMeterUnderLine", "QWidget", kLabels, {0, 145, 1360, 2});
    add("m_pSoloMuteButtonGroup", "ButtonGroupController", kLabels, {5, 5, 32, 26},
        "SMD_ITEM_UID_MonProcMainMonSoloSwMode");
    add("m_pSoloButton", "ColorPushButtonController", "m_pSoloMuteButtonGroup", {0, 0, 32, 13});
    add("m_pMuteButton", "ColorPushButtonController", "m_pSoloMuteButtonGroup", {0, 13, 32, 13});
    for (int n = 1; n <= 32; ++n) {
        const QString column = QStringLiteral("m_pMonitorOutput%1").arg(n);
        // Columns start at x 38 with a 37-pixel pitch, so column 32 sits at 1185. Each column is
        // 38 wide, so neighbours overlap by one pixel. Their controls are bound at x = n - 1.
        add(column, "QWidget", kLabels, {38 + 37 * (n - 1), 12, 38, 132});
        add(column + "Label", "TextLabelController", column, {10, 13, 16, 85}, "SMD_ITEM_UID_MonMtrxOutLabel",
            n - 1);
        add(column + "SoloMuteButton", "ColorPushButtonController", column, {2, 100, 24, 13},
            "SMD_ITEM_UID_MonProcMainMonSoloSwOn", n - 1);
        add(column + "MeterBackground", "QLabel", column, {27, 13, 8, 100});
        add(column + "OscillatorButton", "PushButtonController", column, {23, 116, 15, 15},
            "SMD_ITEM_UID_MonProcMtrxOutOscInt", n - 1);
    }
    add("m_pDragIndexBar", "QWidget", kLabels, {37, 27, 2, 117});
    // Wells 33 to 36 hang directly from the section rather than from m_pLabels. They are spaced 25
    // pixels apart (1244, 1269, 1294, 1319) and come last in the walk.
    for (int k = 0; k < 4; ++k) {
        add(QStringLiteral("m_pMonitorOutput%1MeterBackground").arg(33 + k), "QLabel", kSection,
            {1244 + 25 * k, 25, 8, 100});
    }
    return rows;
}

// Widgets below top in creation order (depth first, children in the order they were made).
void walk(QWidget* top, std::vector<QWidget*>& out)
{
    // children() also lists non-widget objects, such as layouts or actions, and those are skipped.
    for (QObject* child : top->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            out.push_back(w);
            walk(w, out);
        }
    }
}

QColor colour(const QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return w->palette().color(group, role);
}

class MeterSectionFormTest : public MeterFixture
{
};

// Runs setupUi on a plain QWidget, so only the generated form is checked, without any of the
// section's own set-up code.
TEST_F(MeterSectionFormTest, SectionFormMatchesTheLayoutTable)
{
    QWidget top;
    Ui_MeterSection ui;
    ui.setupUi(&top);
    EXPECT_EQ(top.objectName(), kSection);
    EXPECT_EQ(top.size(), QSize(1360, 147));
    EXPECT_TRUE(top.acceptDrops());
    EXPECT_EQ(top.font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(top.font().pointSize(), 8);
    EXPECT_EQ(top.font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_EQ(colour(&top, QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(colour(&top, QPalette::Disabled, QPalette::WindowText), QColor(111, 110, 107));
    EXPECT_EQ(colour(&top, QPalette::Inactive, QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(colour(&top, QPalette::Inactive, QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(colour(&top, QPalette::Disabled, QPalette::Base), QColor(0, 0, 0));

    std::vector<QWidget*> widgets;
    walk(&top, widgets);
    const std::vector<Row> rows = expectedRows();
    // Both counts are asserted before indexing, so a missing or extra widget stops the test rather
    // than reading past either vector.
    ASSERT_EQ(rows.size(), 197u);
    ASSERT_EQ(widgets.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QWidget* w = widgets[i];
        const std::string name = r.name.toStdString();
        EXPECT_EQ(w->objectName(), r.name) << i;
        EXPECT_EQ(QLatin1String(w->metaObject()->className()), r.cls) << name;
        // Top-level rows name kSection because the form gives the top widget that object name.
        EXPECT_EQ(w->parentWidget()->objectName(), r.parent) << name;
        EXPECT_EQ(w->geometry(), r.geometry) << name;
        // A widget must be an AbstractController exactly when it has an address or its class ends
        // in "Controller". So the solo and mute buttons, which have no address, must still be
        // controllers and report an empty address name.
        auto* control = dynamic_cast<AbstractController*>(w);
        EXPECT_EQ(control != nullptr, !r.address.isEmpty() || r.cls.endsWith(QLatin1String("Controller")))
            << name;
        if (control) {
            EXPECT_EQ(control->addressName(), r.address) << name;
            EXPECT_EQ(control->addressX(), r.x) << name;
            EXPECT_EQ(control->addressY(), 0) << name;
        }
    }

    // Looks of each kind, in every colour group the layout names.
    const QColor grey(111, 110, 107);
    // Three scale labels serve as samples: one on the left, one on the right and the headphone
    // heading.
    for (QLabel* scale :
         {ui.m_pMeterLevelLeftLabelMinus5, ui.m_pMeterLevelRightLabeldB, ui.m_pHeadphoneLabel}) {
        EXPECT_EQ(colour(scale, QPalette::Active, QPalette::WindowText), QColor(176, 176, 176));
        EXPECT_EQ(colour(scale, QPalette::Disabled, QPalette::WindowText), grey);
    }
    EXPECT_EQ(ui.m_pMeterLevelLeftLabelMinus40->text(), QStringLiteral("-40"));
    EXPECT_EQ(ui.m_pMeterLevelRightLabeldB->text(), QStringLiteral("dB"));
    EXPECT_EQ(ui.m_pMeterLevelRightLabelMinus5->alignment(),
              Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    EXPECT_EQ(ui.m_pMeterLevelLeftLabelMinus5->font().pointSize(), 7);
    EXPECT_EQ(ui.m_pMeterLevelLeftLabelMinus5->font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(ui.m_pDownmixOutUpperLabel->text(), QStringLiteral("Downmix"));
    EXPECT_EQ(ui.m_pDownmixOutUpperLabel->font().pointSize(), 8);
    EXPECT_EQ(ui.m_pDownmixOutLowerLabel->text(), QStringLiteral("Out"));
    EXPECT_EQ(ui.m_pHeadphoneRightLabel->text(), QStringLiteral("R"));
    EXPECT_EQ(ui.m_pHeadphoneRightLabel->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(ui.m_pMeterLineMinus20->autoFillBackground());
    EXPECT_EQ(colour(ui.m_pMeterLineMinus20, QPalette::Disabled, QPalette::Window), QColor(38, 38, 38));
    EXPECT_EQ(colour(ui.m_pMeterUnderLine, QPalette::Active, QPalette::Window), QColor(51, 51, 51));
    EXPECT_TRUE(ui.m_pDragIndexBar->autoFillBackground());
    EXPECT_EQ(colour(ui.m_pDragIndexBar, QPalette::Disabled, QPalette::Base), QColor(255, 255, 255));
    EXPECT_FALSE(ui.m_pLabels->autoFillBackground());
    EXPECT_FALSE(ui.m_pMonitorOutput1->autoFillBackground());

    EXPECT_EQ(ui.m_pSoloMuteButtonGroup->maximumValue(), 2);
    // Both mode buttons sit inside the button group and are auto-exclusive, so only one can be
    // checked at a time.
    for (ColorPushButtonController* mode : {ui.m_pSoloButton, ui.m_pMuteButton}) {
        EXPECT_TRUE(mode->isCheckable());
        EXPECT_TRUE(mode->autoExclusive());
        EXPECT_TRUE(mode->autoFillBackground());
        EXPECT_FALSE(mode->autoToolTip());
        EXPECT_EQ(mode->font().pointSize(), 8);
        EXPECT_EQ(colour(mode, QPalette::Inactive, QPalette::Button), QColor(55, 54, 54));
        EXPECT_EQ(colour(mode, QPalette::Active, QPalette::ButtonText), QColor(153, 153, 153));
        EXPECT_EQ(colour(mode, QPalette::Disabled, QPalette::ButtonText), grey);
        EXPECT_EQ(colour(mode, QPalette::Disabled, QPalette::Highlight), QColor(190, 202, 218));
        EXPECT_EQ(colour(mode, QPalette::Disabled, QPalette::HighlightedText), QColor(255, 255, 255));
    }
    EXPECT_EQ(ui.m_pSoloButton->text(), QStringLiteral("SOLO"));
    EXPECT_EQ(ui.m_pMuteButton->text(), QStringLiteral("MUTE"));
    EXPECT_EQ(colour(ui.m_pSoloButton, QPalette::Active, QPalette::Highlight), QColor(1, 152, 117));
    EXPECT_EQ(colour(ui.m_pMuteButton, QPalette::Inactive, QPalette::Highlight), QColor(229, 185, 6));

    // The first and last columns stand for all 32, giving four controls of each column per tuple.
    for (auto [label, solo, back, osc] :
         {std::tuple{ui.m_pMonitorOutput1Label, ui.m_pMonitorOutput1SoloMuteButton,
                     ui.m_pMonitorOutput1MeterBackground, ui.m_pMonitorOutput1OscillatorButton},
          std::tuple{ui.m_pMonitorOutput32Label, ui.m_pMonitorOutput32SoloMuteButton,
                     ui.m_pMonitorOutput32MeterBackground, ui.m_pMonitorOutput32OscillatorButton}}) {
        EXPECT_EQ(label->orientation(), Qt::Vertical);
        EXPECT_EQ(colour(label, QPalette::Active, QPalette::Text), QColor(102, 102, 102));
        EXPECT_EQ(colour(label, QPalette::Disabled, QPalette::Text), QColor(106, 104, 100));
        EXPECT_EQ(solo->text(), QStringLiteral("S"));
        EXPECT_TRUE(solo->isCheckable());
        EXPECT_FALSE(solo->autoExclusive());
        EXPECT_FALSE(solo->autoToolTip());
        EXPECT_TRUE(solo->autoFillBackground());
        EXPECT_EQ(colour(solo, QPalette::Active, QPalette::ButtonText), QColor(142, 142, 142));
        EXPECT_EQ(colour(solo, QPalette::Disabled, QPalette::ButtonText), grey);
        EXPECT_EQ(solo->parentWidget()->focusPolicy(), Qt::ClickFocus);
        // The well pixmap matches the 8 by 100 image that MeterWellImageHasItsShading checks.
        EXPECT_EQ(back->pixmap(Qt::ReturnByValue).size(), QSize(8, 100));
        EXPECT_TRUE(osc->isCheckable());
        EXPECT_TRUE(osc->autoToolTip());
        // The oscillator button's pixmaps are 15 wide and 90 tall, which is six 15-pixel frames
        // stacked vertically.
        EXPECT_EQ(osc->pixmaps().size(), QSize(15, 90));
    }
    // The fixed meter's well, parented to the section, carries the same image.
    EXPECT_EQ(ui.m_pMonitorOutput36MeterBackground->pixmap(Qt::ReturnByValue).size(), QSize(8, 100));
}

// MeterTalkbackLabel is built through its own constructor, so its form is checked as the class
// sets it up.
TEST_F(MeterSectionFormTest, TalkbackBracketFormMatchesTheLayoutTable)
{
    QWidget holder;
    MeterTalkbackLabel label(&holder);
    EXPECT_EQ(label.objectName(), QStringLiteral("MeterTalkbackLabel"));
    EXPECT_EQ(label.size(), QSize(26, 113));
    EXPECT_EQ(label.font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(label.font().pointSize(), 7);
    EXPECT_FALSE(label.autoFillBackground());
    std::vector<QWidget*> widgets;
    walk(&label, widgets);
    const QColor green(0, 244, 0);
    struct Expect
    {
        const char* name;
        const char* cls;
        QRect geometry;
    } rows[] = {{"m_pHorizontalLine", "QWidget", {0, 12, 26, 1}},
                {"m_pVerticalLine", "QWidget", {25, 12, 1, 101}},
                {"m_pTextLabel", "QLabel", {12, 0, 14, 12}}};
    // Exactly the two lines and the text, in creation order.
    ASSERT_EQ(widgets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(widgets[i]->objectName(), QLatin1String(rows[i].name));
        EXPECT_STREQ(widgets[i]->metaObject()->className(), rows[i].cls);
        EXPECT_EQ(widgets[i]->geometry(), rows[i].geometry) << rows[i].name;
    }
    for (QWidget* line : {widgets[0], widgets[1]}) {
        EXPECT_TRUE(line->autoFillBackground());
        // The bracket lines must be green in all three colour groups, not just the active one.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(colour(line, group, QPalette::Window), green);
        }
    }
    auto* text = static_cast<QLabel*>(widgets[2]);
    EXPECT_EQ(text->text(), QStringLiteral("TB"));
    EXPECT_EQ(text->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    EXPECT_EQ(colour(text, QPalette::Inactive, QPalette::WindowText), green);
    EXPECT_EQ(colour(text, QPalette::Disabled, QPalette::WindowText), QColor(111, 110, 107));
}

TEST_F(MeterSectionFormTest, MeterWellImageHasItsShading)
{
    const QImage well(QStringLiteral(":/Editor/Images/meter_back.png"));
    ASSERT_EQ(well.size(), QSize(8, 100));
    // The body is 67 grey. Row 0 is 44, the darkest. Column 0 at 50 is darker than column 1 at 61.
    EXPECT_EQ(well.pixelColor(5, 50), QColor(67, 67, 67));
    EXPECT_EQ(well.pixelColor(7, 99), QColor(67, 67, 67));
    EXPECT_EQ(well.pixelColor(4, 0), QColor(44, 44, 44));
    EXPECT_EQ(well.pixelColor(0, 60), QColor(50, 50, 50));
    EXPECT_EQ(well.pixelColor(1, 60), QColor(61, 61, 61));
    // Rows 1 and 2 lie between the top row and the body.
    EXPECT_GT(well.pixelColor(5, 1).red(), 44);
    EXPECT_GT(well.pixelColor(5, 2).red(), well.pixelColor(5, 1).red());
    EXPECT_LT(well.pixelColor(5, 2).red(), 67);
    // The oscillator strips: transparent ground, the on frames in their blue and cyan.
    for (const char* name : {":/Editor/Images/btn_OSC.png", ":/Editor/Images/btn_PinkNoise.png"}) {
        const QImage strip{QString::fromLatin1(name)};
        EXPECT_EQ(strip.pixelColor(0, 0).alpha(), 0) << name;
        // A pixel counts when it is more than half opaque and its RGB matches, whatever its alpha.
        auto solid = [&](int x, int y, QRgb rgb) {
            const QColor c = strip.pixelColor(x, y);
            return c.alpha() > 128 && (c.rgb() & 0xffffff) == (rgb & 0xffffff);
        };
        bool blue = false, cyan = false;
        // Scans the whole 15 by 15 frame at y 45 (the fourth frame) for blue and the one at y 60
        // (the fifth) for cyan. One matching pixel in each is enough.
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 15; ++x) {
                blue = blue || solid(x, 45 + y, qRgb(0, 160, 233));
                cyan = cyan || solid(x, 60 + y, qRgb(0, 255, 255));
            }
        }
        EXPECT_TRUE(blue && cyan) << name;
    }
}

TEST_F(MeterSectionFormTest, BarsEndOnTheScaleLinesOfTheirLevels)
{
    build(2);
    const QList<MeterBar*>& bars = section->meterBars();
    ASSERT_EQ(bars.size(), 36);
    for (MeterBar* bar : bars) {
        // Each bar is inset 2 pixels inside its 8 by 100 well, leaving a 4 by 96 body.
        EXPECT_EQ(bar->geometry(), QRect(2, 2, 4, 96));
    }
    EXPECT_EQ(bars[32]->parentWidget(), section->ui()->m_pMonitorOutput33MeterBackground);
    EXPECT_EQ(bars[0]->parentWidget(), section->ui()->m_pMonitorOutput1MeterBackground);
    // Bar i gets the value of the i-th scale line, so each bar's top should land on that line's y.
    const int values[] = {121, 116, 111, 106, 96, 86};
    const int lines[] = {43, 54, 64, 74, 93, 107};
    for (int i = 0; i < 6; ++i) {
        bars[i]->setMeterValue(values[i]);
    }
    bars[33]->setMeterValue(121); // a fixed meter reads the same scale
    const QImage image = section->grab().toImage();
    const QColor yellow(255, 204, 0), green(38, 166, 91);
    // Returns the first row, scanning down from 25, whose pixel has either bar colour, or -1 if
    // the column never shows one.
    auto barTop = [&](int x) {
        for (int y = 25; y < 125; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c == yellow || c == green) {
                return y;
            }
        }
        return -1;
    };
    for (int i = 0; i < 6; ++i) {
        // Column x plus the well's offset of 27 plus 3 lands inside the bar's body. For example,
        // bar 0 is read at x 68.
        const int x = 38 + 37 * i + 27 + 3;
        EXPECT_EQ(barTop(x), lines[i]) << values[i];
        // Bars whose value is 106 or more are yellow at their top and the rest green. Every bar is
        // green at row 122, near its foot.
        EXPECT_EQ(image.pixelColor(x, lines[i]), values[i] >= 106 ? yellow : green) << values[i];
        EXPECT_EQ(image.pixelColor(x, 122), green) << values[i];
    }
    // The well at section x 1269 holds the fixed meter set to 121, and it must reach the same -5
    // line at 43 as column bar 0.
    EXPECT_EQ(barTop(1269 + 3), 43);
}

} // namespace
