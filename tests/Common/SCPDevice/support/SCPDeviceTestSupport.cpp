/*
 * Supplies the shared SCPDevice test helpers: a hook that gives the task layer a millisecond count
 * running `scale` times faster than real time, a thread-safe observer that logs each connect,
 * failure and disconnect report with its time and tracks whether the device is in the connected
 * list, a model that stores received lines and counts idle calls, and a test fixture. SetUp starts
 * the task layer and picks a random loopback address before any device is made. TearDown shuts the
 * task layer down and removes the clock hook. The observer calls its optional report handler
 * outside its lock, so the handler may query the observer again.
 */
#include "SCPDeviceTestSupport.h"

#include <random>
#include <sstream>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "oswrap.h"
#include "oswrap_test.h"

namespace {

// Multiplier applied to elapsed real time; it is 1 whenever no scaled clock is installed.
std::atomic<uint32_t> s_scale{1};
// Real monotonic time in ms taken at install; the scaled count is measured from this point.
std::atomic<uint64_t> s_base{0};

// Monotonic time in whole milliseconds; for example tv_sec 3 and tv_nsec 250000000 give 3250.
uint64_t realMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint32_t scaledClock()
{
    // The count starts at 1000 at install and gains `scale` ms per real ms: with scale 50, 20 real
    // ms later it returns 2000. Conversion to 32 bits wraps if the product grows past that range.
    return static_cast<uint32_t>(1000 + (realMs() - s_base.load()) * s_scale.load());
}

} // namespace

namespace ScaledClock {
void install(uint32_t scale)
{
    // Scale and base are stored before the hook is set, so the first call through the hook already
    // sees them.
    s_scale.store(scale);
    s_base.store(realMs());
    oswrap_testSetMsClock(scaledClock);
}
void uninstall()
{
    // TearDown calls this in every test, including tests that never installed the clock; s_base is
    // left as it is until the next install.
    oswrap_testSetMsClock(nullptr);
    s_scale.store(1);
}
uint32_t scale()
{
    return s_scale.load();
}
double toDeviceMs(std::chrono::steady_clock::duration d)
{
    // Converts a real duration to device milliseconds: 14 real ms at scale 500 gives 7000.
    return std::chrono::duration<double, std::milli>(d).count() * s_scale.load();
}
} // namespace ScaledClock

const char* reportName(Report::Kind kind)
{
    switch (kind) {
    case Report::Connect:
        return "connectDevice";
    case Report::Failed:
        return "failedDevice";
    case Report::Disconnect:
        return "disconnectDevice";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

// Checks the condition before the deadline, so a condition that is already true passes even with a
// zero limit; otherwise it polls every 2 ms and returns false once the limit has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void RecordingObserver::connectDevice(SCPDevice* device)
{
    record(Report::Connect, device);
}

void RecordingObserver::failedDevice(SCPDevice* device)
{
    record(Report::Failed, device);
}

void RecordingObserver::disconnectDevice(SCPDevice* device)
{
    record(Report::Disconnect, device);
}

void RecordingObserver::setOnReport(std::function<void(Report::Kind, SCPDevice*)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onReport = std::move(handler);
}

void RecordingObserver::record(Report::Kind kind, SCPDevice* device)
{
    // The handler is copied under the lock and called after the lock is released, so it can call
    // reports() or count() without deadlocking. A Failed report leaves the connected-list flag
    // unchanged.
    std::function<void(Report::Kind, SCPDevice*)> handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_onReport;
        m_reports.push_back({kind, device, std::chrono::steady_clock::now()});
        if (kind == Report::Connect) {
            m_listed = true;
        } else if (kind == Report::Disconnect) {
            m_listed = false;
        }
    }
    if (handler) {
        handler(kind, device);
    }
}

std::vector<Report> RecordingObserver::reports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

size_t RecordingObserver::count(Report::Kind kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const Report& r : m_reports) {
        n += r.kind == kind ? 1 : 0;
    }
    return n;
}

bool RecordingObserver::waitFor(Report::Kind kind, size_t n, std::chrono::milliseconds limit) const
{
    // count() takes the lock on every poll, so reports recorded from other threads are seen as
    // they arrive.
    return waitUntil([&] { return count(kind) >= n; }, limit);
}

bool RecordingObserver::inConnectedList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listed;
}

void RecordingObserver::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.clear();
    m_listed = false;
}

std::string RecordingObserver::describe() const
{
    // Names are joined with a space after each, so the result has a trailing space; it is empty
    // when nothing was reported.
    std::ostringstream out;
    for (const Report& r : reports()) {
        out << reportName(r.kind) << ' ';
    }
    return out.str();
}

RecordingModel::RecordingModel(SCPDevice* device, std::atomic<int>* destroyed)
    : SCPDeviceModel(device)
    , m_destroyed(destroyed)
{
}

RecordingModel::~RecordingModel()
{
    if (m_destroyed != nullptr) {
        // The optional counter lets a test check destruction after the device has taken ownership
        // of the model.
        ++*m_destroyed;
    }
}

int RecordingModel::getValue(int, int, int, bool* ok) const
{
    // Every lookup fails: ok is set to false and the value is 0.
    if (ok != nullptr) {
        *ok = false;
    }
    return 0;
}

std::string RecordingModel::getString(int, int, int, bool* ok) const
{
    if (ok != nullptr) {
        *ok = false;
    }
    return {};
}

void RecordingModel::receive(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back(line);
    }
    // The hook runs after the mutex is released, so it may call received() or block without
    // holding up other readers.
    if (onReceive) {
        onReceive(*this, line);
    }
}

void RecordingModel::idle()
{
    ++m_idles;
}

std::vector<std::string> RecordingModel::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void SCPDeviceTest::SetUp()
{
    // If init fails, ASSERT ends SetUp and the test body does not run.
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    // Each test process takes its own loopback address, so suites running side by side never share port
    // 49280.
    std::random_device seed;
    // The seed is mixed with the process id so that parallel processes pick different addresses.
    std::mt19937 random(seed() ^ static_cast<unsigned>(getpid()));
    m_address.family = 4;
    m_address.addr[0] = 127;
    m_address.addr[1] = static_cast<uint8_t>(1 + random() % 250);
    m_address.addr[2] = static_cast<uint8_t>(random() % 256);
    m_address.addr[3] = static_cast<uint8_t>(2 + random() % 250);
}

void SCPDeviceTest::TearDown()
{
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
    // The clock hook is removed unconditionally, so the next test starts with real time.
    ScaledClock::uninstall();
}

std::unique_ptr<SCPDevice> SCPDeviceTest::makeDevice()
{
    static const unsigned char localMAC[6] = {0x02, 0, 0, 0, 0, 1};
    static const unsigned char deviceMAC[6] = {0x00, 0x1B, 0x66, 0x10, 0x20, 0x30};
    netc_addr local = {};
    local.family = 4;
    local.addr[0] = 127;
    local.addr[3] = 1;
    // The device reports to m_observer, so it should not outlive the fixture that owns the
    // observer.
    return std::make_unique<SCPDevice>(localMAC, local, deviceMAC, m_address, 1, "Norval", "Vesk", "Studio A",
                                       "", &m_observer);
}
