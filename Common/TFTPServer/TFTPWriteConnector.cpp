/*
 * Receives an upload block by block. initialize sends ACK 0 and starts the retransmit timer.
 * receive checks each DATA packet with acceptBlockPacket, copies its payload to offset (block - 1)
 * * 512 and acknowledges it; a block shorter than 512 bytes stores the whole buffer through
 * setFile. idle repeats the last ACK until the retry count runs out. s_peakBuffer records the
 * largest buffer capacity for the test hooks.
 */
#include "TFTPWriteConnector.h"

#include "TFTPTestHooks.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
const uint32_t kRetransmitMs = 1000;
const int kMaxRetransmissions = 5;
std::atomic<size_t> s_peakBuffer{0};

// A lock-free maximum: on failure compare_exchange_weak reloads seen, so the loop ends once bytes
// is stored or another task has stored a value at least as large.
void notePeak(size_t bytes)
{
    size_t seen = s_peakBuffer.load();
    while (bytes > seen && !s_peakBuffer.compare_exchange_weak(seen, bytes)) { }
}
} // namespace

size_t tftp_testPeakUploadBuffer()
{
    return s_peakBuffer.load();
}

void tftp_testResetPeakUploadBuffer()
{
    s_peakBuffer.store(0);
}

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
    // Takes m_lock, the same lock idle takes, while the retry count, timer and first ACK are set.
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
    // Block 3 carrying 100 bytes gives offset 1024 and needs 1124 bytes.
    const size_t offset = static_cast<size_t>(n - 1) * TFTPPacket::kBlockSize;
    const unsigned long limit = m_server->sizeLimit();
    if (!m_overLimit && limit != 0 && offset + k > limit) {
        m_overLimit = true;
        // Swapping with an empty vector frees the memory, which clear would keep; m_overLimit
        // stays set for the rest of the upload.
        std::vector<unsigned char>().swap(m_contents);
    }
    if (!m_overLimit) {
        // Grown by doubling, but never past the limit.
        const size_t needed = offset + k;
        if (needed > m_contents.capacity()) {
            // With capacity 1024, 1536 bytes needed and a limit of 2000, the buffer reserves
            // min(2048, 2000) = 2000.
            size_t grown = std::max(needed, 2 * m_contents.capacity());
            if (limit != 0)
                grown = std::min<size_t>(grown, limit);
            m_contents.reserve(grown);
        }
        // A repeated block overwrites itself.
        m_contents.resize(needed);
        notePeak(m_contents.capacity());
        if (k != 0)
            std::memcpy(m_contents.data() + offset, data + TFTPPacket::kHeaderSize, k);
    }
    if (k >= static_cast<size_t>(TFTPPacket::kBlockSize)) {
        // Each full block resets the retry count and restarts the timer before its ACK.
        m_retry = 0;
        oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
        sendAcknowledge();
        return;
    }
    // A block shorter than 512 bytes completes the file. An oversized one is refused as the table would
    // refuse it, the old entry going with it.
    if (m_overLimit) {
        m_server->removeFile(m_name);
        error(TFTPServer::DiskFull, std::string());
        return;
    }
    // setFile removes the old entry even when it refuses the data, for the size or file-count
    // limit.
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
        // Nothing happens unless the connector is open and the one-shot timer has expired.
        if (!isOpen() || oswrap_svcCheckOneshotTimerMs(&m_timer) != OSW_R_EXPIRED)
            return;
        // The timer is restarted before every repeat, 1000 ms apart, so the transfer is given up
        // about 6 s after the last ACK with no DATA.
        if (m_retry < kMaxRetransmissions) {
            ++m_retry;
            oswrap_svcStartOneshotTimerMs(&m_timer, kRetransmitMs);
            sendAcknowledge();
            return;
        }
        // receiveTimeout is called after the lock is released, so the observer is never called
        // while m_lock is held.
        markFinished();
    }
    receiveTimeout(m_name);
}
