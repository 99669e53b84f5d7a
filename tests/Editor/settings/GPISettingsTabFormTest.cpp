// The GPI form walked against the table its rules give: creation order, classes, rectangles (rows 17 pixels
// apart from y 110), face images, focus policies, palettes, texts and the behaviour bindings; and the tab's
// meta-object.
#include <QLabel>
#include <QMetaMethod>

#include "FakeMemAPI.h"
#include "GPISettingsTab.h"
#include "GuiTest.h"
#include "PullDownButtonController.h"
#include "ui_GPISettingsTab.h"

namespace {

// One row of the expected form: object name, class name, geometry, focus policy and label text,
// which stays empty for the non-label widgets.
struct Expected
{
    QString name, cls;
    QRect rect;
    Qt::FocusPolicy focus;
    QString text;
};

// Top edge of the one-based row n, 17 pixels per row: n = 1 gives 110, n = 16 gives 110 + 17 * 15
// = 365.
int rowY(int n)
{
    return 110 + 17 * (n - 1);
}

// The entries are appended in the order the helpers are called, and the widget test compares them
// index by index with the window's children, so the call order here is the creation order being
// checked.
std::vector<Expected> table()
{
    std::vector<Expected> out;
    // Labels never take focus; their text is compared only for QLabel children.
    auto label = [&](const QString& name, QRect r, const QString& text) {
        out.push_back({name, "QLabel", r, Qt::NoFocus, text});
    };
    // Appends count pull-downs named prefix, row number and kind, such as "m_pGPIIn3Trigger", each
    // 16 pixels high at rowY of its row, with no text.
    auto column = [&](const QString& prefix, const char* kind, int count, int x, int w,
                      Qt::FocusPolicy focus) {
        for (int n = 1; n <= count; ++n) {
            out.push_back({QStringLiteral("%1%2%3").arg(prefix).arg(n).arg(kind), "PullDownButtonController",
                           QRect(x, rowY(n), w, 16), focus, QString()});
        }
    };
    // One numbered label per row, 19 pixels wide, whose text is the row number itself.
    auto numbers = [&](const QString& prefix, int count, int x) {
        for (int n = 1; n <= count; ++n) {
            label(QStringLiteral("%1%2Number").arg(prefix).arg(n), QRect(x, rowY(n), 19, 16),
                  QString::number(n));
        }
    };
    // The trailing underscore keeps the output prefix apart from the vector `out`.
    const QString in = "m_pGPIIn", out_ = "m_pGPIOut";
    // The input side is created bar, heading and numbers first, then Trigger, Function and
    // Parameter, so creation order does not follow the x order of the columns (37, 209, 273).
    out.push_back({in + "VerticalBar", "QWidget", QRect(12, 59, 4, 322), Qt::NoFocus, QString()});
    label(in + "Label", QRect(25, 56, 51, 16), "GPI In");
    numbers(in, 16, 17);
    label(in + "TriggerLabel", QRect(273, 93, 63, 16), "Trigger");
    // Trigger and Function pull-downs take click focus, while the Parameter columns below take
    // none.
    column(in, "Trigger", 16, 273, 63, Qt::ClickFocus);
    label(in + "FunctionLabel", QRect(37, 93, 171, 16), "Function");
    column(in, "Function", 16, 37, 171, Qt::ClickFocus);
    label(in + "ParameterLabel", QRect(209, 93, 63, 16), "Parameter");
    column(in, "Parameter", 16, 209, 63, Qt::NoFocus);
    // The output side follows with 10 rows and one more column, Behavior, at x 652.
    out.push_back({out_ + "VerticalBar", "QWidget", QRect(356, 59, 4, 220), Qt::NoFocus, QString()});
    label(out_ + "Label", QRect(369, 56, 61, 16), "GPI Out");
    numbers(out_, 10, 361);
    label(out_ + "FunctionLabel", QRect(381, 93, 206, 16), "Function");
    column(out_, "Function", 10, 381, 206, Qt::ClickFocus);
    label(out_ + "ParameterLabel", QRect(588, 93, 63, 16), "Parameter");
    column(out_, "Parameter", 10, 588, 63, Qt::NoFocus);
    label(out_ + "BehaviorLabel", QRect(652, 93, 63, 16), "Behavior");
    column(out_, "Behavior", 10, 652, 63, Qt::ClickFocus);
    return out;
}

class GPISettingsTabFormTest : public GuiTest
{
};

// setupUi is applied to a plain QWidget, so only the generated form is checked and not
// GPISettingsTab's own constructor.
TEST_F(GPISettingsTabFormTest, WidgetsFollowTheTableInCreationOrder)
{
    QWidget window;
    Ui_GPISettingsTab ui;
    ui.setupUi(&window);
    EXPECT_EQ(window.objectName(), "GPISettingsTab");
    EXPECT_EQ(window.size(), QSize(1360, 663));
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(135, 136, 136));

    const std::vector<Expected> expected = table();
    // children() lists every direct child in creation order, so any extra child or a reordering
    // fails here.
    const QObjectList children = window.children();
    // The table holds 69 input entries (bar, heading, 16 numbers, three column labels and three
    // columns of 16) and 45 output entries, 114 in all.
    ASSERT_EQ(children.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        auto* w = qobject_cast<QWidget*>(children.at(int(i)));
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(w->objectName(), e.name);
        EXPECT_EQ(QString(w->metaObject()->className()), e.cls);
        EXPECT_EQ(w->geometry(), e.rect);
        EXPECT_EQ(w->focusPolicy(), e.focus);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), e.text);
            // Only the row-number labels fill their background; every other label is expected to
            // be transparent.
            EXPECT_EQ(label->autoFillBackground(), e.name.endsWith("Number"));
        }
        if (auto* p = qobject_cast<PullDownButtonController*>(w)) {
            EXPECT_TRUE(p->autoFillBackground());
            EXPECT_EQ(p->palette().color(QPalette::Active, QPalette::Button), QColor(102, 102, 102));
            EXPECT_EQ(p->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(204, 204, 204));
            EXPECT_EQ(p->palette().color(QPalette::Active, QPalette::Highlight), QColor(1, 152, 117));
            EXPECT_EQ(p->font().pointSize(), 8);
            // Only the Behavior pull-downs are bound to an address name and a fixed list; every
            // other pull-down is expected to have neither.
            const bool behaviour = e.name.endsWith("Behavior");
            EXPECT_EQ(p->property("addressName").toString(),
                      behaviour ? "SMD_ITEM_UID_ComProcGpiOutBehave" : QString());
            EXPECT_EQ(p->textList(), behaviour ? QStringList({"Make", "Break", "Pulse"}) : QStringList());
            // The row number is read from the name's digits alone, e.g. "m_pGPIOut10Behavior"
            // becomes "10" and 10.
            const int row = QString(e.name).remove(QRegExp("\\D")).toInt();
            // Behaviour cells address the zero-based output index, so row 10 uses x 9.
            EXPECT_EQ(p->addressX(), behaviour ? row - 1 : 0);
            EXPECT_EQ(p->property("textRightMargin").toInt(), 10);
        }
    }
    EXPECT_EQ(ui.m_pGPIInVerticalBar->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(ui.m_pGPIOutVerticalBar->palette().color(QPalette::Window), QColor(255, 153, 0));
    EXPECT_TRUE(ui.m_pGPIInLabel->font().bold());
    EXPECT_EQ(ui.m_pGPIIn1Number->palette().color(QPalette::Window), QColor(204, 204, 204));
    EXPECT_EQ(ui.m_pGPIIn1Number->alignment(), Qt::AlignCenter);
}

// A window that already has an object name is expected to keep it rather than take
// "GPISettingsTab".
TEST_F(GPISettingsTabFormTest, NamedWindowKeepsItsName)
{
    QWidget window;
    window.setObjectName("kept");
    Ui_GPISettingsTab ui;
    ui.setupUi(&window);
    EXPECT_EQ(window.objectName(), "kept");
}

// The slot list is checked through its count and the signatures at both ends, which pins the
// declaration order of the tab's slots.
TEST_F(GPISettingsTabFormTest, MetaObjectHasOneSignalAndSeventySlots)
{
    const QMetaObject& meta = GPISettingsTab::staticMetaObject;
    int signalCount = 0;
    QStringList slotNames;
    // Starting at methodOffset skips the methods inherited from the base classes, so only those
    // declared by GPISettingsTab are counted.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.methodType() == QMetaMethod::Signal) {
            ++signalCount;
            EXPECT_EQ(m.methodSignature(), "_updateValue(int,int,int)");
        } else if (m.methodType() == QMetaMethod::Slot) {
            slotNames << QString::fromLatin1(m.methodSignature());
        }
    }
    EXPECT_EQ(signalCount, 1);
    // The slots appear in declaration order: updateValue, then the change slots starting with
    // changeGPIOInFunction1, and cancelMultiSelect last.
    ASSERT_EQ(slotNames.size(), 70);
    EXPECT_EQ(slotNames.first(), "updateValue(int,int,int)");
    EXPECT_EQ(slotNames.at(1), "changeGPIOInFunction1()");
    EXPECT_EQ(slotNames.at(68), "changeGPIOOutParameter10()");
    EXPECT_EQ(slotNames.last(), "cancelMultiSelect()");
    // The tab declares no properties of its own.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
}

} // namespace
