// The header widgets over the real memory: the shared palette helpers, the monitor input and strip rows,
// the output columns' roles, and the speaker input row's filter texts and lock look.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QValidator>

#include "AbstractMatrixModule.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorWindow.h"
#include "MatrixInWidget.h"
#include "MatrixOutWidget.h"
#include "MatrixTestSupport.h"
#include "MultiLineTextEditController.h"
#include "RecordingDeviceModel.h"
#include "SpeakerMatrixInWidget.h"
#include "TextEditController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"

namespace {

// These are the three groups each palette helper must fill. Checking only Active would miss a
// colour that changes when the window loses focus or the widget is disabled.
const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// QColor::name gives lower-case "#rrggbb", so results compare directly with the table strings.
QString colour(const QWidget* w, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return w->palette().color(group, role).name();
}

class MatrixHeaderTest : public MatrixTest
{
protected:
    void SetUp() override
    {
        MatrixTest::SetUp();
        m_parent = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // The parent and the widgets it owns are destroyed before the base fixture's own teardown
        // runs.
        m_parent.reset();
        MatrixTest::TearDown();
    }
    std::unique_ptr<QWidget> m_parent;
};

TEST_F(MatrixHeaderTest, PaletteHelpersSetEveryColourGroup)
{
    const QStringList table = {"#333333", "#cccccc", "#ffffff", "#999999", "#666666", "#019875", "#000000"};
    // The first seven entries of g_matrixHeaderColorTable must hold these colours, in this order.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(QString::fromLatin1(g_matrixHeaderColorTable[i]), table[i]);
    }
    AbstractMatrixModule module(m_parent.get(), m_memory.get());
    QPushButton button;
    // setButtonPallet must set text, button, highlight and highlighted-text colours in every group
    // alike.
    module.setButtonPallet(&button);
    for (QPalette::ColorGroup group : kGroups) {
        EXPECT_EQ(colour(&button, QPalette::ButtonText, group), "#ffffff");
        EXPECT_EQ(colour(&button, QPalette::Button, group), "#666666");
        EXPECT_EQ(colour(&button, QPalette::Highlight, group), "#019875");
        EXPECT_EQ(colour(&button, QPalette::HighlightedText, group), "#ffffff");
    }
    // Each later call replaces only its own roles: the Ex text colour survives the background
    // call, and the highlight from setButtonPallet survives both.
    module.setButtonPalletEx(&button, "#999999", "#000000");
    module.setBackGroundButtonPallet(&button, "#123456");
    EXPECT_EQ(colour(&button, QPalette::ButtonText, QPalette::Disabled), "#999999");
    EXPECT_EQ(colour(&button, QPalette::Button, QPalette::Inactive), "#123456");
    EXPECT_EQ(colour(&button, QPalette::Highlight), "#019875");

    QLabel label;
    AbstractMatrixModule::setPallet(&label, "#999999", "#000000");
    const QPalette before = label.palette();
    module.setBackGroundPallet(&label, "#023e40");
    EXPECT_EQ(colour(&label, QPalette::WindowText, QPalette::Disabled), "#999999");
    EXPECT_EQ(colour(&label, QPalette::Window, QPalette::Disabled), "#023e40");
    // A black background restores the palette held before the first background call; the test
    // compares the whole palette against that copy.
    module.setBackGroundPallet(&label, "#000000");
    EXPECT_EQ(label.palette(), before);

    QFont bold = label.font();
    bold.setBold(true);
    bold.setPointSize(12);
    label.setFont(bold);
    // setFontSize forces 8 points but keeps bold and the family of the font the label already had.
    AbstractMatrixModule::setFontSize(&label);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 8);
    EXPECT_EQ(label.font().family(), bold.family());
}

TEST_F(MatrixHeaderTest, MonitorInputRowCellsSourceAndType)
{
    // Rows are 16 pixels high and placed 17 apart, so row 3 starts at y 51 and row 4 at y 68.
    MatrixInWidget row(3, QRect(0, 51, 402, 16), m_parent.get(), m_memory.get());
    MatrixInWidget other(4, QRect(0, 68, 402, 16), m_parent.get(), m_memory.get());
    EXPECT_EQ(row.geometry(), QRect(0, 51, 402, 16));
    struct Cell
    {
        const QWidget* widget;
        QRect rect;
    } cells[] = {
        {row.numberLabel(), {0, 0, 19, 16}},   {row.sourceButton(), {20, 0, 128, 16}},
        {row.typeLabel(), {149, 0, 49, 16}},   {row.channelNumberLabel(), {199, 0, 24, 16}},
        {row.labelField(), {224, 0, 128, 16}}, {row.trimField(), {353, 0, 49, 16}},
    };
    // The cells leave a one-pixel gap between neighbours: 0–18, 20–147, 149–197 and so on, ending
    // with the trim field at 353 plus 49 = 402.
    for (const Cell& c : cells) {
        EXPECT_EQ(c.widget->geometry(), c.rect) << c.widget->metaObject()->className();
        EXPECT_EQ(c.widget->font().pointSize(), 8) << c.widget->metaObject()->className();
        EXPECT_TRUE(c.widget->autoFillBackground()) << c.widget->metaObject()->className();
    }
    // The number label shows the index plus one.
    EXPECT_EQ(row.numberLabel()->text(), "4");
    EXPECT_EQ(colour(row.numberLabel(), QPalette::Window), "#cccccc");
    EXPECT_EQ(row.trimField()->address(), addr("MonMtrxMatrxinTrim"));
    // The trim field is bound to MonMtrxMatrxinTrim at the row's own index as x.
    EXPECT_EQ(row.trimField()->addressX(), 3);
    EXPECT_EQ(row.trimField()->suffix(), "dB");

    // Only the row's own input renames its source button.
    EXPECT_EQ(row.sourceButton()->text(), "---");
    set("MonMtrxMtrxInInPatch", 3, 0, 1);
    // Patching input 3 renames row 3's source button only; row 4 keeps "---".
    EXPECT_NE(row.sourceButton()->text(), "---");
    EXPECT_EQ(other.sourceButton()->text(), "---");

    // The cases run in order, and each depends on the state the one before left. "---" clears the
    // number, disables the label field and blacks its background. "Cue" and "Monitor" enable it on
    // grey. The lower-case "monitor" changes neither, so the field keeps the Cue state while the
    // number still shows 5.
    struct Type
    {
        const char* type;
        int no;
        const char* number;
        bool enabled;
        const char* back;
    } types[] = {
        {"---", 0, "", false, "#000000"},     {"Cue", 3, "3", true, "#666666"},
        {"monitor", 5, "5", true, "#666666"}, // neither "Monitor" nor "Cue": the field stays as it was
        {"---", 2, "2", false, "#000000"},    {"Monitor", 1, "1", true, "#666666"},
    };
    for (const Type& t : types) {
        row.updateMonitorInTypeAndNo(QString::fromLatin1(t.type), t.no);
        EXPECT_EQ(row.typeLabel()->string(), t.type);
        EXPECT_EQ(row.channelNumberLabel()->text(), t.number) << t.type;
        EXPECT_EQ(row.labelField()->isEnabled(), t.enabled) << t.type;
        EXPECT_EQ(colour(row.labelField(), QPalette::Window), t.back) << t.type;
        // The label text stays white whatever the type.
        EXPECT_EQ(colour(row.labelField(), QPalette::WindowText), "#ffffff") << t.type;
    }
    // The label field is never bound to memory.
    EXPECT_FALSE(row.labelField()->isBound());

    // The label validator against the rule: up to 17 characters of space, "!" to "~" and line feed.
    const QRegularExpression rule(QStringLiteral("\\A[ !-~\\n]{0,17}\\z"));
    // The validator must agree with the rule for each sample, including exactly 17 against 18
    // characters, a non-ASCII letter, a tab and a trailing line feed. \A and \z make the whole
    // text match or fail.
    for (const QString& text : {QString(), QString(17, 'a'), QString(18, 'a'), QStringLiteral("Mix\nLeft"),
                                QStringLiteral("caf\u00e9"), QStringLiteral("tab\t"), QStringLiteral("~ !"),
                                QStringLiteral("end\n"), QStringLiteral("$")}) {
        QString copy = text;
        int pos = 0;
        // Only Acceptable counts as accepted; an Intermediate result counts as refused.
        const bool accepted = row.labelValidator()->validate(copy, pos) == QValidator::Acceptable;
        EXPECT_EQ(accepted, rule.match(text).hasMatch()) << text.toStdString();
    }
}

TEST_F(MatrixHeaderTest, StripRowShowsTheChannelNameAndTrim)
{
    // A strip row is placed at y 544, which is 32 × 17, the slot below 32 input rows.
    MatrixChStripWidget row(2, QRect(0, 544, 402, 16), m_parent.get(), m_memory.get());
    EXPECT_EQ(row.numberCell()->geometry(), QRect(0, 0, 20, 16));
    EXPECT_EQ(colour(row.numberCell(), QPalette::Window), "#000000");
    EXPECT_EQ(row.nameLabel()->geometry(), QRect(20, 0, 332, 16));
    EXPECT_EQ(row.trimField()->geometry(), QRect(353, 0, 49, 16));
    EXPECT_EQ(row.trimField()->address(), addr("MonMtrxStripTrim"));
    EXPECT_EQ(row.trimField()->addressX(), 2);
    // The name label follows ChProcInName only at its own index, 2; writing channel 1 leaves
    // "Vocal" in place.
    m_memory->setString(addr("ChProcInName"), 2, 0, "Vocal");
    EXPECT_EQ(row.nameLabel()->string(), "Vocal");
    m_memory->setString(addr("ChProcInName"), 1, 0, "Bass");
    EXPECT_EQ(row.nameLabel()->string(), "Vocal");
}

TEST_F(MatrixHeaderTest, OutputColumnRolesAreFixedByTheRateAtConstruction)
{
    struct Role
    {
        int fs, index;
        const char* label; // nullptr: a monitor matrix output, labelled by the view
        const char* address; // nullptr: unbound
        int x;
    } roles[] = {
        {1, 0, nullptr, "MonProcMainMonChAtt", 0},
        {1, 31, nullptr, "MonProcMainMonChAtt", 31},
        {1, 32, "Downmix L", "MonProcDownMixChAtt", 0},
        {1, 33, "Downmix R", "MonProcDownMixChAtt", 0},
        {1, 34, "Headphone L", nullptr, 0},
        {1, 35, "Headphone R", nullptr, 0},
        {4, 15, nullptr, "MonProcMainMonChAtt", 15},
        {4, 16, "Downmix L", "MonProcDownMixChAtt", 0},
        {4, 18, "Headphone L", nullptr, 0},
        {4, 19, "Headphone R", nullptr, 0},
        {4, 20, "Headphone L", nullptr, 0},
    };
    // The rate is written before each column is built, and the role checks show which columns are
    // downmix, headphone or main monitor at that rate. At rate 1, columns 0–31 bind to
    // MonProcMainMonChAtt with x equal to the index. Columns 32 and 33 share x 0 of the downmix
    // address, and 34 and 35 are unbound. At rate 4 the downmix starts at 16, and 18 to 20 are
    // headphone columns.
    for (const Role& r : roles) {
        set("DevFsInfo", 0, 0, r.fs);
        MatrixOutWidget column(r.index, QRect(r.index * 25, 0, 24, 160), m_parent.get(), m_memory.get());
        const std::string where = std::to_string(r.fs) + "/" + std::to_string(r.index);
        EXPECT_EQ(column.numberLabel()->text(), QString::number(r.index + 1)) << where;
        EXPECT_EQ(column.numberLabel()->geometry(), QRect(0, 144, 24, 16)) << where;
        EXPECT_EQ(column.outputLabel()->geometry(), QRect(0, 34, 24, 109)) << where;
        EXPECT_EQ(column.outputLabel()->orientation(), Qt::Vertical) << where;
        EXPECT_EQ(column.levelField()->geometry(), QRect(0, 0, 24, 33)) << where;
        if (r.label != nullptr) {
            EXPECT_EQ(column.outputLabel()->string(), r.label) << where;
        }
        // A bound level field is enabled on a grey background.
        if (r.address != nullptr) {
            EXPECT_EQ(column.levelField()->address(), addr(r.address)) << where;
            EXPECT_EQ(column.levelField()->addressX(), r.x) << where;
            EXPECT_TRUE(column.levelField()->isEnabled()) << where;
            EXPECT_EQ(colour(column.levelField(), QPalette::Window), "#666666") << where;
        } else {
            // An unbound level field is disabled with black text on black, so nothing in it is
            // readable.
            EXPECT_FALSE(column.levelField()->isBound()) << where;
            EXPECT_FALSE(column.levelField()->isEnabled()) << where;
            EXPECT_EQ(colour(column.levelField(), QPalette::Window), "#000000") << where;
            EXPECT_EQ(colour(column.levelField(), QPalette::WindowText), "#000000") << where;
        }
    }
    set("DevFsInfo", 0, 0, 1);
    // Both downmix columns read x 0 of the same address, so writing -35 shows the same text in
    // each.
    MatrixOutWidget left(32, QRect(800, 0, 24, 160), m_parent.get(), m_memory.get());
    MatrixOutWidget right(33, QRect(825, 0, 24, 160), m_parent.get(), m_memory.get());
    set("MonProcDownMixChAtt", 0, 0, -35);
    EXPECT_EQ(left.levelField()->string(), right.levelField()->string());
    EXPECT_EQ(left.levelField()->value(), -35);

    MatrixOutWidget five(5, QRect(125, 0, 24, 160), m_parent.get(), m_memory.get());
    // setIndexLabel takes a zero-based index and shows it plus one.
    five.setIndexLabel(16);
    EXPECT_EQ(five.numberLabel()->text(), "17");
    const QPalette look = five.outputLabel()->palette();
    five.setOutputLabelBackGroundColor("#023e40");
    EXPECT_EQ(colour(five.outputLabel(), QPalette::Window, QPalette::Disabled), "#023e40");
    EXPECT_EQ(colour(five.outputLabel(), QPalette::WindowText), "#999999");
    // As with the module helper, black as a background colour puts back the palette held before.
    five.setOutputLabelBackGroundColor("#000000");
    EXPECT_EQ(five.outputLabel()->palette(), look);
    five.updateOutputLabel();
    EXPECT_FALSE(five.outputLabel()->string().isEmpty());
}

// The image is three 16-pixel frames stacked into 128 by 48. The seven-pixel chevron at x 117 to
// 123, rows 6 to 9, is #cccccc in frame 0 and #ffffff in frame 1. Frame 2 and every pixel outside
// the chevron must be fully transparent.
TEST_F(MatrixHeaderTest, PullDownImageHoldsTheChevronInTwoOfThreeFrames)
{
    EditorImages::initialize();
    const QImage image(QStringLiteral(":/Editor/Images/pulldown_128x16.png"));
    ASSERT_EQ(image.size(), QSize(128, 48));
    const QSet<QPair<int, int>> chevron = {{117, 6}, {123, 6}, {118, 7}, {122, 7},
                                           {119, 8}, {121, 8}, {120, 9}};
    const QColor colours[] = {QColor("#cccccc"), QColor("#ffffff")};
    for (int frame = 0; frame < 3; ++frame) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 128; ++x) {
                const QColor pixel = image.pixelColor(x, frame * 16 + y);
                if (frame < 2 && chevron.contains({x, y})) {
                    EXPECT_EQ(pixel, colours[frame]) << frame << " " << x << "," << y;
                } else {
                    EXPECT_EQ(pixel.alpha(), 0) << frame << " " << x << "," << y;
                }
            }
        }
    }
}

class SpeakerInputRowTest : public MatrixHeaderTest
{
protected:
    // Each row sits at y index × 17. The window is passed as well, and the lock tests below change
    // the user type through it.
    std::unique_ptr<SpeakerMatrixInWidget> makeRow(int index)
    {
        return std::make_unique<SpeakerMatrixInWidget>(index, QRect(0, index * 17, 426, 16), m_parent.get(),
                                                       m_window.get(), m_memory.get());
    }
};

TEST_F(SpeakerInputRowTest, FilterTextsFollowTypeMethodAndFallBack)
{
    struct Case
    {
        const char* name;
        // These fields mirror the memory values set in the loop: change is ChangeIIR, temp is
        // TempIir, link is the talkback link, and dest is talkback destination 6.
        int type, method, filterType, lfeType, lpfFreq, hpfSlope, lpfSlope, change, temp, link, dest;
        const char* methodText;
        const char* filterText;
        const char* colour;
    } cases[] = {
        {"no type", 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, "", "", "#999999"},
        {"monitor HPF IIR", 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, "IIR", "HPF 80Hz(24dB/Butt)", "#999999"},
        {"monitor HPF FIR", 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, "FIR", "HPF 80Hz", "#999999"},
        {"FIR, temporary IIR", 1, 1, 0, 0, 0, 2, 0, 1, 1, 0, 0, "IIR", "HPF 80Hz(24dB/Butt)", "#ff9900"},
        {"FIR, talkback on", 1, 1, 0, 0, 0, 2, 0, 1, 0, 1, 1, "IIR", "HPF 80Hz(24dB/Butt)", "#ff9900"},
        {"FIR, link without talkback", 1, 1, 0, 0, 0, 2, 0, 1, 0, 1, 0, "FIR", "HPF 80Hz", "#999999"},
        {"FIR without fall-back", 1, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, "FIR", "HPF 80Hz", "#999999"},
        {"monitor LPF IIR", 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, "IIR", "LPF 80Hz(24dB/Link)", "#999999"},
        {"monitor THRU", 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, "IIR", "", "#999999"},
        {"LFE 120 Hz", 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, "IIR", "LPF 120Hz(48dB/Butt)", "#999999"},
        {"LFE 80 Hz", 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "IIR", "LPF 80Hz(24dB/Link)", "#999999"},
        {"LFE FIR", 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, "FIR", "LPF 80Hz", "#999999"},
        {"LFE THRU", 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, "IIR", "", "#999999"},
    };
    // The live row is built before any case and must follow each change. The fresh row is built
    // after, and both must show the same texts and colours.
    auto live = makeRow(5);
    for (const Case& c : cases) {
        set("SpProcMtrxInFilterMethod", 5, 0, c.method);
        set("SpProcMtrxInFilterType", 5, 0, c.filterType);
        set("SpProcMtrxInFilterTypeLfe", 5, 0, c.lfeType);
        set("SpProcMtrxInFilterLpfFreq", 5, 0, c.lpfFreq);
        set("SpProcMtrxInFilterHpfSlope", 5, 0, c.hpfSlope);
        set("SpProcMtrxInFilterLpfSlope", 5, 0, c.lpfSlope);
        set("SpProcMtrxInFilterChangeIIR", 5, 0, c.change);
        set("SpProcMtrxInFilterTempIir", 0, 0, c.temp);
        set("ComProcTbSpfLink", 0, 0, c.link);
        // Only destination 6 takes the case's value; every other destination is cleared so earlier
        // cases leave nothing behind.
        for (int d = 0; d < 8; ++d) {
            set("ComProcTbDestOnForGui", d, 0, d == 6 ? c.dest : 0);
        }
        set("SpProcMtrxInType", 5, 0, c.type);
        auto fresh = makeRow(5);
        // By the table, a FIR input shows IIR in #ff9900 only when ChangeIIR is set together with
        // TempIir, or with both the link and destination 6 on. The link alone, or TempIir without
        // ChangeIIR, keeps FIR in #999999.
        for (SpeakerMatrixInWidget* row : {live.get(), fresh.get()}) {
            const char* which = row == live.get() ? " (followed)" : " (built)";
            EXPECT_EQ(row->methodLabel()->string(), c.methodText) << c.name << which;
            EXPECT_EQ(row->filterLabel()->text(), c.filterText) << c.name << which;
            EXPECT_EQ(colour(row->methodLabel(), QPalette::WindowText), c.colour) << c.name << which;
            EXPECT_EQ(colour(row->filterLabel(), QPalette::WindowText), c.colour) << c.name << which;
        }
    }
}

// For an advanced user, a row of type 1 or 2 is locked: its source button and trim are disabled
// and drawn #999999 on black, while the highlight stays green. Row 3 has no type and stays free.
TEST_F(SpeakerInputRowTest, AdvancedUsersSeeMonitorAndLfeInputsLocked)
{
    set("SpProcMtrxInType", 2, 0, 1);
    auto row = makeRow(2);
    auto freeRow = makeRow(3);
    auto expectLook = [&](SpeakerMatrixInWidget* r, bool locked, const char* when) {
        EXPECT_EQ(r->sourceButton()->isEnabled(), !locked) << when;
        EXPECT_EQ(r->trimField()->isEnabled(), !locked) << when;
        EXPECT_EQ(colour(r->sourceButton(), QPalette::ButtonText), locked ? "#999999" : "#ffffff") << when;
        EXPECT_EQ(colour(r->sourceButton(), QPalette::Button), locked ? "#000000" : "#666666") << when;
        EXPECT_EQ(colour(r->sourceButton(), QPalette::Highlight), "#019875") << when;
        EXPECT_EQ(colour(r->trimField(), QPalette::WindowText), locked ? "#999999" : "#ffffff") << when;
        EXPECT_EQ(colour(r->trimField(), QPalette::Window), locked ? "#000000" : "#666666") << when;
    };
    expectLook(row.get(), false, "administrator");
    m_window->setUserType(EditorWindow::AdvancedUser);
    expectLook(row.get(), true, "after the user type changed");
    expectLook(freeRow.get(), false, "an input without type");
    // A row built after the user type changed must start locked, just like the row that followed
    // the change.
    auto built = makeRow(2);
    expectLook(built.get(), true, "built for an advanced user");
    set("SpProcMtrxInType", 2, 0, 0);
    // Clearing the type unlocks the row, setting type 2 locks it again, and switching back to
    // Administrator unlocks it whatever the type.
    expectLook(row.get(), false, "type cleared");
    set("SpProcMtrxInType", 2, 0, 2);
    expectLook(row.get(), true, "type LFE");
    m_window->setUserType(EditorWindow::Administrator);
    expectLook(row.get(), false, "administrator again");
}

} // namespace
