// Shared pieces of the TFTP server tests: a private network namespace with
// its own loopback, an observer that records events, a raw UDP peer and a
// settable millisecond clock.
#pragma once

#include "ITFTPServerObserver.h"
#include "TFTPServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

netc_addr tftpIpv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// Moves the calling process (before it starts threads) into a network
// namespace of its own with loopback up, so that tests can use fixed ports
// without meeting other processes. False when the system does not allow it;
// the tests then run on the host's loopback.
bool tftpEnterOwnNetwork();

struct TFTPEvent
{
    enum Kind { ReceiveFile, ReceiveTimeout, SendFile, SendTimeout, Error } kind;
    netc_addr peer;
    std::string name;
    int code = -1;
    std::string text;
};

class RecordingObserver : public ITFTPServerObserver
{
public:
    void receiveFile(TFTPServer*, const netc_addr& peer, const std::string& name) override;
    void receiveTimeout(TFTPServer*, const netc_addr& peer, const std::string& name) override;
    void sendFile(TFTPServer*, const netc_addr& peer, const std::string& name) override;
    void sendTimeout(TFTPServer*, const netc_addr& peer, const std::string& name) override;
    void error(TFTPServer*, const netc_addr& peer, TFTPServer::ErrorCode code,
               const std::string& text) override;

    // Waits (real time) until at least `count` events were recorded.
    bool waitForEvents(size_t count, int timeoutMs = 5000);
    std::vector<TFTPEvent> events();
    // Runs inside every observer call, before the event is recorded.
    void setOnEvent(std::function<void(const TFTPEvent&)> hook);

private:
    void record(TFTPEvent event);
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<TFTPEvent> m_events;
    std::function<void(const TFTPEvent&)> m_onEvent;
};

struct Datagram
{
    std::string bytes;
    uint16_t fromPort = 0;
};

// A raw UDP peer bound to an address of the loopback network.
class RawPeer
{
public:
    explicit RawPeer(const netc_addr& local);
    ~RawPeer();
    uint16_t port() const { return m_port; }
    int fd() const { return m_fd; }
    void sendTo(uint16_t port, const std::string& bytes);
    // False when nothing arrived within timeoutMs (real time).
    bool receive(Datagram* out, int timeoutMs = 3000);

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// Packet builders for the raw peer.
std::string tftpRequest(uint16_t opcode, const std::string& name, const std::string& mode);
std::string tftpAck(uint16_t block);
std::string tftpData(uint16_t block, const std::string& bytes);
uint16_t tftpOpcode(const std::string& packet);
uint16_t tftpBlock(const std::string& packet);
// Text of an ERROR packet (without its zero byte).
std::string tftpErrorText(const std::string& packet);

// Replaces the task layer's millisecond count while installed.
class ManualClock
{
public:
    explicit ManualClock(uint32_t start = 100000);
    ~ManualClock();
    uint32_t now() const;
    void advance(uint32_t ms);
};

// oswrap up, own network namespace, and a helper that opens a server on the
// first free port from 50111.
class TFTPFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TFTPServer> openServer(ITFTPServerObserver* observer, unsigned long sizeLimit = 0,
                                           unsigned long fileLimit = TFTPServer::kDefaultFileLimit,
                                           const netc_addr* peer = nullptr);
    static std::vector<unsigned char> pattern(size_t size, unsigned seed = 1);

    netc_addr m_local = tftpIpv4(127, 0, 0, 1);
    uint16_t m_port = 0;
};
