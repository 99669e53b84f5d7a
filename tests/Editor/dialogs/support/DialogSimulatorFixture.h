// The device dialog on its own, under a stand-in main window, against the processor simulator on the veth
// pair. The task layer's clock runs faster than real time, so the discovery and lost timers take a fraction
// of their field time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakeEditorWindow.h"
#include "ModalResponder.h"
#include "SimulatorPairFixture.h"

// Starts the pair in a test body; a test that cannot have it ends right there: failed when the simulator does
// not come up, skipped (visibly, with the reason) where namespaces are not permitted.
#define START_SIMULATOR(...)                                                                                 \
    do {                                                                                                     \
        ASSERT_NO_FATAL_FAILURE(start(__VA_ARGS__));                                                         \
        if (IsSkipped()) {                                                                                   \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)

class DialogSimulatorFixture : public SimulatorPairFixture
{
protected:
    static constexpr uint32_t kClockScale = 5;

    // Starts the pair with these simulator options; skips the test where namespaces are not permitted.
    void start(const std::vector<std::string>& options, uint32_t clockScale = kClockScale);
    void TearDown() override;

    SelectDeviceDialog* dialog() const override { return m_dialog.get(); }
    // Attached, and the dialog's GUI part has caught up (OFFLINE offered).
    bool connected() const;
    // Created on first use: a shown dialog is itself a modal widget the responder would answer.
    ModalResponder& responder();

    FakeEditorWindow m_window;
    std::unique_ptr<SelectDeviceDialog> m_dialog;
    std::unique_ptr<ModalResponder> m_responder;
};
