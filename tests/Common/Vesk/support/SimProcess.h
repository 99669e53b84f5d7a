// The processor simulator (tests/sim/vesk_sim.py) as a child process: its SCP server listens on port 49280 of
// a loopback address of the test's own, and it is steered through its standard input, one control command per
// line with one answer line each. Closing its input ends it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class SimProcess
{
public:
    // Starts the simulator script bound to address (dotted IPv4) with the extra options; false when it did
    // not report its sockets within the time limit.
    bool start(const std::string& script, const std::string& address,
               const std::vector<std::string>& options = {});
    ~SimProcess();
    // One control command and its answer line ("ok ..." or "error ..."); empty when the simulator is gone.
    std::string command(const std::string& line, int timeoutMs = 10000);
    // The next received line that matches regex, without its connection number; empty when none came
    // within ms.
    std::string waitLine(const std::string& regex, int ms = 5000);
    // How many received lines match regex; -1 when the simulator did not answer.
    int countLines(const std::string& regex);
    // The address the simulator was started on (dotted IPv4).
    const std::string& address() const { return m_address; }

private:
    std::string readLine(int timeoutMs);
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    std::string m_address;
};
