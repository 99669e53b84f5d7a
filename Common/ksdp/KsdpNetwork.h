// One local interface address and UDP port with its socket and services.
#pragma once

#include "KsdpList.h"
#include "KsdpService.h"
#include "vsock_types.h"

#include <cstdint>

struct KsdpComm;
struct KsdpCallbackDataSet;

constexpr uint32_t KSDP_SERVICES_PER_NETWORK = 4;

struct KsdpNetwork
{
    netc_addr interfaceAddr;
    uint16_t port;
    KsdpComm* comm;
    KsdpList<KsdpService> services;

    // Socket creation, starting of services, queries whose interval has run out.
    void runInterval(KsdpCallbackDataSet* set, netc_sock_callback callback, uint8_t& receive, uint8_t& send);
    KsdpService* searchServiceById(int32_t id) const;
    // KSDP_E_NOROOM when no service has the name; second may be null.
    int32_t searchServiceByName(const uint8_t* name, uint8_t nameLength, KsdpService** first,
                                KsdpService** second) const;
};
