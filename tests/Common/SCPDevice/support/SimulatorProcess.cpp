/*
 * Runs the simulator script under python3 with its standard input and output on two pipes. The
 * constructor starts it bound to the given address with SCP on 49280 and the other ports disabled,
 * then waits up to 20 s for a first output line that begins with the ready banner. command writes
 * one line and reads one reply line; readLine keeps any bytes after the first newline in m_pending
 * for later calls. The destructor closes the child's input, waits about 5 s for it to exit, then
 * kills it.
 */
#include "SimulatorProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace {

// The path is built at compile time from the VESK_TEST_DATA_DIR macro.
const char* const kScript = VESK_TEST_DATA_DIR "/../sim/vesk_sim.py";

} // namespace

SimulatorProcess::SimulatorProcess(const std::string& address, const std::vector<std::string>& options)
{
    int in[2];
    int out[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; dup2 clears the flag on the
    // descriptors it creates, so stdin and stdout are still inherited.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    std::vector<std::string> args = {"python3",        kScript, "--bind",      address, "--scp-port", "49280",
                                     "--control-port", "-1",    "--ksdp-port", "-1",    "--stdin"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
        // The pointers refer into args, which stays alive until after the spawn.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    if (spawned != 0) {
        // A pid of -1 makes the destructor skip waiting and killing.
        m_pid = -1;
        ADD_FAILURE() << "cannot start the simulator";
        return;
    }
    const std::string first = readLine(std::chrono::seconds(20));
    // rfind at position 0 checks only for a prefix.
    m_ready = first.rfind("VESKSIM scp=49280", 0) == 0;
    EXPECT_TRUE(m_ready) << "simulator said: '" << first << "'";
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_toChild >= 0) {
        ::close(m_toChild); // the end of its standard input stops it
    }
    if (m_pid > 0) {
        int status = 0;
        // Waits up to 500 × 10 ms for the child to exit on its own.
        for (int i = 0; i < 500 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
    }
    if (m_fromChild >= 0) {
        ::close(m_fromChild);
    }
}

std::string SimulatorProcess::command(const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(m_toChild, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return {};
    }
    // A reply line has up to 30 s to arrive.
    return readLine(std::chrono::seconds(30));
}

std::string SimulatorProcess::readLine(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const size_t newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {};
        }
        pollfd p = {m_fromChild, POLLIN, 0};
        // On a poll timeout or interrupt the loop goes on, and the deadline check above ends it
        // with an empty line.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::read(m_fromChild, chunk, sizeof chunk);
        // End-of-file or a read error returns an empty line and keeps any partial text in
        // m_pending.
        if (got <= 0) {
            return {};
        }
        m_pending.append(chunk, static_cast<size_t>(got));
    }
}
