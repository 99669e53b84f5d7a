// Receive state of one socket: datagrams signalled and not yet read, and the
// buffer of the one under examination.
#pragma once

#include "KsdpDatagram.h"
#include "ksdp_types.h"

#include <cstdint>

struct T_KSDP_LINE_RX_INFO
{
    uint32_t pending; // signalled by the socket layer, not yet read
    uint32_t length; // of the datagram under examination; 0 when none
    uint8_t buffer[KSDP_DATAGRAM_MAX];
    KsdpDatagramLayout layout;

    void reset();
    // Examines at most one datagram of the socket. Clears the sender for the
    // module's own datagrams and on a read error; KSDP_E_SOCKET when the
    // socket must be reset (a read error, or a datagram longer than 1480 bytes).
    int32_t action(int32_t socketId, const netc_addr& interfaceAddr, netc_endpoint& sender, uint8_t& flags,
                   _KSDP_HOST_INFO& host, uint8_t& more);
};
