// The processor simulator (tests/sim/vesk_sim.py) as a child process of a test: started with --stdin so that
// it ends with the test's pipe, controlled by its one-line commands on that pipe.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

class SimulatorProcess
{
public:
    // Starts the simulator with the SCP server on address:49280 and the given extra options ("--name",
    // "value").
    SimulatorProcess(const std::string& address, const std::vector<std::string>& options);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // True once the simulator has reported its sockets listening.
    bool ready() const { return m_ready; }
    // One control command and its answer line ("ok ..." or "error ..."); empty when the simulator is gone.
    std::string command(const std::string& line);

private:
    std::string readLine(std::chrono::milliseconds limit);

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_pending;
    bool m_ready = false;
};
