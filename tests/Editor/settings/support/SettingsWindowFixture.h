// The main window over a real memory and the harness's per-test settings store, with the settings view it
// builds and short ways to its tabs and their controls.
#pragma once

#include <QSettings>
#include <QWidget>
#include <memory>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "VeskMemAPI.h"

class SettingsView;

class SettingsWindowFixture : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; the event loop has not run yet, so the button groups still await their buttons.
    EditorWindow& makeWindow();
    SettingsView* view() const;
    static QSettings settings() { return QSettings(QStringLiteral("Norval"), QStringLiteral("Vesk Editor")); }
    // The one descendant of root with that object name and class; fails the test when there is none.
    template <typename T = QWidget> static T* child(const QObject* root, const char* name)
    {
        T* widget = root->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
};
