// Pieces of the device-list tests: a frozen task-layer clock that moves only
// when a test advances it, an observer that records every report, a private
// network namespace, and a namespace pair with the processor simulator.
#pragma once

#include "ISCPDeviceManagerObserver.h"
#include "SCPDevice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace mgrtest {

// Timers of the task layer read this clock; real time does not move it.
namespace FrozenClock {
void install();
void uninstall();
void advance(uint32_t ms);
uint32_t now();
// The next read of the clock on thread reader answers the time as it is, then moves the clock on by ms.
void advanceAfterNextRead(std::thread::id reader, uint32_t ms);
} // namespace FrozenClock

bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(5));

// This process into a new network namespace with only loopback up. false when not permitted.
bool enterPrivateNetwork();

netc_addr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

struct ManagerReport
{
    enum Kind { Detect, Lost, Update, Connect, Failed, Disconnect } kind;
    SCPDevice* device;
    SCPDevice::DiscoveryInfo info; // read during the call (not for Lost/Failed/Disconnect)
    uint32_t clockMs; // frozen clock at the call
    std::thread::id thread; // the thread that made the call
};

class RecordingManagerObserver : public ISCPDeviceManagerObserver
{
public:
    void detectDevice(SCPDevice* device) override { record(ManagerReport::Detect, device, true); }
    void lostDevice(SCPDevice* device) override { record(ManagerReport::Lost, device, true); }
    void updateDevice(SCPDevice* device) override { record(ManagerReport::Update, device, true); }
    void connectDevice(SCPDevice* device) override { record(ManagerReport::Connect, device, false); }
    void failedDevice(SCPDevice* device) override { record(ManagerReport::Failed, device, false); }
    void disconnectDevice(SCPDevice* device) override { record(ManagerReport::Disconnect, device, false); }

    std::vector<ManagerReport> reports() const;
    size_t count(ManagerReport::Kind kind) const;
    bool waitCount(ManagerReport::Kind kind, size_t count,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    void clear();

private:
    void record(ManagerReport::Kind kind, SCPDevice* device, bool readInfo);
    mutable std::mutex m_mutex;
    std::vector<ManagerReport> m_reports;
};

// Two fresh namespaces joined by a veth pair (tests/sim/netns_pair.sh), the
// simulator answering discovery in the second, this process moved into the
// first. Must be started before any thread of the process exists.
class SimulatorPair
{
public:
    static constexpr const char* kEditorAddress = "10.200.0.1";
    static constexpr const char* kProcessorAddress = "10.200.0.2";

    ~SimulatorPair();
    // false (and a reason) when the pair or the simulator cannot be set up.
    bool start(const std::vector<std::string>& simulatorOptions, std::string* reason);
    // The last start failed because the namespaces could not be made (no rights), not for another reason.
    bool lackedRights() const { return m_lackedRights; }
    // One control command; its answer line ("ok ..." or "error ...").
    std::string command(const std::string& line);

private:
    bool readLine(std::string* line, int timeoutMs);
    std::string m_nameA, m_nameB;
    bool m_up = false;
    bool m_lackedRights = false;
    pid_t m_pid = -1;
    int m_toSim = -1;
    int m_fromSim = -1;
    std::string m_pending;
};

} // namespace mgrtest
