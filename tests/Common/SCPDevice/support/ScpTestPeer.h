// A processor stand-in for the SCPDevice tests: a TCP listener on port 49280 of one loopback address, holding
// one connection at a time on its own thread. It records every line it receives with the time it arrived and
// runs a handler for each line (on its thread), through which a test answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vsock_types.h"

class ScpTestPeer
{
public:
    struct Line
    {
        std::string text;
        std::chrono::steady_clock::time_point at;
        int connection; // 1 for the first accepted connection
    };
    using Handler = std::function<void(ScpTestPeer& peer, const std::string& line)>;

    // Listens on address:49280 (an IPv4 loopback address).
    explicit ScpTestPeer(const netc_addr& address, Handler handler = {});
    ~ScpTestPeer();
    ScpTestPeer(const ScpTestPeer&) = delete;
    ScpTestPeer& operator=(const ScpTestPeer&) = delete;

    // Stops accepting and fills the listen queue, so that a further TCP connect gets no answer at all.
    void stopAnswering();

    // Writes bytes to the current connection (false when there is none or the write failed).
    bool sendRaw(const std::string& bytes);
    bool sendLine(const std::string& line) { return sendRaw(line + "\n"); }
    // Closes the current connection; with reset, the peer sees a reset instead of an orderly close.
    void closeConnection(bool reset);

    std::vector<Line> lines() const;
    int connections() const;
    bool connected() const;
    // The current connection was closed by the device.
    bool closedByDevice() const;
    std::chrono::steady_clock::time_point acceptedAt() const;
    std::chrono::steady_clock::time_point closedAt() const;

    bool waitForLines(size_t count, std::chrono::milliseconds limit) const;
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) const;

    // Handlers for the usual exchanges.
    static std::string
    answerFor(const std::string& request); // "OK <request> \"<text>\"" for devinfo/devstatus

private:
    void run();
    void readFrom(int fd);

    int m_listen = -1;
    std::vector<int> m_fillers;
    Handler m_handler;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_connection = -1;
    int m_connections = 0;
    bool m_closedByDevice = false;
    std::chrono::steady_clock::time_point m_acceptedAt;
    std::chrono::steady_clock::time_point m_closedAt;
    std::string m_partial;
    std::vector<Line> m_lines;
    bool m_accepting = true;
    bool m_stop = false;
    std::thread m_thread;
};
