// The device dialog against the processor simulator across a veth pair of two private namespaces: this
// process in the first, the simulator answering discovery and SCP in the second. The task layer's clock runs
// faster than real time, so the discovery and lost timers take a fraction of their field time.
#pragma once

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "FakeEditorWindow.h"
#include "GuiTest.h"
#include "ManagerTestSupport.h"
#include "ModalResponder.h"
#include "SCPDeviceManager.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"

class DialogSimulatorFixture : public GuiTest
{
public:
    // Processes events until cond holds or ms of real time have passed.
    template <typename Cond> static bool waitReal(Cond cond, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!cond()) {
            if (clock.elapsed() > ms) {
                return cond();
            }
            processEvents();
            QThread::msleep(2);
        }
        return true;
    }

protected:
    static constexpr uint32_t kClockScale = 5;
    static constexpr const char* kSimulatorMac = "02:00:5E:00:53:01";

    // Starts the pair with these simulator options; skips the test where namespaces are not permitted.
    void start(const std::vector<std::string>& options, uint32_t clockScale = kClockScale);
    void TearDown() override;

    QTableWidget* table() const;
    QPushButton* button(const char* name) const;
    // The simulator's count of events matching the regex (-1 on a bad answer).
    int events(const std::string& regex);
    // Waits (processing events) until the simulator's device has a row, and chooses it.
    bool chooseDevice(int timeoutMs = 5000);
    bool attached() const;
    // Attached, and the dialog's GUI part has caught up (OFFLINE offered).
    bool connected() const;
    // Created on first use: a shown dialog is itself a modal widget the responder would answer.
    ModalResponder& responder();

    mgrtest::SimulatorPair m_pair;
    FakeEditorWindow m_window;
    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<SCPDeviceManager> m_manager;
    std::unique_ptr<SelectDeviceDialog> m_dialog;
    std::unique_ptr<ModalResponder> m_responder;
    bool m_started = false;
};
