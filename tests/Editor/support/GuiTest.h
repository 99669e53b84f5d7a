// Base fixture of the editor's GUI tests: one offscreen QApplication per process (organisation "Norval",
// application "Vesk Editor") and, per test, a fresh temporary home with its own settings store, so
// preferences written by one test never reach another or the user's real settings.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

class QApplication;
class QWidget;

class GuiTest : public ::testing::Test
{
public:
    // The application exists before any widget member of a derived fixture is built.
    GuiTest() { application(); }

    // Creates the application on first use; QT_QPA_PLATFORM defaults to offscreen.
    static QApplication* application();
    // Runs posted and queued events until none are left (bounded).
    static void processEvents();
    // Processes events until cond holds or timeoutMs of real time pass; true when it held. The bound only
    // ends a wait that failed: timers and repaints under the sanitizers on a loaded machine take many times
    // longer.
    template <typename Cond> static bool waitFor(Cond cond, int timeoutMs = 15000);

protected:
    void SetUp() override;
    void TearDown() override;

    // The isolated folder that serves as home and settings root of this test.
    QString homePath() const;

private:
    // Processes the events at hand and pauses a millisecond; false once the deadline has passed.
    static bool waitStep(std::chrono::steady_clock::time_point deadline);
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_savedHome;
};

template <typename Cond> bool GuiTest::waitFor(Cond cond, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (!waitStep(deadline)) {
            return cond();
        }
    }
    return true;
}
