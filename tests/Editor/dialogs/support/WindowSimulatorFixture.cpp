/*
 * Builds the main window on the started pair in SetUp and destroys it before the base teardown
 * frees the device list.
 */
#include "WindowSimulatorFixture.h"

void WindowSimulatorFixture::SetUp()
{
    SimulatorPairFixture::SetUp();
    startPair(simulatorOptions(), clockScale());
    if (m_started) {
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), m_manager.get());
        processEvents();
    }
}

void WindowSimulatorFixture::TearDown()
{
    m_window.reset();
    SimulatorPairFixture::TearDown();
}
