// The six generated forms of the settings view walked against tables written from the form descriptions:
// every widget in creation order with its class, parent, place and caption, and the bindings, palettes and
// images that carry meaning. The talkback form is walked in full, the address y of every send box included.
#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "GuiTest.h"
#include "PullDownButtonController.h"
#include "TextLabelController.h"
#include "ui_EditorSettingsTab.h"
#include "ui_GeneralSettingsTab.h"
#include "ui_GlobalSettingsTab.h"
#include "ui_SceneSettingsTab.h"
#include "ui_SettingsView.h"
#include "ui_TalkbackDestinationSettingsTab.h"

namespace {

// One expected widget in a walk table: object name, exact class name, parent's object name,
// geometry in the parent's coordinates and an optional caption. The non-explicit constructor lets
// tables be written as brace lists, and the defaulted text lets caption-less rows drop their last
// column.
struct Row
{
    // Rows of widgets without a caption leave the last column out.
    Row(QString name, const char* cls, QString parent, QRect geometry, QString text = QString())
        : name(std::move(name))
        , cls(cls)
        , parent(std::move(parent))
        , geometry(geometry)
        , text(std::move(text))
    {
    }
    QString name;
    // Compared with strcmp against the widget's metaObject()->className(), so it must name the
    // most derived class exactly. A plain container is "QWidget", and a base class of the real
    // type does not match.
    const char* cls;
    QString parent; // empty: the form's widget
    // Matched against QWidget::geometry(), which is relative to the parent widget, not to the
    // form. A row nested in a group therefore starts from that group's origin.
    QRect geometry;
    QString text; // caption of a label or button; empty: none checked
};

using Table = std::vector<Row>;

// Reads the caption that walk compares: the text of a QLabel or of any QAbstractButton. Any other
// widget yields an empty string, so a captioned row must describe a label or a button or it fails.
QString caption(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    return QString();
}

// Depth first in creation order: the order in which the form created them.
void collect(QWidget* parent, std::vector<QWidget*>& out)
{
    // children() keeps insertion order. Pushing a widget and then recursing into it yields a
    // pre-order walk: a container, then all of its descendants, then its next sibling. Non-widget
    // children are skipped and never appear in the tables.
    for (QObject* child : parent->children()) {
        if (child->isWidgetType()) {
            out.push_back(static_cast<QWidget*>(child));
            collect(static_cast<QWidget*>(child), out);
        }
    }
}

// Compares the form's widgets with the table, row by row, creation order included.
void walk(QWidget* form, const Table& table)
{
    std::vector<QWidget*> widgets;
    collect(form, widgets);
    // The size check is fatal and runs before the loop, so a table that is too short or too long
    // stops here. Without it, widgets[i] could be read past its end.
    ASSERT_EQ(widgets.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const Row& row = table[i];
        QWidget* w = widgets[i];
        // Each failure is tagged with the expected name. A row whose class or geometry is wrong is
        // then traceable even when the object name itself is the mismatch.
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(w->objectName(), row.name);
        EXPECT_STREQ(w->metaObject()->className(), row.cls);
        // An empty parent in the row stands for the top form. Parents are compared by object name
        // only, so two containers sharing one name would not be told apart.
        EXPECT_EQ(w->parentWidget()->objectName(), row.parent.isEmpty() ? form->objectName() : row.parent);
        EXPECT_EQ(w->geometry(), row.geometry);
        // The caption is checked only when the row gives one. A widget whose text the table omits
        // passes whatever it shows.
        if (!row.text.isEmpty()) {
            EXPECT_EQ(caption(w), row.text);
        }
    }
}

// Reads one role of one color group from the widget's palette(), so a color that only propagates
// from a parent is checked as well.
QColor color(QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return w->palette().color(group, role);
}

// Checks the top-level form: object name, size, and an auto-filled background. It also checks the
// same Window color in the Active, Inactive and Disabled groups, plus the font family, point size
// and antialias strategy. Each test calls it once before walking the children.
void expectTop(QWidget* form, const char* name, QSize size, QColor window, int points)
{
    EXPECT_EQ(form->objectName(), QLatin1String(name));
    EXPECT_EQ(form->size(), size);
    EXPECT_TRUE(form->autoFillBackground());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(color(form, group, QPalette::Window), window) << name;
    }
    EXPECT_EQ(form->font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(form->font().pointSize(), points);
    EXPECT_EQ(form->font().styleStrategy(), QFont::PreferAntialias);
}

// Shares one host widget per test. Every test calls a generated setupUi on it, so its name, size,
// palette and font come from that form.
class SettingsFormsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Runs after the base fixture's own setup and before any test body, so the image set is
        // initialized before each form is built.
        EditorImages::initialize();
    }
    // Finds a descendant of the host by object name. A miss records a non-fatal failure and still
    // returns null, so a caller must not dereference the result blindly.
    template <typename T = QWidget> T* find(const char* name) const
    {
        T* w = m_form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QWidget m_form;
};

// Checks the top strip of the settings view. It has three selects, four separators and three tab
// buttons, all under one m_pTab container.
TEST_F(SettingsFormsTest, SettingsViewStrip)
{
    Ui_SettingsView ui;
    ui.setupUi(&m_form);
    expectTop(&m_form, "SettingsView", {1360, 726}, QColor(135, 136, 136), 10);
    const QString tab = QStringLiteral("m_pTab");
    const QString group = QStringLiteral("m_pTabButtonGroup");
    // The buttons sit at x 0, 133 and 266 inside the group and are 134 wide, so each overlaps its
    // neighbor by one column. The selects behind them repeat that spacing at 7, 140 and 273 on
    // m_pTab.
    walk(&m_form, {
                      {tab, "QWidget", "", {0, 5, 1360, 29}},
                      {"m_pSeparator1", "QWidget", tab, {7, 0, 1, 27}},
                      {"m_pSeparator2", "QWidget", tab, {140, 0, 1, 27}},
                      {"m_pSeparator3", "QWidget", tab, {273, 0, 1, 27}},
                      {"m_pSeparator4", "QWidget", tab, {406, 0, 1, 27}},
                      {"m_pSceneSelect", "QWidget", tab, {7, 0, 134, 27}},
                      {"m_pGlobalSelect", "QWidget", tab, {140, 0, 134, 27}},
                      {"m_pEditorSelect", "QWidget", tab, {273, 0, 134, 27}},
                      {"m_pShadowLabel", "QLabel", tab, {0, 21, 1360, 8}},
                      {group, "ButtonGroupController", tab, {7, 0, 400, 27}},
                      {"m_pSceneButton", "TabButtonController", group, {0, 0, 134, 27}, "Scene"},
                      {"m_pGlobalButton", "TabButtonController", group, {133, 0, 134, 27}, "Global"},
                      {"m_pEditorButton", "TabButtonController", group, {266, 0, 134, 27}, "Editor"},
                  });
    EXPECT_EQ(color(ui.m_pTab, QPalette::Active, QPalette::Window), QColor(85, 86, 86));
    EXPECT_EQ(color(ui.m_pSeparator1, QPalette::Active, QPalette::Window), QColor(62, 62, 62));
    EXPECT_EQ(color(ui.m_pEditorSelect, QPalette::Active, QPalette::Window), QColor(135, 136, 136));
    EXPECT_EQ(color(ui.m_pEditorButton, QPalette::Disabled, QPalette::ButtonText), QColor(111, 110, 107));
    EXPECT_EQ(color(ui.m_pEditorButton, QPalette::Active, QPalette::HighlightedText), QColor(255, 255, 255));
    // Scene is checked as soon as the form is set up.
    EXPECT_TRUE(ui.m_pSceneButton->isChecked());
    EXPECT_FALSE(ui.m_pShadowLabel->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(ui.m_pShadowLabel->hasScaledContents());
    // The tab group carries no address name, so it is not bound to a memory item.
    EXPECT_TRUE(ui.m_pTabButtonGroup->addressName().isEmpty());
}

// Both tab forms follow one rule. With n tabs there are n + 1 separators at x = 7 + 224k and n
// selects 225 wide at the same x, so neighbors overlap by one pixel. The buttons sit at 224k
// inside a group that is 224n + 1 wide.
TEST_F(SettingsFormsTest, SceneAndGlobalTabSets)
{
    struct Case
    {
        const char* cls;
        std::vector<std::pair<const char*, const char*>> tabs; // member stem, caption
        // Follows the rule 224n + 1: six Scene tabs give 1345, three Global tabs give 673.
        int groupWidth;
    };
    const Case cases[] = {
        {"SceneSettingsTab",
         {{"MISC", "MISC"},
          {"System", "System"},
          {"MonitorMatrix", "Monitor Matrix"},
          {"SpeakerMatrix", "Speaker Matrix"},
          {"TalkbackDestination", "Talkback Destination"},
          {"UserAssignable", "User Assignable"}},
         1345},
        {"GlobalSettingsTab", {{"General", "General"}, {"IOLabel", "IO Label"}, {"GPI", "GPI"}}, 673},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        QWidget form;
        // The class string chooses the generated form and also serves as the object name that
        // expectTop expects.
        if (QLatin1String(c.cls) == QLatin1String("SceneSettingsTab")) {
            Ui_SceneSettingsTab().setupUi(&form);
        } else {
            Ui_GlobalSettingsTab().setupUi(&form);
        }
        expectTop(&form, c.cls, {1360, 692}, QColor(102, 102, 102), 10);
        const int n = int(c.tabs.size());
        Table table;
        // The loop runs to k <= n for one separator more than there are tabs. With three tabs, the
        // separators sit at 7, 231, 455 and 679, the last closing the right edge.
        for (int k = 0; k <= n; ++k) {
            table.push_back(
                {QStringLiteral("m_pSeparator%1").arg(k + 1), "QWidget", "", {7 + 224 * k, 2, 1, 27}});
        }
        // The shadow label comes after the separators and before the selects. walk checks creation
        // order, so a row out of place fails.
        table.push_back({"m_pShadowLabel", "QLabel", "", {0, 21, 1360, 8}});
        for (int k = 0; k < n; ++k) {
            table.push_back({QStringLiteral("m_p%1Select").arg(c.tabs[k].first),
                             "QWidget",
                             "",
                             {7 + 224 * k, 2, 225, 27}});
        }
        table.push_back({"m_pTabButtonGroup", "ButtonGroupController", "", {7, 2, c.groupWidth, 27}});
        for (int k = 0; k < n; ++k) {
            table.push_back({QStringLiteral("m_p%1Button").arg(c.tabs[k].first),
                             "TabButtonController",
                             "m_pTabButtonGroup",
                             {224 * k, 0, 225, 27},
                             QLatin1String(c.tabs[k].second)});
        }
        walk(&form, table);
        // Only the first tab's button is checked here; the others are left unchecked.
        auto* first = form.findChild<QAbstractButton*>(QStringLiteral("m_p%1Button").arg(c.tabs[0].first));
        EXPECT_TRUE(first->isChecked());
        EXPECT_EQ(color(first, QPalette::Inactive, QPalette::ButtonText), QColor(0, 0, 0));
    }
}

// Walks the Editor tab. Its font is 9 points where the other forms use 10.
TEST_F(SettingsFormsTest, EditorTab)
{
    Ui_EditorSettingsTab ui;
    ui.setupUi(&m_form);
    expectTop(&m_form, "EditorSettingsTab", {1360, 692}, QColor(135, 136, 136), 9);
    Table t;
    // Adds a row container at x 12, 23 high, with its caption label inset by one pixel inside it.
    // Only the container's y and width vary.
    const auto row = [&t](const QString& stem, int y, int width, const char* label) {
        t.push_back({"m_p" + stem, "QWidget", "", {12, y, width, 23}});
        t.push_back({"m_p" + stem + "Label", "QLabel", "m_p" + stem, {1, 1, 175, 21}, label});
    };
    // Adds a two-choice group at x 177 inside the row, with two 78-wide buttons at 0 and 79. The
    // button names splice in the caption, as in m_pKnobOperationRotaryButton.
    const auto pair = [&t](const QString& stem, const char* first, const char* second) {
        const QString group = "m_p" + stem + "Group";
        t.push_back({group, "ButtonGroupController", "m_p" + stem, {177, 1, 157, 21}});
        t.push_back(
            {"m_p" + stem + first + "Button", "ColorPushButtonController", group, {0, 0, 78, 21}, first});
        t.push_back(
            {"m_p" + stem + second + "Button", "ColorPushButtonController", group, {79, 0, 78, 21}, second});
    };
    // Adds a single button at x 177 inside the row's container, 21 high, with the width and
    // caption given.
    const auto button = [&t](const QString& stem, int width, const char* text) {
        t.push_back(
            {"m_p" + stem + "Button", "ColorPushButtonController", "m_p" + stem, {177, 1, width, 21}, text});
    };
    // Adds four numbered labels first, then four base-and-button pairs, matching the form's
    // creation order. Rows step 17 pixels: channels(1, "", 17, 69, 332) puts labels at y 332, 349,
    // 366 and 383 and the bases at x 69.
    const auto channels = [&t](int first, const QString& parent, int xLabel, int xBase, int y0) {
        for (int n = first; n < first + 4; ++n) {
            t.push_back({QStringLiteral("m_pShowVoiceOverChannel%1Label").arg(n),
                         "QLabel",
                         parent,
                         {xLabel, y0 + 17 * (n - first), 51, 16},
                         QString::number(n)});
        }
        for (int n = first; n < first + 4; ++n) {
            const QString base = QStringLiteral("m_pShowVoiceOverChannel%1Base").arg(n);
            t.push_back({base, "QWidget", parent, {xBase, y0 + 17 * (n - first), 47, 16}});
            t.push_back({QStringLiteral("m_pShowVoiceOverChannel%1Button").arg(n),
                         "ColorPushButtonController",
                         base,
                         {17, 2, 13, 12}});
        }
    };
    row("KnobOperation", 87, 335, "Knob Operation");
    pair("KnobOperation", "Rotary", "Linear");
    // A bare section caption on the form itself, created between the Knob Operation row and the
    // Recall row.
    t.push_back({"m_pConfirmationLabel", "QLabel", "", {18, 133, 80, 21}, "Confirmation"});
    row("ConfirmationRecall", 155, 256, "Recall");
    button("ConfirmationRecall", 78, "ON");
    row("ConfirmationStore", 181, 256, "Store");
    button("ConfirmationStore", 78, "ON");
    row("TalkbackButtonBehavior", 231, 335, "Talkback Button Behavior");
    pair("TalkbackButtonBehavior", "Latch", "Momentary");
    t.push_back({"m_pShowVoiceOverVerticalBar", "QWidget", "", {12, 281, 4, 118}});
    t.push_back({"m_pShowCoughStatusLabel", "QLabel", "", {25, 277, 131, 21}, "Show Cough Status"});
    t.push_back({"m_pShowVoiceOverChannelLabel", "QLabel", "", {17, 315, 51, 16}, "CH"});
    // Channels 1 to 4 sit directly on the form. Channels 5 to 8 sit inside their own container and
    // are positioned from its top.
    channels(1, "", 17, 69, 332);
    t.push_back({"m_pShowVoiceOverChannel5To8", "QWidget", "", {12, 399, 104, 68}});
    t.push_back(
        {"m_pShowVoiceOverChannel5To8VerticalBar", "QWidget", "m_pShowVoiceOverChannel5To8", {0, 0, 4, 68}});
    channels(5, "m_pShowVoiceOverChannel5To8", 5, 57, 1);
    t.push_back({"m_pPasswordLabel", "QLabel", "", {18, 490, 55, 21}, "Password"});
    row("PasswordAdministrator", 512, 335, "Administrator");
    button("PasswordAdministrator", 157, "Change Password");
    row("PasswordAdvancedUser", 538, 335, "Advanced User");
    button("PasswordAdvancedUser", 157, "Change Password");
    row("SPLLevelLock", 588, 256, "SPL Level Lock");
    button("SPLLevelLock", 78, "ON");
    // Each row adds 2 entries, pair adds 3, button adds 1 and channels adds 12. With the bare
    // widgets, that totals 56. The fatal check catches a slip in the helpers before walk compares
    // row by row.
    ASSERT_EQ(t.size(), 56u);
    walk(&m_form, t);

    // Only Latch starts checked; the password buttons are plain; nothing is bound.
    for (auto* b : m_form.findChildren<QAbstractButton*>()) {
        // Compares checked state with identity to Latch, so any other button starting checked
        // fails too.
        EXPECT_EQ(b->isChecked(), b == ui.m_pTalkbackButtonBehaviorLatchButton)
            << b->objectName().toStdString();
        // All buttons are checkable except the two Change Password buttons.
        EXPECT_EQ(b->isCheckable(),
                  b != ui.m_pPasswordAdministratorButton && b != ui.m_pPasswordAdvancedUserButton);
    }
    for (auto* c : m_form.findChildren<QWidget*>()) {
        // Every widget that is an AbstractController must have an empty address name: no control
        // on this form is bound.
        if (auto* controller = dynamic_cast<AbstractController*>(c)) {
            EXPECT_TRUE(controller->addressName().isEmpty()) << c->objectName().toStdString();
        }
    }
    EXPECT_EQ(ui.m_pShowVoiceOverChannel7Button->pixmaps().size(), QSize(13, 72));
    EXPECT_EQ(color(ui.m_pShowVoiceOverChannel7Button, QPalette::Disabled, QPalette::Highlight),
              QColor(190, 202, 218));
    EXPECT_EQ(color(ui.m_pSPLLevelLockButton, QPalette::Active, QPalette::Highlight), QColor(1, 152, 117));
    EXPECT_EQ(color(ui.m_pSPLLevelLockButton, QPalette::Disabled, QPalette::ButtonText),
              QColor(111, 110, 107));
    EXPECT_EQ(color(ui.m_pKnobOperation, QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(ui.m_pKnobOperationLabel->margin(), 3);
    EXPECT_EQ(ui.m_pShowCoughStatusLabel->font().family(), QStringLiteral("M+ 1c bold"));
    EXPECT_EQ(ui.m_pShowCoughStatusLabel->font().weight(), 75);
}

// Walks the General tab and then checks which memory items its controls are bound to.
TEST_F(SettingsFormsTest, GeneralTab)
{
    Ui_GeneralSettingsTab ui;
    ui.setupUi(&m_form);
    expectTop(&m_form, "GeneralSettingsTab", {1360, 663}, QColor(135, 136, 136), 10);
    // Each pair holds the stem spliced into object names and the caption shown on the button.
    const char* const sources[][2] = {{"Internal", "Internal"},
                                      {"AES1", "AES 1"},
                                      {"AES2", "AES 2"},
                                      {"WordClock", "Word Clock"},
                                      {"Dante", "Dante"}};
    const QString group = QStringLiteral("m_pWordClockSourceGroup");
    Table t = {{"m_pWordClockSourceLabel", "QLabel", "", {12, 22, 131, 16}, "Word Clock Source"},
               {group, "ButtonGroupController", "", {12, 59, 80, 111}}};
    // The buttons sit at y 1, 23, 45, 67 and 89 inside the group. The group's height, 111, is the
    // last button's 89 + 21 plus one pixel.
    for (int k = 0; k < 5; ++k) {
        t.push_back({QStringLiteral("m_pWordClockSource%1Button").arg(sources[k][0]),
                     "ColorPushButtonController",
                     group,
                     {1, 1 + 22 * k, 78, 21},
                     sources[k][1]});
    }
    // Each source has a "---" label and a lock-status controller created in that order over the
    // same cell. The cell's y 60 + 22k lines up with the group's 59 plus its button's 1 + 22k.
    for (int k = 0; k < 5; ++k) {
        const QRect cell(93, 60 + 22 * k, 78, 21);
        t.push_back(
            {QStringLiteral("m_pWordClockSource%1Disable").arg(sources[k][0]), "QLabel", "", cell, "---"});
        t.push_back({QStringLiteral("m_pWordClockSource%1LockStatus").arg(sources[k][0]),
                     "TextLabelController", "", cell});
    }
    // Like the Editor row, except that the caption's width is given per row.
    const auto row = [&t](const QString& stem, int y, int width, int captionWidth, const char* text) {
        t.push_back({"m_p" + stem, "QWidget", "", {12, y, width, 23}});
        t.push_back({"m_p" + stem + "Label", "QLabel", "m_p" + stem, {1, 1, captionWidth, 21}, text});
    };
    // Adds a 23 by 21 base at x 232 inside the row, holding a 13 by 12 button at 5, 5.
    const auto check = [&t](const QString& stem) {
        t.push_back({"m_p" + stem + "Base", "QWidget", "m_p" + stem, {232, 1, 23, 21}});
        t.push_back(
            {"m_p" + stem + "Button", "ColorPushButtonController", "m_p" + stem + "Base", {5, 5, 13, 12}});
    };
    row("UseScene1ForEmergency", 196, 256, 231, "Use scene 1 button for all mute mode");
    check("UseScene1ForEmergency");
    row("MonitorLevelMuteDimAtLaunch", 246, 380, 254, "Monitor Level / Mute / Dim at Launch");
    t.push_back({"m_pMonitorLevelMuteDimAtLaunchSelect",
                 "PullDownButtonController",
                 "m_pMonitorLevelMuteDimAtLaunch",
                 {256, 1, 123, 21}});
    row("MonitorLevelMuteDimAtSceneRecall", 296, 380, 254, "Monitor Level / Mute / Dim at Scene Recall");
    t.push_back({"m_pMonitorLevelMuteDimAtSceneRecallSelect",
                 "PullDownButtonController",
                 "m_pMonitorLevelMuteDimAtSceneRecall",
                 {256, 1, 123, 21}});
    row("MainMonitorDimDuringTalkback", 346, 256, 231, "Dim main monitor while talkback is on");
    check("MainMonitorDimDuringTalkback");
    // Label and group make 2, the buttons 5, the status cells 10, and the four rows 4 + 3 + 3 + 4,
    // for 31 in all.
    ASSERT_EQ(t.size(), 31u);
    walk(&m_form, t);

    struct Binding
    {
        AbstractController* control;
        const char* item;
        int x;
    };
    // The lock-status index x follows the button order: Internal 0, AES 1 1, AES 2 2, Word Clock
    // 3, Dante 4.
    const Binding bindings[] = {
        {ui.m_pWordClockSourceGroup, "DevWclkSource", 0},
        {ui.m_pWordClockSourceInternalLockStatus, "DevClkSourceLockSts", 0},
        {ui.m_pWordClockSourceAES1LockStatus, "DevClkSourceLockSts", 1},
        {ui.m_pWordClockSourceAES2LockStatus, "DevClkSourceLockSts", 2},
        {ui.m_pWordClockSourceWordClockLockStatus, "DevClkSourceLockSts", 3},
        {ui.m_pWordClockSourceDanteLockStatus, "DevClkSourceLockSts", 4},
        {ui.m_pUseScene1ForEmergencyButton, "DevEmergencyMode", 0},
        {ui.m_pMonitorLevelMuteDimAtLaunchSelect, "MonProcMainMonLaunchBehave", 0},
        {ui.m_pMonitorLevelMuteDimAtSceneRecallSelect, "MonProcMainMonRecallBehave", 0},
        {ui.m_pMainMonitorDimDuringTalkbackButton, "ComProcTbDimLink", 0},
    };
    for (const Binding& b : bindings) {
        // The address name is the SMD_ITEM_UID_ prefix followed by the item. Every binding on this
        // form has y 0.
        EXPECT_EQ(b.control->addressName(), QStringLiteral("SMD_ITEM_UID_") + QLatin1String(b.item));
        EXPECT_EQ(b.control->addressX(), b.x);
        EXPECT_EQ(b.control->addressY(), 0);
    }
    EXPECT_EQ(ui.m_pMonitorLevelMuteDimAtLaunchSelect->textList(), QStringList({"Mute", "-oo", "Current"}));
    EXPECT_EQ(ui.m_pMonitorLevelMuteDimAtSceneRecallSelect->textList(),
              QStringList({"Mute", "-oo", "Current", "Resume"}));
    EXPECT_EQ(ui.m_pMonitorLevelMuteDimAtSceneRecallSelect->textRightMargin(), 10);
    EXPECT_EQ(ui.m_pMonitorLevelMuteDimAtSceneRecallSelect->pixmaps().size(), QSize(123, 63));
    EXPECT_EQ(ui.m_pUseScene1ForEmergencyButton->pixmaps().size(), QSize(13, 72));
    // Internal is checked as soon as the form is set up.
    EXPECT_TRUE(ui.m_pWordClockSourceInternalButton->isChecked());
    EXPECT_EQ(ui.m_pWordClockSourceDanteLockStatus->alignment(), Qt::AlignCenter);
    EXPECT_EQ(color(ui.m_pWordClockSourceDanteDisable, QPalette::Active, QPalette::WindowText),
              QColor(153, 153, 153));
    EXPECT_EQ(color(ui.m_pWordClockSourceDanteDisable, QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(color(ui.m_pWordClockSourceGroup, QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(color(ui.m_pWordClockSourceAES1Button, QPalette::Disabled, QPalette::Base),
              QColor(223, 220, 214));
    EXPECT_EQ(ui.m_pWordClockSourceAES1Button->font().pointSize(), 8);
}

// Walks the Talkback Destination tab in full, then checks that every send box has its own address
// y.
TEST_F(SettingsFormsTest, TalkbackDestinationTabInFull)
{
    // Gives the host a name before setupUi. The check after it shows that setupUi left an existing
    // name in place. The host is then renamed so that expectTop's name check applies.
    m_form.setObjectName(QStringLiteral("KeepsItsName"));
    Ui_TalkbackDestinationSettingsTab ui;
    ui.setupUi(&m_form);
    EXPECT_EQ(m_form.objectName(), QStringLiteral("KeepsItsName"));
    m_form.setObjectName(QStringLiteral("TalkbackDestinationSettingsTab"));
    expectTop(&m_form, "TalkbackDestinationSettingsTab", {1360, 663}, QColor(0x87, 0x88, 0x88), 10);

    const QString upper = QStringLiteral("m_pUpperBackground");
    Table t = {{upper, "QWidget", "", {210, 122, 944, 88}},
               {"m_pDestinationLabel", "QLabel", upper, {1, 1, 94, 21}, "Destination"},
               {"m_pDestinationGroup", "ButtonGroupController", upper, {96, 1, 847, 21}}};
    // The eight buttons are 105 wide at 106 (k - 1), one pixel apart. The last ends at 742 + 105 =
    // 847, the group's width.
    for (int k = 1; k <= 8; ++k) {
        t.push_back({QStringLiteral("m_pDestination%1Button").arg(k),
                     "ColorPushButtonController",
                     "m_pDestinationGroup",
                     {106 * (k - 1), 0, 105, 21},
                     QString::number(k)});
    }
    t.push_back({"m_pUpperSpace1", "QWidget", upper, {1, 23, 942, 10}});
    t.push_back({"m_pBusLabel", "QLabel", upper, {1, 34, 94, 43}, "Bus"});
    t.push_back({"m_pBusSelectGroup", "ButtonGroupController", upper, {96, 34, 105, 43}});
    t.push_back(
        {"m_pBusSelect1Button", "ColorPushButtonController", "m_pBusSelectGroup", {0, 0, 105, 21}, "1"});
    t.push_back(
        {"m_pBusSelect2Button", "ColorPushButtonController", "m_pBusSelectGroup", {0, 22, 105, 21}, "2"});
    // Each bus's mic pair is placed at y 34 or 56, the bus select buttons' y 0 and 22 offset by
    // the group's 34. Inside each pair, a mic's 82-wide label is followed by a 23-wide base at x +
    // 82 that holds the button.
    for (int bus = 1; bus <= 2; ++bus) {
        const QString pair = QStringLiteral("m_pBus%1Mic").arg(bus);
        t.push_back({pair, "QWidget", upper, {202, bus == 1 ? 34 : 56, 211, 21}});
        for (int mic = 1; mic <= 2; ++mic) {
            const QString stem = pair + QString::number(mic);
            const int x = mic == 1 ? 0 : 106;
            t.push_back({stem + "Label", "QLabel", pair, {x, 0, 82, 21}, QStringLiteral("Mic %1").arg(mic)});
            t.push_back({stem + "Base", "QWidget", pair, {x + 82, 0, 23, 21}});
            t.push_back({stem + "Button", "ColorPushButtonController", stem + "Base", {5, 5, 13, 12}});
        }
    }
    t.push_back({"m_pUpperSpace2", "QWidget", upper, {414, 33, 529, 45}});
    t.push_back({"m_pUpperSpace3", "QWidget", upper, {1, 78, 942, 10}});
    struct Send
    {
        QString row;
        QString caption;
        int y; // address y
        // x and top place the send's container on the form.
        int x, top;
    };
    std::vector<Send> sends;
    // Cue 1 to 8 take address y 0 to 7 in the column at x 210, with tops from 210 down to 448 in
    // steps of 34.
    for (int k = 1; k <= 8; ++k) {
        sends.push_back({QStringLiteral("m_pCue%1").arg(k), QStringLiteral("Cue %1").arg(k), k - 1, 210,
                         210 + 34 * (k - 1)});
    }
    // Studio Speaker 1 to 8 take address y 8 to 15 in the column at x 368.
    for (int k = 1; k <= 8; ++k) {
        sends.push_back({QStringLiteral("m_pSls%1").arg(k), QStringLiteral("Studio Speaker %1").arg(k), 7 + k,
                         368, 210 + 34 * (k - 1)});
    }
    const int columns[] = {526, 684, 842, 1000};
    // AUX 1 to 30 take address y 16 to 45, eight per column. AUX 9 lands in column 1 at x 684, top
    // 210, address y 24, captioned AUX 09; the fourth column holds only AUX 25 to 30.
    for (int k = 1; k <= 30; ++k) {
        sends.push_back({QStringLiteral("m_pAux%1").arg(k),
                         QStringLiteral("AUX %1").arg(k, 2, 10, QLatin1Char('0')), 15 + k,
                         columns[(k - 1) / 8], 210 + 34 * ((k - 1) % 8)});
    }
    // Each send adds four rows: a 154 by 33 container, a 112-wide label, a 41-wide base at x 113,
    // and a 25 by 23 box at 8, 5 inside it.
    for (const Send& s : sends) {
        t.push_back({s.row, "QWidget", "", {s.x, s.top, 154, 33}});
        t.push_back({s.row + "Label", "QLabel", s.row, {0, 0, 112, 33}, s.caption});
        t.push_back({s.row + "Base", "QWidget", s.row, {113, 0, 41, 33}});
        t.push_back({s.row + "Button", "ColorPushButtonController", s.row + "Base", {8, 5, 25, 23}});
    }
    // Sixteen upper rows, fourteen for the two mic pairs, two spaces and 46 sends of four make
    // 216.
    ASSERT_EQ(t.size(), 216u);
    walk(&m_form, t);

    // All 46 boxes share one item with x 0, so the address y built above is the only thing that
    // tells them apart.
    for (const Send& s : sends) {
        SCOPED_TRACE(s.row.toStdString());
        auto* box = m_form.findChild<ColorPushButtonController*>(s.row + "Button");
        EXPECT_EQ(box->addressName(), QStringLiteral("SMD_ITEM_UID_ComProcTbDestSend"));
        EXPECT_EQ(box->addressX(), 0);
        EXPECT_EQ(box->addressY(), s.y);
        EXPECT_TRUE(box->isCheckable());
        EXPECT_EQ(box->pixmaps().size(), QSize(25, 138));
        EXPECT_FALSE(box->isHidden());
        auto* label = m_form.findChild<QLabel*>(s.row + "Label");
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(color(label, QPalette::Disabled, QPalette::Window), QColor(0x66, 0x66, 0x66));
        EXPECT_EQ(color(m_form.findChild<QWidget*>(s.row + "Base"), QPalette::Disabled, QPalette::Window),
                  QColor(0, 0, 0));
        EXPECT_FALSE(m_form.findChild<QWidget*>(s.row)->autoFillBackground());
    }
    // Only the bus selection is bound. The destination group and the four mic buttons carry no
    // address name.
    EXPECT_EQ(ui.m_pBusSelectGroup->addressName(), QStringLiteral("SMD_ITEM_UID_ComProcTbDestBus"));
    EXPECT_TRUE(ui.m_pDestinationGroup->addressName().isEmpty());
    for (auto* mic :
         {ui.m_pBus1Mic1Button, ui.m_pBus1Mic2Button, ui.m_pBus2Mic1Button, ui.m_pBus2Mic2Button}) {
        EXPECT_TRUE(mic->addressName().isEmpty());
        EXPECT_EQ(mic->pixmaps().size(), QSize(13, 72));
        EXPECT_EQ(color(mic, QPalette::Disabled, QPalette::Button), QColor(0x23, 0x23, 0x23));
    }
    // Destination 1 and bus 1 start selected. Bus 1's mic pair starts enabled and bus 2's
    // disabled.
    EXPECT_TRUE(ui.m_pDestination1Button->isChecked());
    EXPECT_TRUE(ui.m_pBusSelect1Button->isChecked());
    EXPECT_TRUE(ui.m_pBus1Mic->isEnabled());
    EXPECT_FALSE(ui.m_pBus2Mic->isEnabled());
    EXPECT_EQ(ui.m_pBusLabel->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    EXPECT_EQ(ui.m_pBusLabel->indent(), 10);
    EXPECT_EQ(color(ui.m_pBus2Mic1Label, QPalette::Disabled, QPalette::Window), QColor(0x37, 0x36, 0x36));
    EXPECT_EQ(color(ui.m_pDestination3Button, QPalette::Disabled, QPalette::Base), QColor(0xdf, 0xdc, 0xd6));
    EXPECT_EQ(color(ui.m_pDestination3Button, QPalette::Active, QPalette::Highlight),
              QColor(0x01, 0x98, 0x75));
    EXPECT_EQ(ui.m_pDestination3Button->font().pointSize(), 8);
    EXPECT_EQ(color(ui.m_pUpperBackground, QPalette::Active, QPalette::Window), QColor(0, 0, 0));
}

} // namespace
