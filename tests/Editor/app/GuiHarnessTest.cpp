// The GUI test harness itself: modal boxes and menus are answered or, when unexpected, closed and
// recorded; every test has its own settings store.
#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include "GuiTest.h"
#include "ModalResponder.h"

namespace {

class GuiHarnessTest : public GuiTest
{
};

TEST_F(GuiHarnessTest, MessageBoxesAreAnsweredAndRecorded)
{
    ModalResponder responder;
    // The set answer wins over the box's Cancel default: exec returns No. The record keeps the
    // class name, title, text, the three buttons and the default button's text.
    responder.answerMessageBox(QMessageBox::No);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vesk Editor"),
                    QStringLiteral("Do you want to save?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    EXPECT_EQ(box.exec(), QMessageBox::No);
    ASSERT_EQ(responder.seen().size(), 1);
    const ModalResponder::Seen& seen = responder.seen().front();
    EXPECT_EQ(seen.className, "QMessageBox");
    EXPECT_EQ(seen.title, "Vesk Editor");
    EXPECT_EQ(seen.text, "Do you want to save?");
    EXPECT_EQ(seen.buttons.size(), 3);
    EXPECT_EQ(seen.defaultButton, box.button(QMessageBox::Cancel)->text());
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(GuiHarnessTest, UnexpectedBoxesAndMenusAreClosedNotLeftHanging)
{
    // With no answer set, both the box and the menu are closed by the responder. Each counts as
    // unexpected, and the menu's exec returns null.
    ModalResponder responder;
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
    box.exec();
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    EXPECT_EQ(menu.exec(QPoint(0, 0)), nullptr);
    EXPECT_EQ(responder.unexpectedCount(), 2);
}

TEST_F(GuiHarnessTest, MenuChoiceByText)
{
    ModalResponder responder;
    // The entry is chosen by its text. The record lists every action text in menu order.
    responder.chooseMenuAction(QStringLiteral("Two"));
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    QAction* two = menu.addAction(QStringLiteral("Two"));
    EXPECT_EQ(menu.exec(QPoint(0, 0)), two);
    EXPECT_EQ(responder.seen().front().actions, QStringList({"One", "Two"}));
}

TEST_F(GuiHarnessTest, SettingsLiveInTheTestsOwnHome)
{
    {
        // A default-constructed QSettings takes the organisation and application names the harness
        // set, and its file lies under the test's own home.
        QSettings settings;
        settings.setValue(QStringLiteral("General/probe"), 42);
        settings.sync();
        EXPECT_TRUE(settings.fileName().startsWith(homePath())) << settings.fileName().toStdString();
        EXPECT_EQ(settings.organizationName(), "Norval");
        EXPECT_EQ(settings.applicationName(), "Vesk Editor");
    }
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(homePath()));
}

TEST_F(GuiHarnessTest, EachTestStartsWithEmptySettings)
{
    // Runs in its own process and home: the value written by the test above is not here.
    QSettings settings;
    EXPECT_FALSE(settings.contains(QStringLiteral("General/probe")));
}

} // namespace
