// The meter section's reactions to its parameters: column placeholders and group headers (the worked
// example and the edges), solo/mute presentation, the oscillator image (also as read at construction),
// talkback brackets, the sample-rate rule, placement by the meter order, notifications from another thread,
// and the registrations it leaves.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <thread>

#include "AbstractController.h"
#include "ColorPushButtonController.h"
#include "MeterBar.h"
#include "MeterFixture.h"
#include "MeterTalkbackLabel.h"
#include "PushButtonController.h"
#include "TextLabelController.h"
#include "ui_MeterSection.h"

namespace {

using namespace MeterMemory;
using Header = MeterSection::Header;

// Drives a TestMeterSection through the fixture's memory and reads back what it shows. Tests
// either set cells directly and then call notify, or call changeValue. They then check the
// section's placeholders, headers, buttons, images, widget parents and positions, and the pixels
// of a grabbed image. Most tests start from build, whose first argument the expectations treat as
// the main-monitor channel count. The oscillator and registration tests instead call define and
// construct the section themselves, so that the constructor reads the stored values. Changes made
// on another thread appear only after processEvents runs the queued work.
class MeterSectionTest : public MeterFixture
{
protected:
    // The placeholder a column's label falls back to; a label text of its own replaces what is
    // shown, but this still reports the placeholder.
    QString blank(int column) const { return section->outputLabels()[column]->blank(); }
    // Visibility relative to the section, so it holds whether or not the section window itself is
    // on screen.
    bool shown(const QWidget* w) const { return w->isVisibleTo(section.get()); }
    void setFormats(std::initializer_list<int> cues, std::initializer_list<int> stus)
    {
        // Each list is written from index 0, and cells past a list's end keep their earlier
        // values; the edge cases reset all eight first for that reason.
        int x = 0;
        for (int f : cues) {
            memory.cell(CueFormat, x++).value = f;
        }
        x = 0;
        for (int f : stus) {
            memory.cell(StuFormat, x++).value = f;
        }
        // A single notification on the first cue format is enough; the expectations show that the
        // STU columns are recomputed from it as well.
        memory.notify(CueFormat, 0, 0);
    }
};

// The pixel row 11, where header lines run and header boxes end.
QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST_F(MeterSectionTest, WorkedExampleNamesTheColumnsAndDrawsTheHeaders)
{
    build(2, true);
    setFormats({2, 1}, {2});
    // Two main, two Cue 1, one Cue 2 and two STU columns make 7, leaving 25 AUX columns to fill
    // the 32; the arg call pads the numbers to two digits.
    QStringList expected = {"Main Monitor 01", "Main Monitor 02", "Cue 1 - L", "Cue 1 - R",
                            "Cue 2 (Mono)",    "STU 1 - L",       "STU 1 - R"};
    for (int i = 1; i <= 25; ++i) {
        expected << QStringLiteral("AUX %1").arg(i, 2, 10, QLatin1Char('0'));
    }
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(blank(c), expected[c]) << c;
    }
    // Each header holds its text, first column, column count and whether a line is drawn.
    const QVector<Header> headers = section->headers();
    const QVector<Header> want = {{"Main Monitor", 0, 2, false},
                                  {"Cue 1", 2, 2, true},
                                  {"Cue 2", 4, 1, false},
                                  {"STU 1", 5, 2, true},
                                  {"AUX Out", 7, 25, true}};
    ASSERT_EQ(headers.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(headers[i] == want[i]) << want[i].text.toStdString();
    }

    // The painting: black boxes as wide as the text plus 4, centred over the group; lines only over groups
    // of two or more, from 37s + 42 to 37(s + count) + 36 on row 11.
    const QImage image = section->grab().toImage();
    // The expected box positions depend on measuring the text with the same 10-pixel font the
    // headers are drawn in.
    QFont small = section->font();
    small.setPixelSize(10);
    const QFontMetrics metrics(small);
    const QColor line(61, 61, 61);
    for (const Header& h : want) {
        const int w = metrics.horizontalAdvance(h.text);
        // For "Cue 1" at start 2 with count 2 and an assumed text width of 30: d = (74 - 10 - 30)
        // / 2 = 17, left = 133, right = 166, which spans 34 pixels, the width plus 4.
        const int d = (37 * h.count - 10 - w) / 2;
        const int left = 37 * h.start + 42 + d;
        const int right = 37 * h.start + 45 + d + w;
        EXPECT_EQ(at(image, left, 11), QColor(Qt::black)) << h.text.toStdString();
        EXPECT_EQ(at(image, right, 11), QColor(Qt::black)) << h.text.toStdString();
        // Rows 1 to 10 sit above the line row; a red channel above 60 there marks text drawn
        // inside the black box.
        bool text = false;
        for (int x = left; x <= right; ++x) {
            for (int y = 1; y < 11; ++y) {
                text = text || at(image, x, y).red() > 60;
            }
        }
        EXPECT_TRUE(text) << h.text.toStdString();
        if (h.line) {
            EXPECT_EQ(at(image, left - 1, 11), line) << h.text.toStdString();
            EXPECT_EQ(at(image, right + 1, 11), line) << h.text.toStdString();
            EXPECT_EQ(at(image, 37 * h.start + 42, 11), line) << h.text.toStdString();
            // The line ends at 37(s + count) + 36 and the next pixel is off the line, so adjacent
            // group lines stay apart.
            EXPECT_EQ(at(image, 37 * (h.start + h.count) + 36, 11), line) << h.text.toStdString();
            EXPECT_NE(at(image, 37 * (h.start + h.count) + 37, 11), line) << h.text.toStdString();
        } else {
            EXPECT_NE(at(image, left - 1, 11), line) << h.text.toStdString();
        }
    }

    // A label text of its own replaces the placeholder.
    memory.cell(OutLabel, 3).text = "Desk R";
    memory.notify(OutLabel, 3, 0);
    // string() returns what the label shows, so the cell's own text now wins over the "Cue 1 - R"
    // placeholder.
    EXPECT_EQ(section->outputLabels()[3]->string(), QStringLiteral("Desk R"));
}

TEST_F(MeterSectionTest, PlaceholderAndHeaderEdges)
{
    // One layout to check: n is the main format, fs the sample-rate value, then cue and STU
    // formats, expected placeholders by column, and the full header list.
    struct Case
    {
        const char* what;
        int n, fs;
        std::initializer_list<int> cues, stus;
        std::vector<std::pair<int, const char*>> names; // column, placeholder
        QVector<Header> headers;
    } cases[] = {
        {"no main monitor", 0, 0, {}, {}, {{0, "AUX 01"}, {31, "AUX 32"}}, {{"AUX Out", 0, 32, true}}},
        {"one channel",
         1,
         0,
         {1},
         {},
         {{0, "Main Monitor 01"}, {1, "Cue 1 (Mono)"}, {2, "AUX 01"}},
         {{"Main", 0, 1, false}, {"Cue 1", 1, 1, false}, {"AUX Out", 2, 30, true}}},
        {"above 32", 33, 0, {2}, {}, {{31, "Main Monitor 32"}}, {{"Main Monitor Out", 0, 33, true}}},
        {"stereo cut at the last column",
         31,
         0,
         {2, 2},
         {},
         {{30, "Main Monitor 31"}, {31, "Cue 1 - L"}},
         {{"Main Monitor Out", 0, 31, true}, {"Cue 1", 31, 1, false}}},
        {"one column left",
         30,
         0,
         {0, 0, 0, 1},
         {},
         {{30, "Cue 4 (Mono)"}, {31, "AUX 01"}},
         {{"Main Monitor Out", 0, 30, true}, {"Cue 4", 30, 1, false}, {"AUX", 31, 1, false}}},
        {"high rate: 16 columns",
         10,
         4,
         {2, 2},
         {2},
         {{14, "STU 1 - L"}, {16, "AUX 01"}},
         {{"Main Monitor Out", 0, 10, true},
          {"Cue 1", 10, 2, true},
          {"Cue 2", 12, 2, true},
          {"STU 1", 14, 2, true}}},
        {"high rate: the cue is cut",
         15,
         5,
         {2},
         {1},
         {{15, "Cue 1 - L"}},
         {{"Main Monitor Out", 0, 15, true}, {"Cue 1", 15, 1, false}}},
        {"negative formats take nothing",
         2,
         0,
         {-1, -1},
         {-1},
         {{2, "AUX 01"}},
         {{"Main Monitor", 0, 2, false}, {"AUX Out", 2, 30, true}}},
    };
    build(2);
    // Raises the main format's maximum ahead of the "above 32" case, which stores 33.
    memory.cell(MainFormat).maximum = 40;
    for (const Case& c : cases) {
        for (int x = 0; x < 8; ++x) {
            memory.cell(CueFormat, x).value = 0;
            memory.cell(StuFormat, x).value = 0;
            // Resetting every cue and STU cell each round keeps one case's formats from leaking
            // into the next, since setFormats writes only its list's length.
            memory.cell(CueFormat, x).minimum = memory.cell(StuFormat, x).minimum = -1;
            memory.cell(CueFormat, x).maximum = memory.cell(StuFormat, x).maximum = 7;
        }
        // The values 4 and 5 give the 16-column high-rate layouts seen in the last cases.
        memory.cell(Fs).value = c.fs;
        memory.cell(MainFormat).value = c.n;
        setFormats(c.cues, c.stus);
        for (const auto& [column, name] : c.names) {
            EXPECT_EQ(blank(column), QLatin1String(name)) << c.what << " column " << column;
        }
        const QVector<Header> headers = section->headers();
        EXPECT_EQ(headers.size(), c.headers.size()) << c.what;
        for (int i = 0; i < qMin(headers.size(), c.headers.size()); ++i) {
            EXPECT_TRUE(headers[i] == c.headers[i]) << c.what << ": " << headers[i].text.toStdString() << " "
                                                    << headers[i].start << " " << headers[i].count;
        }
        // A solo/mute button shows only for main-monitor columns, so with n = 33 all 32 are shown
        // and with n = 0 none are.
        for (int k = 0; k < 32; ++k) {
            EXPECT_EQ(shown(section->soloMuteButtons()[k]), k < c.n) << c.what << " button " << k;
        }
    }
}

TEST_F(MeterSectionTest, HeadersRepaintAtOnceWhenTheFormatsChange)
{
    build(2, true);
    // The header strip must be exposed before the spy runs, or no paint events would arrive to
    // count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    processEvents();
    struct PaintSpy : QObject
    {
        int headerPaints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint &&
                static_cast<QPaintEvent*>(e)->region().intersects(QRect(0, 0, 1360, 12))) {
                ++headerPaints;
            }
            // Returning false lets each paint event continue to the section.
            return false;
        }
    } spy;
    section->installEventFilter(&spy);
    for (const auto& [address, x, value] :
         {std::tuple{MainFormat, 0, 5}, std::tuple{CueFormat, 3, 1}, std::tuple{StuFormat, 7, 2}}) {
        // The count is cleared for each change, so each format address must cause its own repaint.
        spy.headerPaints = 0;
        memory.changeValue(address, x, 0, value);
        EXPECT_TRUE(waitFor([&] { return spy.headerPaints > 0; })) << address;
    }
    section->removeEventFilter(&spy);
}

TEST_F(MeterSectionTest, SoloMuteModeRelabelsEveryButton)
{
    build(3);
    auto check = [&](const char* text, const char* tip, QColor colour) {
        for (ColorPushButtonController* b : section->soloMuteButtons()) {
            EXPECT_EQ(b->text(), QLatin1String(text));
            EXPECT_EQ(b->toolTip(), QLatin1String(tip));
            // The highlight colour must match in every palette group, not just the active one.
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_EQ(b->palette().color(group, QPalette::Highlight), colour);
            }
        }
    };
    check("S", "SOLO", QColor(1, 152, 117));
    memory.changeValue(SoloMode, 0, 0, 1);
    check("M", "MUTE", QColor(229, 185, 6));
    // The raised maximum lets the unknown mode 2 be stored, and the labels must keep the last
    // known mode.
    memory.cell(SoloMode).maximum = 5;
    memory.changeValue(SoloMode, 0, 0, 2); // unknown: nothing changes
    check("M", "MUTE", QColor(229, 185, 6));
    memory.changeValue(SoloMode, 0, 0, 0);
    check("S", "SOLO", QColor(1, 152, 117));
    // The buttons edit their own switches; the mode group its mode.
    section->soloMuteButtons()[1]->click();
    EXPECT_EQ(memory.cell(SoloOn, 1).value, 1);
    section->ui()->m_pMuteButton->click();
    // The mode write reaches the buttons through the event loop, so events are processed before
    // checking the relabel.
    processEvents();
    EXPECT_EQ(memory.cell(SoloMode).value, 1);
    EXPECT_EQ(section->soloMuteButtons()[0]->text(), QStringLiteral("M"));
}

TEST_F(MeterSectionTest, OscillatorSourceAbove4ShowsPinkNoise)
{
    MeterMemory::define(memory, 2);
    memory.cell(OscSource).value = 6;
    section = std::make_unique<TestMeterSection>(&memory, nullptr);
    // Both images are converted to the format the button images are converted to, so equality
    // compares pixels and not storage formats.
    const QImage sine = QImage(QStringLiteral(":/Editor/Images/btn_OSC.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pink = QImage(QStringLiteral(":/Editor/Images/btn_PinkNoise.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_NE(sine, pink);
    auto showsPink = [&]() {
        int pinkCount = 0;
        for (PushButtonController* b : section->oscillatorButtons()) {
            const QImage shown = b->pixmaps().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(shown == pink || shown == sine);
            pinkCount += shown == pink ? 1 : 0;
        }
        // All 32 oscillator buttons must show the same image, never a mix.
        EXPECT_TRUE(pinkCount == 0 || pinkCount == 32);
        return pinkCount == 32;
    };
    EXPECT_TRUE(section->isPinkNoise());
    EXPECT_TRUE(showsPink());
    // Sources up to 4 give the sine image and 5 upward give pink noise; the list ends on 3 to
    // check the switch back from pink.
    for (const auto& [source, pinkNoise] : {std::pair{0, false}, std::pair{4, false}, std::pair{5, true},
                                            std::pair{6, true}, std::pair{3, false}}) {
        memory.changeValue(OscSource, 0, 0, source);
        EXPECT_EQ(section->isPinkNoise(), pinkNoise) << source;
        EXPECT_EQ(showsPink(), pinkNoise) << source;
    }
}

// The image comes from the source read at construction: 4 is the last sine value, 5 the first pink noise.
TEST_F(MeterSectionTest, OscillatorImageAtConstructionFollowsTheStoredSource)
{
    MeterMemory::define(memory, 2);
    const QImage sine = QImage(QStringLiteral(":/Editor/Images/btn_OSC.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pink = QImage(QStringLiteral(":/Editor/Images/btn_PinkNoise.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_NE(sine, pink);
    for (const auto& [source, pinkNoise] : {std::pair{4, false}, std::pair{5, true}}) {
        memory.cell(OscSource).value = source;
        section = std::make_unique<TestMeterSection>(&memory, nullptr);
        EXPECT_EQ(section->isPinkNoise(), pinkNoise) << source;
        for (PushButtonController* b : section->oscillatorButtons()) {
            const QImage shown = b->pixmaps().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(shown == (pinkNoise ? pink : sine)) << source << " " << b->objectName().toStdString();
        }
        // Destroying the section before the next one is built keeps only one section registered
        // with the memory at a time.
        section.reset();
    }
}

TEST_F(MeterSectionTest, TalkbackBracketsFollowTheirOutputs)
{
    build(4, true);
    const QList<MeterTalkbackLabel*>& labels = section->talkbackLabels();
    ASSERT_EQ(labels.size(), 32);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(labels[k]->parentWidget(), section->monitorOutputs()[k]);
        // Each bracket sits inside its own output column at the same local rectangle.
        EXPECT_EQ(labels[k]->geometry(), QRect(10, 0, 26, 113));
        EXPECT_FALSE(shown(labels[k]));
    }
    // Any non-zero talkback value shows the bracket, whether 1, 63 or 17.
    for (const auto& [k, value] : {std::pair{0, 1}, std::pair{5, 63}, std::pair{31, 17}}) {
        memory.changeValue(Talkback, k, 0, value);
        EXPECT_TRUE(shown(labels[k])) << k;
    }
    memory.changeValue(Talkback, 5, 0, 0);
    EXPECT_FALSE(shown(labels[5]));
    // Outputs beyond the 32nd change nothing.
    memory.notify(Talkback, 32, 0);
    EXPECT_TRUE(shown(labels[0]));

    // The bracket moves with its column, and a column hidden at a high rate shows it again when it returns.
    memory.cell(MeterOrder, 0).value = 2;
    memory.cell(MeterOrder, 2).value = 0;
    memory.notify(MeterOrder, 0, 0);
    // Swapping order entries 0 and 2 puts column 0 at position 2: x = 38 + 74 + 10 = 122, and y =
    // 12 from the column top.
    EXPECT_EQ(labels[0]->mapTo(section.get(), QPoint()), QPoint(38 + 37 * 2 + 10, 12));
    memory.changeValue(Fs, 0, 0, 4);
    memory.changeValue(Talkback, 20, 0, 3);
    // Column 20 is hidden at rate 4, so its bracket is not visible even though its talkback is now
    // on.
    EXPECT_FALSE(labels[20]->isVisible());
    memory.changeValue(Fs, 0, 0, 2);
    EXPECT_TRUE(labels[20]->isVisible());
}

TEST_F(MeterSectionTest, HighSampleRatesRetireTheUpperSixteenColumns)
{
    build(2, true);
    for (const auto& [fs, upper] : {std::pair{4, false}, std::pair{5, false}, std::pair{3, true},
                                    std::pair{0, true}, std::pair{4, false}}) {
        memory.changeValue(Fs, 0, 0, fs);
        for (int c = 0; c < 32; ++c) {
            EXPECT_EQ(shown(section->monitorOutputs()[c]), c < 16 || upper) << fs << " " << c;
        }
        // With two main-monitor columns, the AUX group has the rest: 30 of 32, or 14 of 16.
        EXPECT_EQ(section->headers().last().count, upper ? 30 : 14) << fs;
    }
}

TEST_F(MeterSectionTest, ColumnsStandWhereTheMeterOrderPutsThem)
{
    build(4);
    for (int c = 0; c < 32; ++c) {
        // By default column c stands at x = 38 + 37c, with y = 12 below the header strip.
        EXPECT_EQ(section->monitorOutputs()[c]->pos(), QPoint(38 + 37 * c, 12)) << c;
    }
    // Position p takes column order[p], so column 2 moves to the front and column 0 to position 1.
    const int order[] = {2, 0, 3, 1};
    for (int p = 0; p < 4; ++p) {
        memory.cell(MeterOrder, p).value = order[p];
    }
    memory.cell(MeterOrder, 6).value = 9; // beyond n: ignored, column 6 stays at position 6
    // A notification on any one entry makes the section reread the whole order.
    memory.notify(MeterOrder, 1, 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(positionOf(section->monitorOutputs()[order[p]]), p) << p;
    }
    EXPECT_EQ(positionOf(section->monitorOutputs()[6]), 6);
    EXPECT_EQ(positionOf(section->monitorOutputs()[9]), 9);
    // An entry outside 0..n-1 moves nothing.
    memory.cell(MeterOrder, 0).value = 7;
    memory.notify(MeterOrder, 0, 0);
    // The invalid entry moves nothing, so column 2 keeps position 0 and column 7 stays at 7.
    EXPECT_EQ(positionOf(section->monitorOutputs()[2]), 0);
    EXPECT_EQ(positionOf(section->monitorOutputs()[7]), 7);
}

TEST_F(MeterSectionTest, NotificationsFromTheDeviceTaskArriveQueued)
{
    build(2);
    std::thread([&] {
        memory.changeValue(SoloMode, 0, 0, 1);
        memory.changeValue(Talkback, 3, 0, 1);
        memory.changeValue(MainFormat, 0, 0, 5);
    }).join();
    // Nothing has changed yet, because changes from another thread are queued for the GUI thread.
    EXPECT_EQ(section->soloMuteButtons()[0]->text(), QStringLiteral("S"));
    EXPECT_FALSE(shown(section->talkbackLabels()[3]));
    processEvents();
    EXPECT_EQ(section->soloMuteButtons()[0]->text(), QStringLiteral("M"));
    EXPECT_TRUE(shown(section->talkbackLabels()[3]));
    // A main format of 5 makes column 4 the fifth main-monitor placeholder.
    EXPECT_EQ(blank(4), QStringLiteral("Main Monitor 05"));
}

TEST_F(MeterSectionTest, ShowingValuesWritesNothingAndEveryRegistrationIsUndone)
{
    MeterMemory::define(memory, 3);
    memory.cell(SoloMode).value = 1;
    memory.cell(OscSource).value = 5;
    memory.cell(Talkback, 2).value = 4;
    memory.cell(OscInt, 1).value = 1;
    memory.cell(SoloOn, 0).value = 1;
    // The log is cleared so that only writes and registrations made from construction onward
    // count.
    memory.clearLog();
    {
        TestMeterSection shownSection(&memory, nullptr);
        for (QWidget* child : shownSection.findChildren<QWidget*>()) {
            if (auto* control = dynamic_cast<AbstractController*>(child)) {
                // The controllers get the memory only after construction, so any write from
                // showing values would reach the log.
                control->setMemAPI(&memory);
            }
        }
        shownSection.show();
        memory.changeValue(Fs, 0, 0, 4);
        memory.changeValue(MainFormat, 0, 0, 2);
        processEvents();
        // Oscillator button 1 and solo button 0 show the stored OscInt and SoloOn values.
        EXPECT_TRUE(shownSection.oscillatorButtons()[1]->isChecked());
        EXPECT_TRUE(shownSection.soloMuteButtons()[0]->isChecked());
        // The number of registrations the section holds on the memory while it exists.
        EXPECT_EQ(memory.registrationCount(&shownSection), 2 + 64 + 1 + 1 + 16);
        EXPECT_TRUE(memory.writes().empty());
        // Clearing again leaves only what destruction does to be checked below.
        memory.clearLog();
    }
    EXPECT_TRUE(memory.writes().empty());
    // Leaving the scope destroys the section, which must withdraw every registration without
    // writing anything.
    EXPECT_TRUE(memory.registrations().empty());
}

} // namespace
