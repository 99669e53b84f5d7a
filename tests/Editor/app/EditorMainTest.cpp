// main's order of construction and destruction, and its exit code. Each case runs in its own process with its
// own application object and a temporary settings home; no network interface is selected, so no discovery
// datagram leaves.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "EditorApplication.h"
#include "EditorMain.h"
#include "EditorWindow.h"
#include "ISceneManager.h"
#include "PasscodeStore.h"
#include "SelectUserTypeDialog.h"
#include "SetupFileService.h"
#include "VeskMemAPI.h"

namespace {

class EditorMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Headless like the other GUI tests; "minimal" rather than "offscreen" because main destroys its
        // application object and the offscreen plugin leaks its screen when that happens.
        qputenv("QT_QPA_PLATFORM", "minimal");
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toLocal8Bit());
        QDir().mkpath(m_home.path() + "/runtime");
        QFile::setPermissions(m_home.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (m_home.path() + "/runtime").toLocal8Bit());
        PasscodeStore::setSessionOnly(true);
    }
    int run(std::vector<std::string> args, std::function<void()> whileRunning)
    {
        m_argv.clear();
        args.insert(args.begin(), "VeskEditor");
        m_args = args;
        for (std::string& a : m_args) {
            m_argv.push_back(a.data());
        }
        m_argv.push_back(nullptr);
        int argc = int(m_args.size());
        EditorMainHooks hooks;
        hooks.trace = [this](const char* step) { m_steps.emplace_back(step); };
        hooks.beforeExec = [whileRunning] { QTimer::singleShot(0, whileRunning); };
        return editorMain(argc, m_argv.data(), &hooks);
    }

    QTemporaryDir m_home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::vector<std::string> m_steps;
};

TEST_F(EditorMainTest, ObjectsAreTakenDownInReverseOrderWithTheTaskLayerBeforeTheApplication)
{
    const int code = run({}, [] {
        // The start-up dialog is up and the window waits for it.
        EditorWindow* window = EditorApplication::g_pEditorWindow;
        ASSERT_NE(window, nullptr);
        ASSERT_NE(EditorApplication::g_pSelectUserTypeDialog, nullptr);
        EXPECT_TRUE(window->isSelectingUserType());
        EXPECT_FALSE(window->isVisible());
        window->move(70, 80);
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(code, 0);
    const std::vector<std::string> expected = {
        "PreventAppNap", "EditorApplication",     "oswrap_init",        "EditorStyle",
        "VeskMemAPI",    "SCPDeviceManager",      "EditorWindow",       "SelectUserTypeDialog",
        "exec",          "~SelectUserTypeDialog", "~EditorWindow",      "~SCPDeviceManager",
        "~VeskMemAPI",   "oswrap_exit",           "~EditorApplication", "~PreventAppNap"};
    EXPECT_EQ(m_steps, expected);
    EXPECT_EQ(EditorApplication::g_pEditorWindow, nullptr);
    // The window stored its position on the way down.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Norval", "Vesk Editor");
    EXPECT_EQ(settings.value("WindowPositionX").toInt(), 70);
    EXPECT_EQ(settings.value("WindowPositionY").toInt(), 80);
}

TEST_F(EditorMainTest, NonZeroEventLoopResultGivesExitCodeOne)
{
    EXPECT_EQ(run({}, [] { QCoreApplication::exit(7); }), 1);
}

TEST_F(EditorMainTest, ConfirmingTheUserTypeShowsTheWindow)
{
    bool shown = false;
    run({}, [&shown] {
        EditorWindow* window = EditorApplication::g_pEditorWindow;
        auto* dialog = EditorApplication::g_pSelectUserTypeDialog;
        auto* offline = dialog->findChild<QPushButton*>("m_pOfflineButton");
        offline->click();
        shown = window->isVisible() && !window->isSelectingUserType() &&
                window->userType() == EditorWindow::Administrator;
        QCoreApplication::exit(0);
    });
    EXPECT_TRUE(shown);
}

TEST_F(EditorMainTest, FileOpenEventWhileChoosingForcesAdministrator)
{
    int chosen = -1;
    bool locked = false;
    run({}, [&] {
        EditorWindow* window = EditorApplication::g_pEditorWindow;
        window->setUserType(EditorWindow::BasicUser);
        // fileOpen reports its own outcome in a box; close it.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        QFileOpenEvent event(QStringLiteral("/nonexistent/setup.Vesk"));
        QCoreApplication::sendEvent(qApp, &event);
        auto* combo =
            EditorApplication::g_pSelectUserTypeDialog->findChild<QComboBox*>("m_pUserTypeComboBox");
        chosen = combo->currentIndex();
        locked = !combo->isEnabled();
        EXPECT_EQ(window->userType(), EditorWindow::Administrator);
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(chosen, int(EditorWindow::Administrator));
    EXPECT_TRUE(locked);
}

// A desktop file-open event while the start-up dialog is up: the setup is loaded, the recent scene and the
// file name follow it, and no box appears.
TEST_F(EditorMainTest, FileOpenEventLoadsTheSetup)
{
    const QString file = m_home.filePath(QStringLiteral("event.Vesk"));
    {
        VeskMemAPI memAPI;
        ASSERT_TRUE(memAPI.getSceneIF()->store(4));
        ASSERT_TRUE(memAPI.getSceneIF()->rename(4, "Event"));
        ASSERT_EQ(SetupFileService(&memAPI).save(file), SetupFileService::Ok);
    }
    QString opened;
    int recent = -2;
    bool boxShown = true;
    run({}, [&] {
        EditorWindow* window = EditorApplication::g_pEditorWindow;
        QFileOpenEvent event(file);
        QCoreApplication::sendEvent(qApp, &event);
        boxShown = QApplication::activeModalWidget() != nullptr &&
                   QApplication::activeModalWidget() != EditorApplication::g_pSelectUserTypeDialog;
        opened = window->filePath();
        recent = window->recentSceneNumber();
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(opened, file);
    EXPECT_EQ(recent, 4);
    EXPECT_FALSE(boxShown);
}

TEST_F(EditorMainTest, FileThatCannotBeOpenedEndsWithExitCodeZeroAndNoEventLoop)
{
    // fileOpen's box runs before main's event loop; it is closed from the box's own loop.
    EditorMainHooks hooks;
    std::vector<std::string> steps;
    hooks.trace = [&steps](const char* step) {
        steps.emplace_back(step);
        if (std::string(step) == "EditorWindow") {
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->close();
                }
            });
        }
    };
    std::string name = "VeskEditor", file = "/nonexistent/setup.Vesk";
    char* argv[] = {name.data(), file.data(), nullptr};
    int argc = 2;
    EXPECT_EQ(editorMain(argc, argv, &hooks), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "exec"), 0);
    EXPECT_EQ(steps.back(), "~PreventAppNap");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "oswrap_exit"), 1);
}

} // namespace
