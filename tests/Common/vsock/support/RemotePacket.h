// Test-side view of remote protocol packets: building and reading packets
// and frames without the client's command buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace remote_test {

using Bytes = std::vector<uint8_t>;

struct Packet
{
    uint32_t seq = 0;
    uint8_t kind = 0;
    uint8_t category = 0;
    uint8_t command = 0;
    std::vector<Bytes> params;
};

Bytes be32(int32_t value);
int32_t readBe32(const Bytes& b);
// Raw packet (header and padded parameters, zero padding).
Bytes buildPacket(const Packet& p);
// SLIP frame of a raw packet.
Bytes frame(const Bytes& raw);
// Parses a raw packet; false when it is broken.
bool parsePacket(const Bytes& raw, Packet* out);
std::string hex(const Bytes& b);
Bytes unhex(const std::string& text);

// Lock function of a manager driven by a test: one mutex per lock index.
int32_t managerTestLock(uint16_t index, uint16_t take);

} // namespace remote_test
