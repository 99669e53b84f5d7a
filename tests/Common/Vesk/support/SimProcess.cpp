/*
 * Runs the simulator script under python3 as a child wired to two pipes, so commands go in on its
 * standard input and answers come back on its standard output, one line each. start treats a first
 * line beginning "VESKSIM " as the ready signal. command and its wrappers waitLine and countLines
 * all read through readLine, which keeps partial reads in m_buffer. The destructor closes the
 * input first so the child can end by itself.
 */
#include "SimProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

bool SimProcess::start(const std::string& script, const std::string& address,
                       const std::vector<std::string>& options)
{
    // A simulator that ended early must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    m_address = address;
    int in[2];
    int out[2];
    // O_CLOEXEC keeps these ends out of other children; dup2 clears the flag on the copies at fds
    // 0 and 1, so the child keeps those.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<std::string> args = {"python3", script,           "--bind", address,  "--scp-port",
                                     "49280",   "--control-port", "-1",     "--stdin"};
    args.insert(args.end(), options.begin(), options.end());
    // Built before the fork: the child of a threaded process may only make async-signal-safe calls.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        execvp("python3", argv.data());
        // Reached only when exec fails; _exit skips the atexit handlers and stdio flushing copied
        // from the parent.
        _exit(127);
    }
    // With the child's ends closed here, a read on m_out sees end of file once the child exits.
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (m_pid < 0) {
        return false;
    }
    const std::string ready = readLine(20000);
    return ready.rfind("VESKSIM ", 0) == 0;
}

SimProcess::~SimProcess()
{
    // The child gets 5 s to exit after its input closes, checked every 10 ms, and is then killed
    // and reaped.
    if (m_in >= 0) {
        close(m_in);
    }
    if (m_pid > 0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            usleep(10000);
        }
    }
    if (m_out >= 0) {
        close(m_out);
    }
}

std::string SimProcess::readLine(int timeoutMs)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::string();
        }
        pollfd p = {m_out, POLLIN, 0};
        // A timeout or interrupted poll loops back, and the next pass returns empty once no time
        // is left.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        // Zero means the child closed its output; either way an empty line comes back and any
        // partial text stays buffered.
        if (n <= 0) {
            return std::string();
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string SimProcess::command(const std::string& line, int timeoutMs)
{
    const std::string text = line + "\n";
    if (m_in < 0 || write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return std::string();
    }
    return readLine(timeoutMs);
}

std::string SimProcess::waitLine(const std::string& regex, int ms)
{
    const std::string answer = command("wait-line " + regex + " " + std::to_string(ms), ms + 5000);
    // Searching from index 3 skips "ok ", so "ok 1 hello" has its next space at 4 and yields
    // "hello".
    const std::size_t space = answer.find(' ', 3);
    return answer.rfind("ok ", 0) == 0 && space != std::string::npos ? answer.substr(space + 1) : "";
}

int SimProcess::countLines(const std::string& regex)
{
    const std::string answer = command("count-lines " + regex);
    return answer.rfind("ok ", 0) == 0 ? std::stoi(answer.substr(3)) : -1;
}
