// UDP side of the socket manager: the receive ring, the send requests and the
// readable and writable handlers.
#include "vsock_sockInternal.h"
#include "vsock_wrap.h"

#include "klib_devicelog.h"

#include <cstring>

namespace {

// One ring entry: seven words of source endpoint, one word of length, then
// ceiling(length / 4) words of data; everything wraps from word 2047 to 0.
constexpr int32_t kHeaderWords = VSOCK_ENDPOINT_WORDS + 1;

// Words one entry takes: the header plus the length rounded up to whole words; with eight header
// words a 5-byte datagram takes 8 + 2 = 10 words, and an empty one takes 8.
int32_t wordsFor(int32_t length)
{
    return kHeaderWords + (length + 3) / 4;
}

int32_t advance(int32_t index, int32_t words)
{
    return (index + words) % VSOCK_RING_WORDS;
}

// Splits the copy at the ring end: starting in the last two words with 10 bytes, 8 bytes go to the
// end and 2 go to word 0. The caller must have checked the space first.
void writeBytes(vsock_sock_elem* e, int32_t word, const void* data, int32_t length)
{
    auto* ring = reinterpret_cast<uint8_t*>(e->ring);
    const int32_t untilEnd = (VSOCK_RING_WORDS - word) * 4;
    const int32_t first = length < untilEnd ? length : untilEnd;
    std::memcpy(ring + word * 4, data, static_cast<size_t>(first));
    if (length > first)
        std::memcpy(ring, static_cast<const uint8_t*>(data) + first, static_cast<size_t>(length - first));
}

void readBytes(const vsock_sock_elem* e, int32_t word, void* data, int32_t length)
{
    const auto* ring = reinterpret_cast<const uint8_t*>(e->ring);
    const int32_t untilEnd = (VSOCK_RING_WORDS - word) * 4;
    const int32_t first = length < untilEnd ? length : untilEnd;
    std::memcpy(data, ring + word * 4, static_cast<size_t>(first));
    if (length > first)
        std::memcpy(static_cast<uint8_t*>(data) + first, ring, static_cast<size_t>(length - first));
}

// Checks shared by the UDP calls: element, active with host slot, UDP kind.
int32_t checkUdp(vsock_sock_manage* manager, int32_t id, vsock_sock_elem** element)
{
    // The order fixes the code: an unknown id gives VSOCK_ERR_PARAM, a socket that is not active
    // or has no host slot gives VSOCK_ERR_NOT_OPEN, and only an open socket of another kind gives
    // VSOCK_ERR_STATE.
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_ERR_PARAM;
    if (vsock_sock_getState(e) != VSOCK_STATE_ACTIVE || e->hostSlot < 0)
        return VSOCK_ERR_NOT_OPEN;
    if (e->kind != VSOCK_KIND_UDP)
        return VSOCK_ERR_STATE;
    *element = e;
    return VSOCK_OK;
}

// Keeps the caller's pointer rather than a copy, so the data must stay valid until
// NETC_EVENT_UDP_SENT. The wake event ends the task's current wait so that the request is seen in
// the next round.
void recordSend(vsock_sock_elem* e, const void* data, int32_t length, const netc_endpoint* destination,
                int32_t timeoutMs, const void* context)
{
    e->udpDestination = *destination;
    e->sendData = static_cast<const uint8_t*>(data);
    e->sendLength = length;
    e->sendDone = 0;
    e->requestContext = context;
    e->sendState = VSOCK_SEND_REQUESTED;
    vsock_socketApiWrapperSetEvent();
    vsock_sock_armTimer(&e->requestTimerArmed, &e->requestTimer, timeoutMs);
}

} // namespace

// One word always stays unused so that equal indices mean empty; read 10 and write 5 give 4 free
// words, and an empty ring gives VSOCK_RING_WORDS - 1.
int32_t vsock_ring_free(const vsock_sock_elem* e)
{
    const int32_t read = e->ringRead > e->ringWrite ? e->ringRead : e->ringRead + VSOCK_RING_WORDS;
    return read - e->ringWrite - 1;
}

vsock_ring_refusal vsock_ring_check(const vsock_sock_elem* e, int32_t length)
{
    // A datagram longer than the whole ring never fits (and its word count
    // must not overflow), however empty the ring is.
    if (length < 0 || length > VSOCK_RING_WORDS * 4 || wordsFor(length) > VSOCK_RING_WORDS - 1)
        return vsock_ring_refusal::too_large;
    // At most VSOCK_RING_WORDS - 1 words are ever free, so too_large is final, while full clears
    // as entries are read.
    return wordsFor(length) > vsock_ring_free(e) ? vsock_ring_refusal::full : vsock_ring_refusal::none;
}

// ringWrite moves only after the header and data are written, so it only ever points past complete
// entries. A refused datagram is logged and dropped with VSOCK_ERR_RESOURCE, and the ring is left
// unchanged.
int32_t vsock_ring_put(vsock_sock_elem* e, const netc_endpoint* source, const void* data, int32_t length)
{
    const vsock_ring_refusal refusal = vsock_ring_check(e, length);
    if (refusal != vsock_ring_refusal::none) {
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg(refusal == vsock_ring_refusal::full
                                   ? "datagram of %d bytes dropped: receive ring full\n"
                                   : "datagram of %d bytes dropped: larger than the receive ring\n",
                               static_cast<int>(length));
        return VSOCK_ERR_RESOURCE;
    }
    // The 28-byte endpoint fills the first seven words byte for byte, and the word after it holds
    // the length.
    uint32_t header[kHeaderWords];
    std::memcpy(header, source, sizeof(netc_endpoint));
    header[VSOCK_ENDPOINT_WORDS] = static_cast<uint32_t>(length);
    int32_t w = e->ringWrite;
    for (int32_t i = 0; i < kHeaderWords; ++i) {
        e->ring[w] = header[i];
        w = advance(w, 1);
    }
    if (length > 0) {
        writeBytes(e, w, data, length);
        // Zero the pad bytes of the last word so the ring never holds stale data.
        const int32_t pad = (4 - length % 4) % 4;
        if (pad != 0) {
            // For length 5 the data covers words w and w+1, pad is 3, and bytes 1 to 3 of word w+1
            // are cleared.
            const int32_t lastWord = advance(w, (length - 1) / 4);
            auto* bytes = reinterpret_cast<uint8_t*>(&e->ring[lastWord]);
            std::memset(bytes + (4 - pad), 0, static_cast<size_t>(pad));
        }
    }
    e->ringWrite = advance(e->ringWrite, wordsFor(length));
    return VSOCK_OK;
}

int32_t vsock_ring_get(vsock_sock_elem* e, void* buffer, int32_t size, netc_endpoint* source)
{
    if (e->ringRead == e->ringWrite)
        return VSOCK_NO_DATA;
    uint32_t header[kHeaderWords];
    int32_t r = e->ringRead;
    for (int32_t i = 0; i < kHeaderWords; ++i) {
        header[i] = e->ring[r];
        r = advance(r, 1);
    }
    const int32_t length = static_cast<int32_t>(header[VSOCK_ENDPOINT_WORDS]);
    // ringRead has not moved, so the datagram stays queued and can be fetched again with a larger
    // buffer.
    if (size < length)
        return VSOCK_ERR_BUFFER;
    if (length > 0)
        readBytes(e, r, buffer, length);
    e->ringRead = advance(e->ringRead, wordsFor(length));
    if (source != nullptr)
        std::memcpy(source, header, sizeof(netc_endpoint));
    return length;
}

// The data pointer also serves as the request context, and a second call while a send is open is
// refused rather than repeated.
int32_t vsock_wrappedSocketSocketSendUdp(vsock_sock_manage* manager, int32_t id, const void* data,
                                         int32_t length, const netc_endpoint* destination, int32_t timeoutMs)
{
    if (data == nullptr || destination == nullptr || length < 0)
        return VSOCK_ERR_PARAM;
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkUdp(manager, id, &e);
    if (rc != VSOCK_OK)
        return rc;
    if (e->sendState != VSOCK_SEND_IDLE)
        return VSOCK_ERR_STATE;
    // The time-out is not consulted afterwards: a pending datagram is sent or
    // reported when its socket is deleted.
    recordSend(e, data, length, destination, timeoutMs, data);
    return VSOCK_PENDING;
}

int32_t vsock_sock_core_sendUdp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                const netc_endpoint* destination, int32_t timeoutMs, const void* context)
{
    if (data == nullptr || destination == nullptr || length < 0)
        return VSOCK_ERR_PARAM;
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkUdp(manager, id, &e);
    if (rc != VSOCK_OK)
        return rc;
    if (e->sendState == VSOCK_SEND_IDLE) {
        recordSend(e, data, length, destination, timeoutMs, context);
        return VSOCK_PENDING;
    }
    // A call with the same context while its send is open goes to vsock_sock_repeatSend with the
    // new time-out.
    if (e->requestContext != context)
        return VSOCK_ERR_STATE;
    return vsock_sock_repeatSend(e, timeoutMs);
}

int32_t vsock_socketManageGetUdpRxPacket(vsock_sock_manage* manager, int32_t id, void* buffer, int32_t size,
                                         netc_endpoint* source)
{
    // A null buffer is allowed only with size 0; it can read an empty datagram, while a non-empty
    // one gives VSOCK_ERR_BUFFER and stays queued.
    if (manager == nullptr || (buffer == nullptr && size > 0) || size < 0)
        return VSOCK_ERR_PARAM;
    vsock_sockManageLock(manager, 0, 1);
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkUdp(manager, id, &e);
    if (rc == VSOCK_OK)
        rc = vsock_ring_get(e, buffer, size, source);
    vsock_sockManageLock(manager, 0, 0);
    return rc;
}

int32_t vsock_sock_host_recvUdp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                const netc_endpoint* source)
{
    if (manager == nullptr || source == nullptr || length < 0 || (data == nullptr && length > 0))
        return VSOCK_ERR_PARAM;
    vsock_sockManageLock(manager, 0, 1);
    vsock_sock_elem* e = nullptr;
    int32_t rc = checkUdp(manager, id, &e);
    netc_sock_callback callback = nullptr;
    if (rc == VSOCK_OK) {
        // The event status is the datagram length, or VSOCK_ERR_RESOURCE when the ring refused it.
        // When the checks fail, no event is sent.
        rc = vsock_ring_put(e, source, data, length) == VSOCK_OK ? length : VSOCK_ERR_RESOURCE;
        // Read with the lock held: an owner may change or close the socket
        // while the event is reported.
        callback = vsock_sock_getCallback(manager, id);
    }
    vsock_sockManageLock(manager, 0, 0);
    if (callback != nullptr) {
        netc_sock_cb_prm prm{NETC_EVENT_UDP_RECV, rc};
        callback(id, &prm);
    }
    return rc;
}

// Works only while the receive state is armed and restores it on every path, so DELIVERING covers
// only the host read and the ring write.
int32_t vsock_host_udpReadable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr || e->udpRecvState != VSOCK_RECV_ARMED)
        return VSOCK_OK;
    e->udpRecvState = VSOCK_RECV_DELIVERING;
    netc_endpoint source;
    int32_t length = 0;
    int32_t rc = vsock_wrapRecvUdp(e->hostSlot, e->udpRecvBuffer, VSOCK_RX_BUFFER_SIZE, &source, &length);
    int32_t status;
    if (rc == VSOCK_PENDING) {
        // Readiness without a datagram: nothing arrived, nothing to report.
        e->udpRecvState = VSOCK_RECV_ARMED;
        return VSOCK_OK;
    }
    // An empty datagram from the host is neither queued nor reported on this path.
    if (rc == VSOCK_OK && length == 0) {
        e->udpRecvState = VSOCK_RECV_ARMED;
        return VSOCK_OK;
    }
    if (rc == VSOCK_OK)
        status =
            vsock_ring_put(e, &source, e->udpRecvBuffer, length) == VSOCK_OK ? length : VSOCK_ERR_RESOURCE;
    else
        status = rc;
    e->udpRecvResult = status;
    e->udpRecvState = VSOCK_RECV_ARMED;
    vsock_sock_report(manager, id, NETC_EVENT_UDP_RECV, status);
    return VSOCK_OK;
}

// A requested datagram is handed to the host in one round, and its completion is reported from the
// handed state on the next writable round. A host error ends the send at once with that code.
int32_t vsock_host_udpWritable(vsock_sock_manage* manager, int32_t id)
{
    vsock_sock_elem* e = vsock_sockManageGetSocket(manager, id);
    if (e == nullptr)
        return VSOCK_OK;
    if (e->sendState == VSOCK_SEND_REQUESTED) {
        int32_t n = vsock_wrapSendUdp(e->hostSlot, e->sendData, e->sendLength, &e->udpDestination);
        if (n == VSOCK_PENDING)
            return VSOCK_OK; // the host queue is full; try again when writable
        if (n >= 0) {
            e->sendDone += n;
            e->sendState = VSOCK_SEND_HANDED;
            return VSOCK_OK;
        }
        vsock_sock_finishSend(manager, id, e, NETC_EVENT_UDP_SENT, n);
        return VSOCK_OK;
    }
    if (e->sendState == VSOCK_SEND_HANDED) {
        vsock_sock_finishSend(manager, id, e, NETC_EVENT_UDP_SENT, e->sendDone);
    }
    return VSOCK_OK;
}
