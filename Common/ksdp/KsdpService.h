// One configured service: its name, payload, mode, the datagram it sends and
// the request that carries it. Runs under "KSDPMAIN".
#pragma once

#include "KsdpTxData.h"
#include "ksdp_types.h"
#include "oswrap.h"

#include <cstdint>

struct KsdpComm;

struct KsdpService
{
    int32_t id;
    uint8_t mode;
    uint8_t sourceBits;
    uint8_t status;
    int32_t flagsPlace; // 0 while no datagram is built
    uint8_t explicitTarget;
    netc_addr target;
    uint8_t nameLength;
    uint8_t name[KSDP_NAME_MAX];
    uint16_t payloadLength;
    uint8_t payload[KSDP_PAYLOAD_MAX];
    uint8_t datagram[KSDP_DATAGRAM_MAX];
    uint32_t length;
    KsdpTxData request;
    uint32_t interval;
    T_OSW_TIMER timer;
    uint8_t started;

    bool searches() const { return (mode & KSDP_MODE_SEARCH) != 0; }
    bool answers() const { return (mode & KSDP_MODE_ANSWER) != 0; }
    bool hasName(const uint8_t* otherName, uint8_t otherLength) const;

    // Fills the record from a configuration and builds its datagram.
    int32_t applyProperty(const _T_KSDP_NETWORK_SETUP_PROPERTY& property);
    int32_t buildDatagram(const netc_addr& interfaceAddr, uint16_t port, const uint8_t* mac);
    // Starts the service on an open socket (join, first query).
    void runCommActive(KsdpComm& comm, uint8_t& send);
    // Queues the next query when the interval has run out.
    void runInterval(KsdpComm& comm, uint8_t& send);
    void restartTimer();
    int32_t getMulticastAddr(netc_addr& group) const;
    int32_t setStatus(uint8_t value);
    int32_t getStatus() const;
    // Clears the configuration, as a removal does.
    void refresh();
    void finalize();
};
