// Fuzzes TFTP request and packet parsing, and the write transfer's block
// reassembly: the input is one request datagram and, split by length bytes,
// the datagrams of an upload fed to a write connector that has no socket.
#include "TFTPPacket.h"
#include "TFTPServer.h"
#include "TFTPWriteConnector.h"
#include "oswrap.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void fuzzRequest(const char* data, int size)
{
    TFTPPacket::Request request;
    const int refusal = TFTPPacket::parseRequest(data, size, &request);
    check(refusal == 0 || refusal == 1 || refusal == 4);
    check(request.name.find('\0') == std::string::npos && request.mode.find('\0') == std::string::npos);
    if (refusal != 0)
        return;
    check(request.opcode == 1 || request.opcode == 2);
    check(!request.name.empty());
    check(request.mode == "netascii" || request.mode == "octet" || request.mode == "mail");
    // Rebuilt without options, the request parses the same.
    std::string again(2, '\0');
    TFTPPacket::writeU16(&again[0], request.opcode);
    again += request.name + std::string(1, '\0') + request.mode + std::string(1, '\0');
    TFTPPacket::Request second;
    check(TFTPPacket::parseRequest(again.data(), static_cast<int>(again.size()), &second) == 0);
    check(second.name == request.name && second.mode == request.mode);
}

void fuzzBlocks(const char* data, int size)
{
    for (uint16_t opcode : {TFTPPacket::Data, TFTPPacket::Acknowledge}) {
        uint16_t block = 0;
        const TFTPPacket::BlockVerdict verdict = TFTPPacket::parseBlock(data, size, opcode, &block);
        check(verdict != TFTPPacket::BlockOk || (size >= 4 && block == TFTPPacket::readU16(data + 2)));
    }
}

TFTPServer& socketlessServer()
{
    static TFTPServer* server = [] {
        oswrap_init();
        netc_addr none;
        std::memset(&none, 0, sizeof none);
        none.family = NETC_FAMILY_IPV4;
        // TEST-NET-1 is never local: the bind fails, no socket, no tasks.
        none.addr[0] = 192;
        none.addr[2] = 2;
        none.addr[3] = 1;
        return new TFTPServer(nullptr, none, none, 50111, 64 * 1024);
    }();
    return *server;
}

void fuzzUpload(const char* data, int size)
{
    TFTPServer& server = socketlessServer();
    netc_addr peer;
    std::memset(&peer, 0, sizeof peer);
    TFTPWriteConnector connector(&server, peer, peer, 69, "w");
    // Each datagram: a 16-bit length, then that many bytes.
    int at = 0;
    while (!connector.isFinished()) {
        if (at + 2 > size)
            break;
        const int length = TFTPPacket::readU16(data + at) % (TFTPPacket::kMaxDatagram + 1);
        at += 2;
        const int n = length < size - at ? length : size - at;
        if (n > 0)
            connector.receive(data + at, n);
        at += n;
    }
    bool found = false;
    const std::vector<unsigned char> stored = server.getFile("w", &found);
    check(!found || stored.size() <= 64 * 1024);
    server.removeFile("w");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const char* data = reinterpret_cast<const char*>(bytes);
    const int n = static_cast<int>(size);
    fuzzRequest(data, n);
    fuzzBlocks(data, n);
    fuzzUpload(data, n);
    return 0;
}
