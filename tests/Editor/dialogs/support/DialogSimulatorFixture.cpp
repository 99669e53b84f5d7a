/*
 * Builds the device dialog on the simulator pair once the pair has started, creates the modal
 * responder lazily, and releases both before the base fixture frees the device list.
 */
#include "DialogSimulatorFixture.h"

void DialogSimulatorFixture::start(const std::vector<std::string>& options, uint32_t clockScale)
{
    startPair(options, clockScale);
    // m_started stays false when the pair was skipped or failed, so no dialog is built.
    if (m_started) {
        m_dialog = std::make_unique<SelectDeviceDialog>(&m_window, m_memAPI.get(), m_manager.get());
    }
}

ModalResponder& DialogSimulatorFixture::responder()
{
    if (!m_responder) {
        m_responder = std::make_unique<ModalResponder>();
    }
    return *m_responder;
}

bool DialogSimulatorFixture::connected() const
{
    return attached() && button("m_pOfflineButton")->isEnabled();
}

void DialogSimulatorFixture::TearDown()
{
    // The window destroys the dialog before the device list goes, as the program does.
    m_dialog.reset();
    m_responder.reset();
    SimulatorPairFixture::TearDown();
}
