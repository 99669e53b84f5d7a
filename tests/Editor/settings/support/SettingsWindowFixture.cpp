/*
 * Gives each test a fresh real memory and a session-only passcode store, builds the main window
 * over that memory on demand, and destroys the window before the memory.
 */
#include "SettingsWindowFixture.h"

#include "PasscodeStore.h"
#include "SettingsView.h"

void SettingsWindowFixture::SetUp()
{
    GuiTest::SetUp();
    PasscodeStore::setSessionOnly(true);
    m_memAPI = std::make_unique<VeskMemAPI>();
}

void SettingsWindowFixture::TearDown()
{
    m_window.reset();
    m_memAPI.reset();
    GuiTest::TearDown();
}

EditorWindow& SettingsWindowFixture::makeWindow()
{
    m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
    return *m_window;
}

SettingsView* SettingsWindowFixture::view() const
{
    return m_window->settingsView();
}
