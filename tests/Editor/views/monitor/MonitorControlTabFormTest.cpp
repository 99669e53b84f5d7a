// The monitor control page's form, walked widget by widget against the layout and binding tables of the
// page: class, parent, geometry, binding, caption, settings, palette looks, fonts, stacking and focus order.
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <memory>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "IncDecButtonController.h"
#include "MonitorControlTab.h"
#include "MonitorMemory.h"
#include "TextEditController.h"
#include "ui_MonitorControlTab.h"

namespace {

using Roles = QMap<QPalette::ColorRole, QColor>;
// Expected palette for one widget: normal is checked in the Active and Inactive groups, disabled
// in the Disabled group, and only the roles listed are checked.
struct Look
{
    Roles normal, disabled;
};

// Builds a colour from a "#rrggbb" string so the tables can be written as hex text.
QColor c(const char* hex)
{
    return QColor(QLatin1String(hex));
}

// Normal colours shared by the key buttons and reused by several other looks as their normal half.
const Roles kKeyNormal = {{QPalette::Button, c("#414d57")},
                          {QPalette::ButtonText, c("#7a7e81")},
                          {QPalette::Base, c("#000000")},
                          {QPalette::Highlight, c("#019875")},
                          {QPalette::HighlightedText, c("#ffffff")}};
// Source, SUM and cue keys: their disabled colours darken every role.
const Look kKey = {kKeyNormal,
                   {{QPalette::Button, c("#262d32")},
                    {QPalette::ButtonText, c("#000000")},
                    {QPalette::Base, c("#000000")},
                    {QPalette::Highlight, c("#262d32")},
                    {QPalette::HighlightedText, c("#000000")}}};
// The page button keeps the normal colours when disabled, except for the text and base colours.
const Look kPage = {kKeyNormal,
                    {{QPalette::Button, c("#414d57")},
                     {QPalette::ButtonText, c("#787878")},
                     {QPalette::Base, c("#262d32")},
                     {QPalette::Highlight, c("#019875")},
                     {QPalette::HighlightedText, c("#ffffff")}}};
// DIM has its own text colour and keeps the highlight when disabled.
const Look kDim = {{{QPalette::Button, c("#414d57")},
                    {QPalette::ButtonText, c("#999999")},
                    {QPalette::Base, c("#000000")},
                    {QPalette::Highlight, c("#019875")},
                    {QPalette::HighlightedText, c("#ffffff")}},
                   {{QPalette::Button, c("#414d57")},
                    {QPalette::ButtonText, c("#000000")},
                    {QPalette::Base, c("#000000")},
                    {QPalette::Highlight, c("#019875")},
                    {QPalette::HighlightedText, c("#000000")}}};
// MUTE is the one look with a different button colour; its highlight is the key button colour.
const Look kMute = {{{QPalette::Button, c("#c85104")},
                     {QPalette::ButtonText, c("#ffffff")},
                     {QPalette::Base, c("#000000")},
                     {QPalette::Highlight, c("#414d57")},
                     {QPalette::HighlightedText, c("#999999")}},
                    {{QPalette::Button, c("#c85104")},
                     {QPalette::ButtonText, c("#000000")},
                     {QPalette::Base, c("#000000")},
                     {QPalette::Highlight, c("#414d57")},
                     {QPalette::HighlightedText, c("#000000")}}};
// REF differs from kKey only in its disabled highlight colours.
const Look kRef = {kKeyNormal,
                   {{QPalette::Button, c("#262d32")},
                    {QPalette::ButtonText, c("#000000")},
                    {QPalette::Base, c("#000000")},
                    {QPalette::Highlight, c("#3399ff")},
                    {QPalette::HighlightedText, c("#ffffff")}}};
// Step buttons: no Base role is checked, and the disabled highlight differs from the normal one.
const Look kIncDec = {{{QPalette::Button, c("#414d57")},
                       {QPalette::ButtonText, c("#7a7e81")},
                       {QPalette::Highlight, c("#019875")},
                       {QPalette::HighlightedText, c("#ffffff")}},
                      {{QPalette::Button, c("#414d57")},
                       {QPalette::ButtonText, c("#000000")},
                       {QPalette::Highlight, c("#3399ff")},
                       {QPalette::HighlightedText, c("#ffffff")}}};
// Level displays: only the text colour changes when disabled.
const Look kEdit = {{{QPalette::WindowText, c("#cccccc")}, {QPalette::Window, c("#262626")}},
                    {{QPalette::WindowText, c("#6f6e6b")}, {QPalette::Window, c("#262626")}}};
// dB labels inside the level displays, with their own text and base colours.
const Look kDb = {{{QPalette::WindowText, c("#cccccc")},
                   {QPalette::Text, c("#ffffff")},
                   {QPalette::Base, c("#000000")},
                   {QPalette::Window, c("#000000")}},
                  {{QPalette::WindowText, c("#787878")},
                   {QPalette::Text, c("#787878")},
                   {QPalette::Base, c("#000000")},
                   {QPalette::Window, c("#000000")}}};
// Captions of the level strip.
const Look kTitle = {{{QPalette::WindowText, c("#bfbfbf")},
                      {QPalette::ButtonText, c("#bfbfbf")},
                      {QPalette::Window, c("#505050")}},
                     {{QPalette::WindowText, c("#787878")},
                      {QPalette::ButtonText, c("#787878")},
                      {QPalette::Window, c("#505050")}}};
const Look kBar = {{{QPalette::Window, c("#3b4247")}}, {{QPalette::Window, c("#3b4247")}}};
const Look kFiller = {{{QPalette::Window, c("#262626")}}, {{QPalette::Window, c("#262626")}}};
const Look kStrip = {
    {{QPalette::Button, c("#000000")}, {QPalette::Base, c("#000000")}, {QPalette::Window, c("#000000")}},
    {{QPalette::Button, c("#000000")}, {QPalette::Base, c("#000000")}, {QPalette::Window, c("#000000")}}};
const Look kTalkback = {{{QPalette::Window, c("#019875")}, {QPalette::WindowText, c("#000000")}},
                        {{QPalette::Window, c("#019875")}, {QPalette::WindowText, c("#6a6864")}}};
// DOWN MIX is the key look with a BrightText role added to each half; both halves are built once,
// at static initialisation.
const Look kDownMix = {[] {
                           Roles r = kKeyNormal;
                           r[QPalette::BrightText] = c("#ffffff");
                           return r;
                       }(),
                       [] {
                           // Copies kKey.disabled, which is defined above, so it is already
                           // initialised when this lambda runs.
                           Roles r = kKey.disabled;
                           r[QPalette::BrightText] = c("#000000");
                           return r;
                       }()};
const Look kWhiteBar = {{{QPalette::Window, c("#ffffff")}}, {{QPalette::Window, c("#ffffff")}}};
// The SPL lock label is expected to look like the fillers.
const Look kLock = kFiller;

constexpr int kNoAddress = -2; // not a control
// Marks "not checked" in the table: a non-control's address and a row without a caption check.
const char* const kNone = nullptr;

// One expected widget of the form, as walked by EveryWidgetMatchesTheLayoutTable.
struct Row
{
    // Object name; also used to find the widget and as the trace label.
    const char* name;
    // Expected class name as reported by the widget's meta-object, so a subclass does not match
    // its base.
    const char* cls;
    // Object name of the direct parent widget.
    const char* parent;
    // Expected geometry, relative to the parent.
    QRect geometry;
    const char* address; // controls: address name ("" none); others kNone
    // Compared with the control's addressX; addressY is always expected to be 0.
    int addressX;
    const char* caption; // kNone: no caption checked
    // Only checked when the widget is a QAbstractButton.
    bool checkable;
    // nullptr: the palette is not checked.
    const Look* look;
    int points; // 0: inherited
    bool autoFill;
};

// Parent name for widgets placed directly on the page; rows are matched against this pointer by
// address, so page rows must use P itself and not a copy of the string.
const char* const P = "MonitorControlTab";
// Parent name for widgets inside the level strip.
const char* const S = "m_pDbBackGraund";

// One row for each widget whose name starts with "m_"; rows on the page must stay in the page's
// creation order, since CoveringWidgetsLieAboveWhatTheyCover walks them in table order.
const Row kRows[] = {
    {"m_pMSrc01Button", "ColorPushButtonController", P, {39, 24, 70, 70}, "", 0, "01", true, &kKey, 0, true},
    {"m_pMSrc02Button", "ColorPushButtonController", P, {113, 24, 70, 70}, "", 1, "02", true, &kKey, 0, true},
    {"m_pMSrc03Button", "ColorPushButtonController", P, {187, 24, 70, 70}, "", 2, "03", true, &kKey, 0, true},
    {"m_pMSrc04Button", "ColorPushButtonController", P, {261, 24, 70, 70}, "", 3, "04", true, &kKey, 0, true},
    {"m_pMSrc05Button", "ColorPushButtonController", P, {39, 99, 70, 70}, "", 4, "05", true, &kKey, 0, true},
    {"m_pMSrc06Button", "ColorPushButtonController", P, {113, 99, 70, 70}, "", 5, "06", true, &kKey, 0, true},
    {"m_pMSrc07Button", "ColorPushButtonController", P, {187, 99, 70, 70}, "", 6, "07", true, &kKey, 0, true},
    {"m_pMSrc08Button", "ColorPushButtonController", P, {261, 99, 70, 70}, "", 7, "08", true, &kKey, 0, true},
    {"m_pSumButton",
     "ColorPushButtonController",
     P,
     {379, 80, 107, 33},
     "SMD_ITEM_UID_MonMtrxMainMonSourceSumForGui",
     0,
     "SUM",
     true,
     &kKey,
     0,
     true},
    {"m_pCue01Button",
     "ColorPushButtonController",
     P,
     {39, 188, 70, 70},
     "SMD_ITEM_UID_MonMtrxCueSourceSel",
     0,
     "01",
     true,
     &kKey,
     0,
     true},
    {"m_pCue02Button",
     "ColorPushButtonController",
     P,
     {113, 188, 70, 70},
     "SMD_ITEM_UID_MonMtrxCueSourceSel",
     1,
     "02",
     true,
     &kKey,
     0,
     true},
    {"m_pCue03Button",
     "ColorPushButtonController",
     P,
     {187, 188, 70, 70},
     "SMD_ITEM_UID_MonMtrxCueSourceSel",
     2,
     "03",
     true,
     &kKey,
     0,
     true},
    {"m_pCue04Button",
     "ColorPushButtonController",
     P,
     {261, 188, 70, 70},
     "SMD_ITEM_UID_MonMtrxCueSourceSel",
     3,
     "04",
     true,
     &kKey,
     0,
     true},
    {"m_pCUE5_8Button",
     "ColorPushButtonController",
     P,
     {379, 205, 107, 33},
     "",
     0,
     "CUE 5 - 8",
     true,
     &kPage,
     0,
     true},
    {"m_pHoriBar2", "QWidget", P, {334, 56, 39, 1}, kNone, 0, kNone, false, &kBar, 0, true},
    {"m_pHoriBar1", "QWidget", P, {334, 132, 39, 1}, kNone, 0, kNone, false, &kBar, 0, true},
    {"m_pVertiBar", "QWidget", P, {373, 56, 1, 77}, kNone, 0, kNone, false, &kBar, 0, true},
    {"m_pHoriBar3", "QWidget", P, {334, 220, 39, 1}, kNone, 0, kNone, false, &kBar, 0, true},
    {"m_pDimButton",
     "ColorPushButtonController",
     P,
     {39, 383, 220, 48},
     "SMD_ITEM_UID_MonProcMainMonDimOnForGui",
     0,
     "DIM",
     true,
     &kDim,
     14,
     true},
    {"m_pDimOnForTalkbackLabel",
     "QLabel",
     P,
     {39, 383, 220, 48},
     kNone,
     0,
     "DIM",
     false,
     &kTalkback,
     14,
     true},
    {"m_pMuteButton",
     "ColorPushButtonController",
     P,
     {267, 383, 220, 48},
     "",
     0,
     "MUTE",
     true,
     &kMute,
     14,
     true},
    {"m_pRefButton", "ColorPushButtonController", P, {39, 458, 70, 70}, "", 0, "REF", false, &kRef, 10, true},
    {"m_pDownMixButton",
     "ColorPushButtonController",
     P,
     {130, 458, 70, 70},
     "SMD_ITEM_UID_MonProcMainMonDMixInt",
     0,
     "DOWN\nMIX",
     true,
     &kDownMix,
     10,
     true},
    {"m_pDbBackGraund", "QWidget", P, {0, 279, 525, 79}, kNone, 0, kNone, false, &kStrip, 0, true},
    {"m_freeWidget1", "QWidget", S, {0, 1, 158, 17}, kNone, 0, kNone, false, &kFiller, 0, true},
    {"m_freeWidget1_2", "QWidget", S, {367, 1, 158, 17}, kNone, 0, kNone, false, &kFiller, 0, true},
    {"m_pDimLabel", "QLabel", S, {0, 19, 158, 15}, kNone, 0, "DIM Level", false, &kTitle, 0, true},
    {"m_pMainMonitorLabel",
     "QLabel",
     S,
     {159, 1, 207, 17},
     kNone,
     0,
     "Main Monitor Source",
     false,
     &kTitle,
     11,
     true},
    {"m_pSplLabel", "QLabel", S, {367, 19, 158, 15}, kNone, 0, "SPL", false, &kTitle, 0, true},
    {"m_pDimLevelEdit",
     "TextEditController",
     S,
     {0, 35, 123, 43},
     "SMD_ITEM_UID_MonProcMainMonDimLevel",
     0,
     kNone,
     false,
     &kEdit,
     16,
     true},
    {"m_pDimDBLabel", "QLabel", "m_pDimLevelEdit", {90, 14, 21, 21}, kNone, 0, "dB", false, &kDb, 12, false},
    {"m_pDimUpButton",
     "IncDecButtonController",
     S,
     {124, 35, 34, 21},
     "SMD_ITEM_UID_MonProcMainMonDimLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pDimDownButton",
     "IncDecButtonController",
     S,
     {124, 57, 34, 21},
     "SMD_ITEM_UID_MonProcMainMonDimLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pMainLevelEdit",
     "TextEditController",
     S,
     {159, 19, 168, 59},
     "SMD_ITEM_UID_MonProcMainMonOutLevel",
     0,
     kNone,
     false,
     &kEdit,
     26,
     true},
    {"m_pMainDBLabel",
     "QLabel",
     "m_pMainLevelEdit",
     {128, 24, 33, 23},
     kNone,
     0,
     "dB",
     false,
     &kDb,
     16,
     false},
    {"m_pMainUpButton",
     "IncDecButtonController",
     S,
     {328, 19, 38, 29},
     "SMD_ITEM_UID_MonProcMainMonOutLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pMainDownButton",
     "IncDecButtonController",
     S,
     {328, 49, 38, 29},
     "SMD_ITEM_UID_MonProcMainMonOutLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pSPLLevelEdit",
     "TextEditController",
     S,
     {367, 35, 123, 43},
     "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel",
     0,
     kNone,
     false,
     &kEdit,
     16,
     true},
    {"m_pSPLDBLabel", "QLabel", "m_pSPLLevelEdit", {90, 14, 21, 21}, kNone, 0, "dB", false, &kDb, 12, false},
    {"m_pSPLUpButton",
     "IncDecButtonController",
     S,
     {491, 35, 34, 21},
     "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pSPLDownButton",
     "IncDecButtonController",
     S,
     {491, 57, 34, 21},
     "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel",
     0,
     "",
     false,
     &kIncDec,
     0,
     true},
    {"m_pSPLMask", "QWidget", S, {367, 35, 158, 43}, kNone, 0, kNone, false, nullptr, 0, false},
    {"m_pSPLLock", "QLabel", "m_pSPLMask", {124, 0, 34, 43}, kNone, 0, kNone, false, &kLock, 0, true},
    {"m_pModeButtonGroup",
     "ButtonGroupController",
     P,
     {345, 458, 155, 70},
     "",
     0,
     kNone,
     false,
     nullptr,
     0,
     false},
    {"m_pMonitorSelectButton",
     "PushButtonController",
     "m_pModeButtonGroup",
     {0, 0, 70, 70},
     "",
     0,
     kNone,
     true,
     nullptr,
     0,
     false},
    {"m_pHoriBar4",
     "QWidget",
     "m_pModeButtonGroup",
     {71, 34, 13, 1},
     kNone,
     0,
     kNone,
     false,
     &kWhiteBar,
     0,
     true},
    {"m_pPhoneSelectButton",
     "PushButtonController",
     "m_pModeButtonGroup",
     {85, 0, 70, 70},
     "",
     0,
     kNone,
     true,
     nullptr,
     0,
     false},
};

// Builds the generated form on a bare QWidget, so these tests see only the form, before the page's
// own code changes anything.
class MonitorControlTabFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Runs before setupUi so the form is built with the editor images in place.
        EditorImages::initialize();
        // uic's setupUi only names a widget whose name is empty, so clearing it makes the
        // PageSizeColourAndFont name check come from the form.
        page.setObjectName(QString());
        form.setupUi(&page);
    }

    QWidget page;
    Ui_MonitorControlTab form;
};

TEST_F(MonitorControlTabFormTest, PageSizeColourAndFont)
{
    EXPECT_EQ(page.objectName(), "MonitorControlTab");
    EXPECT_EQ(page.size(), QSize(525, 550));
    EXPECT_TRUE(page.autoFillBackground());
    // The page's window colour is the same in every colour group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(page.palette().color(g, QPalette::Window), c("#262d32"));
    }
    EXPECT_EQ(page.font().family(), "M+ 1c regular");
    EXPECT_EQ(page.font().pointSize(), 9);
    // styleStrategy is a flag set, so only the PreferAntialias bit is tested.
    EXPECT_TRUE(page.font().styleStrategy() & QFont::PreferAntialias);
}

TEST_F(MonitorControlTabFormTest, EveryWidgetMatchesTheLayoutTable)
{
    QStringList named;
    // findChildren searches recursively, so widgets inside the strip and the mode group count too;
    // widgets without an "m_" name are ignored.
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (w->objectName().startsWith("m_")) {
            named << w->objectName();
        }
    }
    QStringList listed;
    for (const Row& row : kRows) {
        listed << row.name;
    }
    // Sorting makes the comparison order-free; a missing, extra or duplicated name still shows as
    // a difference.
    named.sort();
    listed.sort();
    EXPECT_EQ(named, listed);

    for (const Row& row : kRows) {
        // Tags every failure below with the row's name.
        SCOPED_TRACE(row.name);
        QWidget* w = page.findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), row.cls);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), row.parent);
        EXPECT_EQ(w->geometry(), row.geometry);
        EXPECT_EQ(w->autoFillBackground(), row.autoFill);
        // A row with points 0 expects the page's 9-point font.
        EXPECT_EQ(w->font().pointSize(), row.points ? row.points : 9);
        EXPECT_EQ(w->font().family(), "M+ 1c regular");
        // Every widget that is an AbstractController must have a row address; "" then means the
        // control's address name is empty.
        if (auto* control = dynamic_cast<AbstractController*>(w)) {
            ASSERT_NE(row.address, kNone);
            EXPECT_EQ(control->addressName(), row.address);
            EXPECT_EQ(control->addressX(), row.addressX);
            EXPECT_EQ(control->addressY(), 0);
        } else {
            EXPECT_EQ(row.address, kNone);
        }
        if (row.caption) {
            // Rows give captions only to buttons and labels, so a captioned widget that is not a
            // button is read as a label.
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(button->text(), row.caption);
            } else {
                EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), row.caption);
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->isCheckable(), row.checkable);
        }
        if (auto* colourButton = qobject_cast<ColorPushButtonController*>(w)) {
            // Every colour button in the form starts with a frame thickness of 1.
            EXPECT_EQ(colourButton->frameThick(), 1);
        }
        if (row.look) {
            for (auto it = row.look->normal.begin(); it != row.look->normal.end(); ++it) {
                // The normal half is checked in both the Active and the Inactive group.
                EXPECT_EQ(w->palette().color(QPalette::Active, it.key()), it.value()) << "role " << it.key();
                EXPECT_EQ(w->palette().color(QPalette::Inactive, it.key()), it.value())
                    << "role " << it.key();
            }
            for (auto it = row.look->disabled.begin(); it != row.look->disabled.end(); ++it) {
                EXPECT_EQ(w->palette().color(QPalette::Disabled, it.key()), it.value())
                    << "disabled role " << it.key();
            }
        }
    }
}

TEST_F(MonitorControlTabFormTest, ControlSettings)
{
    // All three up buttons step up and repeat while held.
    for (IncDecButtonController* step : {form.m_pDimUpButton, form.m_pMainUpButton, form.m_pSPLUpButton}) {
        EXPECT_EQ(step->direction(), IncDecButtonController::Increment);
        EXPECT_TRUE(step->autoRepeat());
    }
    for (IncDecButtonController* step :
         {form.m_pDimDownButton, form.m_pMainDownButton, form.m_pSPLDownButton}) {
        // The down buttons mirror the up buttons.
        EXPECT_EQ(step->direction(), IncDecButtonController::Decrement);
        EXPECT_TRUE(step->autoRepeat());
    }
    // Step images: three frames of the button's own size.
    const struct
    {
        PushButtonController* button;
        QSize frame;
        int frames;
    } images[] = {{form.m_pDimUpButton, {34, 21}, 3},         {form.m_pDimDownButton, {34, 21}, 3},
                  {form.m_pSPLUpButton, {34, 21}, 3},         {form.m_pSPLDownButton, {34, 21}, 3},
                  {form.m_pMainUpButton, {38, 29}, 3},        {form.m_pMainDownButton, {38, 29}, 3},
                  {form.m_pMonitorSelectButton, {70, 70}, 6}, {form.m_pPhoneSelectButton, {70, 70}, 6}};
    // Each image is a vertical strip of frames: a 34x21 step button with 3 frames expects a 34x63
    // pixmap.
    for (const auto& image : images) {
        EXPECT_EQ(image.button->pixmaps().size(),
                  QSize(image.frame.width(), image.frame.height() * image.frames))
            << image.button->objectName().toStdString();
    }
    // Up and down buttons must not share an image.
    EXPECT_NE(form.m_pDimUpButton->pixmaps().toImage(), form.m_pDimDownButton->pixmaps().toImage());
    EXPECT_FALSE(form.m_pSPLLock->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(form.m_pSPLLock->alignment(), Qt::AlignCenter);

    for (TextEditController* edit : {form.m_pDimLevelEdit, form.m_pMainLevelEdit, form.m_pSPLLevelEdit}) {
        EXPECT_EQ(edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(edit->wheelStep(), 5);
    }
    for (QLabel* label :
         {form.m_pDimLabel, form.m_pMainMonitorLabel, form.m_pSplLabel, form.m_pDimOnForTalkbackLabel}) {
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    // The form sets the mute value 1, which shows as checked.
    EXPECT_TRUE(form.m_pMuteButton->isChecked()); // initial value 1
    EXPECT_EQ(form.m_pMuteButton->value(), 1);
    // The two mode buttons start with monitor select checked; autoExclusive keeps only one of them
    // checked.
    EXPECT_TRUE(form.m_pMonitorSelectButton->isChecked());
    EXPECT_TRUE(form.m_pMonitorSelectButton->autoExclusive());
    EXPECT_EQ(form.m_pMonitorSelectButton->value(), 1);
    EXPECT_FALSE(form.m_pPhoneSelectButton->isChecked());
    EXPECT_TRUE(form.m_pPhoneSelectButton->autoExclusive());
    EXPECT_EQ(form.m_pPhoneSelectButton->value(), 0);
    // The mask takes focus only on click, not from the keyboard.
    EXPECT_EQ(form.m_pSPLMask->focusPolicy(), Qt::ClickFocus);
    // The mode group takes its buttons only after an event loop turn, so the events must run
    // before its buttons are read.
    processEvents();
    EXPECT_EQ(form.m_pModeButtonGroup->buttons(),
              (QList<QAbstractButton*>{form.m_pMonitorSelectButton, form.m_pPhoneSelectButton}));
    // The group's value is 0 while its first button, monitor select, is checked.
    EXPECT_EQ(form.m_pModeButtonGroup->value(), 0);
}

TEST_F(MonitorControlTabFormTest, CoveringWidgetsLieAboveWhatTheyCover)
{
    // Position among the parent's children; Qt paints later siblings above earlier ones, so a
    // higher index lies on top.
    auto order = [](QWidget* w) { return w->parentWidget()->children().indexOf(w); };
    // The talkback label has the same geometry as the DIM button and must lie on top of it.
    EXPECT_GT(order(form.m_pDimOnForTalkbackLabel), order(form.m_pDimButton));
    for (QWidget* covered :
         std::initializer_list<QWidget*>{form.m_pSPLLevelEdit, form.m_pSPLUpButton, form.m_pSPLDownButton}) {
        // The SPL mask spans the SPL display and both of its step buttons and must lie above all
        // three.
        EXPECT_GT(order(form.m_pSPLMask), order(covered));
    }
    // Creation order on the page follows the tables: sources, SUM, cues, page button, bars, DIM, talkback
    // label, MUTE, REF, DOWN MIX, level strip, mode group.
    int previous = -1;
    // Walks only rows on the page, in table order; each must have a higher child index than the
    // page row before it.
    for (const Row& row : kRows) {
        if (row.parent != P) {
            continue;
        }
        const int index = order(page.findChild<QWidget*>(row.name));
        EXPECT_GT(index, previous) << row.name;
        previous = index;
    }
}

// What the page adds on top of its form: room for the dB labels and its own captions.
TEST_F(MonitorControlTabFormTest, PageSetsMarginsAndReplacesFormCaptions)
{
    // The page needs a memory with the monitor addresses defined before it can be built.
    FakeMemAPI memory;
    MonitorMemory::define(memory);
    MonitorControlTab tab(nullptr, nullptr, &memory);
    auto edit = [&tab](const char* name) { return tab.findChild<TextEditController*>(name); };
    // The right margin keeps the digits clear of the dB label inside the display: the DIM display
    // is 123 wide and its label starts at x 90.
    EXPECT_EQ(edit("m_pDimLevelEdit")->contentsMargins(), QMargins(0, 0, 40, 0));
    // The main display is 168 wide with its label at x 128, hence the larger margin.
    EXPECT_EQ(edit("m_pMainLevelEdit")->contentsMargins(), QMargins(0, 0, 45, 0));
    EXPECT_EQ(edit("m_pSPLLevelEdit")->contentsMargins(), QMargins(0, 0, 40, 0));
    EXPECT_EQ(tab.findChild<QLabel*>("m_pMainMonitorLabel")->text(), "Monitor Level");
    EXPECT_EQ(tab.findChild<QLabel*>("m_pSplLabel")->text(), "SPL Level");
    // Source 1 is not in use after define, so the page blanks the form's "01" caption.
    EXPECT_EQ(tab.getMonitorSourceButton(0)->text(), ""); // not in use
    EXPECT_EQ(tab.findChild<ColorPushButtonController*>("m_pCue01Button")->text(), "Cue 1");
}

} // namespace
