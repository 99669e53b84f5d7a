// Shared helpers of the discovery tests: datagram building, a settable
// millisecond clock, polling waits, a private network namespace and a plain
// UDP peer that plays a processor.
#pragma once

#include "ksdp_types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A datagram as the wire carries it; L and M follow the parts unless given.
struct DatagramSpec
{
    uint8_t flags = 0x80;
    uint8_t family = 4;
    uint8_t address[16] = {192, 168, 0, 10};
    uint8_t mac[6] = {0x00, 0xA0, 0xDE, 0x01, 0x02, 0x03};
    std::string name = "_kpa-scp";
    Bytes payload;
    int lengthField = -1; // L; -1: 27 + N + M
    int payloadField = -1; // M; -1: payload size
    Bytes trailer; // bytes after the datagram
};
Bytes buildDatagram(const DatagramSpec& spec);
// Payload of four length-prefixed texts.
Bytes devicePayload(const std::string& maker, const std::string& model, const std::string& name,
                    const std::string& fourth = "");

netc_addr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

namespace KsdpFakeClock {
void install();
void uninstall();
void advance(uint32_t ms);
} // namespace KsdpFakeClock

bool waitUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Moves this process into a new network namespace with only loopback up, so
// that no test traffic reaches a real interface. false when not permitted.
bool enterPrivateNetwork();

// A plain UDP socket bound to address:port (port 0: any); sends raw datagrams.
class UdpPeer
{
public:
    UdpPeer(const char* address, uint16_t port);
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;
    bool ok() const { return m_fd >= 0; }
    bool sendTo(const char* address, uint16_t port, const Bytes& data);
    // Receives one datagram within the time-out; empty on time-out.
    Bytes receive(std::chrono::milliseconds timeout, std::string* from = nullptr);

private:
    int m_fd = -1;
};
