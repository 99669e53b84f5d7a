/*
 * Drives one UDP socket through its life. doInterval opens the socket. runSocketCallback takes the
 * event counts from the pair's work copy and raises the receive and send flags. doReceive and
 * doSend then let rx and tx act on the socket. Any failing action calls reset, which closes the
 * socket so the next doInterval opens a new one. The pair set by connectCallbackPair receives the
 * socket id under the data set's lock.
 */
#include "KsdpComm.h"

#include "KsdpAddr.h"
#include "ksdp_status.h"
#include "vsock_wrappedSocket.h"

#include <cstring>

bool KsdpComm::initialize(uint16_t index, uint32_t queueCapacity)
{
    sockId = -1;
    // pair stays null until connectCallbackPair, and until then setSockId updates only sockId.
    pair = nullptr;
    pairIndex = index;
    std::memset(&interfaceAddr, 0, sizeof(interfaceAddr));
    std::memset(localAddrs, 0, sizeof(localAddrs));
    rx.reset();
    tx.state = KSDP_TXS_IDLE;
    tx.result = 0;
    sockState = KSDP_SOCK_NONE;
    // The result is that of the queue's initialize: false when its storage cannot be reserved.
    return tx.queue.initialize(queueCapacity);
}

void KsdpComm::finalize(KsdpCallbackDataSet* set)
{
    reset(set);
    // tx.state becomes -1, a value other than the KSDP_TXS_IDLE that reset has just stored.
    tx.state = -1;
    tx.queue.finalize();
    sockState = KSDP_SOCK_NONE;
}

void KsdpComm::reset(KsdpCallbackDataSet* set)
{
    if (sockId >= 0) {
        vsock_wrappedSocketDeleteSock(sockId);
        sockId = -1;
    }
    // Clearing the pair's live id to -1 makes later socket callbacks for the closed id match no
    // pair.
    setSockId(set, -1);
    rx.reset();
    tx.state = KSDP_TXS_IDLE;
    tx.dropAll();
    // Back to KSDP_SOCK_NONE, including after KSDP_SOCK_FAILED, so doInterval tries to create the
    // socket again.
    sockState = KSDP_SOCK_NONE;
}

void KsdpComm::setSockId(KsdpCallbackDataSet* set, int32_t id)
{
    sockId = id;
    if (pair == nullptr)
        return;
    // With a null set the pair is updated without taking the semaphore.
    if (set != nullptr)
        set->lock();
    pair->setSockId(id);
    if (set != nullptr)
        set->unlock();
}

void KsdpComm::doInterval(KsdpCallbackDataSet* set, const netc_addr& iface, uint16_t port,
                          netc_sock_callback callback, uint8_t& receive, uint8_t& send)
{
    // A failed creation leaves the state at KSDP_SOCK_FAILED, so no retry happens until reset or
    // initialize clears it.
    if (sockState != KSDP_SOCK_NONE)
        return;
    netc_sock_create request{};
    request.protocol = NETC_PROTO_UDP;
    request.port = port;
    request.local = iface;
    netc_sock_opt option{};
    option.flags = NETC_SOCK_OPT_CALLBACK;
    option.callback = callback;
    const int32_t id = vsock_wrappedSocketCreateSock(&request, &option);
    if (id < 0) {
        sockState = KSDP_SOCK_FAILED; // silent until the services are removed
        return;
    }
    setSockId(set, id);
    interfaceAddr = iface;
    sockState = KSDP_SOCK_OPEN;
    // Both flags are raised so the caller runs a receive pass and a send pass on the new socket.
    receive = 1;
    send = 1;
}

int32_t KsdpComm::doReceive(KsdpCallbackDataSet* set, const netc_addr& iface, netc_endpoint& sender,
                            uint8_t& flags, _KSDP_HOST_INFO& host, uint8_t& more)
{
    more = 0;
    if (sockId < 0) {
        // Without a socket the host record is zeroed, so the caller never reads stale data.
        std::memset(&host, 0, sizeof(host));
        return KSDP_E_SOCKET;
    }
    const int32_t rc = rx.action(sockId, iface, sender, flags, host, more);
    if (rc < 0)
        reset(set);
    return rc;
}

int32_t KsdpComm::doSend(KsdpCallbackDataSet* set, uint8_t& more)
{
    more = 0;
    if (sockId < 0)
        return KSDP_E_SOCKET;
    const int32_t rc = tx.action(sockId, more);
    if (rc < 0)
        reset(set);
    return rc;
}

int32_t KsdpComm::requestSend(KsdpTxData* request)
{
    // Rejects a null request, a request that is not idle (which includes one already queued) and a
    // full queue.
    if (request == nullptr || request->state != KSDP_TX_IDLE || tx.queue.count() >= tx.queue.capacity())
        return KSDP_E_NOROOM;
    request->state = KSDP_TX_QUEUED;
    tx.queue.append(request);
    return KSDP_E_OK;
}

int32_t KsdpComm::requestSendWithSet(KsdpTxData* request, const netc_endpoint& destination,
                                     const uint8_t* data, uint32_t length)
{
    // The same checks are made before any field is written, so a rejected request keeps its
    // earlier destination and data.
    if (request == nullptr || request->state != KSDP_TX_IDLE || tx.queue.count() >= tx.queue.capacity())
        return KSDP_E_NOROOM;
    request->destination = destination;
    request->data = data;
    request->length = length;
    return requestSend(request);
}

int32_t KsdpComm::addMulticast(const netc_addr& group)
{
    // Walks interface indexes until vsock_wrappedSocketGetLocalAddr returns 0 or less, and fails
    // with KSDP_E_PAR when no interface lists interfaceAddr. The group is joined on the first
    // index whose address list contains interfaceAddr.
    for (int32_t index = 0;; ++index) {
        const int32_t n =
            vsock_wrappedSocketGetLocalAddr(index, interfaceAddr.family, localAddrs, KSDP_LOCAL_ADDR_SCRATCH);
        if (n <= 0)
            return KSDP_E_PAR;
        // At most KSDP_LOCAL_ADDR_SCRATCH entries are examined, even when n reports more.
        for (int32_t i = 0; i < n && i < KSDP_LOCAL_ADDR_SCRATCH; ++i) {
            if (ksdp_addrEqual(localAddrs[i].addr, interfaceAddr))
                return vsock_wrappedSocketAddMulticastAddr(index, &group) < 0 ? KSDP_E_SOCKET : KSDP_E_OK;
        }
    }
}

void KsdpComm::runSocketCallback(KsdpCallbackDataSet* set, uint8_t& receive, uint8_t& send)
{
    (void)set;
    // The work copy must belong to the current socket. Counters from a socket that has since been
    // closed or replaced are ignored.
    if (sockId < 0 || pair == nullptr || pair->work.sockId != sockId)
        return;
    if (pair->work.recvCount > 0) {
        // Receives are added to rx.pending, so several callbacks between two copies all count. For
        // example, 2 pending plus a copied recvCount of 3 gives 5.
        rx.pending += pair->work.recvCount;
        receive = 1;
    }
    if ((pair->work.events & KSDP_EVENT_SENT) != 0) {
        tx.result = pair->work.sendResult;
        tx.state = KSDP_TXS_DONE;
        send = 1;
    }
}
