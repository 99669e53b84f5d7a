// The generated forms of the patch view and the input patch tab walked against tables of their widgets:
// classes, creation order, parents and geometry, palettes per section, fonts, texts and the bindings of the
// speaker matrix type cells; and the input patch tab's signals and slots as its meta-object lists them.
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>
#include <iterator>
#include <vector>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "GuiTest.h"
#include "InputPatchTab.h"
#include "QtPrint.h"
#include "TabButtonController.h"
#include "TextLabelController.h"
#include "ui_InputPatchTab.h"
#include "ui_PatchView.h"

namespace {

// Builds ordered tables of the widgets the generated input patch form should create, then checks
// the built form against them. inputPatchWidgets lays out each section left to right through
// matrixSection, stripRuns and rowY, so the table order matches creation order. walk flattens the
// built tree the same way, and the first test compares the two position by position: name, class,
// parent and geometry. The fixture builds a fresh tab in SetUp for every test, and its helpers w
// and matching find widgets by exact name or by anchored pattern. The other tests check palettes,
// fonts, texts, painting and the patch view form, and compare InputPatchTab's meta-object methods
// against a list in declaration order.
struct Expected
{
    QString name, cls, parent;
    QRect rect;
};

// Rows k of a column: on the tab from y 110, inside a container from y 1, at a pitch of 17.
int rowY(int k, int firstInContainer)
{
    // Rows before firstInContainer sit on the tab, and the rest restart at y 1 inside their
    // container. With firstInContainer 17, row 16 gives 110 + 17 * 15 = 365 and row 17 gives 1. A
    // firstInContainer beyond the last row, such as 99, keeps every row on the tab.
    return k < firstInContainer ? 110 + 17 * (k - 1) : 1 + 17 * (k - firstInContainer);
}

// A matrix section as its form lays it down: bar, title, headers, three runs of rows 1..16, the container
// with its bar, then the three runs of rows 17..32 inside it.
void matrixSection(std::vector<Expected>& out, const QString& stem, int barX, const char* typeClass,
                   int typeWidth, int containerWidth)
{
    // Each section yields 4 headers, 48 rows on the tab, the container and its bar, then 48 rows
    // in the container, giving 102 entries.
    const QString tab = QStringLiteral("InputPatchTab");
    const QString p = QStringLiteral("m_p") + stem;
    const QString box = p + "17To32";
    // Header x positions are offsets from the bar: the title starts 13 to its right, and the
    // Source and Type headers share the x of their columns below.
    out.push_back({p + "VerticalBar", "QWidget", tab, {barX, 59, 4, 322}});
    out.push_back({p + "Label", "QLabel", tab, {barX + 13, 56, 141, 16}});
    out.push_back({p + "SourceLabel", "QLabel", tab, {barX + 25, 93, 128, 16}});
    out.push_back({p + "TypeLabel", "QLabel", tab, {barX + 154, 93, typeWidth, 16}});
    for (int half = 0; half < 2; ++half) {
        const int first = half ? 17 : 1;
        const int dx = half ? 0 : barX; // children of the container keep the tab's columns
        const QString parent = half ? box : tab;
        if (half) {
            // The container and its bar are pushed before rows 17..32 because the form creates
            // them first, and walk descends into a container before moving on to its later
            // siblings.
            out.push_back({box, "QWidget", tab, {barX, 381, containerWidth, 272}});
            out.push_back({box + "VerticalBar", "QWidget", box, {0, 0, 4, 272}});
        }
        // Within each half, all 16 numbers come first, then all sources, then all types. A row's
        // three cells are not kept together, because that is the order the form creates them in.
        for (int k = first; k < first + 16; ++k) {
            out.push_back(
                {p + QString::number(k) + "Number", "QLabel", parent, {dx + 5, rowY(k, 17), 19, 16}});
        }
        for (int k = first; k < first + 16; ++k) {
            out.push_back({p + QString::number(k) + "Source",
                           "ColorPushButtonController",
                           parent,
                           {dx + 25, rowY(k, 17), 128, 16}});
        }
        for (int k = first; k < first + 16; ++k) {
            out.push_back(
                {p + QString::number(k) + "Type", typeClass, parent, {dx + 154, rowY(k, 17), typeWidth, 16}});
        }
    }
}

// Pushes four Number labels and then four Source buttons for one side. Names put the row before
// the side letter, as in m_pChannelStripIn5ANumber. rowY with 5 puts rows 1..4 on the tab and rows
// 5..8 at y 1 and onwards inside a container.
void stripRuns(std::vector<Expected>& out, QChar side, int first, const QString& parent, int numberX,
               int sourceX)
{
    for (int k = first; k < first + 4; ++k) {
        out.push_back({QStringLiteral("m_pChannelStripIn%1%2Number").arg(k).arg(side),
                       "QLabel",
                       parent,
                       {numberX, rowY(k, 5), 28, 16}});
    }
    for (int k = first; k < first + 4; ++k) {
        out.push_back({QStringLiteral("m_pChannelStripIn%1%2Source").arg(k).arg(side),
                       "ColorPushButtonController",
                       parent,
                       {sourceX, rowY(k, 5), 128, 16}});
    }
}

// Sections run left to right in creation order: monitor matrix, channel strip, speaker matrix,
// direct speaker send and talkback mic. Only the two matrix sections use containers for their
// second sixteen rows.
std::vector<Expected> inputPatchWidgets()
{
    const QString tab = QStringLiteral("InputPatchTab");
    std::vector<Expected> out;
    matrixSection(out, QStringLiteral("MonitorMatrixIn"), 7, "QLabel", 97, 251);

    // The channel strip has one title and bar but two source columns, A and B, and each column has
    // its own container for rows 5..8.
    out.push_back({"m_pChannelStripInVerticalBar", "QWidget", tab, {278, 59, 4, 118}});
    out.push_back({"m_pChannelStripInLabel", "QLabel", tab, {291, 56, 121, 16}});
    out.push_back({"m_pChannelStripInASourceLabel", "QLabel", tab, {312, 93, 128, 16}});
    stripRuns(out, 'A', 1, tab, 283, 312);
    out.push_back({"m_pChannelStripInA5To8", "QWidget", tab, {278, 177, 162, 68}});
    out.push_back({"m_pChannelStripIn5To8VerticalBar", "QWidget", "m_pChannelStripInA5To8", {0, 0, 4, 68}});
    // Container coordinates are relative: A sits at x 278, so 5 and 34 land at 283 and 312 on the
    // tab. B sits at 450, so 0 and 29 give 450 and 479.
    stripRuns(out, 'A', 5, "m_pChannelStripInA5To8", 5, 34);
    out.push_back({"m_pChannelStripInBSourceLabel", "QLabel", tab, {479, 93, 128, 16}});
    stripRuns(out, 'B', 1, tab, 450, 479);
    out.push_back({"m_pChannelStripInB5To8", "QWidget", tab, {450, 177, 157, 68}});
    stripRuns(out, 'B', 5, "m_pChannelStripInB5To8", 0, 29);

    matrixSection(out, QStringLiteral("SpeakerMatrixIn"), 627, "TextLabelController", 49, 203);

    out.push_back({"m_pAltSpeakerSendVerticalBar", "QWidget", tab, {850, 59, 4, 152}});
    out.push_back({"m_pAltSpeakerSendLabel", "QLabel", tab, {863, 56, 141, 16}});
    out.push_back({"m_pAltSpeakerSendSourceLabel", "QLabel", tab, {875, 93, 128, 16}});
    // rowY with 99 keeps all six rows on the tab. Row 6 lands at y 110 + 17 * 5 = 195, inside the
    // 152-high bar that starts at 59.
    for (int k = 1; k <= 6; ++k) {
        out.push_back(
            {QStringLiteral("m_pAltSpeakerSend%1Number").arg(k), "QLabel", tab, {855, rowY(k, 99), 19, 16}});
    }
    for (int k = 1; k <= 6; ++k) {
        out.push_back({QStringLiteral("m_pAltSpeakerSend%1Source").arg(k),
                       "ColorPushButtonController",
                       tab,
                       {875, rowY(k, 99), 128, 16}});
    }

    out.push_back({"m_pTalkbackMicInVerticalBar", "QWidget", tab, {1023, 59, 4, 118}});
    out.push_back({"m_pTalkbackMicInLabel", "QLabel", tab, {1036, 56, 121, 16}});
    out.push_back({"m_pTalkbackMicInSourceLabel", "QLabel", tab, {1057, 93, 128, 16}});
    // The first talkback number label is named without the "A" that the other three carry. All
    // four source names omit it.
    const char* numbers[] = {"m_pTalkbackMicIn11Number", "m_pTalkbackMicIn12ANumber",
                             "m_pTalkbackMicIn21ANumber", "m_pTalkbackMicIn22ANumber"};
    const char* sources[] = {"m_pTalkbackMicIn11Source", "m_pTalkbackMicIn12Source",
                             "m_pTalkbackMicIn21Source", "m_pTalkbackMicIn22Source"};
    for (int k = 1; k <= 4; ++k) {
        out.push_back({numbers[k - 1], "QLabel", tab, {1028, rowY(k, 99), 28, 16}});
    }
    for (int k = 1; k <= 4; ++k) {
        out.push_back({sources[k - 1], "ColorPushButtonController", tab, {1057, rowY(k, 99), 128, 16}});
    }
    return out;
}

// The widgets below root in creation order, depth first.
void walk(QWidget* root, std::vector<QWidget*>& out)
{
    // QObject::children lists children in the order they were added, which gives creation order.
    // The recursion directly after each push makes the walk depth first.
    for (QObject* child : root->children()) {
        // Children that are not widgets, or whose names lack the m_p prefix, are skipped together
        // with their whole subtree.
        if (auto* w = qobject_cast<QWidget*>(child); w && w->objectName().startsWith(QLatin1String("m_p"))) {
            out.push_back(w);
            walk(w, out);
        }
    }
}

class PatchFormsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // setupUi runs after the base SetUp, on a tab that has no name yet, so the form gives it
        // its own name.
        ui.setupUi(&tab);
    }
    template <typename T = QWidget> T* w(const QString& name) const
    {
        // findChild searches recursively, so widgets inside containers are found too. A missing
        // name is recorded as a failure, with the name, and the result is returned as found.
        T* widget = tab.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // The widgets of the tab whose names match pattern (a regular expression over the whole name).
    std::vector<QWidget*> matching(const char* pattern) const
    {
        // anchoredPattern forces the pattern to match the whole object name. For example,
        // "m_p\\w+SourceLabel" cannot also match a longer name that merely contains it.
        const QRegularExpression rx(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
        std::vector<QWidget*> out;
        for (QWidget* widget : tab.findChildren<QWidget*>(rx)) {
            out.push_back(widget);
        }
        return out;
    }

    // The Ui_InputPatchTab member only holds pointers to widgets parented under tab. The widgets
    // themselves are owned by tab.
    QWidget tab;
    Ui_InputPatchTab ui;
};

TEST_F(PatchFormsTest, InputPatchWidgetsInCreationOrderWithParentsAndGeometry)
{
    const std::vector<Expected> expected = inputPatchWidgets();
    // 269 = 2 * 102 for the matrix sections + 39 for the channel strip + 15 for the direct send +
    // 11 for the talkback section.
    ASSERT_EQ(expected.size(), 269u);
    std::vector<QWidget*> built;
    walk(&tab, built);
    // Sizes are asserted equal before the loop so that built[i] exists for every expected index.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        QWidget* b = built[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(b->objectName(), e.name) << "position " << i;
        EXPECT_EQ(QString::fromLatin1(b->metaObject()->className()), e.cls);
        // Parents are compared by object name, so the tab itself must be named InputPatchTab for
        // the top-level rows to match.
        EXPECT_EQ(b->parentWidget()->objectName(), e.parent);
        // geometry is relative to the parent widget, so rows inside a container compare against
        // container coordinates.
        EXPECT_EQ(b->geometry(), e.rect);
    }
    EXPECT_EQ(tab.objectName(), QStringLiteral("InputPatchTab"));
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());
    // The rows run on across the containers.
    const std::pair<const char*, QPoint> onTab[] = {
        {"m_pMonitorMatrixIn16Number", {12, 365}}, {"m_pMonitorMatrixIn17Number", {12, 382}},
        {"m_pChannelStripIn4ANumber", {283, 161}}, {"m_pChannelStripIn5ANumber", {283, 178}},
        {"m_pChannelStripIn5BSource", {479, 178}}, {"m_pSpeakerMatrixIn32Type", {781, 637}},
    };
    // mapTo adds the container offsets to get tab coordinates. For m_pSpeakerMatrixIn32Type, the
    // container sits at (627, 381) and the cell at (154, 1 + 17 * 15 = 256), which gives (781,
    // 637).
    for (const auto& [name, point] : onTab) {
        EXPECT_EQ(w(name)->mapTo(&tab, QPoint(0, 0)), point) << name;
    }
}

TEST_F(PatchFormsTest, ANamedTabKeepsItsName)
{
    QWidget named;
    named.setObjectName(QStringLiteral("Mine"));
    Ui_InputPatchTab other;
    // setupUi leaves a name that is already set. The fixture's unnamed tab receives InputPatchTab
    // instead.
    other.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("Mine"));
}

TEST_F(PatchFormsTest, PalettesPerKindAndSection)
{
    using G = QPalette::ColorGroup;
    struct Role
    {
        QPalette::ColorRole role;
        const char *active, *disabled;
    };
    struct Kind
    {
        const char* pattern;
        size_t count;
        std::vector<Role> roles;
    };
    const std::vector<Role> greenSource = {{QPalette::Button, "#666666", "#666666"},
                                           {QPalette::ButtonText, "#ffffff", "#cccccc"},
                                           {QPalette::Highlight, "#019875", "#becada"},
                                           {QPalette::HighlightedText, "#ffffff", "#ffffff"}};
    const std::vector<Role> blueSource = {{QPalette::Button, "#666666", "#000000"},
                                          {QPalette::ButtonText, "#ffffff", "#999999"},
                                          {QPalette::Highlight, "#019875", "#019875"},
                                          {QPalette::HighlightedText, "#ffffff", "#ffffff"}};
    // Bars, and the Source buttons under them, use a green palette for the monitor, channel strip
    // and talkback sections and a blue one for the speaker and direct send sections. The green and
    // blue source palettes differ only in their disabled colours.
    const Kind kinds[] = {
        {"m_p(MonitorMatrixIn|MonitorMatrixIn17To32|ChannelStripIn|ChannelStripIn5To8|TalkbackMicIn)"
         "VerticalBar",
         5,
         {{QPalette::Window, "#33cc00", "#33cc00"}}},
        {"m_p(SpeakerMatrixIn|SpeakerMatrixIn17To32|AltSpeakerSend)VerticalBar",
         3,
         {{QPalette::Window, "#0068b7", "#0068b7"}}},
        {"m_p\\w+In(A|B)?SourceLabel|m_pAltSpeakerSendSourceLabel|m_p(MonitorMatrixIn|ChannelStripIn|"
         "SpeakerMatrixIn|"
         "AltSpeakerSend|TalkbackMicIn)Label",
         11,
         {{QPalette::WindowText, "#333333", "#333333"}}},
        {"m_p(MonitorMatrixIn|SpeakerMatrixIn)TypeLabel", 2, {{QPalette::WindowText, "#333333", "#6f6e6b"}}},
        {"m_p\\w+\\d+A?B?Number",
         90,
         {{QPalette::WindowText, "#333333", "#000000"}, {QPalette::Window, "#cccccc", "#cccccc"}}},
        {"m_p(MonitorMatrixIn\\d+|ChannelStripIn\\d+[AB]|TalkbackMicIn\\d\\d)Source", 52, greenSource},
        {"m_p(SpeakerMatrixIn|AltSpeakerSend)\\d+Source", 38, blueSource},
        {"m_p(MonitorMatrixIn|SpeakerMatrixIn)\\d+Type",
         64,
         {{QPalette::WindowText, "#999999", "#999999"}, {QPalette::Window, "#000000", "#000000"}}},
    };
    // The count check comes first, so a pattern that matches too few or too many widgets fails
    // even when every matched widget has the right colours.
    for (const Kind& kind : kinds) {
        const std::vector<QWidget*> widgets = matching(kind.pattern);
        EXPECT_EQ(widgets.size(), kind.count) << kind.pattern;
        for (QWidget* widget : widgets) {
            for (const Role& r : kind.roles) {
                SCOPED_TRACE(widget->objectName().toStdString());
                const QPalette& p = widget->palette();
                EXPECT_EQ(p.color(G::Active, r.role), QColor(r.active)) << r.role;
                // Inactive colours are expected to equal the active ones, so only Disabled has its
                // own column in each Role.
                EXPECT_EQ(p.color(G::Inactive, r.role), QColor(r.active)) << r.role;
                EXPECT_EQ(p.color(G::Disabled, r.role), QColor(r.disabled)) << r.role;
            }
        }
    }
    const QPalette& p = tab.palette();
    EXPECT_EQ(p.color(G::Active, QPalette::Base), QColor("#ffffff"));
    EXPECT_EQ(p.color(G::Disabled, QPalette::Base), QColor("#878888"));
    EXPECT_EQ(p.color(G::Inactive, QPalette::Window), QColor("#878888"));
    EXPECT_EQ(p.color(G::Disabled, QPalette::Window), QColor("#878888"));
    // Containers have no look of their own.
    for (QWidget* box : matching("m_p\\w+(17To32|5To8)")) {
        EXPECT_FALSE(box->autoFillBackground()) << box->objectName().toStdString();
        EXPECT_FALSE(box->testAttribute(Qt::WA_SetPalette)) << box->objectName().toStdString();
    }
}

TEST_F(PatchFormsTest, FontsTextsAndCellProperties)
{
    EXPECT_EQ(tab.font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(tab.font().pointSize(), 10);
    EXPECT_EQ(tab.font().styleStrategy(), QFont::PreferAntialias);
    const std::pair<const char*, const char*> titles[] = {
        {"m_pMonitorMatrixInLabel", "Monitor Matrix In"}, {"m_pChannelStripInLabel", "Channel Strip In"},
        {"m_pSpeakerMatrixInLabel", "Speaker Matrix In"}, {"m_pAltSpeakerSendLabel", "Direct Speaker Send"},
        {"m_pTalkbackMicInLabel", "Talkback Mic In"},
    };
    for (const auto& [name, caption] : titles) {
        auto* label = w<QLabel>(name);
        EXPECT_EQ(label->text(), QString::fromLatin1(caption));
        EXPECT_EQ(label->font().family(), QStringLiteral("M+ 1c bold"));
        EXPECT_EQ(label->font().pointSize(), 10);
        // QFont weights here are on the Qt 5 scale, where 75 is bold.
        EXPECT_EQ(label->font().weight(), 75);
    }
    for (QWidget* header : matching("m_p\\w+SourceLabel")) {
        auto* label = qobject_cast<QLabel*>(header);
        EXPECT_EQ(label->text(), QStringLiteral("Source"));
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(label->font().pointSize(), 10); // the tab's
    }
    // The count is checked on its own because the loop above would pass without checking anything
    // if the pattern matched nothing.
    EXPECT_EQ(matching("m_p\\w+SourceLabel").size(), 6u);
    for (const char* name : {"m_pMonitorMatrixInTypeLabel", "m_pSpeakerMatrixInTypeLabel"}) {
        EXPECT_EQ(w<QLabel>(name)->text(), QStringLiteral("Type"));
        EXPECT_EQ(w<QLabel>(name)->alignment(), Qt::AlignCenter);
    }

    // Number labels: every row's caption, talkback numbers with and without the "A" in their names.
    std::vector<std::pair<QString, QString>> numbers;
    for (int k = 1; k <= 32; ++k) {
        numbers.push_back({QStringLiteral("m_pMonitorMatrixIn%1Number").arg(k), QString::number(k)});
        numbers.push_back({QStringLiteral("m_pSpeakerMatrixIn%1Number").arg(k), QString::number(k)});
    }
    for (int k = 1; k <= 8; ++k) {
        numbers.push_back(
            {QStringLiteral("m_pChannelStripIn%1ANumber").arg(k), QStringLiteral("%1-A").arg(k)});
        numbers.push_back(
            {QStringLiteral("m_pChannelStripIn%1BNumber").arg(k), QStringLiteral("%1-B").arg(k)});
    }
    for (int k = 1; k <= 6; ++k) {
        numbers.push_back({QStringLiteral("m_pAltSpeakerSend%1Number").arg(k), QString::number(k)});
    }
    numbers.push_back({"m_pTalkbackMicIn11Number", "1-1"});
    numbers.push_back({"m_pTalkbackMicIn12ANumber", "1-2"});
    numbers.push_back({"m_pTalkbackMicIn21ANumber", "2-1"});
    numbers.push_back({"m_pTalkbackMicIn22ANumber", "2-2"});
    // 90 = 32 monitor + 32 speaker + 16 channel strip + 6 direct send + 4 talkback, the same count
    // the palette test expects for Number labels.
    ASSERT_EQ(numbers.size(), 90u);
    for (const auto& [name, caption] : numbers) {
        auto* label = w<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), caption) << name.toStdString();
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->font().pointSize(), 8);
    }
    // This confirms that the second talkback number exists only under its "A" name.
    EXPECT_EQ(tab.findChild<QWidget*>(QStringLiteral("m_pTalkbackMicIn12Number")), nullptr);

    // The digits required before "Source" keep the SourceLabel headers out of the match. 90 = 32 +
    // 16 + 32 + 6 + 4 buttons.
    const std::vector<QWidget*> sources = matching("m_p\\w+\\d+[AB]?Source");
    ASSERT_EQ(sources.size(), 90u);
    for (QWidget* widget : sources) {
        auto* b = qobject_cast<ColorPushButtonController*>(widget);
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->focusPolicy(), Qt::ClickFocus);
        EXPECT_TRUE(b->autoFillBackground());
        EXPECT_EQ(b->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_TRUE(b->textSingleLine());
        EXPECT_EQ(b->textRightMargin(), 15);
        EXPECT_EQ(b->pixmaps().size(), QSize(128, 48));
        EXPECT_EQ(b->font().pointSize(), 8);
        // Source buttons are created without an address name, unlike the speaker type cells
        // checked below.
        EXPECT_TRUE(b->addressName().isEmpty());
    }
    for (int k = 1; k <= 32; ++k) {
        auto* type = w<QLabel>(QStringLiteral("m_pMonitorMatrixIn%1Type").arg(k));
        EXPECT_TRUE(type->text().isEmpty());
        EXPECT_EQ(type->indent(), 5);
        EXPECT_EQ(type->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_TRUE(type->autoFillBackground());
        EXPECT_EQ(type->font().pointSize(), 8);
        // The speaker type cells are bound by name, row 1 to x 0 without the form setting it.
        auto* cell = w<TextLabelController>(QStringLiteral("m_pSpeakerMatrixIn%1Type").arg(k));
        EXPECT_EQ(cell->addressName(), QStringLiteral("SMD_ITEM_UID_SpProcMtrxInType"));
        // The x address counts from zero, so row 1 maps to 0 and row 32 to 31, while y stays 0 for
        // every row.
        EXPECT_EQ(cell->addressX(), k - 1);
        EXPECT_EQ(cell->addressY(), 0);
        EXPECT_EQ(cell->alignment(), Qt::AlignCenter);
        EXPECT_TRUE(cell->autoFillBackground());
        EXPECT_EQ(cell->font().pointSize(), 8);
    }
}

TEST_F(PatchFormsTest, DisabledSourceButtonsPaintBySection)
{
    // The tab is shown before grabbing so that each button is laid out and painted with its
    // current palette.
    tab.show();
    struct Case
    {
        const char* name;
        bool enabled;
        QColor face;
    } cases[] = {
        {"m_pMonitorMatrixIn1Source", false, QColor("#666666")},
        {"m_pSpeakerMatrixIn1Source", false, QColor("#000000")},
        {"m_pAltSpeakerSend1Source", false, QColor("#000000")},
        {"m_pTalkbackMicIn11Source", false, QColor("#666666")},
        {"m_pSpeakerMatrixIn2Source", true, QColor("#666666")},
    };
    // A disabled button paints with its palette's disabled Button colour: #666666 for the green
    // sections and #000000 for the blue ones. The enabled speaker button checks the active colour,
    // #666666.
    for (const Case& c : cases) {
        auto* b = w<ColorPushButtonController>(c.name);
        b->setEnabled(c.enabled);
        // Away from the caption (empty) and the chevron.
        EXPECT_EQ(b->grab().toImage().pixelColor(60, 8), c.face) << c.name;
    }
}

TEST_F(PatchFormsTest, PatchViewForm)
{
    QWidget view;
    Ui_PatchView pv;
    pv.setupUi(&view);
    EXPECT_EQ(view.objectName(), QStringLiteral("PatchView"));
    EXPECT_EQ(view.size(), QSize(1360, 726));
    EXPECT_EQ(view.font().family(), QStringLiteral("M+ 1c regular"));
    // The patch view uses point size 9, while the input patch tab it holds sets 10.
    EXPECT_EQ(view.font().pointSize(), 9);
    EXPECT_EQ(view.font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_TRUE(view.autoFillBackground());
    struct Row
    {
        const char *name, *cls, *parent;
        QRect rect;
        const char* window; // the Window colour of all groups, or null
    };
    const Row rows[] = {
        {"m_pPatch", "QWidget", "PatchView", {0, 34, 1360, 692}, "#666666"},
        {"m_pSeparator1", "QWidget", "m_pPatch", {7, 2, 1, 27}, "#3e3e3e"},
        {"m_pSeparator2", "QWidget", "m_pPatch", {483, 2, 1, 27}, "#3e3e3e"},
        {"m_pShadowLabel", "QLabel", "m_pPatch", {0, 21, 1360, 8}, nullptr},
        {"m_pInputPatchSelect", "QWidget", "m_pPatch", {7, 2, 239, 27}, "#878888"},
        {"m_pOutputPatchSelect", "QWidget", "m_pPatch", {246, 2, 239, 27}, "#878888"},
        {"m_pTabButtonGroup", "ButtonGroupController", "m_pPatch", {7, 2, 477, 27}, nullptr},
        {"m_pInputPatchButton", "TabButtonController", "m_pTabButtonGroup", {0, 0, 239, 27}, nullptr},
        {"m_pOutputPatchButton", "TabButtonController", "m_pTabButtonGroup", {239, 0, 239, 27}, nullptr},
    };
    std::vector<QWidget*> built;
    walk(&view, built);
    // The view builds nine m_p widgets: the patch area, two separators, the shadow label, two
    // select backgrounds, the button group and its two tab buttons.
    ASSERT_EQ(built.size(), std::size(rows));
    for (size_t i = 0; i < built.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(built[i]->objectName(), QString::fromLatin1(r.name));
        EXPECT_STREQ(built[i]->metaObject()->className(), r.cls);
        EXPECT_EQ(built[i]->parentWidget()->objectName(), QString::fromLatin1(r.parent));
        EXPECT_EQ(built[i]->geometry(), r.rect);
        // Rows with a Window colour must have the same colour in all three groups and must fill
        // their background. Rows with null skip both checks.
        if (r.window) {
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_EQ(built[i]->palette().color(g, QPalette::Window), QColor(r.window));
            }
            EXPECT_TRUE(built[i]->autoFillBackground());
        }
    }
    EXPECT_EQ(view.palette().color(QPalette::Disabled, QPalette::Window), QColor("#878888"));
    EXPECT_TRUE(pv.m_pShadowLabel->hasScaledContents());
    EXPECT_FALSE(pv.m_pShadowLabel->pixmap(Qt::ReturnByValue).isNull());
    // The button group's palette is checked here rather than in the table, because it sets text
    // colours and no Window colour.
    const QPalette& group = pv.m_pTabButtonGroup->palette();
    EXPECT_EQ(group.color(QPalette::Active, QPalette::ButtonText), QColor("#000000"));
    EXPECT_EQ(group.color(QPalette::Inactive, QPalette::ButtonText), QColor("#000000"));
    EXPECT_EQ(group.color(QPalette::Disabled, QPalette::ButtonText), QColor("#6f6e6b"));
    EXPECT_EQ(group.color(QPalette::Disabled, QPalette::HighlightedText), QColor("#ffffff"));
    EXPECT_EQ(pv.m_pInputPatchButton->text(), QStringLiteral("Input Patch"));
    EXPECT_EQ(pv.m_pOutputPatchButton->text(), QStringLiteral("Output Patch"));
    EXPECT_TRUE(pv.m_pInputPatchButton->isChecked());
    EXPECT_FALSE(pv.m_pOutputPatchButton->isChecked());
    // The group's value 0 agrees with the input button being the checked one.
    EXPECT_EQ(pv.m_pTabButtonGroup->value(), 0);
}

TEST_F(PatchFormsTest, InputPatchSignalsAndSlotsInMetaObjectOrder)
{
    QStringList expected{QStringLiteral("_updateValue(int,int,int)"),
                         QStringLiteral("updateValue(int,int,int)")};
    for (int n = 1; n <= 32; ++n) {
        expected << QStringLiteral("selectMonitorMatrixIn%1Source()").arg(n);
    }
    for (const char side : {'A', 'B'}) {
        for (int n = 1; n <= 8; ++n) {
            // The side letter follows the row number, as in selectChannelStripIn1ASource(), and
            // all A slots come before the B slots.
            expected << QStringLiteral("selectChannelStripIn%1%2Source()").arg(n).arg(QLatin1Char(side));
        }
    }
    for (int n = 1; n <= 32; ++n) {
        expected << QStringLiteral("selectSpeakerMatrixIn%1Source()").arg(n);
    }
    for (int n = 1; n <= 6; ++n) {
        expected << QStringLiteral("selectAltSpeakerSend%1Source()").arg(n);
    }
    // Talkback slots use the plain two-digit row names, without the "A" that some of the number
    // label names carry.
    for (const char* ab : {"11", "12", "21", "22"}) {
        expected << QStringLiteral("selectTalkbackMicIn%1Source()").arg(QLatin1String(ab));
    }
    expected << QStringLiteral("cancelMultiSelect()");
    ASSERT_EQ(expected.size(), 93); // one signal, 92 slots

    const QMetaObject& mo = InputPatchTab::staticMetaObject;
    QStringList declared;
    // Starting at methodOffset skips the methods inherited from base classes, leaving only those
    // InputPatchTab itself declares, in declaration order.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        declared << QString::fromLatin1(m.methodSignature());
        // Only the first own method, _updateValue, must be a signal. Every method after it must be
        // a slot.
        EXPECT_EQ(m.methodType(), i == mo.methodOffset() ? QMetaMethod::Signal : QMetaMethod::Slot)
            << m.methodSignature().constData();
    }
    // The whole list is compared at once, so a renamed, missing, extra or reordered slot fails the
    // test.
    EXPECT_EQ(declared, expected);
}

} // namespace
