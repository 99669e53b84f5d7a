// The passes of the "KSDPSVC" task over the module record.
#include "T_KSDP_MANAGE.h"

#include "KsdpAddr.h"
#include "ksdp_status.h"

#include <cstring>

// Called by the socket layer without taking the main lock. It hands the event to the callback set
// and always reports 0.
int32_t T_KSDP_MANAGE::funcSocketCallback(int32_t sockId, netc_sock_cb_prm* prm)
{
    ksdp_manage().callbackSet.callback(sockId, prm);
    return 0;
}

void T_KSDP_MANAGE::runSetup(uint8_t& interval)
{
    interval = 1;
    lockMain();
    // After a clear, every used socket is reset and every host goes back to the free list. The
    // state then returns to attached, which allows a new configuration.
    if (state == KSDP_STATE_CLEARED) {
        for (KsdpComm* c : commsUsed)
            c->reset(&callbackSet);
        // Forgotten without telling the subscribers: the services are gone.
        while (KsdpLocalHost* h = hostsActive.takeHead()) {
            h->initialize();
            hostsFree.append(h);
        }
        state = KSDP_STATE_ATTACHED;
    }
    unlockMain();
}

void T_KSDP_MANAGE::runInterval(uint8_t& receive, uint8_t& send, uint8_t& notify)
{
    lockMain();
    for (KsdpNetwork* n : networksUsed)
        n->runInterval(&callbackSet, &T_KSDP_MANAGE::funcSocketCallback, receive, send);
    unlockMain();
    // Services and host expiry run under two separate holds of the lock, so other lock users can
    // run between them.
    lockMain();
    for (KsdpLocalHost* h : hostsActive) {
        if (h->runTimeoutProcess())
            notify = 1;
    }
    unlockMain();
}

void T_KSDP_MANAGE::runSocketCallback(uint8_t& receive, uint8_t& send)
{
    lockMain();
    // The set's copy step runs before any comm reads the set in this pass.
    callbackSet.copyWorks();
    for (KsdpComm* c : commsUsed)
        c->runSocketCallback(&callbackSet, receive, send);
    unlockMain();
}

int32_t T_KSDP_MANAGE::runReceive(uint8_t& more, uint8_t& send, uint8_t& notify)
{
    int32_t rc = KSDP_E_OK;
    lockMain();
    for (KsdpNetwork* n : networksUsed) {
        // A network without a socket marks the result KSDP_E_SOCKET, but the other networks are
        // still read. rc holds the result of the last network handled.
        if (n->comm == nullptr || n->comm->sockId < 0) {
            rc = KSDP_E_SOCKET;
            continue;
        }
        uint8_t netMore = 0;
        rc = n->comm->doReceive(&callbackSet, n->interfaceAddr, rxSender, rxFlags, rxHost, netMore);
        if (netMore)
            more = 1;
        if (ksdp_addrIsZero(rxSender.addr))
            continue; // nothing read, or our own datagram
        receiveOne(*n, send, notify);
        // The sender is cleared so the next network, or the next pass, does not see this datagram
        // again.
        std::memset(&rxSender.addr, 0, sizeof(rxSender.addr));
    }
    unlockMain();
    return rc;
}

void T_KSDP_MANAGE::receiveOne(KsdpNetwork& network, uint8_t& send, uint8_t& notify)
{
    // A rejected datagram left rxHost zero: N = 0 matches no service.
    KsdpService* first = nullptr;
    KsdpService* second = nullptr;
    if (network.searchServiceByName(rxHost.name, rxHost.nameLength, &first, &second) != KSDP_E_OK)
        return;
    const bool answer = (rxFlags & KSDP_FLAG_ANSWER) != 0;
    KsdpService* service = nullptr;
    // An answer goes to a searching service, and a query goes to an answering one. first is
    // checked before second.
    if (answer)
        service = first->searches() ? first : (second != nullptr && second->searches() ? second : nullptr);
    else
        service = first->answers() ? first : (second != nullptr && second->answers() ? second : nullptr);
    if (service == nullptr)
        return;

    KsdpLocalHost* host = nullptr;
    for (KsdpLocalHost* h : hostsActive) {
        if (h->compare(rxHost)) {
            host = h;
            break;
        }
    }
    if (host != nullptr) {
        if (host->updateHost(rxHost))
            notify = 1;
    } else {
        host = hostsFree.takeHead();
        // With every host record in use, a new host is ignored until one expires.
        if (host == nullptr)
            return; // all in use: ignored until one expires
        host->setHost(rxHost);
        hostsActive.append(host);
        notify = 1;
    }
    // Only queries are answered, only by an answer-only service (not one in both mode), and only
    // while the host's reply request is idle. The reply goes to the sender with the service's
    // datagram.
    if (!answer && service->mode == KSDP_MODE_ANSWER && host->reply.state == KSDP_TX_IDLE &&
        network.comm->requestSendWithSet(&host->reply, rxSender, service->datagram, service->length) ==
            KSDP_E_OK)
        send = 1;
}

int32_t T_KSDP_MANAGE::runSend(uint8_t& more)
{
    int32_t rc = KSDP_E_OK;
    lockMain();
    for (KsdpComm* c : commsUsed) {
        uint8_t commMore = 0;
        // The results of all comms are combined bitwise.
        rc |= c->doSend(&callbackSet, commMore);
        if (commMore)
            more = 1;
    }
    unlockMain();
    return rc;
}

void T_KSDP_MANAGE::notifyUpdateHostInfo()
{
    lockMain();
    // After ksdp_clear the hosts are dropped without a word: a report here,
    // after the caller has emptied its own lists, would outlive the clear.
    if (state == KSDP_STATE_CLEARED) {
        unlockMain();
        return;
    }
    for (uint32_t i = 0; i < hostsActive.count();) {
        KsdpLocalHost* h = hostsActive.at(i);
        // callback returns true for a host that is no longer alive. i advances only when the host
        // stays in the list.
        if (h->callback(subscribers)) {
            hostsActive.remove(h);
            // A reply still queued points at this record: leave it to the queue.
            if (h->reply.state == KSDP_TX_IDLE)
                h->initialize();
            else
                h->alive = 0;
            hostsFree.append(h);
        } else {
            ++i;
        }
    }
    unlockMain();
}
