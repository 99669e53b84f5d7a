/*
 * Drives the remote manager directly, without threads, through fake link read and write functions
 * and a test clock, so each test steps sending and receiving by hand. Globals hold the link's byte
 * queues, a write limit and counters that the handlers of a one-category command table bump for
 * answers, timeouts and server requests. The fixture rebuilds the manager before each test and
 * offers helpers to queue a request, run one send or receive pass, feed framed answers and count
 * queue lengths. The tests cover buffer shortage, garbage frames, answer matching, expiry, partial
 * writes, a manager without a link, server requests, reserved buffers and socket deletion.
 */
#include <gtest/gtest.h>

#include <new>

#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "RemotePacket.h"
#include "oswrap_test.h"
#include "vsock_remote_cmd.h"
#include "vsock_remote_manage.h"

using namespace remote_test;

namespace {

// The manager reads milliseconds from here through testClock, and tests move time forward by
// adding to it.
std::atomic<uint32_t> g_now{100000};
Bytes g_written; // what the manager wrote to the link
std::deque<uint8_t> g_incoming; // what the link will deliver
// At most this many bytes are taken per write call: 0 makes the link accept nothing, and 10 forces
// a partial write.
uint32_t g_writeLimit = UINT32_MAX;
int g_answers = 0;
int g_timeouts = 0;
int g_requests = 0;
// The int read from the first parameter of the last answer that ansCount handled.
int32_t g_lastResult = 0;

uint32_t testClock()
{
    return g_now.load();
}

// Copies up to room queued bytes into buffer and always reports success; received is 0 when
// nothing is waiting.
int32_t linkRead(int32_t, uint8_t* buffer, uint32_t room, uint32_t* received)
{
    uint32_t n = 0;
    while (n < room && !g_incoming.empty()) {
        buffer[n++] = g_incoming.front();
        g_incoming.pop_front();
    }
    *received = n;
    return 0;
}

// Appends at most g_writeLimit of the offered bytes to g_written and reports how many it took, so
// the manager must send the rest on a later pass.
int32_t linkWrite(int32_t, const uint8_t* bytes, uint32_t count, uint32_t* written)
{
    const uint32_t n = count < g_writeLimit ? count : g_writeLimit;
    g_written.insert(g_written.end(), bytes, bytes + n);
    *written = n;
    return 0;
}

// Answer handler: marks the receive finished and returns the answer's first parameter as an int.
// The manager stores that value as the requester's result, so an answer of be32(7) yields result
// 7.
int32_t ansCount(uint8_t*, const VSOCK_PARAM_VIEW* views, int32_t* state, void*, void*)
{
    ++g_answers;
    *state = VSOCK_CMD_RX_FINISHED;
    vsock_cmd_viewInt(&views[0], &g_lastResult);
    return g_lastResult;
}

int32_t tmoCount(VSOCK_CMD_DATA*, void*)
{
    ++g_timeouts;
    return 0;
}

// Parameter check for answers: at least one parameter that reads as an int. An answer with no
// parameter, or with a two-byte one, is refused and the request keeps waiting.
int32_t needInt(const VSOCK_PARAM_VIEW* views, uint32_t count)
{
    return count >= 1 && vsock_cmd_viewInt(&views[0], nullptr) == 0 ? 0 : VSOCK_ERR_PARAM;
}

// Server request handler: it builds the answer from the raw packet. It takes the sequence number
// from bytes 8 to 11, the kind from byte 12 with 0x80 set and the command from byte 14, adds a
// zero result and finalizes the answer onto the send queue.
int32_t reqAnswer(uint8_t* packet, const VSOCK_PARAM_VIEW*, VSOCK_CMD_DATA* answer, int32_t* state,
                  VSOCK_REMOTE_MANAGE*, VSOCK_CMD_QUEUE* sendQueue)
{
    ++g_requests;
    std::memcpy(&answer->seq, packet + 8, 4);
    answer->kind = static_cast<uint8_t>(packet[12] | 0x80);
    answer->command = packet[14];
    vsock_cmd_addParamInt(answer, 0);
    vsock_cmd_finalize(sendQueue, answer);
    *state = VSOCK_CMD_RX_FINISHED;
    return 0;
}

// Handler slots are request, answer, timeout and parameter check: hAnswer serves answers and
// expiry, while hRequest serves only incoming requests.
const VSOCK_CMD_HANDLER hAnswer = {nullptr, ansCount, tmoCount, needInt};
const VSOCK_CMD_HANDLER hRequest = {reqAnswer, nullptr, nullptr, nullptr};
// The table is indexed by command number, with one handler slot per kind. Going by the traffic
// below, command 9 uses the first slot (kind 1), command 11 the second (kind 2) and command 12 the
// third (server requests of kind 4).
const VSOCK_CMD_ENTRY kEntries[13] = {
    {0, nullptr, nullptr, nullptr},    {1, nullptr, nullptr, nullptr},  {2, nullptr, nullptr, nullptr},
    {3, nullptr, nullptr, nullptr},    {4, nullptr, nullptr, nullptr},  {5, nullptr, nullptr, nullptr},
    {6, nullptr, nullptr, nullptr},    {7, nullptr, nullptr, nullptr},  {8, nullptr, nullptr, nullptr},
    {9, &hAnswer, nullptr, nullptr},   {10, nullptr, nullptr, nullptr}, {11, nullptr, &hAnswer, nullptr},
    {12, nullptr, nullptr, &hRequest},
};
const VSOCK_CATEGORY kCategory = {kEntries, 13};

VSOCK_REMOTE_MANAGE g_m;

// Completion target handed to vsock_getTxCmdData: done becomes 1 and result takes the handler's
// return value when an answer is handled. A result still at 12345 means it was never written.
struct Requester
{
    std::atomic<uint8_t> done{0};
    int32_t result = 12345;
    VSOCK_CMD_DATA* buffer = nullptr;
};

class VsockRemoteManageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh manager and link for every case of this process.
        g_m.~VSOCK_REMOTE_MANAGE();
        // Pairs with the explicit destructor call above, so g_m is a live object again when the
        // next test or process exit destroys it.
        new (&g_m) VSOCK_REMOTE_MANAGE();
        g_now = 100000;
        g_written.clear();
        g_incoming.clear();
        g_writeLimit = UINT32_MAX;
        g_answers = 0;
        g_timeouts = 0;
        g_requests = 0;
        g_lastResult = 0;
        // From here on the manager reads time from g_now; TearDown restores the default clock.
        oswrap_testSetMsClock(testClock);
        VSOCK_REMOTE_INIT init{};
        init.lock = managerTestLock;
        init.read = linkRead;
        init.write = linkWrite;
        init.categories = &kCategory;
        init.categoryCount = 1;
        ASSERT_EQ(vsock_remoteManageInitialize(&g_m, &init), 0);
    }
    void TearDown() override { oswrap_testSetMsClock(nullptr); }

    // A shutdown request (index 10: kind 1, command 9) or a TCP receive
    // request (index 12: kind 2, command 11) for socket id, written out.
    static void send(Requester& r, uint32_t index = 10, int32_t socketId = 0)
    {
        // Passing done and result makes the manager complete this requester when the matching
        // answer is handled.
        r.buffer = vsock_getTxCmdData(&g_m, index, &r.done, &r.result);
        ASSERT_NE(r.buffer, nullptr);
        VSOCK_REQ_ARGS_HEAD head{socketId};
        // The socket id is placed at the start of the parameter union; the deletion test relies on
        // vsock_remoteManageDeleteRecvRequest matching on it.
        std::memcpy(vsock_getParamUnion(r.buffer), &head, sizeof head);
        ASSERT_EQ(vsock_remoteManageSetTxCmdData(&g_m, r.buffer), 0);
    }

    static uint32_t tx()
    {
        uint32_t wait = 0, blocked = 0;
        // Returns the wait flag, which stays 1 while written requests still await an answer or
        // expiry.
        EXPECT_EQ(vsock_remoteManageProcessTx(&g_m, 0, &wait, &blocked), 0);
        return wait;
    }

    static uint32_t rx(bool read = true)
    {
        uint32_t more = 0;
        // With read false the pass only works on data already held and does not call linkRead;
        // more is 1 when work is left for another pass.
        EXPECT_EQ(vsock_remoteManageProcessRx(&g_m, read ? 1u : 0u, &more), 0);
        return more;
    }

    static void feed(const Bytes& bytes) { g_incoming.insert(g_incoming.end(), bytes.begin(), bytes.end()); }

    // Frames an answer to r's request, reusing its sequence number and command. Passing 0x40 as
    // kindBits gives an acknowledgement instead, as the expiry test checks through
    // VSOCK_CMD_ACKED.
    static Bytes answerFrame(const Requester& r, std::vector<Bytes> params, uint8_t kindBits = 0x80)
    {
        Packet p;
        p.seq = r.buffer->seq;
        p.kind = static_cast<uint8_t>(r.buffer->kind | kindBits);
        p.command = r.buffer->command;
        p.params = std::move(params);
        return frame(buildPacket(p));
    }

    static uint32_t queueLength(VSOCK_CMD_QUEUE* q)
    {
        uint32_t n = 0;
        for (VSOCK_CMD_DATA* b = q->head; b != nullptr; b = b->next)
            ++n;
        return n;
    }
};

TEST_F(VsockRemoteManageTest, ThreeFramesInOneReadWithOneReceiveBuffer)
{
    Requester r[3];
    for (auto& q : r)
        send(q);
    EXPECT_EQ(tx(), 1u);
    std::vector<VSOCK_CMD_DATA*> held;
    // Takes all but one receive buffer, so three frames that arrive in one read can only be
    // handled one per pass.
    for (uint32_t i = 0; i + 1 < VSOCK_REMOTE_BUFFERS; ++i)
        held.push_back(vsock_cmdQueueTake(&g_m.freeRecv));
    for (int i = 0; i < 3; ++i)
        feed(answerFrame(r[i], {be32(i + 1)}));

    // The first pass handles one frame and reports more work, leaving r[1] and r[2] waiting.
    EXPECT_EQ(rx(), 1u);
    EXPECT_EQ(g_answers, 1);
    EXPECT_EQ(r[0].done.load(), 1);
    EXPECT_EQ(r[0].result, 1);
    EXPECT_EQ(r[1].done.load(), 0);
    // Passes without reading work through the bytes kept from the first read.
    rx(false);
    rx(false);
    rx(false);
    EXPECT_EQ(g_answers, 3);
    EXPECT_EQ(r[2].result, 3);
    EXPECT_EQ(tx(), 0u); // nothing waits any more
    for (VSOCK_CMD_DATA* b : held)
        vsock_cmdQueueAppend(&g_m.freeRecv, b);
}

TEST_F(VsockRemoteManageTest, BrokenFramesAreDroppedAndTheNextOneIsReceived)
{
    Requester r;
    send(r);
    tx();
    Bytes junk = {0xC0};
    junk.insert(junk.end(), 8300, 0x55); // longer than a frame may be
    junk.push_back(0xC1);
    feed(junk);
    feed({0xC0, 0xC1}); // empty frame
    feed({0xC0, 0xDB, 0x00, 0xC1}); // malformed escape
    // Eight bytes are shorter than the 16-byte packet header, so this frame fails parsing.
    feed(frame(Bytes{'V', 'S', 'O', 'X', 0, 0, 0, 0}));
    feed(answerFrame(r, {be32(7)}));
    // The loop is bounded: the junk may take several passes, but the valid answer must arrive
    // within five.
    for (int i = 0; i < 5 && !r.done.load(); ++i)
        rx();
    EXPECT_EQ(g_answers, 1);
    EXPECT_EQ(r.result, 7);
    EXPECT_GE(queueLength(&g_m.freeRecv), VSOCK_REMOTE_BUFFERS - 1); // at most one collects a frame
}

TEST_F(VsockRemoteManageTest, AnswersMatchOnlyTheirRequestAndOnlyOnce)
{
    Requester r;
    send(r);
    tx();
    Packet wrongSeq;
    // Three near misses, each differing from the request in just one field: sequence number,
    // command or kind.
    wrongSeq.seq = r.buffer->seq + 1;
    wrongSeq.kind = 0x81;
    wrongSeq.command = 9;
    wrongSeq.params = {be32(1)};
    Packet wrongCommand = wrongSeq;
    wrongCommand.seq = r.buffer->seq;
    wrongCommand.command = 11;
    Packet wrongKind = wrongCommand;
    wrongKind.command = 9;
    wrongKind.kind = 0x82;
    for (const Packet& p : {wrongSeq, wrongCommand, wrongKind})
        feed(frame(buildPacket(p)));
    rx();
    EXPECT_EQ(r.done.load(), 0);
    // Missing result: refused, the request keeps waiting.
    feed(answerFrame(r, {}));
    feed(answerFrame(r, {Bytes{1, 2}}));
    rx();
    EXPECT_EQ(r.done.load(), 0);
    EXPECT_EQ(g_answers, 0);
    // Only the first valid answer completes the request; the second finds no waiting request and
    // runs no handler.
    feed(answerFrame(r, {be32(-9)}));
    feed(answerFrame(r, {be32(-10)})); // a second answer finds nothing
    rx();
    EXPECT_EQ(r.done.load(), 1);
    EXPECT_EQ(r.result, -9);
    EXPECT_EQ(g_answers, 1);
    // The completed request's buffer is back in the free send pool.
    EXPECT_EQ(queueLength(&g_m.freeSend), VSOCK_REMOTE_BUFFERS);
}

TEST_F(VsockRemoteManageTest, WrittenRequestsExpireAcknowledgedOrNot)
{
    Requester silent, acked, answered;
    send(silent);
    send(acked);
    send(answered);
    tx();
    // Acknowledgements arrive 1000 ms after writing, yet an acknowledged request still expires
    // like a silent one.
    g_now += 1000;
    feed(answerFrame(acked, {}, 0x40));
    feed(answerFrame(answered, {}, 0x40));
    rx();
    EXPECT_EQ(acked.buffer->state, VSOCK_CMD_ACKED);
    g_now += 3999; // 4999 ms after writing
    EXPECT_EQ(tx(), 1u);
    EXPECT_EQ(g_timeouts, 0);
    feed(answerFrame(answered, {be32(5)}));
    rx();
    EXPECT_EQ(answered.done.load(), 1);
    // At 5000 ms after writing, both unanswered requests expire. tmoCount does not set done, so
    // their requesters stay incomplete, and a further pass times nothing out again.
    g_now += 1;
    EXPECT_EQ(tx(), 0u);
    EXPECT_EQ(g_timeouts, 2);
    EXPECT_EQ(silent.done.load(), 0);
    EXPECT_EQ(acked.done.load(), 0);
    tx();
    EXPECT_EQ(g_timeouts, 2);
    EXPECT_EQ(queueLength(&g_m.freeSend), VSOCK_REMOTE_BUFFERS);
}

TEST_F(VsockRemoteManageTest, FrameNeverCompletelyWrittenIsAbandoned)
{
    g_writeLimit = 10;
    Requester r;
    send(r);
    tx();
    // The first pass wrote 10 bytes of the frame; with the limit at 0, the next pass adds nothing.
    g_writeLimit = 0;
    tx();
    EXPECT_EQ(g_written.size(), 10u);
    // After 5000 ms the half-written frame is dropped, its timeout handler runs and its buffer
    // returns to the pool.
    g_now += 5000;
    tx();
    EXPECT_EQ(g_timeouts, 1);
    EXPECT_EQ(queueLength(&g_m.freeSend), VSOCK_REMOTE_BUFFERS);
    g_writeLimit = UINT32_MAX;
}

TEST_F(VsockRemoteManageTest, DefaultLinkRefusesBytesAndKeepsTheQueue)
{
    ASSERT_EQ(vsock_remoteManageReinitialize(&g_m), 0);
    static VSOCK_REMOTE_MANAGE plain;
    VSOCK_REMOTE_INIT init{};
    init.lock = managerTestLock;
    // plain gets only a lock: no read, no write and no categories.
    ASSERT_EQ(vsock_remoteManageInitialize(&plain, &init), 0);
    VSOCK_CMD_DATA* b = vsock_getTxCmdData(&plain, 0, nullptr, nullptr);
    ASSERT_EQ(vsock_remoteManageSetTxCmdData(&plain, b), 0);
    uint32_t wait = 9, blocked = 0;
    // Without a link writer the pass fails with VSOCK_ERR_STATE and reports blocked, but keeps the
    // buffer as the current frame.
    EXPECT_EQ(vsock_remoteManageProcessTx(&plain, 0, &wait, &blocked), VSOCK_ERR_STATE);
    EXPECT_EQ(blocked, 1u);
    EXPECT_EQ(plain.tx.current, b); // still being written
    uint32_t more = 7;
    // Receiving without a reader succeeds and overwrites more's initial 7 with 0.
    EXPECT_EQ(vsock_remoteManageProcessRx(&plain, 1, &more), 0);
    EXPECT_EQ(more, 0u);
    EXPECT_EQ(vsock_remoteManageProcessTx(nullptr, 0, &wait, &blocked), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_remoteManageInitialize(nullptr, &init), VSOCK_ERR_PARAM);
}

TEST_F(VsockRemoteManageTest, ServerRequestIsAcknowledgedAndAnsweredWhenBuffersAllow)
{
    std::vector<VSOCK_CMD_DATA*> held;
    // Empties the free send pool so the acknowledgement for the incoming request has no buffer.
    while (VSOCK_CMD_DATA* b = vsock_cmdQueueTake(&g_m.freeSend))
        held.push_back(b);
    Packet req;
    req.seq = 900;
    req.kind = 4;
    req.command = 12;
    req.params = {be32(1)};
    feed(frame(buildPacket(req)));
    EXPECT_EQ(rx(), 1u); // no buffer for the acknowledgement: waits
    EXPECT_EQ(g_requests, 0);
    for (VSOCK_CMD_DATA* b : held)
        vsock_cmdQueueAppend(&g_m.freeSend, b);
    // Once the buffers are back, a pass without reading handles the held request.
    EXPECT_EQ(rx(false), 0u);
    EXPECT_EQ(g_requests, 1);
    tx();
    // Acknowledgement, then answer, both with the request's number.
    std::vector<Packet> out;
    VSOCK_SLIP_RX acc;
    uint8_t body[256];
    vsock_slip_rx_init(&acc, body, sizeof body);
    // Splits the written stream back into frames. addData returns 2 when a whole frame is
    // collected, which is then decoded in place and parsed, and consumed advances the offset in
    // every case.
    for (size_t off = 0; off < g_written.size();) {
        uint32_t consumed = 0, len = 0;
        if (vsock_slip_rx_addData(&acc, g_written.data() + off, static_cast<uint32_t>(g_written.size() - off),
                                  &consumed, &len) == 2) {
            const int32_t n = vsock_slip_decode(body, len, body, len);
            Packet p;
            ASSERT_TRUE(parsePacket(Bytes(body, body + n), &p));
            out.push_back(p);
            vsock_slip_rx_init(&acc, body, sizeof body);
        }
        off += consumed;
    }
    ASSERT_EQ(out.size(), 2u);
    // The acknowledgement is the request's kind 4 with 0x40 set, and the answer is kind 4 with
    // 0x80 set.
    EXPECT_EQ(out[0].kind, 0x44);
    EXPECT_TRUE(out[0].params.empty());
    EXPECT_EQ(out[1].kind, 0x84);
    EXPECT_EQ(out[0].seq, 900u);
    EXPECT_EQ(out[1].seq, 900u);
    EXPECT_EQ(queueLength(&g_m.freeSend), VSOCK_REMOTE_BUFFERS);
}

// Server requests arriving faster than their acknowledgements and answers
// are written must not take the buffers client calls need.
TEST_F(VsockRemoteManageTest, ServerTrafficLeavesClientCallsTheirShareOfTheSendBuffers)
{
    g_writeLimit = 0; // the link takes nothing: acknowledgements and answers stay queued
    g_written.clear();
    // Twice the pool size, so unanswered server traffic alone could use up every send buffer.
    const int requests = 2 * static_cast<int>(VSOCK_REMOTE_BUFFERS);
    for (int i = 0; i < requests; ++i) {
        Packet req;
        req.seq = 2000 + static_cast<uint32_t>(i);
        req.kind = 4;
        req.command = 12;
        req.params = {be32(1)};
        feed(frame(buildPacket(req)));
    }
    const int before = g_requests;
    // Ten passes read all the requests while nothing gets written, so acknowledgements and answers
    // pile up.
    for (int pass = 0; pass < 10; ++pass) {
        rx();
        tx();
    }
    // Each reserved client buffer must still be obtainable; they are released untouched so later
    // passes can use them.
    std::vector<Requester> calls(VSOCK_REMOTE_CLIENT_RESERVE);
    for (Requester& r : calls) {
        r.buffer = vsock_getTxCmdData(&g_m, 10, &r.done, &r.result);
        EXPECT_NE(r.buffer, nullptr) << "client call starved by server traffic";
    }
    for (Requester& r : calls) {
        if (r.buffer != nullptr)
            vsock_remoteManageReleaseTxCmdData(&g_m, r.buffer);
    }

    // Once the link takes bytes again every request is acknowledged and answered.
    g_writeLimit = UINT32_MAX;
    // Gives up to 200 passes for every request to be handled now that writes succeed; the final tx
    // flushes what the last pass queued.
    for (int pass = 0; pass < 200 && g_requests - before < requests; ++pass) {
        rx();
        tx();
    }
    tx();
    EXPECT_EQ(g_requests - before, requests);
    EXPECT_EQ(queueLength(&g_m.freeSend), VSOCK_REMOTE_BUFFERS);
    g_written.clear();
}

TEST_F(VsockRemoteManageTest, SocketDeletionDropsItsReceiveRequestsAndWithdrawnRequestersStayUntouched)
{
    Requester sent3, queued3, other, shutdown3;
    // sent3 and other are receive requests (index 12) for sockets 3 and 4, and shutdown3 is a
    // shutdown for socket 3. All three are written before queued3 is queued.
    send(sent3, 12, 3);
    send(other, 12, 4);
    send(shutdown3, 10, 3);
    tx();
    send(queued3, 12, 3);
    // Deleting socket 3's receive requests removes queued3 from the send queue and sent3 from the
    // answer queue, leaving other and shutdown3 waiting.
    EXPECT_EQ(vsock_remoteManageDeleteRecvRequest(&g_m, 3), 0);
    EXPECT_EQ(queueLength(&g_m.send), 0u);
    EXPECT_EQ(queueLength(&g_m.answer), 2u);
    feed(answerFrame(sent3, {be32(1)})); // matches nothing any more
    rx();
    EXPECT_EQ(sent3.done.load(), 0);

    // A requester that gave up is not completed by a late answer.
    vsock_remoteManageWithdrawRequest(&g_m, other.buffer, &other.done);
    feed(answerFrame(other, {be32(2)}));
    rx();
    EXPECT_EQ(other.done.load(), 0);
    EXPECT_EQ(other.result, 12345);
    EXPECT_EQ(g_answers, 1);
    EXPECT_EQ(queueLength(&g_m.answer), 1u);
}

} // namespace
