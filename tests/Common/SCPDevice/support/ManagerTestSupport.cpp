/*
 * Backs the device-list test helpers: a frozen millisecond clock handed to the task layer through
 * oswrap_testSetMsClock, a polling wait, a private loopback namespace, an IPv4 address builder, a
 * locked report recorder and the simulator pair. The clock's state lives in atomics that test
 * threads write and task threads read; the fixtures install it before making the manager and
 * uninstall it after destroying it. SimulatorPair::start makes the namespaces with a script, forks
 * the simulator into the second one, waits for its first line, then moves this thread into the
 * first; command and the destructor reach the simulator over two pipes.
 */
#include "ManagerTestSupport.h"

#include "oswrap_test.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mgrtest {

namespace {
// The clock's milliseconds; only advance and the one-shot step in frozen() move it.
std::atomic<uint32_t> s_now{1000000};
// The thread whose next read triggers the step; a default id means that no step is pending.
std::atomic<std::thread::id> s_stepReader{};
std::atomic<uint32_t> s_step{0};
// The value is loaded before the step is applied, so the stepping read sees the old time and later
// reads see the new, e.g. at 5999 with a step of 1 that read gives 5999 and the next one 6000. The
// reader is cleared first, so the step fires only once.
uint32_t frozen()
{
    const uint32_t now = s_now.load();
    if (s_stepReader.load() == std::this_thread::get_id()) {
        s_stepReader.store(std::thread::id());
        s_now.fetch_add(s_step.load());
    }
    return now;
}
} // namespace

namespace FrozenClock {
void install()
{
    oswrap_testSetMsClock(frozen);
}
void uninstall()
{
    oswrap_testSetMsClock(nullptr);
    // Drops any pending step so that it cannot fire under a later install.
    s_stepReader.store(std::thread::id());
}
void advance(uint32_t ms)
{
    s_now.fetch_add(ms);
}
uint32_t now()
{
    return s_now.load();
}
void advanceAfterNextRead(std::thread::id reader, uint32_t ms)
{
    // The amount is stored before the reader, so a thread that sees itself named also sees the
    // step it should apply.
    s_step.store(ms);
    s_stepReader.store(reader);
}
} // namespace FrozenClock

// Polls every 1 ms and returns true as soon as the condition holds; it returns false only after a
// failed check made past the limit.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool enterPrivateNetwork()
{
    // The new namespace belongs to the calling thread, and threads it creates later inherit it;
    // threads that already exist keep the old one.
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    // Loopback starts down in a new namespace; its flags are read, IFF_UP is added, and they are
    // written back. If the read fails, the write is skipped.
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return ok;
}

netc_addr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    // Only the family and the first four address bytes are set; everything else stays zero.
    netc_addr r{};
    r.family = NETC_FAMILY_IPV4;
    r.addr[0] = a;
    r.addr[1] = b;
    r.addr[2] = c;
    r.addr[3] = d;
    return r;
}

void RecordingManagerObserver::record(ManagerReport::Kind kind, SCPDevice* device, bool readInfo)
{
    // The time is the frozen clock, not real time; the device info is read during the callback,
    // before the lock is taken.
    ManagerReport r{kind, device, {}, FrozenClock::now(), std::this_thread::get_id()};
    if (readInfo)
        r.info = device->getDiscoveryInfo();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.push_back(r);
}

std::vector<ManagerReport> RecordingManagerObserver::reports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so callers can inspect it without holding the lock.
    return m_reports;
}

size_t RecordingManagerObserver::count(ManagerReport::Kind kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const ManagerReport& r : m_reports)
        n += r.kind == kind ? 1 : 0;
    return n;
}

bool RecordingManagerObserver::waitCount(ManagerReport::Kind kind, size_t count,
                                         std::chrono::milliseconds limit) const
{
    return waitFor([&] { return this->count(kind) >= count; }, limit);
}

void RecordingManagerObserver::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.clear();
}

namespace {

// <source>/tests, from the build's absolute path to the test data: __FILE__ may be relative to the build
// folder (a compiler cache rewrites it), and the tests run from folders of their own.
std::string sourceDir()
{
    return std::filesystem::path(VESK_TEST_DATA_DIR).parent_path().string();
}

int run(const std::string& commandLine)
{
    // The output is discarded; the status from std::system is non-zero when the command fails.
    return std::system((commandLine + " >/dev/null 2>&1").c_str());
}

} // namespace

bool SimulatorPair::start(const std::vector<std::string>& simulatorOptions, std::string* reason)
{
    // Names carry the process id, so test processes running side by side get different namespaces.
    const std::string id = std::to_string(getpid());
    m_nameA = "vk" + id + "a";
    m_nameB = "vk" + id + "b";
    const std::string script = sourceDir() + "/sim/netns_pair.sh";
    if (run(script + " up " + m_nameA + " " + m_nameB) != 0) {
        *reason = "netns_pair.sh up failed (needs root and ip)";
        m_lackedRights = true;
        return false;
    }
    // Set before anything else can fail, so the destructor always tears down namespaces that came
    // up.
    m_up = true;

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        *reason = "pipe failed";
        return false;
    }
    // "ip netns exec" runs the simulator inside the second namespace, with its control commands on
    // stdin ("--stdin").
    std::vector<std::string> args = {"ip",         "netns",           "exec",
                                     m_nameB,      "python3",         sourceDir() + "/sim/vesk_sim.py",
                                     "--bind",     kProcessorAddress, "--ksdp-bind",
                                     "0.0.0.0",    "--ksdp-port",     "54330",
                                     "--scp-port", "49280",           "--control-port",
                                     "-1",         "--stdin"};
    args.insert(args.end(), simulatorOptions.begin(), simulatorOptions.end());
    // The child puts the pipes on its stdin and stdout, closes the ends it does not use, and exits
    // with 127 if exec fails.
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes the child's ends, so the simulator sees end of input once m_toSim is
    // closed, and a read gives 0 once the simulator exits.
    close(in[0]);
    close(out[1]);
    m_toSim = in[1];
    m_fromSim = out[0];
    if (m_pid < 0) {
        *reason = "fork failed";
        return false;
    }
    std::string line;
    // The simulator's first line must begin with "VESKSIM "; it gets up to 20000 ms.
    if (!readLine(&line, 20000) || line.rfind("VESKSIM ", 0) != 0) {
        *reason = "simulator did not start: " + line;
        return false;
    }
    const std::string path = "/var/run/netns/" + m_nameA;
    // setns moves only this thread into the first namespace, which is why start must run before
    // other threads exist.
    const int ns = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (ns < 0 || setns(ns, CLONE_NEWNET) != 0) {
        *reason = "cannot enter " + path;
        if (ns >= 0)
            close(ns);
        return false;
    }
    close(ns);
    return true;
}

bool SimulatorPair::readLine(std::string* line, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Data after the first newline stays in m_pending, so a read that brings two lines hands
        // back the second one on the next call.
        const size_t nl = m_pending.find('\n');
        if (nl != std::string::npos) {
            *line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return true;
        }
        // One deadline covers all the loops, so several partial reads together still stay within
        // timeoutMs.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_fromSim, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[512];
        const ssize_t n = read(m_fromSim, buffer, sizeof(buffer));
        // End of file or a read error ends the wait, as a timeout does.
        if (n <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

std::string SimulatorPair::command(const std::string& line)
{
    const std::string text = line + "\n";
    // A short write gives "error write"; otherwise the answer gets up to 5000 ms before "error
    // timeout".
    if (write(m_toSim, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return "error write";
    std::string answer;
    return readLine(&answer, 5000) ? answer : "error timeout";
}

SimulatorPair::~SimulatorPair()
{
    if (m_toSim >= 0)
        close(m_toSim); // the simulator ends when its input closes
    if (m_pid > 0) {
        bool ended = false;
        // Waits up to 300 × 10 ms = 3 s for the simulator to exit, then kills it and reaps it.
        for (int i = 0; i < 300 && !ended; ++i) {
            ended = waitpid(m_pid, nullptr, WNOHANG) == m_pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_fromSim >= 0)
        close(m_fromSim);
    // Tears down the namespaces only when the "up" step succeeded.
    if (m_up)
        run(sourceDir() + "/sim/netns_pair.sh down " + m_nameA + " " + m_nameB);
}

} // namespace mgrtest
