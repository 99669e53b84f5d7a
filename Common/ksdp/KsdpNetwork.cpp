/*
 * Runs one network's socket and services on each pass of the task, and finds a network's services
 * by id or by name. runInterval first lets the socket (KsdpComm) do its own interval work and only
 * touches the services once that socket reports KSDP_SOCK_OPEN.
 */
#include "KsdpNetwork.h"

#include "KsdpComm.h"
#include "ksdp_status.h"

void KsdpNetwork::runInterval(KsdpCallbackDataSet* set, netc_sock_callback callback, uint8_t& receive,
                              uint8_t& send)
{
    if (comm == nullptr)
        return;
    comm->doInterval(set, interfaceAddr, port, callback, receive, send);
    if (comm->sockState != KSDP_SOCK_OPEN)
        return;
    // runCommActive runs for every service before any runInterval, so a service's multicast join
    // and first query come before its interval check.
    for (KsdpService* s : services)
        s->runCommActive(*comm, send);
    for (KsdpService* s : services)
        s->runInterval(*comm, send);
}

KsdpService* KsdpNetwork::searchServiceById(int32_t id) const
{
    for (KsdpService* s : services) {
        if (s->id == id)
            return s;
    }
    return nullptr;
}

int32_t KsdpNetwork::searchServiceByName(const uint8_t* name, uint8_t nameLength, KsdpService** first,
                                         KsdpService** second) const
{
    *first = nullptr;
    *second = nullptr;
    for (KsdpService* s : services) {
        if (!s->hasName(name, nameLength))
            continue;
        if (*first == nullptr) {
            *first = s;
        } else {
            *second = s;
            // The search stops at the second match, so a third service with the same name is never
            // reported.
            break;
        }
    }
    return *first == nullptr ? KSDP_E_NOROOM : KSDP_E_OK;
}
