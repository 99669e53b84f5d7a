#include "GuiTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

QApplication* GuiTest::application()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QString runtime =
                QDir::tempPath() +
                QStringLiteral("/editor-gui-test-%1").arg(QCoreApplication::applicationPid());
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        }
        static int argc = 1;
        static char name[] = "editor-gui-test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Norval"));
        QCoreApplication::setApplicationName(QStringLiteral("Vesk Editor"));
        return a;
    }();
    return app;
}

void GuiTest::processEvents()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool GuiTest::waitStep(std::chrono::steady_clock::time_point deadline)
{
    if (std::chrono::steady_clock::now() > deadline) {
        return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
    return true;
}

void GuiTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    m_savedHome = qgetenv("HOME");
    // Standard paths in test mode live under the home folder; the settings store is pointed there too.
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/.config")).toLocal8Bit());
    const QString runtime = m_home->path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    application();
    const QString settingsRoot = m_home->path() + QStringLiteral("/settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsRoot);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsRoot);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       settingsRoot + QStringLiteral("/system"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       settingsRoot + QStringLiteral("/system"));
}

void GuiTest::TearDown()
{
    processEvents();
    qputenv("HOME", m_savedHome);
    m_home.reset();
}

QString GuiTest::homePath() const
{
    return m_home ? m_home->path() : QString();
}

// Fontconfig keeps its configuration for the life of the process; LeakSanitizer would report it at exit
// of every GUI test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Qt is not built with ThreadSanitizer: its event queue is guarded by mutexes the tool cannot see, so an
// event posted on a task thread and handled on the GUI thread would be reported as a race inside Qt.
// Races with only the editor's own frames are still reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "called_from_lib:libQt5Core.so\n";
}
