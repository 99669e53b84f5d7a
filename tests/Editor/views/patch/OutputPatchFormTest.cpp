// The generated form of the output patch tab walked against a table of its widgets: classes and counts,
// creation order, parents and geometry, the sample positions on the tab, palettes per kind, fonts, images,
// the 99 texts and the 88 label bindings of the translation step (counted through a recording translator),
// and the tab's signals and slots as its meta-object lists them.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QRegularExpression>
#include <QTranslator>
#include <map>
#include <vector>

#include "ColorPushButtonController.h"
#include "GuiTest.h"
#include "OutputPatchTab.h"
#include "QtPrint.h"
#include "TextLabelController.h"
#include "ui_OutputPatchTab.h"

namespace {

// Checks the output patch tab's generated form against an expected table built in code.
// outputPatchWidgets lays down every widget in creation order with class, parent and geometry;
// walk collects the built widgets depth first, and the two lists are compared position by
// position. The fixture installs a RecordingTranslator only around setupUi, so the lookups it
// records are exactly those of the form's translation step. Other tests pick widgets by anchored
// name patterns to check palettes, fonts, images, texts and label bindings, read the form file for
// the order of each widget's properties, and list the tab's meta-object methods.
struct Expected
{
    QString name, cls, parent;
    QRect rect;
};

// The four runs of rows first..last of a section stem as the form lays them down: number cells, source
// buttons, lock cells each followed by its icon, label controls. (x, y) is the origin of row first in
// parent; rows are 17 pixels apart.
void outputRows(std::vector<Expected>& out, const QString& stem, int first, int last, const QString& parent,
                int x, int y)
{
    // Rows are 17 pixels apart with 16-pixel cells, so row 17 in the container starts at y 1 and
    // row 32 at 1 + 17 × 15 = 256. Within a row the number cell, source button, lock cell and
    // label control sit at x, x + 20, x + 149 and x + 169, one pixel apart.
    const QString p = QStringLiteral("m_p") + stem;
    auto rowY = [&](int n) { return y + 17 * (n - first); };
    for (int n = first; n <= last; ++n) {
        out.push_back({p + QString::number(n) + "Number", "QLabel", parent, {x, rowY(n), 19, 16}});
    }
    for (int n = first; n <= last; ++n) {
        out.push_back({p + QString::number(n) + "Source",
                       "ColorPushButtonController",
                       parent,
                       {x + 20, rowY(n), 128, 16}});
    }
    for (int n = first; n <= last; ++n) {
        const QString cell = p + QString::number(n) + "LockBackground";
        out.push_back({cell, "QWidget", parent, {x + 149, rowY(n), 19, 16}});
        // The icon follows its own cell because walk descends into each widget before its next
        // sibling; (4, 2) centres the 11 by 12 icon in the 19 by 16 cell.
        out.push_back({p + QString::number(n) + "Lock", "QLabel", cell, {4, 2, 11, 12}});
    }
    for (int n = first; n <= last; ++n) {
        out.push_back(
            {p + QString::number(n) + "Label", "TextLabelController", parent, {x + 169, rowY(n), 128, 16}});
    }
}

// Source, lock and label heads of a column whose source buttons start at x.
void heads(std::vector<Expected>& out, const QString& stem, const QString& parent, int x, int y)
{
    // With sources at 32, as for the left DanteOut column, the heads sit at 32, 161 and 181, above
    // the source buttons, lock cells and label controls of rows whose x is 12.
    out.push_back({"m_p" + stem + "SourceLabel", "QLabel", parent, {x, y, 128, 16}});
    out.push_back({"m_p" + stem + "LockLabel", "QLabel", parent, {x + 129, y, 19, 16}});
    out.push_back({"m_p" + stem + "LabelLabel", "QLabel", parent, {x + 149, y, 128, 16}});
}

std::vector<Expected> outputPatchWidgets()
{
    const QString tab = QStringLiteral("OutputPatchTab");
    std::vector<Expected> out;
    out.push_back({"m_pDanteOutVerticalBar", "QWidget", tab, {7, 59, 4, 322}});
    out.push_back({"m_pDanteOutLabel", "QLabel", tab, {20, 56, 81, 16}});
    heads(out, "DanteOutLeft", tab, 32, 93);
    // The left column's number cells for 1 to 16 are created before the lower container, not with
    // their rows.
    for (int n = 1; n <= 16; ++n) {
        out.push_back(
            {QStringLiteral("m_pDanteOut%1Number").arg(n), "QLabel", tab, {12, 110 + 17 * (n - 1), 19, 16}});
    }
    out.push_back({"m_pDanteOut17To32", "QWidget", tab, {7, 381, 302, 272}});
    out.push_back({"m_pDanteOut17To32VerticalBar", "QWidget", "m_pDanteOut17To32", {0, 0, 4, 272}});
    outputRows(out, "DanteOut", 17, 32, "m_pDanteOut17To32", 5, 1);
    std::vector<Expected> upper;
    // Built apart so its first 16 entries, the number cells already added above, can be dropped.
    outputRows(upper, "DanteOut", 1, 16, tab, 12, 110);
    out.insert(out.end(), upper.begin() + 16, upper.end()); // their number cells came first
    out.push_back({"m_pDanteOut33To64", "QWidget", tab, {319, 93, 297, 560}});
    // Inside the right container the heads sit at y 0 and its rows start at y 17, with number
    // cells at x 0 and sources at 20.
    heads(out, "DanteOutRight", "m_pDanteOut33To64", 20, 0);
    outputRows(out, "DanteOut", 33, 64, "m_pDanteOut33To64", 0, 17);

    out.push_back({"m_pAnalogOutVerticalBar", "QWidget", tab, {636, 59, 4, 186}});
    out.push_back({"m_pAnalogOutLabel", "QLabel", tab, {649, 56, 81, 16}});
    heads(out, "AnalogOut", tab, 661, 93);
    outputRows(out, "AnalogOut", 1, 8, tab, 641, 110);

    out.push_back({"m_pAESEBUOutVerticalBar", "QWidget", tab, {958, 59, 4, 322}});
    out.push_back({"m_pAESEBUOutLabel", "QLabel", tab, {971, 56, 111, 16}});
    heads(out, "AESEBUOut", tab, 983, 93);
    outputRows(out, "AESEBUOut", 1, 16, tab, 963, 110);
    return out;
}

// The widgets below root in creation order, depth first.
void walk(QWidget* root, std::vector<QWidget*>& out)
{
    // children() lists in creation order; non-widget children are skipped without disturbing the
    // order of the widgets.
    for (QObject* child : root->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            out.push_back(w);
            walk(w, out);
        }
    }
}

// Records every lookup and answers none, so the source texts stay.
class RecordingTranslator : public QTranslator
{
public:
    // An empty result counts as no translation, so Qt keeps each source text and the form's texts
    // can be checked as written.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        lookups.push_back({QString::fromLatin1(context), QString::fromUtf8(sourceText), disambiguation, n});
        return QString();
    }
    // Claims to hold translations; without this it would report itself empty, having loaded no
    // file.
    bool isEmpty() const override { return false; }

    struct Lookup
    {
        QString context, source;
        const char* disambiguation;
        int n;
    };
    // mutable because translate is const.
    mutable std::vector<Lookup> lookups;
};

class OutputPatchFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        QCoreApplication::installTranslator(&translator);
        translator.lookups.clear(); // the application's own lookup on installation
        ui.setupUi(&tab);
        // Removed right after, so lookups made later by the tests are not recorded.
        QCoreApplication::removeTranslator(&translator);
    }
    // Looks a child up by object name, recording a failure that names it when absent.
    template <typename T = QWidget> T* w(const QString& name) const
    {
        T* widget = tab.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    std::vector<QWidget*> matching(const char* pattern) const
    {
        // Anchored, so a pattern must match the whole name: m_p\w+Out\d+Lock takes
        // m_pDanteOut40Lock but not m_pDanteOut40LockBackground.
        const QRegularExpression rx(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
        std::vector<QWidget*> out;
        for (QWidget* widget : tab.findChildren<QWidget*>(rx)) {
            out.push_back(widget);
        }
        return out;
    }

    RecordingTranslator translator;
    QWidget tab;
    Ui_OutputPatchTab ui;
};

TEST_F(OutputPatchFormTest, WidgetsInCreationOrderWithParentsAndGeometry)
{
    const std::vector<Expected> expected = outputPatchWidgets();
    // The DanteOut section gives 331 entries, AnalogOut 45 and AESEBUOut 85, for 461.
    ASSERT_EQ(expected.size(), 461u);
    std::vector<QWidget*> built;
    walk(&tab, built);
    ASSERT_EQ(built.size(), expected.size());
    std::map<QString, int> classes;
    // Position i of the walk must be entry i of the table, so any change in creation order shows
    // here.
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        QWidget* b = built[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(b->objectName(), e.name) << "position " << i;
        EXPECT_EQ(QString::fromLatin1(b->metaObject()->className()), e.cls);
        EXPECT_EQ(b->parentWidget()->objectName(), e.parent);
        EXPECT_EQ(b->geometry(), e.rect);
        ++classes[QString::fromLatin1(b->metaObject()->className())];
    }
    // QLabel: two per row (number and lock icon) over 88 rows, plus 3 titles and 12 heads;
    // QWidget: 88 lock cells, 4 bars and the 2 containers.
    EXPECT_EQ(classes, (std::map<QString, int>{{"QLabel", 191},
                                               {"QWidget", 94},
                                               {"ColorPushButtonController", 88},
                                               {"TextLabelController", 88}}));
    EXPECT_EQ(tab.objectName(), QStringLiteral("OutputPatchTab"));
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());

    // The sample geometries, on the tab.
    const std::pair<const char*, QRect> onTab[] = {
        {"m_pDanteOut16Source", {32, 365, 128, 16}},         {"m_pDanteOut17Source", {32, 382, 128, 16}},
        {"m_pDanteOut32Label", {181, 637, 128, 16}},         {"m_pDanteOut33Number", {319, 110, 19, 16}},
        {"m_pDanteOut64LockBackground", {468, 637, 19, 16}}, {"m_pAnalogOut8Source", {661, 229, 128, 16}},
        {"m_pAESEBUOut16Label", {1132, 365, 128, 16}},       {"m_pDanteOut64Lock", {472, 639, 11, 12}},
    };
    for (const auto& [name, rect] : onTab) {
        QWidget* widget = w(name);
        EXPECT_EQ(QRect(widget->mapTo(&tab, QPoint(0, 0)), widget->size()), rect) << name;
    }
    EXPECT_EQ(ui.m_pDanteOut17Source->geometry(), QRect(25, 1, 128, 16));
}

TEST_F(OutputPatchFormTest, ANamedTabKeepsItsName)
{
    // setupUi names only an unnamed widget, which is why the fixture's tab ends up as
    // OutputPatchTab.
    QWidget named;
    named.setObjectName(QStringLiteral("Mine"));
    Ui_OutputPatchTab other;
    other.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("Mine"));
}

TEST_F(OutputPatchFormTest, PalettesPerKind)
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
    // Shared by lock cells and label controls.
    const std::vector<Role> cell = {{QPalette::WindowText, "#999999", "#999999"},
                                    {QPalette::Window, "#000000", "#000000"}};
    // Counts: 4 bars, 3 titles with 4 source heads, 4 label heads, then one per row for each of
    // the 88 rows of every row kind.
    const Kind kinds[] = {
        {"m_p(DanteOut|DanteOut17To32|AnalogOut|AESEBUOut)VerticalBar",
         4,
         {{QPalette::Window, "#ff9900", "#ff9900"}}},
        {"m_p(DanteOut|AnalogOut|AESEBUOut)Label|m_p(DanteOutLeft|DanteOutRight|AnalogOut|AESEBUOut)"
         "SourceLabel",
         7,
         {{QPalette::WindowText, "#333333", "#333333"}}},
        {"m_p(DanteOutLeft|DanteOutRight|AnalogOut|AESEBUOut)LabelLabel",
         4,
         {{QPalette::WindowText, "#333333", "#6f6e6b"}}},
        {"m_p\\w+Out\\d+Number",
         88,
         {{QPalette::WindowText, "#333333", "#000000"}, {QPalette::Window, "#cccccc", "#cccccc"}}},
        {"m_p\\w+Out\\d+Source",
         88,
         {{QPalette::Button, "#666666", "#000000"},
          {QPalette::ButtonText, "#ffffff", "#999999"},
          {QPalette::Highlight, "#019875", "#019875"},
          {QPalette::HighlightedText, "#ffffff", "#ffffff"}}},
        {"m_p\\w+Out\\d+LockBackground", 88, cell},
        {"m_p\\w+Out\\d+Label", 88, cell},
    };
    for (const Kind& kind : kinds) {
        const std::vector<QWidget*> widgets = matching(kind.pattern);
        EXPECT_EQ(widgets.size(), kind.count) << kind.pattern;
        for (QWidget* widget : widgets) {
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_TRUE(widget->testAttribute(Qt::WA_SetPalette));
            for (const Role& r : kind.roles) {
                const QPalette& p = widget->palette();
                // Active and inactive must agree; only the disabled group may differ.
                EXPECT_EQ(p.color(G::Active, r.role), QColor(r.active)) << r.role;
                EXPECT_EQ(p.color(G::Inactive, r.role), QColor(r.active)) << r.role;
                EXPECT_EQ(p.color(G::Disabled, r.role), QColor(r.disabled)) << r.role;
            }
        }
    }
    const QPalette& p = tab.palette();
    EXPECT_EQ(p.color(G::Active, QPalette::Base), QColor("#ffffff"));
    EXPECT_EQ(p.color(G::Disabled, QPalette::Base), QColor("#878888"));
    EXPECT_EQ(p.color(G::Inactive, QPalette::Window), QColor("#878888"));
    // Lock heads, lock icons and the two containers have no palette of their own.
    for (QWidget* plain : matching("m_p\\w+LockLabel|m_p\\w+Out\\d+Lock|m_pDanteOut(17To32|33To64)")) {
        EXPECT_FALSE(plain->testAttribute(Qt::WA_SetPalette)) << plain->objectName().toStdString();
        EXPECT_FALSE(plain->autoFillBackground()) << plain->objectName().toStdString();
    }
    // Counted too, so the loop above cannot pass by matching nothing: 4 lock heads, 88 icons and 2
    // containers.
    EXPECT_EQ(matching("m_p\\w+LockLabel|m_p\\w+Out\\d+Lock|m_pDanteOut(17To32|33To64)").size(),
              4u + 88u + 2u);
}

TEST_F(OutputPatchFormTest, FontsImagesAndCellProperties)
{
    EXPECT_EQ(tab.font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(tab.font().pointSize(), 10);
    EXPECT_EQ(tab.font().styleStrategy(), QFont::PreferAntialias);
    for (const char* name : {"m_pDanteOutLabel", "m_pAnalogOutLabel", "m_pAESEBUOutLabel"}) {
        const QFont f = w(name)->font();
        EXPECT_EQ(f.family(), QStringLiteral("M+ 1c bold")) << name;
        EXPECT_EQ(f.pointSize(), 10) << name;
        // 75 is bold on Qt 5's weight scale.
        EXPECT_EQ(f.weight(), 75) << name;
    }
    // Matches the 12 heads: source, lock and label heads of the four columns.
    for (QWidget* head : matching("m_p\\w+(Source|Lock|Label)Label")) {
        auto* label = qobject_cast<QLabel*>(head);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter) << label->objectName().toStdString();
        EXPECT_EQ(label->font().pointSize(), 10) << label->objectName().toStdString();
    }
    for (QWidget* head : matching("m_p\\w+LockLabel")) {
        const QPixmap icon = qobject_cast<QLabel*>(head)->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(icon.size(), QSize(11, 12));
        // The resource image is converted to the pixmap's format so only pixels are compared.
        EXPECT_EQ(icon.toImage(), QImage(QStringLiteral(":/Editor/Images/icon_lock_bk.png"))
                                      .convertToFormat(icon.toImage().format()));
    }
    const QImage gray(QStringLiteral(":/Editor/Images/icon_lock_gray.png"));
    ASSERT_EQ(gray.size(), QSize(11, 12));
    for (QWidget* widget : matching("m_p\\w+Out\\d+Lock")) {
        auto* icon = qobject_cast<QLabel*>(widget);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->alignment(), Qt::AlignCenter);
        EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(),
                  gray.convertToFormat(icon->pixmap(Qt::ReturnByValue).toImage().format()));
    }
    for (QWidget* widget : matching("m_p\\w+Out\\d+Number")) {
        auto* number = qobject_cast<QLabel*>(widget);
        EXPECT_EQ(number->alignment(), Qt::AlignCenter);
        EXPECT_TRUE(number->autoFillBackground());
        EXPECT_EQ(number->font().pointSize(), 8);
    }
    for (QWidget* widget : matching("m_p\\w+Out\\d+Source")) {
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
        EXPECT_TRUE(b->addressName().isEmpty());
    }
}

TEST_F(OutputPatchFormTest, TextsAndLabelBindingsOfTheTranslationStep)
{
    const std::pair<const char*, const char*> texts[] = {
        {"m_pDanteOutLabel", "Dante Out"},         {"m_pAnalogOutLabel", "Analog Out"},
        {"m_pAESEBUOutLabel", "AES / EBU Out"},    {"m_pDanteOutLeftSourceLabel", "Source"},
        {"m_pDanteOutRightSourceLabel", "Source"}, {"m_pAnalogOutSourceLabel", "Source"},
        {"m_pAESEBUOutSourceLabel", "Source"},     {"m_pDanteOutLeftLabelLabel", "Label"},
        {"m_pDanteOutRightLabelLabel", "Label"},   {"m_pAnalogOutLabelLabel", "Label"},
        {"m_pAESEBUOutLabelLabel", "Label"},
    };
    for (const auto& [name, caption] : texts) {
        EXPECT_EQ(w<QLabel>(name)->text(), QString::fromLatin1(caption)) << name;
    }
    for (QWidget* head : matching("m_p\\w+LockLabel")) {
        EXPECT_TRUE(qobject_cast<QLabel*>(head)->text().isEmpty());
    }
    struct Section
    {
        const char* stem;
        int outputs;
        const char* addressName;
    } sections[] = {{"DanteOut", 64, "SMD_ITEM_UID_OutPatchDanteDescript"},
                    {"AnalogOut", 8, "SMD_ITEM_UID_OutPatchAnalogDescript"},
                    {"AESEBUOut", 16, "SMD_ITEM_UID_OutPatchAesDescript"}};
    for (const Section& s : sections) {
        for (int n = 1; n <= s.outputs; ++n) {
            const QString stem = QStringLiteral("m_p%1%2").arg(QLatin1String(s.stem)).arg(n);
            SCOPED_TRACE(stem.toStdString());
            // The right-hand Dante column counts on from 33.
            EXPECT_EQ(w<QLabel>(stem + "Number")->text(), QString::number(n));
            auto* label = w<TextLabelController>(stem + "Label");
            EXPECT_EQ(label->addressName(), QLatin1String(s.addressName));
            // Bindings are 0-based while the names count from 1: m_pDanteOut40Label is x 39.
            EXPECT_EQ(label->addressX(), n - 1);
            EXPECT_EQ(label->addressY(), 0);
            EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
            EXPECT_TRUE(label->autoFillBackground());
            EXPECT_EQ(label->font().pointSize(), 8);
            // Unbound until the window hands over its memory: nothing to show.
            EXPECT_TRUE(label->string(nullptr).isEmpty());
        }
    }

    // 187 lookups under the tab's context: 99 texts and 88 address names, without disambiguation.
    int names = 0, others = 0;
    // Every lookup belongs to the tab's context, with no disambiguation and no plural count.
    for (const RecordingTranslator::Lookup& l : translator.lookups) {
        EXPECT_EQ(l.context, QStringLiteral("OutputPatchTab"));
        EXPECT_EQ(l.disambiguation, nullptr);
        EXPECT_EQ(l.n, -1);
        (l.source.startsWith(QLatin1String("SMD_ITEM_UID_")) ? names : others)++;
    }
    // 99 texts are the 11 titles and heads plus 88 numbers; the 88 names are one per label
    // control.
    EXPECT_EQ(translator.lookups.size(), 187u);
    EXPECT_EQ(others, 99);
    EXPECT_EQ(names, 88);
    // Titles and heads of the Dante section, numbers 1 to 32, then the bindings of 17 to 32 before 1 to 16.
    ASSERT_GE(translator.lookups.size(), 70u);
    // Index 0 is the title and 1 to 2 the Source and Label heads (the lock head has no text), so
    // numbers 1 to 32 fill 3 to 34 and the first binding, row 17's, is at 35.
    EXPECT_EQ(translator.lookups[0].source, QStringLiteral("Dante Out"));
    EXPECT_EQ(translator.lookups[3 + 31].source, QStringLiteral("32"));
    EXPECT_EQ(translator.lookups[3 + 32].source, QStringLiteral("SMD_ITEM_UID_OutPatchDanteDescript"));
}

// The order in which setupUi applies each kind's settings, read from the form: a label's pixmap before its
// alignment, a source button's settings after the common ones, a label control's index last (and none for
// output 1 of a section).
TEST_F(OutputPatchFormTest, SettingsInTheOrderSetupUiAppliesThem)
{
    // Read from the form file itself, in the directory the build passes as VESK_FORMS_DIR.
    QFile file(QStringLiteral(VESK_FORMS_DIR "/OutputPatchTab.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString form = QString::fromUtf8(file.readAll());
    // The properties of one widget, in order, without those of its children.
    auto properties = [&form](const QString& name) {
        // A widget's block runs from its name to its first child widget or its closing tag,
        // whichever comes first, so a lock cell's list stops before its icon's properties.
        const int start = form.indexOf(QStringLiteral("name=\"%1\"").arg(name));
        const int end = form.indexOf(QStringLiteral("<widget"), start);
        const QString block =
            form.mid(start, end < 0 ? -1 : end - start).section(QStringLiteral("</widget>"), 0, 0);
        QStringList out;
        const QRegularExpression rx(QStringLiteral("<property name=\"(\\w+)\""));
        for (auto it = rx.globalMatch(block); it.hasNext();) {
            out << it.next().captured(1);
        }
        return out;
    };
    const QStringList cell{"geometry", "palette", "font", "autoFillBackground"};
    const std::pair<const char*, QStringList> cases[] = {
        {"m_pDanteOut1Label", cell + QStringList{"addressName"}},
        {"m_pDanteOut2Label", cell + QStringList{"addressX", "addressName"}},
        {"m_pAnalogOut1Label", cell + QStringList{"addressName"}},
        {"m_pAESEBUOut16Label", cell + QStringList{"addressX", "addressName"}},
        {"m_pDanteOut40Source",
         {"geometry", "palette", "font", "focusPolicy", "autoFillBackground", "textAlignment",
          "textSingleLine", "textRightMargin", "pixmaps"}},
        {"m_pDanteOut40Number", cell + QStringList{"alignment", "text"}},
        {"m_pDanteOut40LockBackground", {"geometry", "palette", "autoFillBackground"}},
        {"m_pDanteOut40Lock", {"geometry", "pixmap", "alignment"}},
        {"m_pDanteOutRightLockLabel", {"geometry", "pixmap", "alignment"}},
        {"m_pAESEBUOutLabel", {"geometry", "palette", "font", "text"}},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(properties(QLatin1String(name)), expected) << name;
    }
}

TEST_F(OutputPatchFormTest, SignalsAndSlotsInMetaObjectOrder)
{
    // The meta-object's order: the signal, then updateValue, then the selection slots by DanteOut,
    // AESEBUOut and AnalogOut, unlike the form's section order, then cancelMultiSelect.
    QStringList expected{QStringLiteral("_updateValue(int,int,int)"),
                         QStringLiteral("updateValue(int,int,int)")};
    for (int n = 1; n <= 64; ++n) {
        expected << QStringLiteral("selectDanteOut%1Source()").arg(n);
    }
    for (int n = 1; n <= 16; ++n) {
        expected << QStringLiteral("selectAESEBUOut%1Source()").arg(n);
    }
    for (int n = 1; n <= 8; ++n) {
        expected << QStringLiteral("selectAnalogOut%1Source()").arg(n);
    }
    expected << QStringLiteral("cancelMultiSelect()");
    const QMetaObject& mo = OutputPatchTab::staticMetaObject;
    QStringList declared;
    // methodOffset skips the methods inherited from QWidget and its bases, so only the tab's own
    // 91 are listed.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        declared << QString::fromLatin1(m.methodSignature());
        EXPECT_EQ(m.methodType(), i == mo.methodOffset() ? QMetaMethod::Signal : QMetaMethod::Slot)
            << m.methodSignature().constData();
    }
    EXPECT_EQ(declared, expected);
}

} // namespace
