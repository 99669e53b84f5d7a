#include "TFTPReadConnector.h"

#include <algorithm>
#include <cstring>

namespace {
const uint32_t kRetransmitMs = 1000;
const int kMaxRetransmissions = 5;
} // namespace

TFTPReadConnector::TFTPReadConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer,
                                     unsigned short port, std::string name)
    : TFTPConnector(server, local, peer, port)
    , m_name(std::move(name))
{
}

TFTPReadConnector::~TFTPReadConnector()
{
    terminate();
}

bool TFTPReadConnector::initialize()
{
    // The transfer works on its own copy, taken before the receive task runs:
    // later changes of the table do not disturb it.
    bool found = false;
    m_contents = m_server->getFile(m_name, &found);
    if (!TFTPConnector::initialize())
        return false;
    if (!found) {
        error(TFTPServer::FileNotFound, std::string());
        return false;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_retry = 0;
    oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
    sendBlock();
    return true;
}

void TFTPReadConnector::sendBlock()
{
    const size_t offset = static_cast<size_t>(m_block) * TFTPPacket::kBlockSize;
    const size_t length =
        offset < m_contents.size() ? std::min<size_t>(TFTPPacket::kBlockSize, m_contents.size() - offset) : 0;
    // Block numbers are 16 bits: after block 65535 the next one goes out as
    // 0, which the peer's ACK then fails (no wrap).
    TFTPPacket::writeHeader(m_packet, TFTPPacket::Data, static_cast<uint16_t>((m_block + 1) & 0xFFFF));
    if (length != 0)
        std::memcpy(m_packet + TFTPPacket::kHeaderSize, m_contents.data() + offset, length);
    send(m_packet, static_cast<int>(TFTPPacket::kHeaderSize + length));
}

void TFTPReadConnector::receive(const char* data, int length)
{
    oswrap_svcStopTimerMs(&m_timer);
    uint16_t n = 0;
    if (!acceptBlockPacket(data, length, TFTPPacket::Acknowledge, "NotAcknowledge", m_block, &n))
        return;
    m_block = n;
    // A block shorter than 512 bytes (possibly empty) was the last one.
    if (m_contents.size() < static_cast<size_t>(n) * TFTPPacket::kBlockSize) {
        sendFile(m_name);
        terminate();
        return;
    }
    // The next block, or the same one again after a repeated ACK.
    m_retry = 0;
    oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
    sendBlock();
}

void TFTPReadConnector::idle()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!isOpen() || oswrap_svcCheckOneshotTimerMs(&m_timer) != OSW_R_EXPIRED)
            return;
        if (m_retry < kMaxRetransmissions) {
            ++m_retry;
            oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
            sendBlock();
            return;
        }
        // Nothing is sent after this; the next idle pass deletes the connector.
        markFinished();
    }
    sendTimeout(m_name);
}
