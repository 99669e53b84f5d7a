/*
 * Runs the client's end of the remote command link over a fixed pool of send buffers and receive
 * buffers that move between five locked queues. The send pass writes queued frames through the
 * write function, moves each fully written request to the answer queue with an expiry timer, and
 * hands expired requests to their category's time-out handler. The receive pass reads raw bytes,
 * cuts SLIP frames into receive buffers, acknowledges server requests, and dispatches answers and
 * server requests to the handlers found in the category table. A waiting caller is completed
 * through the done and result pointers stored in its request buffer, written and cleared only
 * under the answer queue's lock. Initialisation must run before either pass does anything, and the
 * manager lock surrounds initialisation, reinitialisation and each pass.
 */
#include "vsock_remote_manage.h"

#include <cstring>

#include "vsock_remote_cmd.h"

namespace {

int32_t defaultLock(uint16_t, uint16_t)
{
    // Stands in when no lock is given; it only returns VSOCK_ERR_PARAM, which the passes ignore.
    return VSOCK_ERR_PARAM;
}

int32_t defaultRead(int32_t, uint8_t*, uint32_t, uint32_t* received)
{
    // Reports nothing transferred and an error; the send pass treats the error as a blocked link,
    // the receive pass ignores it.
    if (received != nullptr)
        *received = 0;
    return VSOCK_ERR_PARAM;
}

int32_t defaultWrite(int32_t, const uint8_t*, uint32_t, uint32_t* written)
{
    if (written != nullptr)
        *written = 0;
    return VSOCK_ERR_PARAM;
}

void setupQueue(VSOCK_CMD_QUEUE* q, VSOCK_LOCK_FN lock, uint16_t index, VSOCK_NOTIFY_FN notify)
{
    // Leaves the queue empty; only the send queue gets a notify function.
    q->lock = lock;
    q->lockIndex = index;
    q->head = nullptr;
    q->tail = nullptr;
    q->notify = notify;
}

void resetBuffer(VSOCK_CMD_DATA* b)
{
    b->next = nullptr;
    b->state = VSOCK_CMD_FREE;
    b->timerArmed = 0;
    oswrap_svcInitTimerMs(&b->timer);
    b->done.store(nullptr);
    b->result.store(nullptr);
    b->length = 0;
}

// Chains the buffers in array order; the last one keeps the null link resetBuffer gave it, so head
// and tail are its first and last element.
void fillPool(VSOCK_CMD_QUEUE* q, VSOCK_CMD_DATA* buffers)
{
    for (uint32_t i = 0; i < VSOCK_REMOTE_BUFFERS; ++i) {
        resetBuffer(&buffers[i]);
        if (i + 1 < VSOCK_REMOTE_BUFFERS)
            buffers[i].next = &buffers[i + 1];
    }
    q->head = &buffers[0];
    q->tail = &buffers[VSOCK_REMOTE_BUFFERS - 1];
}

// Queues, buffers and engines back to their initial state; the link
// functions, context, table and sequence counter stay.
void resetPools(VSOCK_REMOTE_MANAGE* m)
{
    // Each queue takes the lock function current at reset time, paired with its own lock index.
    const VSOCK_LOCK_FN lock = m->lock.load();
    setupQueue(&m->freeSend, lock, VSOCK_LOCK_FREE_SEND, nullptr);
    setupQueue(&m->send, lock, VSOCK_LOCK_SEND, m->sendNotify);
    setupQueue(&m->answer, lock, VSOCK_LOCK_ANSWER, nullptr);
    setupQueue(&m->freeRecv, lock, VSOCK_LOCK_FREE_RECV, nullptr);
    setupQueue(&m->received, lock, VSOCK_LOCK_RECEIVED, nullptr);
    fillPool(&m->freeSend, m->txBuf);
    fillPool(&m->freeRecv, m->rxBuf);

    // Both engines point into this manager's queues and start with no buffer half written or half
    // collected.
    m->tx.link = 0;
    m->tx.send = &m->send;
    m->tx.answer = &m->answer;
    m->tx.freeSend = &m->freeSend;
    m->tx.current = nullptr;
    m->tx.write = m->write;
    m->tx.written = 0;
    m->tx.context = m->context;

    m->rx.link = 0;
    m->rx.received = &m->received;
    m->rx.freeRecv = &m->freeRecv;
    m->rx.answer = &m->answer;
    m->rx.freeSend = &m->freeSend;
    m->rx.send = &m->send;
    m->rx.fill = 0;
    m->rx.scan = 0;
    m->rx.current = nullptr;
    m->rx.read = m->read;
    m->rx.context = m->context;
    // The SLIP accumulator starts on the raw input area; receivePass re-initialises it on each
    // receive buffer it takes.
    vsock_slip_rx_init(&m->rx.slip, m->rx.raw, VSOCK_REMOTE_RAW_SIZE);
}

// A free send buffer for an acknowledgement or an answer built here; it takes
// no sequence number of its own. The last VSOCK_REMOTE_CLIENT_RESERVE free
// buffers are left to client calls: the server request waits for a later
// pass instead.
VSOCK_CMD_DATA* takeFreeSend(VSOCK_REMOTE_MANAGE* m)
{
    VSOCK_CMD_QUEUE* q = &m->freeSend;
    vsock_cmdQueueLock(q);
    uint32_t free = 0;
    // Counting stops at reserve+1 so the walk stays short: with a reserve of 2, three free buffers
    // allow a take, two do not.
    for (VSOCK_CMD_DATA* f = q->head; f != nullptr && free <= VSOCK_REMOTE_CLIENT_RESERVE; f = f->next)
        ++free;
    VSOCK_CMD_DATA* b = free > VSOCK_REMOTE_CLIENT_RESERVE ? q->head : nullptr;
    if (b != nullptr)
        vsock_cmdQueueUnlinkLocked(q, b);
    vsock_cmdQueueUnlock(q);
    if (b == nullptr)
        return nullptr;
    b->done.store(nullptr);
    b->result.store(nullptr);
    b->timerArmed = 0;
    b->count = 0;
    b->length = 0;
    b->state = VSOCK_CMD_BUILDING;
    // Clears the argument area so an ack or answer carries no stale request arguments.
    std::memset(b->param, 0, sizeof b->param);
    return b;
}

void releaseSend(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b)
{
    // done and result are left as they are; takeFreeSend and vsock_remoteManageReleaseTxCmdData
    // clear them.
    b->state = VSOCK_CMD_FREE;
    b->timerArmed = 0;
    vsock_cmdQueueAppend(&m->freeSend, b);
}

bool timerExpired(VSOCK_CMD_DATA* b)
{
    // An unarmed timer never counts as expired.
    return b->timerArmed && oswrap_svcCheckOneshotTimerMs(&b->timer) == OSW_R_EXPIRED;
}

void requestTimedOut(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b)
{
    // The handler is found by the request's own kind; its time-out handler reads the buffer's
    // arguments before the release below. No done or result is written here.
    const VSOCK_CMD_HANDLER* h = vsock_remoteManageFindHandler(m, b->category, b->command, b->kind);
    if (h != nullptr && h->timeout != nullptr)
        h->timeout(b, m->context);
    releaseSend(m, b);
}

// With the answer queue's lock held: the waiting request this answer or
// acknowledgement belongs to.
VSOCK_CMD_DATA* findWaiting(VSOCK_REMOTE_MANAGE* m, uint32_t seq, uint8_t kind, uint8_t category,
                            uint8_t command)
{
    // The kind is masked to its base so an answer or ack (SET plus the answer or ack bit) matches
    // the SET request with the same sequence number, category and command.
    for (VSOCK_CMD_DATA* w = m->answer.head; w != nullptr; w = w->next) {
        if (w->seq == seq && w->kind == (kind & VSOCK_KIND_BASE_MASK) && w->category == category &&
            w->command == command)
            return w;
    }
    return nullptr;
}

void headerToHost(uint8_t* packet)
{
    // Length and sequence number are rewritten in place in host order for the handlers, which copy
    // them straight from the packet.
    const uint32_t length = vsock_cmd_getBe32(packet + 4);
    const uint32_t seq = vsock_cmd_getBe32(packet + 8);
    std::memcpy(packet + 4, &length, 4);
    std::memcpy(packet + 8, &seq, 4);
}

// Restores network order, since a packet left unfinished is parsed again in a later pass.
void headerToNetwork(uint8_t* packet)
{
    uint32_t length;
    uint32_t seq;
    std::memcpy(&length, packet + 4, 4);
    std::memcpy(&seq, packet + 8, 4);
    vsock_cmd_putBe32(packet + 4, length);
    vsock_cmd_putBe32(packet + 8, seq);
}

// State 4: check the packet and acknowledge a server request.
void handleDecoded(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b)
{
    const uint8_t* p = b->frame;
    // An unparsable frame is finished and its buffer returned without any answer.
    if (vsock_cmd_parsePacket(p, b->length, nullptr, nullptr) != VSOCK_OK) {
        b->state = VSOCK_CMD_RX_FINISHED;
        return;
    }
    b->kind = p[12];
    b->category = p[13];
    b->command = p[14];
    b->count = p[15];
    b->seq = vsock_cmd_getBe32(p + 8);
    // Acks and answers need no acknowledgement and go straight on to dispatch.
    if (b->kind >= VSOCK_KIND_ACK) {
        b->state = VSOCK_CMD_RX_ACCEPTED;
        return;
    }
    VSOCK_CMD_DATA* ack = takeFreeSend(m);
    if (ack == nullptr)
        return; // stays decoded; acknowledged in a later pass
    // The ack echoes the request with the ack bit set and the same sequence number.
    ack->kind = static_cast<uint8_t>(b->kind | VSOCK_KIND_ACK);
    ack->category = b->category;
    ack->command = b->command;
    ack->seq = b->seq;
    // If the ack cannot be queued, the buffer is returned and the packet stays decoded, to be
    // acknowledged again next pass.
    if (vsock_cmd_finalize(&m->send, ack) != VSOCK_OK) {
        releaseSend(m, ack);
        return;
    }
    b->state = VSOCK_CMD_RX_ACCEPTED;
}

void handleServerRequest(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b, const VSOCK_PARAM_VIEW* views)
{
    const VSOCK_CMD_HANDLER* h = vsock_remoteManageFindHandler(m, b->category, b->command, b->kind);
    if (h == nullptr || h->request == nullptr) {
        b->state = VSOCK_CMD_RX_FINISHED; // nobody answers it
        return;
    }
    VSOCK_CMD_DATA* answer = takeFreeSend(m);
    if (answer == nullptr)
        return; // stays accepted; handled in a later pass
    // The handler marks the packet finished only when its answer was finalised; in every other
    // case the answer buffer is returned below and the request retried later.
    h->request(b->frame, views, answer, &b->state, m, &m->send);
    if (b->state != VSOCK_CMD_RX_FINISHED)
        releaseSend(m, answer);
}

void handleAnswer(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b, const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    if (b->kind & VSOCK_KIND_ACK) {
        // Acknowledged: the request keeps its expiry timer, so a peer that
        // acknowledges and never answers cannot hold the buffer for ever.
        vsock_cmdQueueLock(&m->answer);
        VSOCK_CMD_DATA* w = findWaiting(m, b->seq, b->kind, b->category, b->command);
        // An ack with no matching waiting request is dropped.
        if (w != nullptr)
            w->state = VSOCK_CMD_ACKED;
        vsock_cmdQueueUnlock(&m->answer);
        b->state = VSOCK_CMD_RX_FINISHED;
        return;
    }

    const uint8_t base = b->kind & VSOCK_KIND_BASE_MASK;
    const VSOCK_CMD_HANDLER* h = vsock_remoteManageFindHandler(m, b->category, b->command, base);
    // An answer that fails its check leaves the waiting request on the queue, so it still ends by
    // expiry.
    if (h != nullptr && h->check != nullptr && h->check(views, count) != VSOCK_OK) {
        b->state = VSOCK_CMD_RX_FINISHED; // incomplete answer: refused, completes nothing
        return;
    }

    // The waiting buffer leaves the answer queue before its handler runs, so
    // that expiry or a socket deletion cannot release it a second time.
    vsock_cmdQueueLock(&m->answer);
    VSOCK_CMD_DATA* w = findWaiting(m, b->seq, b->kind, b->category, b->command);
    if (w != nullptr)
        vsock_cmdQueueUnlinkLocked(&m->answer, w);
    vsock_cmdQueueUnlock(&m->answer);
    if (w == nullptr) {
        b->state = VSOCK_CMD_RX_FINISHED;
        return;
    }

    // Without an answer handler the waiter is completed with 0.
    const int32_t rc = (h != nullptr && h->answer != nullptr)
                           ? h->answer(b->frame, views, &b->state, w->param, m->context)
                           : 0;
    vsock_cmdQueueLock(&m->answer);
    // Both pointers are taken by exchange under the answer lock, pairing with
    // vsock_remoteManageWithdrawRequest, so a withdrawn waiter's storage is never written.
    int32_t* result = w->result.exchange(nullptr);
    std::atomic<uint8_t>* done = w->done.exchange(nullptr);
    if (result != nullptr)
        *result = rc;
    // Release order so a waiter that sees done also sees the result stored just before.
    if (done != nullptr)
        done->store(1, std::memory_order_release);
    vsock_cmdQueueUnlock(&m->answer);
    // The waiting buffer was unlinked above, so this is its only release.
    releaseSend(m, w);
}

// State 5: dispatch to the handlers.
void handleAccepted(VSOCK_REMOTE_MANAGE* m, VSOCK_CMD_DATA* b)
{
    VSOCK_PARAM_VIEW views[VSOCK_PKT_MAX_PARAMS];
    uint32_t count = 0;
    // Also counts the parameters and builds their views; a frame that fails here is dropped.
    if (vsock_cmd_parsePacket(b->frame, b->length, views, &count) != VSOCK_OK) {
        b->state = VSOCK_CMD_RX_FINISHED;
        return;
    }
    headerToHost(b->frame);
    // Kinds below the ack value are requests from the server; the rest are acks or answers.
    if (b->kind < VSOCK_KIND_ACK)
        handleServerRequest(m, b, views);
    else
        handleAnswer(m, b, views, count);
    headerToNetwork(b->frame);
}

int32_t sendPass(VSOCK_REMOTE_MANAGE* m, uint32_t* waitPending, uint32_t* writeBlocked);
void receivePass(VSOCK_REMOTE_MANAGE* m, uint32_t readNow, uint32_t* more);

} // namespace

const VSOCK_CMD_HANDLER* vsock_remoteManageFindHandler(const VSOCK_REMOTE_MANAGE* manager, uint8_t category,
                                                       uint8_t command, uint8_t kind)
{
    if (manager == nullptr || manager->categories == nullptr || category >= manager->categoryCount)
        return nullptr;
    const VSOCK_CATEGORY& cat = manager->categories[category];
    if (cat.entries == nullptr || command >= cat.count)
        return nullptr;
    const VSOCK_CMD_ENTRY& e = cat.entries[command];
    // When several kind bits are set, SET wins over GET and GET over NOTIFY; a kind with none of
    // them has no handler.
    if (kind & VSOCK_KIND_SET)
        return e.kind1;
    if (kind & VSOCK_KIND_GET)
        return e.kind2;
    if (kind & VSOCK_KIND_NOTIFY)
        return e.kind4;
    return nullptr;
}

int32_t vsock_remoteManageInitialize(VSOCK_REMOTE_MANAGE* manager, const VSOCK_REMOTE_INIT* init)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    // Lock 0 is taken and released with the function the manager has when the
    // call begins (none before the first initialisation).
    const VSOCK_LOCK_FN entryLock = manager->lock.load();
    if (entryLock != nullptr)
        entryLock(VSOCK_LOCK_MANAGER, 1);
    int32_t rc = VSOCK_OK;
    // A second call on an initialised manager changes nothing and still returns VSOCK_OK.
    if (!manager->initialised.load()) {
        if (init == nullptr) {
            rc = VSOCK_ERR_PARAM;
        } else {
            // A given lock replaces the current one; otherwise an existing lock stays and only a
            // manager without one gets defaultLock.
            if (init->lock != nullptr)
                manager->lock.store(init->lock);
            else if (manager->lock.load() == nullptr)
                manager->lock.store(defaultLock);
            manager->read = init->read != nullptr ? init->read : defaultRead;
            manager->write = init->write != nullptr ? init->write : defaultWrite;
            manager->sendNotify = init->sendNotify;
            manager->context = init->context;
            manager->categories = init->categories;
            // No table means no categories, so every lookup returns null.
            manager->categoryCount = init->categories != nullptr ? init->categoryCount : 0;
            resetPools(manager);
            // Set last, so the passes only start once the queues and functions are in place.
            manager->initialised.store(1);
        }
    }
    if (entryLock != nullptr)
        entryLock(VSOCK_LOCK_MANAGER, 0);
    return rc;
}

int32_t vsock_remoteManageReinitialize(VSOCK_REMOTE_MANAGE* manager)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    const VSOCK_LOCK_FN lock = manager->lock.load();
    if (lock != nullptr)
        lock(VSOCK_LOCK_MANAGER, 1);
    // Does nothing on a manager that was never initialised, yet still returns VSOCK_OK.
    if (manager->initialised.load())
        resetPools(manager);
    if (lock != nullptr)
        lock(VSOCK_LOCK_MANAGER, 0);
    return VSOCK_OK;
}

int32_t vsock_remoteManageProcessTx(VSOCK_REMOTE_MANAGE* manager, uint32_t /*requestFlag*/,
                                    uint32_t* waitPending, uint32_t* writeBlocked)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    if (!manager->initialised.load())
        return VSOCK_OK;
    // Lock 0 keeps a reinitialisation away from a running pass.
    const VSOCK_LOCK_FN lock = manager->lock.load();
    lock(VSOCK_LOCK_MANAGER, 1);
    const int32_t rc = sendPass(manager, waitPending, writeBlocked);
    lock(VSOCK_LOCK_MANAGER, 0);
    return rc;
}

namespace {

int32_t sendPass(VSOCK_REMOTE_MANAGE* m, uint32_t* waitPending, uint32_t* writeBlocked)
{
    VSOCK_TX_ENGINE& tx = m->tx;
    if (writeBlocked != nullptr)
        *writeBlocked = 0;
    int32_t status = VSOCK_OK;

    for (;;) {
        // A buffer still being written is continued before the next one is taken from the send
        // queue.
        if (tx.current == nullptr) {
            tx.current = vsock_cmdQueueTake(tx.send);
            if (tx.current == nullptr)
                break;
            tx.current->state = VSOCK_CMD_WRITING;
            tx.written = 0;
        }
        VSOCK_CMD_DATA* b = tx.current;
        uint32_t wrote = 0;
        // Writes only the rest of the frame from the saved offset; a short write is continued in a
        // later pass.
        const int32_t rc = tx.write(tx.link, b->frame + tx.written, b->length - tx.written, &wrote);
        // A write error stops the pass and keeps the current buffer and its offset for a later
        // pass.
        if (rc < 0) {
            if (writeBlocked != nullptr)
                *writeBlocked = 1;
            status = VSOCK_ERR_STATE;
            break;
        }
        // Clamped to what was left, so a write function reporting more bytes than asked cannot
        // move the offset past the frame.
        tx.written += wrote < b->length - tx.written ? wrote : b->length - tx.written;
        if (tx.written < b->length) {
            // Only a buffer whose timer is armed can be given up while half written.
            if (timerExpired(b)) {
                // Never completely written: abandoned. The peer's accumulator
                // drops the broken frame at the next start byte.
                tx.current = nullptr;
                b->timerArmed = 0;
                if (b->kind < VSOCK_KIND_ACK)
                    requestTimedOut(m, b);
                else
                    releaseSend(m, b);
            }
            break;
        }
        tx.current = nullptr;
        // A fully written request waits for its answer with a fresh expiry timer; acks and answers
        // go straight back to the free pool.
        if (b->kind < VSOCK_KIND_ACK) {
            b->state = VSOCK_CMD_WAITING;
            b->timerArmed = 1;
            oswrap_svcStartOneshotTimerMs(&b->timer, VSOCK_REMOTE_EXPIRY_MS);
            vsock_cmdQueueAppend(tx.answer, b);
        } else {
            releaseSend(m, b);
        }
    }

    // Expiry of written requests, acknowledged or not.
    VSOCK_CMD_DATA* expired[VSOCK_REMOTE_BUFFERS];
    uint32_t n = 0;
    vsock_cmdQueueLock(&m->answer);
    for (VSOCK_CMD_DATA* w = m->answer.head; w != nullptr;) {
        VSOCK_CMD_DATA* next = w->next;
        if ((w->state == VSOCK_CMD_WAITING || w->state == VSOCK_CMD_ACKED) && timerExpired(w) &&
            n < VSOCK_REMOTE_BUFFERS) {
            vsock_cmdQueueUnlinkLocked(&m->answer, w);
            expired[n++] = w;
        }
        w = next;
    }
    vsock_cmdQueueUnlock(&m->answer);
    for (uint32_t i = 0; i < n; ++i)
        requestTimedOut(m, expired[i]);

    if (waitPending != nullptr) {
        vsock_cmdQueueLock(&m->answer);
        *waitPending = m->answer.head != nullptr ? 1 : 0;
        vsock_cmdQueueUnlock(&m->answer);
    }
    return status;
}

} // namespace

int32_t vsock_remoteManageProcessRx(VSOCK_REMOTE_MANAGE* manager, uint32_t readNow, uint32_t* more)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    if (!manager->initialised.load())
        return VSOCK_OK;
    const VSOCK_LOCK_FN lock = manager->lock.load();
    lock(VSOCK_LOCK_MANAGER, 1);
    // Always VSOCK_OK; read errors and dropped frames are not reported to the caller.
    receivePass(manager, readNow, more);
    lock(VSOCK_LOCK_MANAGER, 0);
    return VSOCK_OK;
}

namespace {

void receivePass(VSOCK_REMOTE_MANAGE* m, uint32_t readNow, uint32_t* more)
{
    VSOCK_RX_ENGINE& rx = m->rx;
    if (more != nullptr)
        *more = 0;

    if (readNow) {
        // Moves the unscanned bytes to the front: fill 100 and scan 60 leave 40 bytes at offset 0
        // with fill 40.
        if (rx.scan > 0) { // keep the unscanned rest at the start
            std::memmove(rx.raw, rx.raw + rx.scan, rx.fill - rx.scan);
            rx.fill -= rx.scan;
            rx.scan = 0;
        }
        // A full area reads nothing; a failed read adds nothing.
        const uint32_t room = VSOCK_REMOTE_RAW_SIZE - rx.fill;
        uint32_t got = 0;
        if (room > 0 && rx.read(rx.link, rx.raw + rx.fill, room, &got) >= 0)
            rx.fill += got < room ? got : room;
    }

    // Frame extraction.
    for (;;) {
        if (rx.current == nullptr) {
            rx.current = vsock_cmdQueueTake(rx.freeRecv);
            // No free receive buffer: the raw bytes stay for a later pass and more tells the
            // caller to call again.
            if (rx.current == nullptr) {
                if (more != nullptr)
                    *more = 1;
                break;
            }
            rx.current->state = VSOCK_CMD_RX_COLLECTING;
            vsock_slip_rx_init(&rx.slip, rx.current->frame, VSOCK_FRAME_CAPACITY);
        }
        // All input scanned: both offsets go back to 0 so the next read starts at the front.
        if (rx.scan >= rx.fill) {
            rx.scan = rx.fill = 0;
            break;
        }
        uint32_t consumed = 0;
        uint32_t frameLength = 0;
        const int32_t st =
            vsock_slip_rx_addData(&rx.slip, rx.raw + rx.scan, rx.fill - rx.scan, &consumed, &frameLength);
        rx.scan += consumed;
        if (st == VSOCK_SLIP_COMPLETE) {
            VSOCK_CMD_DATA* b = rx.current;
            // Decoded in place; a zero-length frame counts as malformed.
            const int32_t n =
                frameLength > 0 ? vsock_slip_decode(b->frame, frameLength, b->frame, frameLength) : -1;
            if (n > 0) {
                b->length = static_cast<uint32_t>(n);
                b->state = VSOCK_CMD_RX_DECODED;
                rx.current = nullptr;
                vsock_cmdQueueAppend(rx.received, b);
            } else {
                // Empty or malformed frame: the buffer takes the next one.
                vsock_slip_rx_init(&rx.slip, b->frame, VSOCK_FRAME_CAPACITY);
            }
        }
        if (rx.scan >= rx.fill) {
            rx.scan = rx.fill = 0;
            break;
        }
    }

    // Packet handling. Only this task changes the received queue, so the
    // walk needs the lock only for the links it changes.
    vsock_cmdQueueLock(rx.received);
    VSOCK_CMD_DATA* b = rx.received->head;
    vsock_cmdQueueUnlock(rx.received);
    while (b != nullptr) {
        // The next link is read first because finishing a packet moves it to the free queue and
        // changes its link.
        VSOCK_CMD_DATA* next = b->next;
        // The three tests run in sequence, so one packet can go from decoded through accepted to
        // finished in a single pass, or stop at any step and resume next pass.
        if (b->state == VSOCK_CMD_RX_DECODED)
            handleDecoded(m, b);
        if (b->state == VSOCK_CMD_RX_ACCEPTED)
            handleAccepted(m, b);
        if (b->state == VSOCK_CMD_RX_FINISHED) {
            vsock_cmdQueueLock(rx.received);
            vsock_cmdQueueUnlinkLocked(rx.received, b);
            vsock_cmdQueueUnlock(rx.received);
            b->state = VSOCK_CMD_FREE;
            vsock_cmdQueueAppend(rx.freeRecv, b);
        }
        b = next;
    }
    if (more != nullptr) {
        vsock_cmdQueueLock(rx.received);
        // Packets still pending also make the caller call again.
        if (rx.received->head != nullptr)
            *more = 1;
        vsock_cmdQueueUnlock(rx.received);
    }
}

} // namespace

int32_t vsock_remoteManageDeleteRecvRequest(VSOCK_REMOTE_MANAGE* manager, int32_t socketId)
{
    if (manager == nullptr)
        return VSOCK_ERR_PARAM;
    if (!manager->initialised.load())
        return VSOCK_OK;
    // Removes pending TCP receive requests (GET kind, command 11) for one socket from both the
    // send and the answer queue; their waiters are not signalled.
    VSOCK_CMD_QUEUE* queues[2] = {&manager->send, &manager->answer};
    for (VSOCK_CMD_QUEUE* q : queues) {
        VSOCK_CMD_DATA* removed[VSOCK_REMOTE_BUFFERS];
        uint32_t n = 0;
        vsock_cmdQueueLock(q);
        for (VSOCK_CMD_DATA* b = q->head; b != nullptr;) {
            VSOCK_CMD_DATA* next = b->next;
            VSOCK_REQ_ARGS_HEAD head;
            // The socket id is read from the start of the argument area, where every client
            // request keeps it.
            std::memcpy(&head, b->param, sizeof head);
            if (b->kind == VSOCK_KIND_GET && b->command == 11 && head.socketId == socketId &&
                n < VSOCK_REMOTE_BUFFERS) {
                vsock_cmdQueueUnlinkLocked(q, b);
                removed[n++] = b;
            }
            b = next;
        }
        vsock_cmdQueueUnlock(q);
        for (uint32_t i = 0; i < n; ++i)
            releaseSend(manager, removed[i]);
    }
    return VSOCK_OK;
}

int32_t vsock_remoteManageWithdrawRequest(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer,
                                          std::atomic<uint8_t>* done)
{
    if (manager == nullptr || buffer == nullptr)
        return VSOCK_ERR_PARAM;
    vsock_cmdQueueLock(&manager->answer);
    std::atomic<uint8_t>* expected = done;
    // Only this requester's pointers: the buffer may serve another request now.
    if (buffer->done.compare_exchange_strong(expected, nullptr))
        buffer->result.store(nullptr);
    vsock_cmdQueueUnlock(&manager->answer);
    return VSOCK_OK;
}

int32_t vsock_remoteManageReleaseTxCmdData(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer)
{
    if (manager == nullptr || buffer == nullptr)
        return VSOCK_ERR_PARAM;
    // Clears the waiter's pointers before the buffer goes back to the free pool.
    buffer->done.store(nullptr);
    buffer->result.store(nullptr);
    releaseSend(manager, buffer);
    return VSOCK_OK;
}
