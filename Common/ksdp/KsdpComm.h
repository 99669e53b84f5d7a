// The UDP socket of one network, with its receive and send state. Runs on
// "KSDPSVC" under "KSDPMAIN".
#pragma once

#include "KsdpCallbackDataSet.h"
#include "T_KSDP_LINE_RX_INFO.h"
#include "T_KSDP_LINE_TX_INFO.h"

#include <cstdint>

constexpr int32_t KSDP_SOCK_NONE = 0;
constexpr int32_t KSDP_SOCK_OPEN = 1;
constexpr int32_t KSDP_SOCK_FAILED = 2;
constexpr int32_t KSDP_LOCAL_ADDR_SCRATCH = 10;

struct KsdpComm
{
    int32_t sockId;
    KsdpCallbackPair* pair;
    uint16_t pairIndex;
    netc_addr interfaceAddr;
    netc_local_addr localAddrs[KSDP_LOCAL_ADDR_SCRATCH];
    T_KSDP_LINE_RX_INFO rx;
    T_KSDP_LINE_TX_INFO tx;
    int32_t sockState;

    bool initialize(uint16_t index, uint32_t queueCapacity);
    void finalize(KsdpCallbackDataSet* set);
    // Closes the socket, drops queued requests and clears the counters, so
    // that the next interval pass opens a new socket.
    void reset(KsdpCallbackDataSet* set);
    void connectCallbackPair(KsdpCallbackPair* callbackPair) { pair = callbackPair; }
    void setSockId(KsdpCallbackDataSet* set, int32_t id);
    // Opens the socket while none is open (and creation has not failed).
    void doInterval(KsdpCallbackDataSet* set, const netc_addr& iface, uint16_t port,
                    netc_sock_callback callback, uint8_t& receive, uint8_t& send);
    int32_t doReceive(KsdpCallbackDataSet* set, const netc_addr& iface, netc_endpoint& sender, uint8_t& flags,
                      _KSDP_HOST_INFO& host, uint8_t& more);
    int32_t doSend(KsdpCallbackDataSet* set, uint8_t& more);
    int32_t requestSend(KsdpTxData* request);
    int32_t requestSendWithSet(KsdpTxData* request, const netc_endpoint& destination, const uint8_t* data,
                               uint32_t length);
    int32_t addMulticast(const netc_addr& group);
    // Takes this socket's share of the socket-event work copy.
    void runSocketCallback(KsdpCallbackDataSet* set, uint8_t& receive, uint8_t& send);
};
