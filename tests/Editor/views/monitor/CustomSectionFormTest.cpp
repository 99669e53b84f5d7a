// The user key panel's form, walked against its table: size, colour and font of the panel, the title, and
// the 35 keys in five columns and seven rows bound to address 200 by key index.
#include <QLabel>

#include "ColorPushButtonController.h"
#include "GuiTest.h"
#include "ui_CustomSection.h"

namespace {

// The same colours are checked in all three groups, so the form sets them for every state, not
// just the active one.
const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

class CustomSectionFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The form is set up on a bare QWidget, so every property checked below comes from the
        // form itself.
        form.setupUi(&panel);
    }

    QWidget panel;
    Ui_CustomSection form;
};

TEST_F(CustomSectionFormTest, PanelAndTitle)
{
    EXPECT_EQ(panel.objectName(), "CustomSection");
    EXPECT_EQ(panel.size(), QSize(380, 575));
    EXPECT_TRUE(panel.autoFillBackground());
    for (QPalette::ColorGroup g : kGroups) {
        EXPECT_EQ(panel.palette().color(g, QPalette::Window), QColor(50, 60, 68));
    }
    EXPECT_EQ(panel.font().family(), "M+ 1c regular");
    EXPECT_EQ(panel.font().pointSize(), 10);
    EXPECT_TRUE(panel.font().styleStrategy() & QFont::PreferAntialias);

    QLabel* title = form.m_pTitle;
    EXPECT_EQ(title->parentWidget(), &panel);
    // The title spans the panel's full 380-pixel width.
    EXPECT_EQ(title->geometry(), QRect(0, 5, 380, 16));
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    EXPECT_EQ(title->text(), "User Assignable");
    EXPECT_EQ(title->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(title->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(title->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0x6f, 0x6e, 0x6b));
    EXPECT_EQ(title->font().pointSize(), 10);
}

TEST_F(CustomSectionFormTest, ThirtyFiveKeysInFiveColumnsAndSevenRows)
{
    // Columns are 74 pixels apart; rows are 74 apart for the first step and 75 after that.
    const int columns[] = {7, 81, 155, 229, 303};
    const int rows[] = {33, 107, 182, 257, 332, 407, 482};
    QStringList expected;
    for (int k = 0; k < 35; ++k) {
        const QString name = QStringLiteral("m_pUserAssign%1Button").arg(k + 1);
        expected << name;
        SCOPED_TRACE(name.toStdString());
        auto* key = panel.findChild<ColorPushButtonController*>(name);
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->metaObject()->className(), "ColorPushButtonController");
        EXPECT_EQ(key->parentWidget(), &panel);
        // k % 5 picks the column and k / 5 the row. For example, key 12 sits at column 2, row 2: x
        // 155, y 182.
        EXPECT_EQ(key->geometry(), QRect(columns[k % 5], rows[k / 5], 70, 70));
        EXPECT_EQ(key->addressName(), "ITEM_UID_UserAssignable");
        // The address index is zero-based while the object names count from 1, so
        // m_pUserAssign13Button has x 12.
        EXPECT_EQ(key->addressX(), k);
        EXPECT_EQ(key->addressY(), 0);
        EXPECT_TRUE(key->isCheckable());
        EXPECT_TRUE(key->autoFillBackground());
        EXPECT_EQ(key->frameThick(), 1);
        EXPECT_EQ(key->text(), "User\nAssign");
        EXPECT_EQ(key->font().pointSize(), 10);
        for (QPalette::ColorGroup g : kGroups) {
            EXPECT_EQ(key->palette().color(g, QPalette::Base), QColor(Qt::black));
        }
    }
    // This collects every prefixed child, so a stray 36th widget or a misnamed key fails the test
    // even if all 35 lookups above succeeded.
    QStringList named;
    for (QWidget* w : panel.findChildren<QWidget*>()) {
        if (w->objectName().startsWith("m_pUserAssign")) {
            named << w->objectName();
        }
    }
    EXPECT_EQ(named.size(), 35);
    // Both lists are sorted because findChildren gives no particular order; the comparison is
    // lexical on both sides.
    named.sort();
    expected.sort();
    EXPECT_EQ(named, expected);
}

} // namespace
