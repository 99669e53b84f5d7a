// The eight page forms walked widget by widget against tables transcribed from the page descriptions: every
// widget's name, class, parent, place and text; the monitor source page and the summary also with fonts,
// colours and flags.
#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <functional>

#include "CueMixInPage.h"
#include "GuiTest.h"
#include "IntroPage.h"
#include "LastPage.h"
#include "LfeChannelPage.h"
#include "MonitorSourcePage.h"
#include "MultiLineTextEditController.h"
#include "PullDownButtonController.h"
#include "SampleRatePage.h"
#include "SpeakerSetPage.h"
#include "TalkbackMicPage.h"

namespace {

using Lines = QStringList;

QString rgb(const QColor& c)
{
    // Prints red, green and blue in decimal as "r,g,b". Alpha is dropped.
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// One line per widget below the page, depth first in creation order:
// "parent/name Class x,y,w,h "text"" and, in full, the font, fill, alignment and colours.
Lines walk(QWidget* page, bool full)
{
    Lines lines;
    // A std::function is used so the lambda can call itself for each child. Output lines collect
    // in lines, in order.
    std::function<void(QWidget*)> visit = [&](QWidget* parent) {
        // children() follows creation order, so the lines follow the order in which the form built
        // its widgets.
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Unnamed and qt_ widgets are the controls' and the toolkit's own parts, not the form's.
            if (!w || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            // geometry() is relative to the parent, which is why rows inside a list start near x =
            // 1.
            const QRect g = w->geometry();
            // Direct children of the page get an empty parent column, for example "/m_Title QLabel
            // 27,17,320,21".
            QString line = QStringLiteral("%1/%2 %3 %4,%5,%6,%7")
                               .arg(parent == page ? QString() : parent->objectName(), w->objectName(),
                                    QString::fromLatin1(w->metaObject()->className()))
                               .arg(g.x())
                               .arg(g.y())
                               .arg(g.width())
                               .arg(g.height());
            // Only labels and buttons append a quoted text. item() with hasText false must be used
            // for every other class.
            if (auto* l = qobject_cast<QLabel*>(w)) {
                line += QStringLiteral(" \"%1\"").arg(l->text());
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                line += QStringLiteral(" \"%1\"").arg(b->text());
            }
            if (full) {
                const QFont f = w->font();
                // Writes family/points/"b" when bold. A regular 9-point font gives "M+ 1c
                // regular/9/", which matches kRegular.
                line += QStringLiteral(" font=%1/%2/%3")
                            .arg(f.family())
                            .arg(f.pointSize())
                            .arg(f.bold() ? "b" : "");
                // The bool goes through the same arg call as Look's bool fields in full(), so both
                // sides print alike.
                line += QStringLiteral(" fill=%1").arg(w->autoFillBackground());
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    // Alignment and frame shape are printed in hex, so kCentre (0x84) appears as
                    // "84".
                    line += QStringLiteral(" align=%1 frame=%2 wrap=%3")
                                .arg(int(l->alignment()), 0, 16)
                                .arg(int(l->frameShape()), 0, 16)
                                .arg(l->wordWrap());
                }
                // Colours are printed only for widgets that set a palette of their own. Inherited
                // palettes add nothing, which is why Look's colours defaults to nullptr.
                if (w->testAttribute(Qt::WA_SetPalette)) {
                    const QPalette p = w->palette();
                    line += QStringLiteral(" window=%1 base=%2/%3 button=%4 text=%5")
                                .arg(rgb(p.color(QPalette::Active, QPalette::Window)),
                                     rgb(p.color(QPalette::Active, QPalette::Base)),
                                     rgb(p.color(QPalette::Disabled, QPalette::Base)),
                                     rgb(p.color(QPalette::Active, QPalette::Button)),
                                     rgb(p.color(QPalette::Active, QPalette::ButtonText)));
                }
                line += QStringLiteral(" enabled=%1").arg(w->isEnabled());
            }
            lines << line;
            // Recursing after appending the line gives a depth-first walk in which each parent
            // comes before its children.
            visit(w);
        }
    };
    visit(page);
    return lines;
}

// Reports each differing line, so a failure reads as text.
void expectLines(const Lines& got, const Lines& expected)
{
    EXPECT_EQ(got.size(), expected.size());
    // Comparing up to the longer length reports every extra or missing line. value(i) returns an
    // empty string past the end.
    for (int i = 0; i < std::max(got.size(), expected.size()); ++i) {
        EXPECT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i;
    }
}

QString item(const QString& parent, const QString& name, const char* cls, QRect g,
             const QString& text = QString(), bool hasText = true)
{
    // Builds the same "parent/name Class x,y,w,h" form that walk() prints. An empty parent
    // produces the leading "/".
    QString line = QStringLiteral("%1/%2 %3 %4,%5,%6,%7")
                       .arg(parent, name, QString::fromLatin1(cls))
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height());
    return hasText ? line + QStringLiteral(" \"%1\"").arg(text) : line;
}

QString widget(const QString& parent, const QString& name, QRect g)
{
    // Plain containers have no text part, because walk() adds text only for labels and buttons.
    return item(parent, name, "QWidget", g, QString(), false);
}

int rowY(int n)
{
    // Rows are 16 px high with a 1 px gap: row 1 is at y = 1 and row 4 at 52. Four rows fill a 69
    // px list (4 × 17 + 1), and eight rows fill 137 px.
    return 1 + 17 * (n - 1);
}

using FormsTest = GuiTest;

TEST_F(FormsTest, PagesWithoutAWizardShowTheirForms)
{
    // Every page is created as a child of parent, so the pages are deleted with it at the end of
    // the test.
    QWidget parent;
    struct Page
    {
        QWizardPage* page;
        const char* name;
        QSize size;
    };
    const Page pages[] = {
        {new IntroPage(&parent), "IntroPage", {500, 500}},
        {new SampleRatePage(&parent), "SampleRatePage", {500, 500}},
        {new LfeChannelPage(&parent), "LfeChannelPage", {500, 500}},
        {new MonitorSourcePage(&parent, nullptr), "MonitorSourcePage", {545, 652}},
        {new SpeakerSetPage(&parent, nullptr), "SpeakerSetPage", {500, 500}},
        {new CueMixInPage(&parent, nullptr), "CueMixInPage", {545, 500}},
        {new TalkbackMicPage(&parent, nullptr), "TalkbackMicPage", {500, 500}},
        {new LastPage(&parent), "LastPage", {560, 634}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.page->objectName(), p.name);
        EXPECT_EQ(p.page->size(), p.size);
        EXPECT_EQ(p.page->windowTitle(), "WizardPage");
        EXPECT_EQ(p.page->font().family(), "M+ 1c regular");
        EXPECT_EQ(p.page->font().pointSize(), 9);
        // Without a wizard nothing happens on entry or check.
        p.page->initializePage();
        EXPECT_TRUE(p.page->validatePage());
    }
    // SampleRatePage names 3 as its next page id even without a wizard.
    EXPECT_EQ(pages[1].page->nextId(), 3);
}

TEST_F(FormsTest, SmallPagesByNameClassPlaceAndText)
{
    QWidget parent;
    const QString tbText = "Select the input channel to which talkback mic is connected.";
    struct Case
    {
        QWizardPage* page;
        Lines expected;
    };
    Lines speaker = {
        item("", "m_Title", "QLabel", {27, 17, 320, 21}, "Speaker Set Output Settings"),
        item("", "label_3", "QLabel", {27, 50, 480, 60},
             "Select the first output channel to which each speaker set is to be assigned\n(select the "
             "starting "
             "output channel, remaining channels will be assigned in\n increasing order up to the maximum "
             "number "
             "of channels in the format chosen)"),
        item("", "label_9", "QLabel", {41, 144, 90, 20}, "Speaker Set"),
        item("", "label_7", "QLabel", {163, 148, 50, 12}, "Format"),
        item("", "label_8", "QLabel", {260, 148, 90, 12}, "Destination"),
        widget("", "m_ListBackGround", {27, 164, 344, 69}),
    };
    // Set A's format label starts empty, and sets B to D start as "Stereo". Each pull-down sits at
    // x 215 (1 + 106 + 1 + 106 + 1).
    for (int k = 1; k <= 4; ++k) {
        speaker << item("m_ListBackGround", QStringLiteral("m_MonitorNo_%1").arg(k), "QLabel",
                        {1, rowY(k), 106, 16}, QString(QChar('A' + k - 1)))
                << item("m_ListBackGround", QStringLiteral("m_Format_%1").arg(k), "QLabel",
                        {108, rowY(k), 106, 16}, k == 1 ? "" : "Stereo")
                << item("m_ListBackGround", QStringLiteral("m_SourcePullDown_%1").arg(k),
                        "PullDownButtonController", {215, rowY(k), 128, 16}, "");
    }
    Lines cue = {
        item("", "m_Title", "QLabel", {27, 17, 430, 21}, "Cue Mix Input and Output Settings"),
        item("", "label_6", "QLabel", {27, 50, 520, 120},
             "Settings for Cue Mix.\n- Select the speaker format\n- Select the first input channel to which "
             "each "
             "cue mix is to be connected from\n- Select the first output channel to which each Cue Mix is to "
             "be "
             "assigned\n(select the starting channel, remaining channels will be assigned in increasing\n "
             "order up "
             "to the maximum number of channels in the format chosen)"),
        item("", "label", "QLabel", {30, 172, 250, 16}, "(number of remaining channels available:"),
        item("", "label_3", "QLabel", {263, 172, 40, 16}, "Input"),
        item("", "m_FreeChNums", "QLabel", {303, 172, 21, 16}, "32"),
        item("", "label_4", "QLabel", {323, 172, 55, 16}, "/ Output"),
        item("", "m_FreeOutChNums", "QLabel", {380, 172, 21, 16}, "32"),
        item("", "label_2", "QLabel", {400, 172, 16, 16}, ")"),
        item("", "label_9", "QLabel", {57, 216, 50, 12}, "Cue Mix"),
        item("", "label_7", "QLabel", {175, 216, 50, 12}, "Format"),
        item("", "label_8", "QLabel", {300, 216, 50, 12}, "Source"),
        item("", "label_10", "QLabel", {420, 216, 90, 12}, "Destination"),
        widget("", "m_ListBackGround", {27, 231, 495, 69}),
    };
    for (int n = 1; n <= 4; ++n) {
        cue << item("m_ListBackGround", QStringLiteral("m_MonitorNo_%1").arg(n), "QLabel",
                    {1, rowY(n), 106, 16}, QString::number(n));
        // Each pull-down is 128 wide with a 1 px gap, so the columns start 129 px apart: 108, 237
        // and 366.
        for (const auto& [stem, x] : {std::pair<const char*, int>{"m_FormatPullDown_", 108},
                                      {"m_SourcePullDown_", 237},
                                      {"m_DestPullDown_", 366}}) {
            cue << item("m_ListBackGround", stem + QString::number(n), "PullDownButtonController",
                        {x, rowY(n), 128, 16}, "");
        }
    }
    const Case cases[] = {
        {new IntroPage(&parent),
         {item("", "m_Title", "QLabel", {27, 17, 220, 20}, "Vesk Setup Wizard"),
          item("", "label_3", "QLabel", {27, 60, 460, 50},
               "This Setup Wizard is designed to help you setup your \nVesk for the following speaker "
               "configurations :\nStereo / 5.1 /  7.1 / 7.1.2 / 7.1.4 / 9.1.2.")}},
        {new SampleRatePage(&parent),
         {item("", "m_OrderGroupController", "ButtonGroupController", {12, 312, 481, 71}, QString(), false),
          // The form's value 1 ("5.1") shows its orders in place of the placeholders.
          item("m_OrderGroupController", "m_OrderButton_1", "QRadioButton", {17, -3, 410, 21},
               "L/R/C/LFE/Ls/Rs"),
          item("m_OrderGroupController", "m_OrderButton_2", "QRadioButton", {17, 24, 410, 21},
               "L/C/R/Ls/Rs/LFE"),
          item("m_OrderGroupController", "m_OrderButton_3", "QRadioButton", {17, 51, 410, 21},
               "L/R/Ls/Rs/C/LFE"),
          item("", "m_Title", "QLabel", {27, 17, 391, 21}, "Sample Rate / Speaker Format Settings"),
          item("", "label_3", "QLabel", {27, 73, 220, 16}, "Select the sample rate."),
          item("", "m_FsPullDown", "PullDownButtonController", {27, 127, 128, 16}, "44.1kHz"),
          item("", "m_FormatPullDown", "PullDownButtonController", {27, 227, 128, 16}, "5.1"),
          item("", "label_4", "QLabel", {27, 177, 280, 16}, "Select the speaker format"),
          item("", "label_5", "QLabel", {27, 108, 80, 20}, "Sample Rate"),
          item("", "label_6", "QLabel", {27, 210, 110, 16}, "Speaker Format"),
          item("", "label_7", "QLabel", {27, 293, 160, 12}, "Surround Channel Order"),
          item("", "m_OrderLabel", "QLabel", {50, 313, 430, 12}, "TextLabel")}},
        {new LfeChannelPage(&parent),
         {item("", "m_Title", "QLabel", {27, 17, 381, 20}, "LFE Channel / Bass Management Settings"),
          item("", "label_5", "QLabel", {27, 73, 70, 12}, "LFE Filter"),
          item("", "m_FilterGroupController", "ButtonGroupController", {27, 90, 241, 21}, QString(), false),
          item("m_FilterGroupController", "m_Unused", "QRadioButton", {0, 0, 86, 21}, "Off"),
          item("m_FilterGroupController", "m_Used", "QRadioButton", {120, 0, 86, 21}, "On"),
          item("", "label_3", "QLabel", {50, 112, 391, 33},
               "Select if low-pass filter is desired for the LFE channel. \n If activated, the low-pass "
               "filter is "
               "applied at 120 Hz."),
          item("", "label_6", "QLabel", {27, 170, 70, 12}, "LFE Trim"),
          item("", "m_TrimGroupController", "ButtonGroupController", {27, 189, 241, 21}, QString(), false),
          item("m_TrimGroupController", "m_0dB", "QRadioButton", {0, 0, 86, 21}, "0dB"),
          item("m_TrimGroupController", "m_10dB", "QRadioButton", {120, 0, 86, 21}, "+10dB"),
          item("", "label_4", "QLabel", {50, 212, 391, 33},
               "Select the trim level for the LFE channel. \nSelect 0dB if the level is adjusted with power "
               "amplifier."),
          item("", "m_BassManageTitle", "QLabel", {27, 267, 120, 20}, "Bass Management"),
          item("", "m_BaseManageGroupController", "ButtonGroupController", {27, 289, 241, 21}, QString(),
               false),
          item("m_BaseManageGroupController", "m_Disapply", "QRadioButton", {0, 0, 86, 21}, "Off"),
          item("m_BaseManageGroupController", "m_Apply", "QRadioButton", {120, 0, 86, 21}, "On")}},
        {new SpeakerSetPage(&parent, nullptr), speaker},
        {new CueMixInPage(&parent, nullptr), cue},
        {new TalkbackMicPage(&parent, nullptr),
         {item("", "m_Title", "QLabel", {27, 17, 320, 21}, "Talkback Mic Input Setting"),
          item("", "label_3", "QLabel", {27, 60, 441, 16}, tbText),
          item("", "label_5", "QLabel", {27, 109, 141, 16}, "Talkback Mic Input"),
          widget("", "m_ListBackGround", {27, 127, 130, 18}),
          item("m_ListBackGround", "m_SourcePullDown", "PullDownButtonController", {1, 1, 128, 16}, "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        // Each page is compared using only name, class, place and text.
        expectLines(walk(c.page, false), c.expected);
    }
}

// The suffix the full walk adds: font, fill, label flags, own colours, enabled.
const char* const kRegular = "M+ 1c regular/9/";

// Expected font, fill, label flags, own colours and enabled state for one full-walk line. The
// defaults describe an enabled, unfilled, regular-font widget with no own palette.
struct Look
{
    const char* font = kRegular;
    bool fill = false;
    // -1 means the widget is not a label, so full() leaves out the align/frame/wrap part, just as
    // walk() does.
    int align = -1; // labels only
    int frame = 0;
    bool wrap = false;
    const char* colours =
        nullptr; // "window=.. base=../.. button=.. text=.." for widgets with their own palette
    bool enabled = true;
};

QString full(const QString& line, const Look& look)
{
    // Appends the parts in walk()'s order: font, fill, label flags, colours, enabled. A different
    // order would fail every line.
    QString out =
        line + QStringLiteral(" font=%1 fill=%2").arg(QString::fromLatin1(look.font)).arg(look.fill);
    if (look.align >= 0) {
        out += QStringLiteral(" align=%1 frame=%2 wrap=%3")
                   .arg(look.align, 0, 16)
                   .arg(look.frame, 0, 16)
                   .arg(look.wrap);
    }
    if (look.colours) {
        out += ' ' + QString::fromLatin1(look.colours);
    }
    return out + QStringLiteral(" enabled=%1").arg(look.enabled);
}

// Alignment values as walk() reads them from QLabel::alignment().
constexpr int kLeft = 0x81;
constexpr int kCentre = 0x84;
const char* const kTitle = "M+ 1c bold/12/b";
const char* const kBold = "M+ 1c bold/9/b";
// The colour strings use walk()'s format of window, active/disabled base, button and text.
const char* const kPanel = "window=0,0,0 base=0,0,0/0,0,0 button=239,239,239 text=0,0,0";
const char* const kNumber = "window=197,217,241 base=255,255,255/197,217,241 button=239,239,239 text=0,0,0";
const char* const kButton = "window=0,0,0 base=0,0,0/0,0,0 button=255,255,255 text=0,0,0";

TEST_F(FormsTest, MonitorSourcePageInFull)
{
    QWidget parent;
    MonitorSourcePage page(&parent, nullptr);
    // look is taken by value, so turning the default -1 into kLeft affects only this label.
    auto l = [](const char* name, QRect g, const QString& text, Look look) {
        if (look.align < 0) {
            look.align = kLeft;
        }
        return full(item("", name, "QLabel", g, text), look);
    };
    Lines expected = {
        l("m_Title", {27, 17, 320, 21}, "Monitor Source Settings", {kTitle}),
        l("label_3", {27, 60, 280, 90},
          "Setting the Monitor Source selection buttons:\nConfigure the parameters in the table below-\n- "
          "Monitor "
          "Source format\n(number of remaining channels available:\n",
          {}),
        l("label_20", {262, 116, 40, 16}, "Input", {}),
        l("m_FreeChNums", {302, 116, 21, 16}, "32", {kBold, false, kCentre}),
        l("label_19", {322, 116, 55, 16}, "/ Output", {}),
        l("m_FreeOutChNums", {380, 116, 21, 16}, "32", {kBold, false, kCentre}),
        l("label_2", {400, 116, 10, 16}, ")", {}),
        l("label_5", {27, 140, 520, 90},
          "- Monitor Source input channel (select the starting input channel,\n   remaining channels will be "
          "assigned in increasing order up to the\n   maximum number of channels in the format chosen)\n- "
          "Source "
          "name to be displayed on Monitor Source select button\n   (maximum 17 characters)",
          {}),
        l("label_7", {80, 247, 50, 12}, "Format", {kBold}),
        l("label_8", {210, 247, 50, 12}, "Source", {kBold}),
        l("label_9", {370, 247, 40, 12}, "Label", {kBold}),
        full(widget("", "m_ListBackGround", {26, 262, 457, 137}), {kRegular, true, -1, 0, false, kPanel}),
    };
    // In each of the 8 rows, the 16 px number is followed at 1 px gaps by the 128 px format and
    // source buttons and the 180 px label edit. The row ends at x = 456 inside the 457 px list.
    for (int n = 1; n <= 8; ++n) {
        const QString p = QStringLiteral("m_ListBackGround");
        expected << full(item(p, QStringLiteral("m_MonitorNo_%1").arg(n), "QLabel", {1, rowY(n), 16, 16},
                              QString::number(n)),
                         {kRegular, true, kCentre, 0, false, kNumber})
                 << full(item(p, QStringLiteral("m_FormatPullDown_%1").arg(n), "ColorPushButtonController",
                              {18, rowY(n), 128, 16}, ""),
                         {kRegular, true, -1, 0, false, kButton})
                 << full(item(p, QStringLiteral("m_SourcePullDown_%1").arg(n), "PullDownButtonController",
                              {147, rowY(n), 128, 16}, ""),
                         {kRegular, true, -1, 0, false, kButton})
                 << full(item(p, QStringLiteral("m_MonitorLabel_%1").arg(n), "MultiLineTextEditController",
                              {276, rowY(n), 180, 16}, QString(), false),
                         {kRegular, true, -1, 0, false,
                          "window=255,255,255 base=255,255,255/255,255,255 "
                          "button=255,255,255 text=0,0,0"});
    }
    expected << l("label_10", {28, 414, 440, 15},
                  "The Monitor Source select button will be displayed as follows.", {});
    for (int n = 1; n <= 8; ++n) {
        // The preview numbers are laid out four per line, 80 px apart. Button 6 sits at x = 50 +
        // 80 = 130, y = 534.
        expected << l(QStringLiteral("label_%1").arg(10 + n).toLatin1().constData(),
                      {50 + 80 * ((n - 1) % 4), n <= 4 ? 434 : 534, 20, 20}, QString::number(n),
                      {kRegular, false, kCentre});
    }
    for (int n = 1; n <= 8; ++n) {
        expected << l(QStringLiteral("m_Monitor_%1").arg(n).toLatin1().constData(),
                      {27 + 80 * ((n - 1) % 4), n <= 4 ? 454 : 554, 70, 70}, "",
                      {kRegular, false, kCentre, 1, true});
    }
    const Lines got = walk(&page, true);
    expectLines(got, expected);
    EXPECT_EQ(page.focusPolicy(), Qt::ClickFocus);
    // Each source pull-down starts with an empty text list, a right text margin of 8 and pixmaps.
    // Each label edit is single-line with an edit height of 32.
    for (int n = 1; n <= 8; ++n) {
        auto* source =
            page.findChild<PullDownButtonController*>(QStringLiteral("m_SourcePullDown_%1").arg(n));
        EXPECT_TRUE(source->textList().isEmpty());
        EXPECT_EQ(source->textRightMargin(), 8);
        EXPECT_FALSE(source->pixmaps().isNull());
        auto* edit = page.findChild<MultiLineTextEditController*>(QStringLiteral("m_MonitorLabel_%1").arg(n));
        EXPECT_TRUE(edit->singleLine());
        EXPECT_EQ(edit->editHeight(), 32);
    }
}

TEST_F(FormsTest, SummaryPageInFull)
{
    QWidget parent;
    LastPage page(&parent);
    const char* const heading = "M+ 1c regular/9/b";
    const char* const captionColours =
        "window=197,217,241 base=255,255,255/197,217,241 button=239,239,239 text=0,0,0";
    const char* const valueColours =
        "window=240,240,240 base=0,0,0/240,240,240 button=240,240,240 text=0,0,0";
    auto label = [](const QString& parent, const QString& name, QRect g, const QString& text, Look look) {
        return full(item(parent, name, "QLabel", g, text), look);
    };
    auto caption = [&](const QString& parent, const QString& name, QRect g, const QString& text) {
        // Captions use the bold 9-point heading font on the filled blue-grey palette. Value cells
        // use the grey one.
        return label(parent, name, g, text, {heading, true, kLeft, 0, false, captionColours});
    };
    auto number = [&](const QString& parent, const QString& name, int r, const QString& text) {
        // Row numbers are 16 × 16 and centred, placed with rowY in the row they label.
        return label(parent, name, {1, rowY(r), 16, 16}, text,
                     {kRegular, true, kCentre, 0, false, captionColours});
    };
    auto value = [&](const QString& parent, const QString& name, QRect g) {
        return label(parent, name, g, "", {kRegular, true, kLeft, 0, false, valueColours});
    };
    Lines expected = {
        label("", "m_Title", {27, 1, 290, 21}, "Completed Vesk Setting Wizard", {kTitle, false, kLeft}),
        label("", "label_3", {27, 32, 391, 16}, "Vesk will be initialized with the following settings",
              {kRegular, false, kLeft}),
        label("", "m_MonitorSourceLabel", {28, 157, 201, 16}, "Monitor Source", {heading, false, kLeft}),
        label("", "m_SpeakerSet", {28, 325, 160, 16}, "Speaker Set", {heading, false, kLeft}),
        label("", "m_CueMixIn", {28, 430, 201, 16}, "Cue Mix Input Channel", {heading, false, kLeft}),
        label("", "m_CueMixOut", {290, 430, 221, 16}, "Cue Mix Output Channel", {heading, false, kLeft}),
    };
    const std::pair<const char*, QRect> lists[] = {
        {"m_ParamListBackGround", {28, 58, 506, 86}}, {"m_MonListBackGround", {28, 175, 506, 137}},
        {"m_SpkListBackGround", {28, 345, 262, 69}},  {"m_CueInListBackGround", {28, 449, 506, 69}},
        {"m_TBListBackGround", {28, 542, 506, 18}},
    };
    for (const auto& [name, g] : lists) {
        expected << full(widget("", name, g), {kRegular, true, -1, 0, false, kPanel});
    }
    const QString params = "m_ParamListBackGround";
    const char* const rows[][3] = {{"m_SampleRateLabel", "Sample Rate", "m_SampleRate"},
                                   {"m_MonitorFmtLabel", "Speaker Format", "m_Format"},
                                   {"m_LFEFilterLabel", "LFE Filter", "m_LfeFilter"},
                                   {"m_LFETrimLabel", "LFE Trim", "m_LfeTrim"},
                                   {"m_BaseMngLabel", "Bass Management", "m_BaseManage"}};
    for (int r = 1; r <= 5; ++r) {
        expected << caption(params, rows[r - 1][0], {1, rowY(r), 130, 16}, rows[r - 1][1])
                 << value(params, rows[r - 1][2], {132, rowY(r), 373, 16});
    }
    const QString mon = "m_MonListBackGround";
    for (int n = 1; n <= 8; ++n) {
        expected << number(mon, QStringLiteral("m_MonitorNo%1").arg(n), n, QString::number(n))
                 << value(mon, QStringLiteral("m_Monitor%1").arg(n), {18, rowY(n), 243, 16})
                 << full(item(mon, QStringLiteral("m_MonitorLabel_%1").arg(n), "MultiLineTextEditController",
                              {262, rowY(n), 243, 16}, QString(), false),
                         {kRegular, true, -1, 0, false,
                          "window=240,240,240 base=0,0,0/240,240,240 button=255,255,255 text=0,0,0", false});
    }
    const QString spk = "m_SpkListBackGround";
    for (int k = 1; k <= 4; ++k) {
        const QString letter(QChar('A' + k - 1));
        expected << number(spk, "m_SpeakerSet" + letter + "Label", k, letter)
                 << value(spk, "m_SpeakerSet" + letter, {18, rowY(k), 243, 16});
    }
    const QString cue = "m_CueInListBackGround";
    for (int n = 1; n <= 4; ++n) {
        expected << number(cue, QStringLiteral("m_CueIn_%1").arg(n), n, QString::number(n))
                 << value(cue, QStringLiteral("m_CueMixIn%1").arg(n), {18, rowY(n), 243, 16})
                 << value(cue, QStringLiteral("m_CueMixOut%1").arg(n), {262, rowY(n), 243, 16});
    }
    expected << caption("m_TBListBackGround", "m_TalkbackMicLabel", {1, 1, 200, 16},
                        "Talkback Mic Input Channel")
             << value("m_TBListBackGround", "m_TalkbackMic", {202, 1, 303, 16});
    // 6 headings + 5 lists + 10 parameter cells + 24 monitor cells + 8 speaker cells + 12 cue
    // cells + 2 talkback cells = 67.
    EXPECT_EQ(expected.size(), 67);
    Lines got = walk(&page, true);
    // Both sides are sorted, so this page is compared without regard to creation order.
    got.sort();
    expected.sort();
    expectLines(got, expected);
    // Every cell shows its text as plain text: port names and labels come from outside the code.
    for (QLabel* cell : page.findChildren<QLabel*>()) {
        EXPECT_EQ(cell->textFormat(), Qt::PlainText) << cell->objectName().toStdString();
    }
}

} // namespace
