// The editor's side of the processor simulator across a veth pair of two private namespaces: this process in
// the first, the simulator answering discovery and SCP in the second. Holds the memory API and the device
// list; the derived fixture builds the device dialog (on its own, or inside the main window) and names it.
#pragma once

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "ManagerTestSupport.h"
#include "SCPDeviceManager.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"

class SimulatorPairFixture : public GuiTest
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
    static constexpr const char* kSimulatorMac = "02:00:5E:00:53:01";

    // Starts the pair with these simulator options, the task layer's clock running clockScale times faster
    // than real time, and the memory API and device list; skips the test where namespaces are not permitted.
    void startPair(const std::vector<std::string>& options, uint32_t clockScale);
    // Runs after the derived fixture has destroyed its widgets: the dialog goes before the device list.
    void TearDown() override;

    virtual SelectDeviceDialog* dialog() const = 0;
    QTableWidget* table() const;
    QPushButton* button(const char* name) const;
    // The simulator's count of events matching the regex (-1 on a bad answer).
    int events(const std::string& regex);
    // Sends a control command; true when it is answered "ok".
    bool control(const std::string& line);
    // Waits (processing events) until the simulator's device has a row, and chooses it.
    bool chooseDevice(int timeoutMs = 5000);
    bool attached() const;

    mgrtest::SimulatorPair m_pair;
    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<SCPDeviceManager> m_manager;
    bool m_started = false;
};
