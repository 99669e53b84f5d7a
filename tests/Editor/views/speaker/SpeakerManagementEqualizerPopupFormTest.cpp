// The pop-up window's generated form walked against a table of its layout: the 158 widgets in member
// order, the regions and their colours, the grid, the scales, the knob bindings and the type lists.
#include <QLabel>

#include <map>

#include "EditorImages.h"
#include "GuiTest.h"
#include "KnobController.h"
#include "PullDownButtonController.h"
#include "PushButtonController.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

// One row of the layout table. The name is a borrowed C string, so whatever owns its characters
// must outlive the row (see the static name store in RegionsGridAndScales).
struct Expect
{
    const char* name;
    const char* cls;
    QRect geometry; // in the parent's coordinates
    const char* window; // Window role, "" when not checked
};

// Each test builds the generated form afresh on its own top-level QWidget, after GuiTest's setup
// and the editor images' initialisation.
class SpeakerEqPopupForm : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        EditorImages::initialize();
        window = std::make_unique<QWidget>();
        ui.setupUi(window.get());
    }
    // Finds a widget by object name anywhere below the window, not only among its direct children.
    // It returns null when the name is absent, which the table loop asserts against before
    // touching the widget.
    QWidget* w(const QString& name) const { return window->findChild<QWidget*>(name); }
    // Reads one palette role. The group defaults to Active; the region checks also pass Inactive
    // and Disabled so a colour that changes with focus or enablement is caught.
    static QColor colour(QWidget* w, QPalette::ColorRole role, QPalette::ColorGroup g = QPalette::Active)
    {
        return w->palette().color(g, role);
    }

    // Owns every widget setupUi creates; ui only holds pointers into this tree, so ui is usable
    // only while window lives.
    std::unique_ptr<QWidget> window;
    Ui_SpeakerManagementEqualizerPopup ui;
};

// Every widget in creation (member) order.
std::vector<QString> memberOrder()
{
    // The expected names add up to 158: 4 + 10 + 1 + 9 + 1 + 16 merged blocks + 72 cells + 7 + 30
    // band parts + 6 types + 2.
    std::vector<QString> names = {"m_pTitleBar", "m_pCloseButton", "m_pSpeakerMatrixOutputSelect",
                                  "m_pGraphHorizontalScaleBackGround"};
    for (int k = 1; k <= 10; ++k) {
        names.push_back(QStringLiteral("m_pGraphHorizontalScaleLabel%1").arg(k));
    }
    names.push_back("m_pGraphVerticalScaleBackGround");
    for (int k = 1; k <= 9; ++k) {
        names.push_back(QStringLiteral("m_pGraphVerticalScaleLabel%1").arg(k));
    }
    names.push_back("m_pGraphTop");
    // Each merged block's digits are its top-left row and column followed by its bottom-right row
    // and column. For example, "1325" spans rows 1 to 2 and columns 3 to 5.
    for (const char* b : {"1122", "3142", "5162", "7182", "1325", "3345", "5365", "7385", "1628", "3648",
                          "5668", "7688", "1929", "3949", "5969", "7989"}) {
        names.push_back(QStringLiteral("m_pGraphPanel") + b);
    }
    // Plain cells are named by a single-digit row then a single-digit column, from 11 to 89.
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 9; ++c) {
            names.push_back(QStringLiteral("m_pGraphPanel%1%2").arg(r).arg(c));
        }
    }
    names.insert(names.end(), {"m_pGraphRight", "m_pParameterLeft", "m_pParameterLabelBackGround",
                               "m_pFrequencyLabel", "m_pGainLabel", "m_pQualityLabel", "m_pTypeLabel"});
    // The five parts of a band come in this order, band after band. The six type selectors only
    // follow once all bands are listed.
    for (int n = 1; n <= 6; ++n) {
        for (const char* part : {"BackGround", "Label", "FrequencyKnob", "GainKnob", "QualityKnob"}) {
            names.push_back(QStringLiteral("m_pBand%1").arg(n) + part);
        }
    }
    for (int n = 1; n <= 6; ++n) {
        names.push_back(QStringLiteral("m_pBand%1Type").arg(n));
    }
    names.insert(names.end(), {"m_pParameterBottom", "m_pParameterRight"});
    return names;
}

// Walks the tree depth first in children() order, so a parent's name precedes its children's. That
// is why each band's label and knobs follow its BackGround. It also recurses into widgets without
// an m_p name, so named widgets below them are still collected.
void collect(QWidget* parent, std::vector<QString>& out)
{
    for (QObject* child : parent->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child)) {
            // The form's own widgets, not the controls' private parts.
            if (cw->objectName().startsWith(QLatin1String("m_p"))) {
                out.push_back(cw->objectName());
            }
            collect(cw, out);
        }
    }
}

TEST_F(SpeakerEqPopupForm, WindowAndWidgetsInMemberOrder)
{
    EXPECT_EQ(window->objectName(), "SpeakerManagementEqualizerPopup");
    EXPECT_EQ(window->size(), QSize(820, 524));
    EXPECT_EQ(colour(window.get(), QPalette::Window), QColor("#000000"));
    EXPECT_EQ(window->font().family(), "M+ 1c regular");
    EXPECT_EQ(window->font().pointSize(), 8);
    EXPECT_EQ(window->font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_EQ(window->focusPolicy(), Qt::WheelFocus);
    EXPECT_TRUE(window->autoFillBackground());
    std::vector<QString> found;
    collect(window.get(), found);
    // Checking the count first gives a short failure message before the full list comparison.
    EXPECT_EQ(found.size(), 158u);
    EXPECT_EQ(found, memberOrder());
}

TEST_F(SpeakerEqPopupForm, RegionsGridAndScales)
{
    // Geometries are relative to each widget's parent. That is why the four captions sit at x 0 or
    // 1: they lie inside the label background at x 229.
    std::vector<Expect> table = {
        {"m_pTitleBar", "QWidget", {0, 0, 820, 34}, "#999999"},
        {"m_pCloseButton", "PushButtonController", {9, 4, 26, 26}, ""},
        {"m_pSpeakerMatrixOutputSelect", "PullDownButtonController", {64, 6, 172, 28}, ""},
        {"m_pGraphHorizontalScaleBackGround", "QWidget", {0, 285, 820, 20}, "#878888"},
        {"m_pGraphVerticalScaleBackGround", "QWidget", {0, 35, 21, 255}, "#878888"},
        {"m_pGraphTop", "QWidget", {22, 35, 788, 9}, "#878888"},
        {"m_pGraphRight", "QWidget", {810, 35, 10, 249}, "#878888"},
        {"m_pParameterLeft", "QWidget", {0, 306, 228, 218}, "#878888"},
        {"m_pParameterLabelBackGround", "QWidget", {229, 306, 31, 200}, "#262626"},
        {"m_pParameterBottom", "QWidget", {228, 507, 363, 17}, "#878888"},
        {"m_pParameterRight", "QWidget", {591, 306, 229, 218}, "#878888"},
        {"m_pFrequencyLabel", "QLabel", {0, 48, 31, 16}, ""},
        {"m_pGainLabel", "QLabel", {1, 99, 31, 16}, ""},
        {"m_pQualityLabel", "QLabel", {1, 147, 31, 16}, ""},
        {"m_pTypeLabel", "QLabel", {0, 181, 31, 16}, ""},
    };
    // The grid's nine column positions and widths. Every cell is 29 pixels high and rows are 30
    // apart, so row 3, column 4 lies at (286, 105) with size 103 x 29.
    const int cellX[9] = {22, 128, 206, 286, 390, 468, 548, 652, 730};
    const int cellW[9] = {105, 77, 79, 103, 77, 79, 103, 77, 79};
    // The table keeps c_str() pointers into these strings. The reserve of 200 exceeds the 124
    // names pushed below (72 + 16 + 36), so no push_back reallocates and moves an earlier string
    // out from under its pointer. clear() empties the static store left by any earlier run.
    static std::vector<std::string> names; // the table keeps its names' storage
    names.clear();
    names.reserve(200);
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 9; ++c) {
            names.push_back("m_pGraphPanel" + std::to_string(r) + std::to_string(c));
            table.push_back({names.back().c_str(),
                             "QWidget",
                             {cellX[c - 1], 45 + 30 * (r - 1), cellW[c - 1], 29},
                             "#262626"});
        }
    }
    // Merged blocks span two rows, so they are 59 high (29 + 30). Each starts at its first
    // column's x. For columns 3 to 5 that is 206, and the block ends where cell 5 ends, 390 + 77 =
    // 467, giving a width of 261.
    const struct
    {
        int c1, c2, x, w;
    } groups[] = {{1, 2, 22, 183}, {3, 5, 206, 261}, {6, 8, 468, 261}, {9, 9, 730, 261}};
    for (const auto& g : groups) {
        for (int r : {1, 3, 5, 7}) {
            names.push_back("m_pGraphPanel" + std::to_string(r) + std::to_string(g.c1) +
                            std::to_string(r + 1) + std::to_string(g.c2));
            table.push_back({names.back().c_str(), "QWidget", {g.x, 45 + 30 * (r - 1), g.w, 59}, "#1e1e1e"});
        }
    }
    // Band columns are 54 wide and 55 apart from x 261, so band 6 runs from 536 to 589, just left
    // of the parameter area's right part at 591. The type selector sits below the background, at y
    // 485. The label and knobs are placed in the background's own coordinates.
    for (int n = 1; n <= 6; ++n) {
        const int x = 261 + 55 * (n - 1);
        names.push_back("m_pBand" + std::to_string(n) + "BackGround");
        table.push_back({names.back().c_str(), "QWidget", {x, 306, 54, 178}, "#262626"});
        names.push_back("m_pBand" + std::to_string(n) + "Type");
        table.push_back({names.back().c_str(), "PullDownButtonController", {x, 485, 54, 21}, ""});
        names.push_back("m_pBand" + std::to_string(n) + "Label");
        table.push_back({names.back().c_str(), "QLabel", {19, 7, 16, 22}, ""});
        for (auto [part, y] :
             {std::pair<const char*, int>{"FrequencyKnob", 29}, {"GainKnob", 79}, {"QualityKnob", 129}}) {
            names.push_back("m_pBand" + std::to_string(n) + part);
            table.push_back({names.back().c_str(), "KnobController", {0, y, 54, 52}, ""});
        }
    }
    // Only plain QWidgets and PullDownButtonControllers fill their background. Labels, knobs and
    // the close button must leave it off. An empty Window entry skips the colour check.
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        QWidget* x = w(e.name);
        ASSERT_NE(x, nullptr);
        EXPECT_STREQ(x->metaObject()->className(), e.cls);
        EXPECT_EQ(x->geometry(), e.geometry);
        const bool plain = QString(e.cls) == "QWidget" || QString(e.cls) == "PullDownButtonController";
        EXPECT_EQ(x->autoFillBackground(), plain);
        if (*e.window) {
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_EQ(colour(x, QPalette::Window, g), QColor(e.window));
            }
        }
    }
    // Blocks: Base white while enabled, dark while disabled.
    EXPECT_EQ(colour(ui.m_pGraphPanel1325, QPalette::Base), QColor("#ffffff"));
    // The merged block's Base colour is the only checked colour that differs with the group: white
    // while enabled, #1e1e1e while disabled.
    EXPECT_EQ(colour(ui.m_pGraphPanel1325, QPalette::Base, QPalette::Disabled), QColor("#1e1e1e"));

    // Scales: centred texts in #333333, 6 points from their background.
    const std::pair<QRect, const char*> freq[] = {{{13, 3, 16, 16}, "20"},   {{119, 3, 16, 16}, "50"},
                                                  {{195, 3, 21, 16}, "100"}, {{275, 3, 21, 16}, "200"},
                                                  {{379, 3, 21, 16}, "500"}, {{457, 3, 21, 16}, "1k"},
                                                  {{537, 3, 21, 16}, "2k"},  {{641, 3, 21, 16}, "5k"},
                                                  {{719, 3, 21, 16}, "10k"}, {{798, 3, 21, 16}, "20k"}};
    // The ten frequency labels run from 20 to 20k. Those with two characters are 16 pixels wide
    // and the rest are 21.
    for (int k = 0; k < 10; ++k) {
        auto* l = qobject_cast<QLabel*>(w(QStringLiteral("m_pGraphHorizontalScaleLabel%1").arg(k + 1)));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->geometry(), freq[k].first);
        EXPECT_EQ(l->text(), freq[k].second);
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
        EXPECT_EQ(colour(l, QPalette::WindowText), QColor("#333333"));
        EXPECT_EQ(l->font().pointSize(), 6);
    }
    const char* gains[] = {"+20", "+15", "+10", "+5", "0", "-5", "-10", "-15", "-20"};
    // The gain labels step 5 dB from +20 to -20, 30 pixels apart, which matches the grid's row
    // pitch.
    for (int k = 0; k < 9; ++k) {
        auto* l = qobject_cast<QLabel*>(w(QStringLiteral("m_pGraphVerticalScaleLabel%1").arg(k + 1)));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->geometry(), QRect(0, 1 + 30 * k, 20, 16));
        EXPECT_EQ(l->text(), gains[k]);
        EXPECT_EQ(l->font().pointSize(), 6);
    }
    const std::pair<QLabel*, const char*> captions[] = {{ui.m_pFrequencyLabel, "F"},
                                                        {ui.m_pGainLabel, "G"},
                                                        {ui.m_pQualityLabel, "Q"},
                                                        {ui.m_pTypeLabel, "Type"}};
    // All four parameter captions share the grey #999999 of the knob texts.
    for (const auto& [l, t] : captions) {
        EXPECT_EQ(l->text(), t);
        EXPECT_EQ(colour(l, QPalette::WindowText), QColor("#999999"));
    }
}

TEST_F(SpeakerEqPopupForm, TitleBarKnobsAndTypeSelectors)
{
    EXPECT_FALSE(ui.m_pCloseButton->pixmaps().isNull());
    // The height of 78 is three times the button's 26. Likewise the output select's 84 is three
    // times 28, and each type selector's 63 is three times 21.
    EXPECT_EQ(ui.m_pCloseButton->pixmaps().size(), QSize(26, 78));
    PullDownButtonController* select = ui.m_pSpeakerMatrixOutputSelect;
    // The output select is bound to no memory address.
    EXPECT_EQ(select->addressName(), "");
    EXPECT_EQ(select->font().pointSize(), 9);
    EXPECT_EQ(select->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(select->textLeftMargin(), 8);
    EXPECT_EQ(select->textRightMargin(), 17);
    EXPECT_EQ(select->pixmaps().size(), QSize(172, 84));
    EXPECT_EQ(colour(select, QPalette::Button), QColor("#2e2e2e"));
    EXPECT_EQ(colour(select, QPalette::ButtonText), QColor("#ebebeb"));
    EXPECT_EQ(colour(select, QPalette::Highlight), QColor("#019875"));
    EXPECT_EQ(colour(select, QPalette::HighlightedText), QColor("#ffffff"));

    // The expected binding, unit suffix and look of each of a band's three knobs.
    const struct
    {
        const char* part;
        const char* address;
        const char* suffix;
        KnobController::AppearanceType look;
    } knobs[] = {{"FrequencyKnob", "SMD_ITEM_UID_SpProcMtrxOutEqFreq", "Hz", KnobController::Normal},
                 {"GainKnob", "SMD_ITEM_UID_SpProcMtrxOutEqGain", "dB", KnobController::Pan},
                 {"QualityKnob", "SMD_ITEM_UID_SpProcMtrxOutEqQ", "", KnobController::Normal}};
    // Band n binds its knobs and type selector to address y n - 1 and x 0.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        auto* caption = qobject_cast<QLabel*>(w(QStringLiteral("m_pBand%1Label").arg(n)));
        EXPECT_EQ(caption->text(), QString::number(n));
        EXPECT_EQ(caption->alignment(), Qt::AlignCenter);
        for (const auto& k : knobs) {
            auto* knob = qobject_cast<KnobController*>(w(QStringLiteral("m_pBand%1").arg(n) + k.part));
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->addressName(), k.address);
            EXPECT_EQ(knob->suffix(), k.suffix);
            EXPECT_EQ(knob->appearanceType(), k.look);
            EXPECT_EQ(knob->addressX(), 0);
            EXPECT_EQ(knob->addressY(), n - 1);
            EXPECT_EQ(knob->font().pointSize(), 8);
            EXPECT_EQ(colour(knob, QPalette::WindowText), QColor("#999999"));
            EXPECT_EQ(colour(knob, QPalette::Base), QColor("#000000"));
            EXPECT_EQ(colour(knob, QPalette::Highlight), QColor("#009ee6"));
        }
        auto* type = qobject_cast<PullDownButtonController*>(w(QStringLiteral("m_pBand%1Type").arg(n)));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->addressName(), "SMD_ITEM_UID_SpProcMtrxOutEqType");
        EXPECT_EQ(type->addressY(), n - 1);
        // Every band offers Peak. Only the outer bands 1 and 6 offer Shelf as the second type;
        // bands 2 to 5 offer Notch.
        EXPECT_EQ(type->textList(), QStringList({"Peak", n == 1 || n == 6 ? "Shelf" : "Notch"}));
        EXPECT_EQ(type->textRightMargin(), 10);
        EXPECT_EQ(type->pixmaps().size(), QSize(54, 63));
        EXPECT_EQ(colour(type, QPalette::Button), QColor("#373636"));
        EXPECT_EQ(colour(type, QPalette::ButtonText), QColor("#999999"));
        EXPECT_EQ(colour(type, QPalette::Highlight), QColor("#019875"));
        EXPECT_EQ(colour(type, QPalette::HighlightedText), QColor("#ffffff"));
    }
}

} // namespace
