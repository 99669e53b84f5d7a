/*
 * Sends a socket's queued requests one at a time with a small state machine. IDLE moves to SEND
 * when the queue has a head. SEND issues the UDP send and either waits in WAIT for the socket
 * layer or goes straight to DONE. DONE takes the head out, marks it idle and returns to IDLE.
 */
#include "T_KSDP_LINE_TX_INFO.h"

#include "ksdp_status.h"
#include "vsock_wrappedSocket.h"

namespace {
// Each immediate send takes three changes (IDLE, SEND, DONE), so one call finishes about 33
// requests before it reports more.
constexpr int kMaxChanges = 100;
}

int32_t T_KSDP_LINE_TX_INFO::action(int32_t socketId, uint8_t& more)
{
    more = 0;
    for (int i = 0; i < kMaxChanges; ++i) {
        const int32_t before = state;
        switch (state) {
        case KSDP_TXS_IDLE:
            if (queue.head() != nullptr)
                state = KSDP_TXS_SEND;
            break;
        case KSDP_TXS_SEND: {
            state = KSDP_TXS_WAIT;
            KsdpTxData* r = queue.head();
            const int32_t rc =
                r == nullptr ? VSOCK_ERR_PARAM
                             : vsock_wrappedSocketSendUdp(socketId, r->data, static_cast<int32_t>(r->length),
                                                          &r->destination, -1);
            // VSOCK_PENDING leaves the head request in the queue while in WAIT.
            if (rc != VSOCK_PENDING) {
                result = rc;
                state = KSDP_TXS_DONE;
            }
            break;
        }
        case KSDP_TXS_WAIT:
            break; // the socket-event pass moves it on
        case KSDP_TXS_DONE: {
            // On a parameter error the head stays queued and the state stays DONE, so the caller
            // must reset the socket. Any other result is dropped with its request.
            if (result == VSOCK_ERR_PARAM)
                return KSDP_E_SOCKET;
            KsdpTxData* r = queue.takeHead();
            if (r != nullptr)
                r->state = KSDP_TX_IDLE;
            state = KSDP_TXS_IDLE;
            break;
        }
        default:
            state = KSDP_TXS_IDLE;
            break;
        }
        // The loop ends as soon as one step changes nothing, e.g. IDLE with an empty queue, or
        // WAIT.
        if (state == before)
            return KSDP_E_OK;
    }
    more = 1;
    return KSDP_E_OK;
}

// Every request leaves the queue idle, so its owner can queue it again.
void T_KSDP_LINE_TX_INFO::dropAll()
{
    while (KsdpTxData* r = queue.takeHead())
        r->state = KSDP_TX_IDLE;
}
