#include "TFTPWriteConnector.h"

#include <cstring>

namespace {
const uint32_t kRetransmitMs = 1000;
const int kMaxRetransmissions = 5;
} // namespace

TFTPWriteConnector::TFTPWriteConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer,
                                       unsigned short port, std::string name)
    : TFTPConnector(server, local, peer, port)
    , m_name(std::move(name))
{
}

TFTPWriteConnector::~TFTPWriteConnector()
{
    terminate();
}

bool TFTPWriteConnector::initialize()
{
    if (!TFTPConnector::initialize())
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_retry = 0;
    oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
    sendAcknowledge();
    return true;
}

void TFTPWriteConnector::sendAcknowledge()
{
    char packet[TFTPPacket::kHeaderSize];
    TFTPPacket::writeHeader(packet, TFTPPacket::Acknowledge, static_cast<uint16_t>(m_block));
    send(packet, sizeof packet);
}

void TFTPWriteConnector::receive(const char* data, int length)
{
    oswrap_svcStopTimerMs(&m_timer);
    uint16_t n = 0;
    if (!acceptBlockPacket(data, length, TFTPPacket::Data, "Data", m_block, &n))
        return;
    m_block = n;
    const size_t k = static_cast<size_t>(length - TFTPPacket::kHeaderSize);
    const size_t offset = static_cast<size_t>(n - 1) * TFTPPacket::kBlockSize;
    // A repeated block overwrites itself.
    m_contents.resize(offset + k);
    if (k != 0)
        std::memcpy(m_contents.data() + offset, data + TFTPPacket::kHeaderSize, k);
    if (k >= static_cast<size_t>(TFTPPacket::kBlockSize)) {
        m_retry = 0;
        oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
        sendAcknowledge();
        return;
    }
    // A block shorter than 512 bytes completes the file.
    if (!m_server->setFile(m_name, m_contents)) {
        error(TFTPServer::DiskFull, std::string());
        return;
    }
    // The owner learns of the file before the peer does.
    receiveFile(m_name);
    sendAcknowledge();
    terminate();
}

void TFTPWriteConnector::idle()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!isOpen() || oswrap_svcCheckOneshotTimerMs(&m_timer) != OSW_R_EXPIRED)
            return;
        if (m_retry < kMaxRetransmissions) {
            ++m_retry;
            oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
            sendAcknowledge();
            return;
        }
        markFinished();
    }
    receiveTimeout(m_name);
}
