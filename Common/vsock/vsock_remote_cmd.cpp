/*
 * Builds, queues and checks command packets of the remote socket protocol. vsock_getTxCmdData
 * takes a buffer from the manager's free-send queue and stamps kind and command from kCmdRows.
 * vsock_cmd_addParam then appends length-prefixed, padded parameters after the header space.
 * vsock_cmd_finalize writes the header, encodes the frame, arms the buffer's timer and appends the
 * buffer to the send queue, after which its state refuses further appends. On receipt,
 * vsock_cmd_parsePacket checks a decoded packet and hands out views into it, which
 * vsock_cmd_viewInt reads; the hton and ntoh helpers convert socket records in place.
 */
#include "vsock_remote_cmd.h"

#include <cstring>

namespace {

struct CmdRow
{
    // Kind byte written at header offset 12; answers also get VSOCK_KIND_ANSWER ORed in.
    uint8_t kind;
    // Command code written at header offset 14.
    uint8_t command;
};

// Command index -> kind and command code (category 0).
const CmdRow kCmdRows[VSOCK_CMDIDX_COUNT] = {
    {1, 0},  {1, 1},  {1, 2},  {1, 3},  {1, 4},  {2, 5},  {1, 5},  {2, 6},  {1, 7},
    {1, 8},  {1, 9},  {1, 10}, {2, 11}, {1, 11}, {2, 12}, {4, 12}, {2, 13}, {1, 12},
    {2, 14}, {1, 14}, {2, 15}, {1, 15}, {2, 16}, {1, 16}, {1, 17}, {1, 18}, {2, 19},
};

// The first four header bytes of every packet; parsePacket rejects any packet that does not start
// with them.
const uint8_t kMagic[4] = {'V', 'S', 'O', 'K'};

uint32_t align4(uint32_t n)
{
    // Rounds up to a multiple of 4: 0 stays 0, 5 becomes 8, 8 stays 8.
    return (n + 3u) & ~3u;
}

uint32_t getHost32(const void* p)
{
    // memcpy reads the word in host byte order without needing p to be aligned.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void putHost32(void* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

void hton32(void* p)
{
    // Replaces the host-order word at p with its big-endian bytes; ntoh32 below undoes this.
    vsock_cmd_putBe32(static_cast<uint8_t*>(p), getHost32(p));
}

void ntoh32(void* p)
{
    putHost32(p, vsock_cmd_getBe32(static_cast<const uint8_t*>(p)));
}

void hton16(void* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    auto* b = static_cast<uint8_t*>(p);
    // Writes the high byte first, so the host value 0x1234 becomes the bytes 0x12, 0x34 on any
    // host.
    b[0] = static_cast<uint8_t>(v >> 8);
    b[1] = static_cast<uint8_t>(v);
}

void ntoh16(void* p)
{
    auto* b = static_cast<uint8_t*>(p);
    const uint16_t v = static_cast<uint16_t>((b[0] << 8) | b[1]);
    std::memcpy(p, &v, 2);
}

void lockQueue(VSOCK_CMD_QUEUE* q, uint16_t take)
{
    // A queue without a lock function is used without locking; take 1 locks and 0 unlocks.
    if (q->lock != nullptr)
        q->lock(q->lockIndex, take);
}

} // namespace

uint32_t vsock_cmd_getBe32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void vsock_cmd_putBe32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

void vsock_cmdQueueLock(VSOCK_CMD_QUEUE* queue)
{
    lockQueue(queue, 1);
}

void vsock_cmdQueueUnlock(VSOCK_CMD_QUEUE* queue)
{
    lockQueue(queue, 0);
}

VSOCK_CMD_DATA* vsock_cmdQueueTake(VSOCK_CMD_QUEUE* queue)
{
    lockQueue(queue, 1);
    VSOCK_CMD_DATA* b = queue->head;
    // An empty queue gives null; taking the last buffer also clears tail, so the next append
    // starts from an empty list.
    if (b != nullptr) {
        queue->head = b->next;
        b->next = nullptr;
        if (queue->head == nullptr)
            queue->tail = nullptr;
    }
    lockQueue(queue, 0);
    return b;
}

void vsock_cmdQueueAppend(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer)
{
    lockQueue(queue, 1);
    // Clearing next first keeps the new tail's link terminated, whatever list the buffer came
    // from.
    buffer->next = nullptr;
    if (queue->tail != nullptr)
        queue->tail->next = buffer;
    else
        queue->head = buffer;
    queue->tail = buffer;
    lockQueue(queue, 0);
    // notify runs after the lock is released, so it may lock the queue itself.
    if (queue->notify != nullptr)
        queue->notify();
}

bool vsock_cmdQueueUnlinkLocked(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer)
{
    // A linear walk from head; prev tracks the predecessor so the link around buffer can be
    // rewritten.
    VSOCK_CMD_DATA* prev = nullptr;
    for (VSOCK_CMD_DATA* b = queue->head; b != nullptr; prev = b, b = b->next) {
        if (b != buffer)
            continue;
        if (prev != nullptr)
            prev->next = b->next;
        else
            queue->head = b->next;
        // Removing the last buffer moves tail back to prev, which is null when that buffer was
        // also the only one.
        if (queue->tail == b)
            queue->tail = prev;
        b->next = nullptr;
        return true;
    }
    return false;
}

bool vsock_cmdIndexRow(uint32_t index, uint8_t* kind, uint8_t* command)
{
    // Only request indices below VSOCK_CMDIDX_COUNT have a row here; answer indices are refused.
    if (index >= VSOCK_CMDIDX_COUNT)
        return false;
    *kind = kCmdRows[index].kind;
    *command = kCmdRows[index].command;
    return true;
}

VSOCK_CMD_DATA* vsock_getTxCmdData(VSOCK_REMOTE_MANAGE* manager, uint32_t index, std::atomic<uint8_t>* done,
                                   int32_t* result)
{
    // Refuses a null manager, index VSOCK_CMDIDX_COUNT itself and anything above
    // VSOCK_CMDIDX_ANSWER_LAST.
    if (manager == nullptr || index == VSOCK_CMDIDX_COUNT || index > VSOCK_CMDIDX_ANSWER_LAST)
        return nullptr;
    const bool answer = index >= VSOCK_CMDIDX_ANSWER_BASE;
    // An answer reuses its request's row: index VSOCK_CMDIDX_ANSWER_BASE + k reads row k.
    const CmdRow& row = kCmdRows[answer ? index - VSOCK_CMDIDX_ANSWER_BASE : index];

    VSOCK_CMD_QUEUE* q = &manager->freeSend;
    lockQueue(q, 1);
    VSOCK_CMD_DATA* b = q->head;
    if (b != nullptr) {
        q->head = b->next;
        b->next = nullptr;
        if (q->head == nullptr)
            q->tail = nullptr;
        if (!answer)
            b->seq = manager->seq++;
    }
    lockQueue(q, 0);
    if (b == nullptr)
        return nullptr;

    // The caller's completion flag and result slot are recorded through atomic stores.
    b->done.store(done);
    b->result.store(result);
    b->kind = answer ? static_cast<uint8_t>(row.kind | VSOCK_KIND_ANSWER) : row.kind;
    b->category = 0;
    b->command = row.command;
    b->count = 0;
    b->length = 0;
    // The header fields, counters, state, timer flag and parameter union are reset, so a reused
    // buffer starts empty.
    b->state = VSOCK_CMD_BUILDING;
    b->timerArmed = 0;
    std::memset(b->param, 0, sizeof b->param);
    return b;
}

int32_t vsock_cmd_initParam(VSOCK_CMD_DATA* buffer)
{
    if (buffer == nullptr)
        return VSOCK_ERR_PARAM;
    // Restarts parameter building without touching kind, command or seq.
    buffer->count = 0;
    buffer->length = 0;
    buffer->state = VSOCK_CMD_BUILDING;
    return VSOCK_OK;
}

uint8_t* vsock_cmd_rawPacket(VSOCK_CMD_DATA* buffer)
{
    // The raw packet starts VSOCK_RAW_OFFSET bytes into frame; finalize encodes from there into
    // the start of frame.
    return buffer->frame + VSOCK_RAW_OFFSET;
}

int32_t vsock_cmd_addParam(VSOCK_CMD_DATA* buffer, const void* source, uint32_t n, uint32_t convert)
{
    if (buffer == nullptr || (source == nullptr && n != 0))
        return VSOCK_ERR_PARAM;
    // Any state ordered above VSOCK_CMD_BUILDING refuses further parameters.
    if (buffer->state > VSOCK_CMD_BUILDING)
        return VSOCK_ERR_STATE;
    // The check adds the 4-byte parameter header to n and computes in 64 bits so that a large n
    // cannot wrap; count stops at 255 because it fills one header byte.
    if (static_cast<uint64_t>(buffer->length) + n + 4 > VSOCK_PKT_MAX_PAYLOAD || buffer->count == 0xFF)
        return VSOCK_ERR_RESOURCE;
    // Conversion is defined only for 1, 2 or 4 bytes; any other size with convert set is refused.
    if (convert && n != 4 && n != 2 && n != 1)
        return VSOCK_ERR_PARAM;

    uint8_t* p = vsock_cmd_rawPacket(buffer) + VSOCK_PKT_HEADER_SIZE + buffer->length;
    // Parameter header: the length as two big-endian bytes, a zero byte, then the parameter type.
    p[0] = static_cast<uint8_t>(n >> 8);
    p[1] = static_cast<uint8_t>(n);
    p[2] = 0;
    p[3] = static_cast<uint8_t>(VSOCK_PARAM_TYPE);
    uint8_t* data = p + 4;
    if (convert && n == 4) {
        vsock_cmd_putBe32(data, getHost32(source));
    } else if (convert && n == 2) {
        uint16_t v;
        std::memcpy(&v, source, 2);
        data[0] = static_cast<uint8_t>(v >> 8);
        data[1] = static_cast<uint8_t>(v);
    } else if (n != 0) {
        std::memcpy(data, source, n);
    }
    const uint32_t padded = align4(n);
    std::memset(data + n, 0, padded - n);
    // For n = 5, padded is 8, so length grows by 12 and the next parameter starts 4-byte aligned.
    buffer->length += 4 + padded;
    buffer->count++;
    buffer->state = VSOCK_CMD_BUILDING;
    return VSOCK_OK;
}

int32_t vsock_cmd_addParamInt(VSOCK_CMD_DATA* buffer, int32_t value)
{
    return vsock_cmd_addParam(buffer, &value, 4, 1);
}

int32_t vsock_cmd_finalize(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer)
{
    if (queue == nullptr || buffer == nullptr)
        return VSOCK_ERR_PARAM;
    if (buffer->state > VSOCK_CMD_BUILDING)
        return VSOCK_ERR_STATE;
    // Header layout: magic at 0, payload length at 4, sequence number at 8, then kind, category,
    // command and parameter count in bytes 12 to 15.
    uint8_t* raw = vsock_cmd_rawPacket(buffer);
    std::memcpy(raw, kMagic, 4);
    vsock_cmd_putBe32(raw + 4, buffer->length);
    vsock_cmd_putBe32(raw + 8, buffer->seq);
    raw[12] = buffer->kind;
    raw[13] = buffer->category;
    raw[14] = buffer->command;
    raw[15] = buffer->count;
    // vsock_slip_encode reads raw inside frame and writes the encoded frame from the start of
    // frame, limited to VSOCK_FRAME_CAPACITY; a negative result is returned with the buffer not
    // queued.
    const int32_t n =
        vsock_slip_encode(buffer->frame, VSOCK_FRAME_CAPACITY, raw, VSOCK_PKT_HEADER_SIZE + buffer->length);
    if (n < 0)
        return n;
    // From here on, length holds the encoded frame size, no longer the payload length.
    buffer->length = static_cast<uint32_t>(n);
    buffer->state = VSOCK_CMD_QUEUED;
    buffer->timerArmed = 1;
    // The one-shot expiry timer is armed, and timerArmed set, before the buffer becomes visible on
    // the queue.
    oswrap_svcStartOneshotTimerMs(&buffer->timer, VSOCK_REMOTE_EXPIRY_MS);
    vsock_cmdQueueAppend(queue, buffer);
    return VSOCK_OK;
}

int32_t vsock_remoteManageSetTxCmdData(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer)
{
    if (manager == nullptr || buffer == nullptr)
        return VSOCK_ERR_PARAM;
    // Finalises the buffer into the manager's send queue.
    return vsock_cmd_finalize(&manager->send, buffer);
}

void* vsock_getParamUnion(VSOCK_CMD_DATA* buffer)
{
    return buffer != nullptr ? buffer->param : nullptr;
}

int32_t vsock_cmd_getStatus(const VSOCK_CMD_DATA* buffer)
{
    // A null buffer reports VSOCK_CMD_NO_BUFFER instead of a state.
    return buffer != nullptr ? buffer->state : VSOCK_CMD_NO_BUFFER;
}

int32_t vsock_cmd_parsePacket(const uint8_t* packet, uint32_t length, VSOCK_PARAM_VIEW* views,
                              uint32_t* count)
{
    // count stays 0 on every failure, while views filled before a failing parameter keep their
    // values.
    if (views != nullptr)
        std::memset(views, 0, sizeof(VSOCK_PARAM_VIEW) * VSOCK_PKT_MAX_PARAMS);
    if (count != nullptr)
        *count = 0;
    if (packet == nullptr || length < VSOCK_PKT_HEADER_SIZE || length > VSOCK_PKT_MAX_SIZE)
        return VSOCK_ERR_PARAM;
    if (std::memcmp(packet, kMagic, 4) != 0)
        return VSOCK_ERR_PARAM;
    const uint32_t payload = vsock_cmd_getBe32(packet + 4);
    // The declared payload length must equal exactly the number of bytes after the header.
    if (payload != length - VSOCK_PKT_HEADER_SIZE)
        return VSOCK_ERR_PARAM;
    const uint32_t params = packet[15];
    if (params > VSOCK_PKT_MAX_PARAMS)
        return VSOCK_ERR_PARAM;
    const uint8_t* body = packet + VSOCK_PKT_HEADER_SIZE;
    uint32_t off = 0;
    for (uint32_t i = 0; i < params; ++i) {
        // The parameter header must end before the payload does.
        if (off + 4 >= payload)
            return VSOCK_ERR_PARAM;
        // Each parameter length is a big-endian 16-bit value; n = 5 at off 0 gives next = 12,
        // which must not exceed the payload.
        const uint32_t n = (static_cast<uint32_t>(body[off]) << 8) | body[off + 1];
        const uint32_t next = off + 4 + align4(n);
        if (next > payload)
            return VSOCK_ERR_PARAM;
        if (views != nullptr) {
            views[i].length = static_cast<uint16_t>(n);
            views[i].type = static_cast<uint16_t>((body[off + 2] << 8) | body[off + 3]);
            // Views point into packet itself, so they stay valid only as long as packet does.
            views[i].data = body + off + 4;
        }
        off = next;
    }
    // Trailing bytes after the last parameter make the packet invalid.
    if (off != payload)
        return VSOCK_ERR_PARAM;
    if (count != nullptr)
        *count = params;
    return VSOCK_OK;
}

int32_t vsock_cmd_viewInt(const VSOCK_PARAM_VIEW* view, int32_t* value)
{
    if (view == nullptr || view->data == nullptr || view->length != 4)
        return VSOCK_ERR_PARAM;
    // value may be null, which checks the parameter's shape only.
    if (value != nullptr)
        *value = static_cast<int32_t>(vsock_cmd_getBe32(view->data));
    return VSOCK_OK;
}

// Conversions in place. Host to network decides on the family before
// swapping it; network to host swaps first and decides on the result.
int32_t vsock_hton_VSOCK_ADDR(VSOCK_ADDR* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    const bool v6 = record->family == NETC_FAMILY_IPV6;
    hton32(&record->family);
    // The scope word is converted only for IPv6 records; an IPv4 record keeps it as it is.
    if (v6)
        hton32(&record->scope);
    return VSOCK_OK;
}

int32_t vsock_ntoh_VSOCK_ADDR(VSOCK_ADDR* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    ntoh32(&record->family);
    if (record->family == NETC_FAMILY_IPV6)
        ntoh32(&record->scope);
    return VSOCK_OK;
}

int32_t vsock_hton_VSOCK_ADDRUNIT(VSOCK_ADDRUNIT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    const bool v6 = record->addr.family == NETC_FAMILY_IPV6;
    vsock_hton_VSOCK_ADDR(&record->addr);
    // The mask is converted only for IPv6; an IPv4 unit sends its mask unconverted.
    if (v6)
        hton32(&record->mask);
    return VSOCK_OK;
}

int32_t vsock_ntoh_VSOCK_ADDRUNIT(VSOCK_ADDRUNIT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    vsock_ntoh_VSOCK_ADDR(&record->addr);
    if (record->addr.family == NETC_FAMILY_IPV6)
        ntoh32(&record->mask);
    return VSOCK_OK;
}

int32_t vsock_hton_VSOCK_ENDPOINT(VSOCK_ENDPOINT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    // The port is swapped as 16 bits, then the embedded address is converted.
    hton16(&record->port);
    return vsock_hton_VSOCK_ADDR(&record->addr);
}

int32_t vsock_ntoh_VSOCK_ENDPOINT(VSOCK_ENDPOINT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    ntoh16(&record->port);
    return vsock_ntoh_VSOCK_ADDR(&record->addr);
}

int32_t vsock_hton_VSOCK_SOCK_CREATE(VSOCK_SOCK_CREATE* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    // The protocol, port, local address and option are converted, in that order.
    hton32(&record->protocol);
    hton16(&record->port);
    vsock_hton_VSOCK_ADDR(&record->local);
    hton32(&record->option);
    return VSOCK_OK;
}

int32_t vsock_ntoh_VSOCK_SOCK_CREATE(VSOCK_SOCK_CREATE* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    ntoh32(&record->protocol);
    ntoh16(&record->port);
    vsock_ntoh_VSOCK_ADDR(&record->local);
    ntoh32(&record->option);
    return VSOCK_OK;
}

// Only the 32-bit words at offsets 0 and 8 travel converted; the high words
// and the callback pointer stay in host order.
int32_t vsock_hton_VSOCK_SOCK_OPT(VSOCK_SOCK_OPT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    auto* b = reinterpret_cast<uint8_t*>(record);
    hton32(b);
    hton32(b + 8);
    return VSOCK_OK;
}

int32_t vsock_ntoh_VSOCK_SOCK_OPT(VSOCK_SOCK_OPT* record)
{
    if (record == nullptr)
        return VSOCK_ERR_PARAM;
    auto* b = reinterpret_cast<uint8_t*>(record);
    ntoh32(b);
    ntoh32(b + 8);
    return VSOCK_OK;
}

// Returns VSOCK_OK without touching any state.
int32_t vsock_remoteBaseCommandTimeout(void)
{
    return VSOCK_OK;
}
