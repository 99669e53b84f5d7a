// The main window, with the device dialog it owns, against the processor simulator on the veth pair: the
// whole path from the dialog's buttons through the connection and synchronisation to the window's messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditorWindow.h"
#include "SimulatorPairFixture.h"

class WindowSimulatorFixture : public SimulatorPairFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What the simulator is started with, and how much faster than real time the task layer's clock runs.
    virtual std::vector<std::string> simulatorOptions() const { return {}; }
    virtual uint32_t clockScale() const { return 1; }

    SelectDeviceDialog* dialog() const override { return m_window->selectDeviceDialog(); }

    std::unique_ptr<EditorWindow> m_window;
};
