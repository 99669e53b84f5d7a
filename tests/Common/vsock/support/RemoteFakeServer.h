// A fake remote socket server on one end of a socketpair: it cuts frames,
// records every packet, acknowledges and answers the client's requests as
// each command's behaviour says (at once, late, never, short, twice, only
// acknowledged) and can send requests of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "RemotePacket.h"

namespace remote_test {

enum class Reply { Normal, Late, Never, Short, Twice, AckOnly };

struct Behaviour
{
    Reply reply = Reply::Normal;
    int delayMs = 0; // Late: the answer follows the acknowledgement after this
    // Answer parameters; unset: result 0 and the request's first parameter
    // (for a create, the server id 100 + the client's local id).
    std::function<std::vector<Bytes>(const Packet& request)> answer;
    // Packets of the server's own sent in the same write right after the answer.
    std::function<std::vector<Packet>(const Packet& request)> follow;
};

class RemoteFakeServer
{
public:
    explicit RemoteFakeServer(int fd);
    ~RemoteFakeServer();

    void start();
    void stop();
    // Behaviour for requests of that kind and command.
    void setBehaviour(uint8_t kind, uint8_t command, Behaviour behaviour);
    void send(const Packet& packet);
    void sendRaw(const Bytes& bytes);
    std::vector<Packet> received() const;
    // Waits until pred holds for the packets received so far.
    bool waitFor(const std::function<bool(const std::vector<Packet>&)>& pred, int timeoutMs) const;
    int countRequests(uint8_t kind, uint8_t command) const;
    // Late answers and packets: make every scheduled one due now, and wait
    // until all scheduled so far are written.
    void releaseScheduled();
    bool waitScheduledWritten(int timeoutMs) const;

    static std::vector<Bytes> defaultAnswer(const Packet& request);

private:
    struct Scheduled
    {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };
    void run();
    void onPacket(const Packet& p);
    void schedule(const Bytes& bytes, int delayMs);
    void writeAll(const Bytes& bytes);

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Packet> m_received;
    std::map<int, Behaviour> m_behaviour;
    std::vector<Scheduled> m_scheduled;
    int m_writingScheduled = 0; // taken from m_scheduled, not yet written
    std::mutex m_writeLock;
};

} // namespace remote_test
