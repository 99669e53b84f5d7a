/*
 * Builds, SLIP-frames and parses remote protocol packets for tests, and adds hex helpers and a
 * lock function for a test-driven manager. buildPacket lays out "VSOK", a big-endian 32-bit
 * payload length and sequence number, then kind, category, command and parameter count bytes, then
 * the parameters. Each parameter gets a four-byte prefix (16-bit big-endian length, then bytes 0
 * and 1) and is zero-padded to a multiple of four. parsePacket leaves validation to
 * vsock_cmd_parsePacket and reads the header fields only after it succeeds.
 */
#include "RemotePacket.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "vsock_remote_cmd.h"
#include "vsock_slip.h"

namespace remote_test {

Bytes be32(int32_t value)
{
    // Converting to unsigned first makes the shifts well defined for negative values; 0x01020304
    // gives 01 02 03 04.
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

int32_t readBe32(const Bytes& b)
{
    // Any size other than four yields INT32_MIN.
    if (b.size() != 4)
        return INT32_MIN;
    return static_cast<int32_t>(vsock_cmd_getBe32(b.data()));
}

Bytes buildPacket(const Packet& p)
{
    Bytes payload;
    for (const Bytes& param : p.params) {
        payload.push_back(static_cast<uint8_t>(param.size() >> 8));
        payload.push_back(static_cast<uint8_t>(param.size()));
        payload.push_back(0);
        payload.push_back(1);
        payload.insert(payload.end(), param.begin(), param.end());
        // Padding keeps every parameter four-byte aligned: a 3-byte parameter takes 4 + 3 = 7
        // bytes, padded to 8.
        while (payload.size() % 4 != 0)
            payload.push_back(0);
    }
    Bytes raw = {'V', 'S', 'O', 'K'};
    const Bytes len = be32(static_cast<int32_t>(payload.size()));
    const Bytes seq = be32(static_cast<int32_t>(p.seq));
    raw.insert(raw.end(), len.begin(), len.end());
    raw.insert(raw.end(), seq.begin(), seq.end());
    raw.push_back(p.kind);
    raw.push_back(p.category);
    raw.push_back(p.command);
    raw.push_back(static_cast<uint8_t>(p.params.size()));
    raw.insert(raw.end(), payload.begin(), payload.end());
    return raw;
}

Bytes frame(const Bytes& raw)
{
    // SLIP escaping can at most double each byte, plus two END markers, so this size always fits;
    // a non-positive result gives an empty frame.
    Bytes out(raw.size() * 2 + 2);
    const int32_t n = vsock_slip_encode(out.data(), static_cast<uint32_t>(out.size()), raw.data(),
                                        static_cast<uint32_t>(raw.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool parsePacket(const Bytes& raw, Packet* out)
{
    VSOCK_PARAM_VIEW views[VSOCK_PKT_MAX_PARAMS];
    uint32_t count = 0;
    if (vsock_cmd_parsePacket(raw.data(), static_cast<uint32_t>(raw.size()), views, &count) != 0)
        return false;
    // The sequence number sits at offset 8 and kind, category and command at 12 to 14, after the
    // magic and the length.
    out->seq = vsock_cmd_getBe32(raw.data() + 8);
    out->kind = raw[12];
    out->category = raw[13];
    out->command = raw[14];
    out->params.clear();
    for (uint32_t i = 0; i < count; ++i)
        out->params.emplace_back(views[i].data, views[i].data + views[i].length);
    return true;
}

std::string hex(const Bytes& b)
{
    std::string s;
    char tmp[3];
    for (uint8_t c : b) {
        std::snprintf(tmp, sizeof tmp, "%02x", c);
        s += tmp;
    }
    return s;
}

Bytes unhex(const std::string& text)
{
    Bytes b;
    // Reads two characters at a time, so a trailing odd character is ignored; std::stoul throws on
    // text that is not hex.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        b.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return b;
}

int32_t managerTestLock(uint16_t index, uint16_t take)
{
    // One static mutex per index is shared by every caller; an unlock must come from the thread
    // holding that lock, as std::mutex requires.
    static std::array<std::mutex, VSOCK_LOCK_COUNT> locks;
    if (index >= VSOCK_LOCK_COUNT)
        return VSOCK_ERR_PARAM;
    if (take)
        locks[index].lock();
    else
        locks[index].unlock();
    return 0;
}

} // namespace remote_test
