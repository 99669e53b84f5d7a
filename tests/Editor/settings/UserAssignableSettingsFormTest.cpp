// The User Assignable form and the colour pop-up walked against tables from their rules: creation order,
// classes, rectangles (cells at (7 + 74c, 32 + 75r), rows at (587 + 355c, 35 + 34r)), images, focus policies,
// palettes, texts and the label bindings (172, k, 0); the tab's meta-object, registrations and key label
// pattern; the pop-up's flags, buttons and colours.
#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QRegExpValidator>

#include "ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "MultiLineTextEditController.h"
#include "PullDownButtonController.h"
#include "SettingsTabToolkit.h"
#include "UserAssignableColorPopup.h"
#include "UserAssignableSettingsTab.h"
#include "ui_UserAssignableColorPopup.h"
#include "ui_UserAssignableSettingsTab.h"

namespace {

// One row of the top-level table: object name, class name, geometry, and the label text, which is
// checked only when the widget is a QLabel and is left empty for every other row.
struct Expected
{
    QString name, cls;
    QRect rect;
    QString text;
};

// Geometry of editor row n, counting from 1: column k / 18 and row k % 18 with k = n - 1. For n =
// 19, k = 18 gives column 1, row 0, so (942, 35, 328, 33); for n = 18, k = 17 gives (587, 613,
// 328, 33).
QRect rowRect(int n)
{
    const int k = n - 1;
    return QRect(587 + 355 * (k / 18), 35 + 34 * (k % 18), 328, 33);
}

// The tab's direct children in creation order.
std::vector<Expected> topTable()
{
    // Built in the order the form creates its direct children: panel, arrow, left headers, rows 1
    // to 18, right headers, rows 19 to 35, then the four frame strips, 49 entries in all.
    std::vector<Expected> out;
    out.push_back({"m_pUserAssignablePlace", "QWidget", QRect(97, 52, 380, 575), {}});
    out.push_back({"m_pArrowLabel", "QLabel", QRect(501, 295, 61, 59), {}});
    // Adds one header per column at y 15, with the header's text equal to its kind; dx and w are
    // the same x offset and width as that column's control inside a row (Label 20/77, Colour
    // 98/40, Function 139/111, Parameter 251/77).
    auto headers = [&](const QString& side, int x) {
        const struct
        {
            const char* kind;
            int dx, w;
        } columns[] = {{"Label", 20, 77}, {"Color", 98, 40}, {"Function", 139, 111}, {"Parameter", 251, 77}};
        for (const auto& c : columns) {
            out.push_back({QStringLiteral("m_pUserAssignable%1%2Label").arg(side, c.kind), "QLabel",
                           QRect(x + c.dx, 15, c.w, 20), c.kind});
        }
    };
    // 587 is the x of rowRect's first column; the right headers at 942 sit over the second column,
    // 587 + 355.
    headers("Left", 587);
    for (int n = 1; n <= 18; ++n) {
        out.push_back({QStringLiteral("m_pUserAssignable%1").arg(n), "QWidget", rowRect(n), {}});
    }
    headers("Right", 942);
    for (int n = 19; n <= 35; ++n) {
        out.push_back({QStringLiteral("m_pUserAssignable%1").arg(n), "QWidget", rowRect(n), {}});
    }
    // The four 2-pixel strips enclose row 1 at (587, 35, 328, 33): the top strip sits at y 33 and
    // is 332 wide, the right strip at 587 + 328 = 915, the bottom strip at 35 + 33 = 68.
    out.push_back({"m_pSelectFrameTop", "QWidget", QRect(585, 33, 332, 2), {}});
    out.push_back({"m_pSelectFrameLeft", "QWidget", QRect(585, 35, 2, 33), {}});
    out.push_back({"m_pSelectFrameRight", "QWidget", QRect(915, 35, 2, 33), {}});
    out.push_back({"m_pSelectFrameBottom", "QWidget", QRect(585, 68, 332, 2), {}});
    return out;
}

// Both sides are converted to ARGB32 so the pixel format cannot make equal images differ; a null
// pixmap never matches.
bool sameImage(const QPixmap& pixmap, const char* path)
{
    return !pixmap.isNull() && pixmap.toImage().convertToFormat(QImage::Format_ARGB32) ==
                                   QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

QColor colorOf(const QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return w->palette().color(group, role);
}

class UserAssignableSettingsFormTest : public GuiTest
{
};

TEST_F(UserAssignableSettingsFormTest, TabChildrenFollowTheTableInCreationOrder)
{
    QWidget tab;
    Ui_UserAssignableSettingsTab ui;
    ui.setupUi(&tab);
    EXPECT_EQ(tab.objectName(), "UserAssignableSettingsTab");
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());
    EXPECT_EQ(colorOf(&tab, QPalette::Disabled, QPalette::Window), QColor(135, 136, 136));
    EXPECT_EQ(tab.font().family(), "M+ 1c regular");
    EXPECT_EQ(tab.font().pointSize(), 10);
    // Counts every descendant named m_p..., not only direct children. 331 equals the 49 direct
    // children, plus 107 under the panel (label, select place, 35 cells with 2 labels each), plus
    // 175 row controls (35 rows of 5).
    int members = 0;
    for (QWidget* w : tab.findChildren<QWidget*>()) {
        members += w->objectName().startsWith("m_p") ? 1 : 0;
    }
    EXPECT_EQ(members, 331);

    const std::vector<Expected> expected = topTable();
    const QObjectList children = tab.children();
    // Asserting the size first keeps the indexed walk below in range; the cast then rejects any
    // child that is not a widget.
    ASSERT_EQ(children.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        auto* w = qobject_cast<QWidget*>(children.at(int(i)));
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(w->objectName(), e.name);
        EXPECT_EQ(QString(w->metaObject()->className()), e.cls);
        EXPECT_EQ(w->geometry(), e.rect);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), e.text);
        }
        // Matches only names where digits follow the prefix and nothing else, so editor rows take
        // click focus while headers such as m_pUserAssignableLeftLabel fall through to NoFocus.
        const bool row = e.name.contains(QRegExp("^m_pUserAssignable\\d+$"));
        EXPECT_EQ(w->focusPolicy(), row ? Qt::ClickFocus : Qt::NoFocus);
        // Covers the eight column headers: every direct child whose name ends in Label except the
        // arrow image.
        if (e.name.endsWith("Label") && e.name != "m_pArrowLabel") {
            EXPECT_EQ(colorOf(w, QPalette::Active, QPalette::WindowText), QColor(51, 51, 51));
            EXPECT_EQ(colorOf(w, QPalette::Disabled, QPalette::WindowText), QColor(51, 51, 51));
            EXPECT_EQ(static_cast<QLabel*>(w)->alignment(), Qt::AlignCenter);
        }
        // The frame strips paint a white window in the disabled group.
        if (e.name.startsWith("m_pSelectFrame")) {
            EXPECT_TRUE(w->autoFillBackground());
            EXPECT_EQ(colorOf(w, QPalette::Disabled, QPalette::Window), QColor(Qt::white));
        }
    }
    EXPECT_TRUE(
        sameImage(ui.m_pArrowLabel->pixmap(Qt::ReturnByValue), ":/Editor/Images/arrow_user_assignable.png"));
    EXPECT_EQ(ui.m_pArrowLabel->pixmap(Qt::ReturnByValue).size(), QSize(61, 59));
}

TEST_F(UserAssignableSettingsFormTest, PlacePanelHoldsTheGridOfCells)
{
    QWidget tab;
    Ui_UserAssignableSettingsTab ui;
    ui.setupUi(&tab);
    QWidget* panel = ui.m_pUserAssignablePlace;
    EXPECT_EQ(colorOf(panel, QPalette::Disabled, QPalette::Window), QColor(50, 60, 68));
    const QObjectList children = panel->children();
    // First the title label and the select place, then the 35 cells in number order, so cell n is
    // found at index 1 + n.
    ASSERT_EQ(children.size(), 2 + 35);
    EXPECT_EQ(children.at(0), ui.m_pUserAssignablePlaceLabel);
    EXPECT_EQ(ui.m_pUserAssignablePlaceLabel->geometry(), QRect(7, 5, 366, 16));
    EXPECT_EQ(ui.m_pUserAssignablePlaceLabel->text(), "User Assignable");
    EXPECT_EQ(colorOf(ui.m_pUserAssignablePlaceLabel, QPalette::Disabled, QPalette::WindowText),
              QColor(111, 110, 107));
    EXPECT_EQ(children.at(1), ui.m_pSelectPlace);
    // The select place is 74 by 74 at (5, 30), 2 pixels wider on each side than cell 1 at (7, 32,
    // 70, 70).
    EXPECT_EQ(ui.m_pSelectPlace->geometry(), QRect(5, 30, 74, 74));
    for (int n = 1; n <= 35; ++n) {
        SCOPED_TRACE(n);
        auto* cell = qobject_cast<QWidget*>(children.at(1 + n));
        ASSERT_NE(cell, nullptr);
        const int i = n - 1;
        EXPECT_EQ(cell->objectName(), QStringLiteral("m_pUserAssignablePlace%1").arg(n));
        // Five columns, then a new row. Cell 8 gives i = 7, column 2, row 1, so (155, 107, 70,
        // 70).
        EXPECT_EQ(cell->geometry(), QRect(7 + 74 * (i % 5), 32 + 75 * (i / 5), 70, 70));
        EXPECT_EQ(cell->focusPolicy(), Qt::ClickFocus);
        EXPECT_TRUE(cell->autoFillBackground());
        EXPECT_EQ(colorOf(cell, QPalette::Active, QPalette::Window), QColor(1, 152, 117));
        ASSERT_EQ(cell->children().size(), 2);
        auto* number = qobject_cast<QLabel*>(cell->children().at(0));
        auto* label = qobject_cast<QLabel*>(cell->children().at(1));
        ASSERT_TRUE(number && label);
        EXPECT_EQ(number->objectName(), cell->objectName() + "Number");
        EXPECT_EQ(number->geometry(), QRect(0, 0, 20, 15));
        EXPECT_EQ(number->text(), QString::number(n));
        EXPECT_EQ(number->font().pointSize(), 8);
        EXPECT_EQ(label->objectName(), cell->objectName() + "Label");
        EXPECT_EQ(label->geometry(), QRect(0, 10, 70, 60));
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        // Cell labels start empty.
        EXPECT_TRUE(label->text().isEmpty());
    }
}

TEST_F(UserAssignableSettingsFormTest, EditorRowsHoldTheirControlsBindingsAndImages)
{
    QWidget tab;
    Ui_UserAssignableSettingsTab ui;
    ui.setupUi(&tab);
    for (int n = 1; n <= 35; ++n) {
        SCOPED_TRACE(n);
        QWidget* row = tab.findChild<QWidget*>(QStringLiteral("m_pUserAssignable%1").arg(n));
        ASSERT_NE(row, nullptr);
        const QObjectList c = row->children();
        // Each row has exactly five controls in a fixed order, which the indexed casts below rely
        // on.
        ASSERT_EQ(c.size(), 5);
        auto* number = qobject_cast<QLabel*>(c.at(0));
        auto* label = qobject_cast<MultiLineTextEditController*>(c.at(1));
        auto* colour = qobject_cast<ColorPushButtonController*>(c.at(2));
        auto* function = qobject_cast<PullDownButtonController*>(c.at(3));
        auto* parameter = qobject_cast<PullDownButtonController*>(c.at(4));
        ASSERT_TRUE(number && label && colour && function && parameter);
        EXPECT_EQ(QString(colour->metaObject()->className()), "ColorPushButtonController");
        EXPECT_EQ(number->geometry(), QRect(0, 0, 19, 33));
        EXPECT_EQ(label->geometry(), QRect(20, 0, 77, 33));
        EXPECT_EQ(colour->geometry(), QRect(98, 0, 40, 33));
        EXPECT_EQ(function->geometry(), QRect(139, 0, 111, 33));
        EXPECT_EQ(parameter->geometry(), QRect(251, 0, 77, 33));
        EXPECT_EQ(number->text(), QString::number(n));
        EXPECT_EQ(colorOf(number, QPalette::Active, QPalette::Window), QColor(204, 204, 204));
        for (QWidget* w :
             {static_cast<QWidget*>(number), static_cast<QWidget*>(label), static_cast<QWidget*>(colour),
              static_cast<QWidget*>(function), static_cast<QWidget*>(parameter)}) {
            EXPECT_EQ(w->font().pointSize(), 8);
            EXPECT_TRUE(w->autoFillBackground());
        }
        // (172, n - 1, 0) once bound; row 1 keeps the initial x.
        EXPECT_EQ(label->addressName(), "SMD_ITEM_UID_UserAssignLabel");
        // The label's x is the key index, so row n edits key n - 1 at y 0.
        EXPECT_EQ(label->addressX(), n - 1);
        EXPECT_EQ(label->addressY(), 0);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(label->editHeight(), 40);
        EXPECT_EQ(colorOf(label, QPalette::Disabled, QPalette::Base), QColor(102, 102, 102));
        EXPECT_EQ(colour->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(colour->textRightMargin(), 15);
        EXPECT_EQ(colorOf(colour, QPalette::Disabled, QPalette::Highlight), QColor(1, 152, 117));
        EXPECT_TRUE(sameImage(colour->pixmaps(), ":/Editor/Images/pulldown_color_white.png"));
        EXPECT_TRUE(colour->text().isEmpty());
        // Neither pull-down is bound to an address in the form; both allow values up to 65535.
        for (PullDownButtonController* p : {function, parameter}) {
            EXPECT_EQ(p->maximumValue(), 65535);
            EXPECT_FALSE(p->textSingleLine());
            EXPECT_EQ(p->textRightMargin(), 10);
            EXPECT_EQ(colorOf(p, QPalette::Disabled, QPalette::Highlight), QColor(190, 202, 218));
            EXPECT_EQ(colorOf(p, QPalette::Disabled, QPalette::ButtonText), QColor(204, 204, 204));
            EXPECT_TRUE(p->addressName().isEmpty());
        }
        EXPECT_TRUE(sameImage(function->pixmaps(), ":/Editor/Images/pulldown_111x33.png"));
        EXPECT_TRUE(sameImage(parameter->pixmaps(), ":/Editor/Images/pulldown_77x33.png"));
    }
}

// Each pull-down image is 99 pixels high: three 33-pixel bands stacked. The first two each hold a
// 7-pixel chevron, grey in band 0 and white in band 1, and band 2 is fully transparent. In each
// image the chevron begins 11 columns before the right edge.
TEST_F(UserAssignableSettingsFormTest, ImagesAreThreeBandsWithTheChevron)
{
    const struct
    {
        const char* path;
        int width, firstColumn;
    } images[] = {{":/Editor/Images/pulldown_color_white.png", 40, 29},
                  {":/Editor/Images/pulldown_111x33.png", 111, 100},
                  {":/Editor/Images/pulldown_77x33.png", 77, 66}};
    // Chevron rows 14 to 17, each with its column offsets from firstColumn; the last row repeats
    // offset 3, so the V has 2 + 2 + 2 + 1 = 7 distinct pixels, the same count the opacity check
    // expects.
    const int rows[4][2] = {{0, 6}, {1, 5}, {2, 4}, {3, 3}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.path);
        const QImage img = QImage(QString::fromLatin1(image.path)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(image.width, 99));
        for (int band = 0; band < 3; ++band) {
            int opaque = 0;
            for (int y = 0; y < 33; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    // Counts pixels with any alpha inside the current band, y from 33 * band to 33
                    // * band + 32.
                    opaque += qAlpha(img.pixel(x, 33 * band + y)) != 0;
                }
            }
            EXPECT_EQ(opaque, band == 2 ? 0 : 7);
        }
        for (int r = 0; r < 4; ++r) {
            for (int col : rows[r]) {
                EXPECT_EQ(QColor(img.pixel(image.firstColumn + col, 14 + r)), QColor(204, 204, 204));
                // The same chevron 33 rows lower, y 47 to 50, must be white.
                EXPECT_EQ(QColor(img.pixel(image.firstColumn + col, 33 + 14 + r)), QColor(255, 255, 255));
            }
        }
    }
}

TEST_F(UserAssignableSettingsFormTest, TabMetaObjectRegistrationsAndKeyLabelPattern)
{
    const QMetaObject& meta = UserAssignableSettingsTab::staticMetaObject;
    // Methods come in declaration order from the class's own offset: signal first, then the two
    // slots, then 35 each of the three per-key slots, 110 in all.
    QStringList expected{"_updateValue(int,int,int)", "colorPaletteClosed()", "updateValue(int,int,int)"};
    for (const char* kind : {"openColorPalette", "changeFunction", "changeParameter"}) {
        for (int n = 1; n <= 35; ++n) {
            expected << QStringLiteral("%1%2()").arg(kind).arg(n);
        }
    }
    expected << "colorPaletteClose()"
             << "cancelMultiSelect()";
    QStringList methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        methods << QString::fromLatin1(meta.method(i).methodSignature());
    }
    EXPECT_EQ(methods, expected);
    EXPECT_EQ(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
    // Offset + 2 is updateValue(int,int,int), which must be protected; the last method,
    // cancelMultiSelect, must be private.
    EXPECT_EQ(meta.method(meta.methodOffset() + 2).access(), QMetaMethod::Protected);
    EXPECT_EQ(meta.method(meta.methodCount() - 1).access(), QMetaMethod::Private);

    FakeMemAPI mem;
    // Naming address 172 lets the label editors' binding report the name checked in the form test.
    mem.defineAddress(172, "SMD_ITEM_UID_UserAssignLabel");
    auto tab = std::make_unique<UserAssignableSettingsTab>(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
    // The constructor registers five cells per key in this order: the three colour bytes, the
    // label, then the function code, 175 registrations in all.
    std::vector<std::tuple<int, int, int>> cells, want;
    for (const auto& r : mem.registrations()) {
        cells.emplace_back(r.address, r.x, r.y);
    }
    for (int k = 0; k < 35; ++k) {
        for (auto c : {std::make_tuple(173, k, 0), std::make_tuple(173, k, 1), std::make_tuple(173, k, 2),
                       std::make_tuple(172, k, 0), std::make_tuple(171, k, 0)}) {
            want.push_back(c);
        }
    }
    EXPECT_EQ(cells, want);
    // The main window's binding walk: each label editor registers for its own key's label.
    auto* editor1 = tab->findChild<MultiLineTextEditController*>("m_pUserAssignable1Label");
    auto* editor35 = tab->findChild<MultiLineTextEditController*>("m_pUserAssignable35Label");
    editor1->setMemAPI(&mem);
    editor35->setMemAPI(&mem);
    // Binding adds one registration per editor, appended after the constructor's 175, so they land
    // at indices 175 and 176 with x 0 and x 34.
    EXPECT_EQ(mem.registrationCount(editor1), 1);
    const auto regs = mem.registrations();
    EXPECT_EQ(std::make_tuple(regs[175].address, regs[175].x), std::make_tuple(172, 0));
    EXPECT_EQ(std::make_tuple(regs[176].address, regs[176].x), std::make_tuple(172, 34));

    // One validator, the key label pattern, on every editor.
    QValidator* shared = editor1->validator();
    ASSERT_NE(shared, nullptr);
    for (int n = 1; n <= 35; ++n) {
        EXPECT_EQ(
            tab->findChild<MultiLineTextEditController*>(QStringLiteral("m_pUserAssignable%1Label").arg(n))
                ->validator(),
            shared);
    }
    // A newline counts toward the 17-character limit: 17 letters or 8 + newline + 8 pass, while 18
    // characters fail. Tab, carriage return, DEL and non-ASCII letters always fail, and empty text
    // passes.
    const struct
    {
        QString text;
        bool accepted;
    } labels[] = {{"", true},
                  {"ABCDEFGHIJKLMNOPQ", true},
                  {"ABCDEFGH\nIJKLMNOP", true},
                  {"ABCDEFGHIJKLMNOPQR", false},
                  {"ABCDEFGH\nIJKLMNOPQ", false},
                  {"Tab\there", false},
                  {"CR\rhere", false},
                  {QString("DEL") + QChar(127), false},
                  {QString::fromUtf8("Caf\u00e9"), false}};
    for (const auto& l : labels) {
        QString text = l.text;
        int pos = 0;
        EXPECT_EQ(shared->validate(text, pos) == QValidator::Acceptable, l.accepted) << l.text.toStdString();
    }
    // Destroying the tab must remove every registration, including the two added by binding the
    // editors.
    tab.reset();
    EXPECT_TRUE(mem.registrations().empty());
}

TEST_F(UserAssignableSettingsFormTest, PopupHasItsFlagsButtonsAndColours)
{
    QWidget parent;
    // No memory is given; only the pop-up's construction and appearance are checked.
    UserAssignableColorPopup popup(&parent, static_cast<IMemAPI*>(nullptr), 0, 0);
    EXPECT_EQ(int(popup.windowFlags()), 0x6809);
    EXPECT_EQ(popup.size(), QSize(560, 140));
    EXPECT_EQ(popup.objectName(), "UserAssignableColorPopup");
    EXPECT_EQ(popup.font().pointSize(), 8);
    EXPECT_FALSE(popup.isVisible());
    // The buttons' creation order, by button number, as they appear in children(); the loop pairs
    // position i with number order[i].
    const int order[16] = {1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 13, 12, 10, 9, 11};
    const struct
    {
        const char* name;
        QRgb rgb;
        bool whiteText;
    } table[16] = {{"Navy", 0x001F3F, true},     {"Blue", 0x0074D9, true},    {"Aqua", 0x7FDBFF, false},
                   {"Teal", 0x39CCCC, false},    {"Emerald", 0x019875, true}, {"Green", 0x2ECC40, true},
                   {"Lime", 0x01FF70, false},    {"Yellow", 0xFFDC00, false}, {"Amber", 0xAA7A40, true},
                   {"Orange", 0xFF851B, false},  {"Red", 0xFF4136, false},    {"Maroon", 0x85144B, true},
                   {"Fuchsia", 0xF012BE, false}, {"Purple", 0xB10DC9, true},  {"Gray", 0xAAAAAA, false},
                   {"Silver", 0xDDDDDD, false}};
    const QObjectList children = popup.children();
    QList<ColorPushButtonController*> buttons;
    for (QObject* o : children) {
        if (auto* b = qobject_cast<ColorPushButtonController*>(o)) {
            buttons << b;
        }
    }
    ASSERT_EQ(buttons.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const int n = order[i];
        ColorPushButtonController* b = buttons.at(i);
        SCOPED_TRACE(n);
        EXPECT_EQ(b->objectName(), QStringLiteral("m_pColor%1Button").arg(n));
        // Eight buttons per row of 70-pixel squares. Button 14 gives (14 - 1) % 8 = 5 and (14 - 1)
        // / 8 = 1, so (350, 70, 70, 70).
        EXPECT_EQ(b->geometry(), QRect(70 * ((n - 1) % 8), 70 * ((n - 1) / 8), 70, 70));
        EXPECT_TRUE(b->autoFillBackground());
        // The table is indexed by button number minus one, not by creation position.
        const auto& e = table[n - 1];
        EXPECT_EQ(b->text(), e.name);
        EXPECT_EQ(g_userAssignableColorTable[n - 1].rgb, unsigned(e.rgb));
        const QColor c = QColor::fromRgb(e.rgb);
        const QColor t = e.whiteText ? QColor(Qt::white) : QColor(Qt::black);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(b->palette().color(group, QPalette::Button), c);
            EXPECT_EQ(b->palette().color(group, QPalette::ButtonText), t);
            // Every colour group uses the same button colour and text colour, and a highlight 40
            // percent lighter than the button colour.
            EXPECT_EQ(b->palette().color(group, QPalette::Highlight), c.lighter(140));
            EXPECT_EQ(b->palette().color(group, QPalette::HighlightedText), t);
        }
        EXPECT_TRUE(b->addressName().isEmpty());
    }
    const QMetaObject& meta = UserAssignableColorPopup::staticMetaObject;
    // The pop-up declares exactly 16 methods of its own, selectColor1() to selectColor16(), in
    // number order.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 16);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(QString::fromLatin1(meta.method(meta.methodOffset() + n - 1).methodSignature()),
                  QStringLiteral("selectColor%1()").arg(n));
    }
}

} // namespace
