// The label, the line-edit control and the multi-line control: painting, tooltips, inline editors, keys,
// wheel and validation.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTextDocument>

#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "MultiLineTextEditController.h"
#include "TextEditController.h"
#include "TextLabelController.h"

namespace {

// What a tool tip shows: Qt renders a tip that might be rich text as HTML, any other as plain text.
QString shownToolTip(const QWidget* widget)
{
    // Converts the tip into the characters a user would read: a tip that Qt takes for rich text
    // loses its tags and entities, so "<b>x</b>" would read as "x". Comparing this result against
    // the raw label therefore catches markup that was interpreted instead of shown.
    QTextDocument tip;
    if (Qt::mightBeRichText(widget->toolTip())) {
        tip.setHtml(widget->toolTip());
    } else {
        tip.setPlainText(widget->toolTip());
    }
    return tip.toPlainText();
}

// Labels come from the processor or a setup file: markup in them is text, not formatting.
const char* const kMarkupLabels[] = {"<b>WWWWWWWWWWWW</b>", "<img src=\"x.png\">WWWWWWWWWWWW",
                                     "A & B <i>WWWWWWWWW", "WWWWWWWWWWWWWWW &amp;"};

// Address 60 is a string cell read at x 2, and address 61 is a numeric cell. The window is 300 by
// 200, which the editor-placement test computes its expected position from.
class TextControllersTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(60, "SMD_ITEM_UID_ChName");
        FakeMemAPI::Cell& name = mem.cell(60, 2, 0);
        name.isString = true;
        // "Kick" is the starting text that every editor opens with. The 32-character limit is
        // raised in the tooltip tests, whose longer strings would not fit.
        name.text = "Kick";
        name.maxLength = 32;
        mem.defineAddress(61, "SMD_ITEM_UID_Delay");
        // The wheel test's arithmetic starts from this value of 100, with room up to 1000.
        mem.cell(61, 0, 0).maximum = 1000;
        mem.cell(61, 0, 0).value = 100;
        window.resize(300, 200);
    }
    // Number of pixels of colour c in the rectangle r of the widget's picture.
    static int countColour(QWidget* widget, const QColor& c, QRect r = QRect())
    {
        const QImage image = widget->grab().toImage();
        // A default QRect is null, so leaving r out counts the whole picture. right() and bottom()
        // are inclusive in QRect, hence the <= bounds.
        if (r.isNull()) {
            r = image.rect();
        }
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                // Only exact matches count, so anti-aliased edge pixels of another shade are
                // ignored. The tests draw full-block characters so that solid pixels of the exact
                // colour exist.
                n += image.pixelColor(x, y) == c ? 1 : 0;
            }
        }
        return n;
    }
    FakeMemAPI mem;
    QWidget window;
};

TEST_F(TextControllersTest, LabelShowsTheBlankInTheTextColour)
{
    TextLabelController label;
    label.resize(80, 20);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::blue);
    label.setPalette(palette);
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    // Before any text is set, neither colour appears anywhere.
    EXPECT_EQ(countColour(&label, Qt::red) + countColour(&label, Qt::blue), 0);
    // The blank is painted in the Text colour (red). Once a string is set, the blank is gone and
    // the string is drawn in the WindowText colour (blue).
    label.setBlank(QStringLiteral("\u2588\u2588"));
    EXPECT_GT(countColour(&label, Qt::red), 0);
    label.setString(QStringLiteral("\u2588\u2588"));
    EXPECT_EQ(countColour(&label, Qt::red), 0);
    EXPECT_GT(countColour(&label, Qt::blue), 0);
}

TEST_F(TextControllersTest, LabelTooltipHoldsTextThatDoesNotFit)
{
    TextLabelController label;
    // At 60 pixels wide, "Kick" fits and gets no tip. The suffix is joined to the string in the
    // tip, so the tip reads "Kick" + " drum, far too long".
    label.resize(60, 20);
    label.setString(QStringLiteral("Kick"));
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.setSuffix(QStringLiteral(" drum, far too long"));
    EXPECT_EQ(label.toolTip(), "Kick drum, far too long");
    label.setSuffix(QString());
    // A left margin of 55 leaves only 5 pixels, so even the bare "Kick" no longer fits and gets a
    // tip.
    label.setLeftMargin(55);
    EXPECT_EQ(label.toolTip(), "Kick");
    // A vertical label is measured against its height.
    TextLabelController tall;
    tall.resize(20, 300);
    tall.setOrientation(Qt::Vertical);
    tall.setString(QStringLiteral("A label that is long"));
    EXPECT_TRUE(tall.toolTip().isEmpty());
    tall.resize(300, 20);
    // The tip is recomputed explicitly after the resize. Vertical, the label's length is now its
    // 20-pixel height, too short for the text.
    tall.updateToolTip();
    EXPECT_EQ(tall.toolTip(), "A label that is long");
}

TEST_F(TextControllersTest, VerticalLabelReadsFromBottomToTop)
{
    TextLabelController label;
    label.resize(24, 200);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label.setPalette(palette);
    QFont font = label.font();
    font.setPixelSize(14);
    label.setFont(font);
    label.setOrientation(Qt::Vertical);
    label.setString(QStringLiteral("\u2588\u2588"));
    // Left-aligned in the rotated band: the text starts at the bottom end.
    EXPECT_GT(countColour(&label, Qt::blue, QRect(0, 150, 24, 50)), 0);
    EXPECT_EQ(countColour(&label, Qt::blue, QRect(0, 0, 24, 100)), 0);
    label.setLeftMargin(60);
    // The 60-pixel margin is counted from the bottom end along the reading direction, so the last
    // 59 rows (141 to 199) stay free of text.
    EXPECT_EQ(countColour(&label, Qt::blue, QRect(0, 141, 24, 59)), 0);
}

TEST_F(TextControllersTest, BoundLabelFollowsTheMemory)
{
    TextLabelController label;
    // The spy is made before binding so that no emission is missed.
    QSignalSpy updated(&label, &TextLabelController::valueUpdated);
    label.setAddressName("SMD_ITEM_UID_ChName");
    label.setAddressX(2);
    // The memory is attached last, after the address name and x are set; the label then reads
    // "Kick" at once.
    label.setMemAPI(&mem);
    EXPECT_EQ(label.string(), "Kick");
    // Binding may already have emitted, so the count is reset and a single write must give exactly
    // one signal.
    updated.clear();
    mem.setString(60, 2, 0, "Snare");
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(label.string(), "Snare");
}

TEST_F(TextControllersTest, WheelStepsByWheelStepOrOneWithShift)
{
    auto* edit = new TextEditController(&window);
    edit->setMemAPI(&mem);
    edit->setAddress(61);
    edit->setWheelStep(10);
    // A delta of 120 is one notch times the wheel step of 10: 100 becomes 110. With Shift the step
    // is 1, giving 111. Then -240 is two notches down: 111 - 20 = 91.
    InputEvents::wheel(edit, 120);
    EXPECT_EQ(edit->value(), 110);
    InputEvents::wheel(edit, 120, Qt::ShiftModifier);
    EXPECT_EQ(edit->value(), 111);
    InputEvents::wheel(edit, -240);
    EXPECT_EQ(edit->value(), 91);
    // A disabled control ignores the wheel, so the value stays at 91.
    edit->setEnabled(false);
    InputEvents::wheel(edit, 120);
    EXPECT_EQ(edit->value(), 91);
}

TEST_F(TextControllersTest, LineEditorOpensSelectedAndWritesOnlyChangedText)
{
    auto* edit = new TextEditController(&window);
    edit->setGeometry(30, 40, 100, 20);
    edit->setMemAPI(&mem);
    edit->setAddressName("SMD_ITEM_UID_ChName");
    edit->setAddressX(2);
    window.show();
    // The geometry is in window coordinates. The inline editor must become a child of the window
    // with the same rectangle, opened with the whole text selected.
    InputEvents::doubleClick(edit, QPoint(5, 5));
    ASSERT_TRUE(edit->isEditing());
    QLineEdit* line = edit->lineEdit();
    EXPECT_EQ(line->parentWidget(), &window);
    EXPECT_EQ(line->geometry(), QRect(30, 40, 100, 20));
    EXPECT_EQ(line->text(), "Kick");
    EXPECT_EQ(line->selectedText(), "Kick");
    // While the editor is open, the control's tooltip is empty.
    EXPECT_TRUE(edit->toolTip().isEmpty());

    InputEvents::key(line, Qt::Key_Escape);
    // Lets any queued handling of the key finish before the state is checked.
    processEvents();
    EXPECT_FALSE(edit->isEditing());
    edit->editStart();
    InputEvents::key(line, Qt::Key_Return);
    processEvents();
    // Return with the text unchanged closes the editor and writes nothing.
    EXPECT_TRUE(mem.stringWrites().empty());

    edit->editStart();
    line->setText("Snare");
    InputEvents::key(line, Qt::Key_Return);
    processEvents();
    // Changed text is written exactly once, and the control then shows it.
    ASSERT_EQ(mem.stringWrites().size(), 1u);
    EXPECT_EQ(mem.stringWrites().front().text, "Snare");
    EXPECT_EQ(edit->string(), "Snare");
}

TEST_F(TextControllersTest, VerticalLineEditorLiesAcrossTheControl)
{
    auto* edit = new TextEditController(&window);
    edit->setGeometry(10, 20, 20, 120);
    edit->setOrientation(Qt::Vertical);
    window.show();
    edit->editStart();
    // A 20 by 120 vertical control gets a 120 by 20 editor laid across it and aligned to its
    // bottom: y = 20 + 120 - 20 = 120.
    EXPECT_EQ(edit->lineEdit()->geometry(), QRect(10, 20 + 120 - 20, 120, 20));
}

class MultiLineTest : public TextControllersTest
{
protected:
    void SetUp() override
    {
        TextControllersTest::SetUp();
        control = new MultiLineTextEditController(&window);
        control->setGeometry(20, 20, 120, 60);
        control->setMemAPI(&mem);
        control->setAddressName("SMD_ITEM_UID_ChName");
        control->setAddressX(2);
        window.show();
        // The window is made active so that moving the focus delivers focus events, which the
        // focus-loss test relies on.
        QApplication::setActiveWindow(&window);
    }
    QPlainTextEdit* open()
    {
        control->editStart();
        return control->textEdit();
    }
    MultiLineTextEditController* control = nullptr;
};

TEST_F(MultiLineTest, ReturnCommitsAltReturnBreaksShiftReturnDoesNothing)
{
    QPlainTextEdit* edit = open();
    EXPECT_EQ(edit->toPlainText(), "Kick");
    // The editor opens with all of the text selected. The cursor is moved to the end so that
    // typing appends instead of replacing.
    EXPECT_EQ(edit->textCursor().selectedText(), "Kick");
    edit->moveCursor(QTextCursor::End);
    // Alt+Return inserts a line break, Shift+Return inserts nothing, and keypad Enter commits like
    // Return, giving one write of "Kick\n2".
    InputEvents::key(edit, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(edit->toPlainText(), "Kick\n");
    InputEvents::key(edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(edit->toPlainText(), "Kick\n");
    InputEvents::key(edit, Qt::Key_2);
    InputEvents::key(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(control->isEditing());
    ASSERT_EQ(mem.stringWrites().size(), 1u);
    EXPECT_EQ(mem.stringWrites().front().text, "Kick\n2");
}

TEST_F(MultiLineTest, EscapeCancelsAndUnchangedTextIsNotWritten)
{
    QPlainTextEdit* edit = open();
    edit->insertPlainText("Tom");
    // Escape discards "Tom", so nothing is written.
    InputEvents::key(edit, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(control->isEditing());
    EXPECT_TRUE(mem.stringWrites().empty());
    edit = open();
    // Reopened on the stored "Kick", a commit of unchanged text also writes nothing.
    InputEvents::key(edit, Qt::Key_Return);
    EXPECT_TRUE(mem.stringWrites().empty());
}

TEST_F(MultiLineTest, LosingTheFocusCommits)
{
    auto* other = new QLineEdit(&window);
    other->show();
    QPlainTextEdit* edit = open();
    edit->setPlainText("Hat");
    // Moving the focus to the other line edit commits "Hat" and closes the editor.
    other->setFocus();
    processEvents();
    EXPECT_FALSE(control->isEditing());
    ASSERT_EQ(mem.stringWrites().size(), 1u);
    EXPECT_EQ(mem.stringWrites().front().text, "Hat");
}

TEST_F(MultiLineTest, RejectedCharacterLeavesTextAndCursorAsTheyWere)
{
    QRegularExpressionValidator letters(QRegularExpression(QStringLiteral("[A-Za-z ]*")));
    control->setValidator(&letters);
    QPlainTextEdit* edit = open();
    edit->moveCursor(QTextCursor::End);
    // An unshifted S key types "s", which the letters-only validator accepts, giving "Kicks".
    InputEvents::key(edit, Qt::Key_S);
    EXPECT_EQ(edit->toPlainText(), "Kicks");
    edit->moveCursor(QTextCursor::Left);
    const int position = edit->textCursor().position();
    // The digit is refused: both the text and the cursor position one place left of the end stay
    // as they were.
    InputEvents::key(edit, Qt::Key_5);
    EXPECT_EQ(edit->toPlainText(), "Kicks");
    EXPECT_EQ(edit->textCursor().position(), position);
}

TEST_F(MultiLineTest, EditorNearTheRightEdgeStaysInsideTheWindow)
{
    control->setGeometry(250, 170, 120, 60);
    control->setEditHeight(80);
    QPlainTextEdit* edit = open();
    // At 250,170, a 120 by 80 editor would reach x 370 and y 250, past the 300 by 200 window. It
    // is moved to 180,120 so that it ends at the window's edge.
    EXPECT_EQ(edit->geometry(), QRect(300 - 120, 200 - 80, 120, 80));
}

TEST_F(MultiLineTest, TooltipForTextThatDoesNotFit)
{
    // The seven-line string is 33 characters, one more than the fixture's limit of 32.
    mem.cell(60, 2, 0).maxLength = 100;
    control->setString(QStringLiteral("one\ntwo"));
    EXPECT_TRUE(control->toolTip().isEmpty());
    mem.setString(60, 2, 0, "one\ntwo\nthree\nfour\nfive\nsix\nseven");
    // Two lines fit in the 60-pixel height but seven do not. Single-line, the text is measured by
    // width, and the tip holds the full text.
    EXPECT_FALSE(control->toolTip().isEmpty());
    control->setSingleLine(true);
    mem.setString(60, 2, 0, "a single line much wider than the control");
    EXPECT_EQ(control->toolTip(), "a single line much wider than the control");
}

TEST_F(TextControllersTest, LabelTooltipShowsMarkupAsTheCharactersItHolds)
{
    TextLabelController label;
    // At 40 by 16, every sample overflows, so each one gets a tip.
    label.resize(40, 16);
    for (const char* text : kMarkupLabels) {
        label.setString(QString::fromLatin1(text));
        EXPECT_EQ(shownToolTip(&label), QString::fromLatin1(text)) << text;
    }
}

TEST_F(MultiLineTest, TooltipShowsMarkupAsTheCharactersItHolds)
{
    mem.cell(60, 2, 0).maxLength = 100;
    control->setSingleLine(true);
    for (const char* text : kMarkupLabels) {
        // The appended words make every entry wider than the control, and the raised limit lets
        // the longer strings into the cell.
        mem.setString(60, 2, 0, std::string(text) + " and more text than the control can show");
        EXPECT_EQ(shownToolTip(control),
                  QString::fromLatin1(text) + " and more text than the control can show")
            << text;
    }
}

} // namespace
