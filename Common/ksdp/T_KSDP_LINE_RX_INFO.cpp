#include "T_KSDP_LINE_RX_INFO.h"

#include "KsdpAddr.h"
#include "ksdp_status.h"
#include "vsock_wrappedSocket.h"

#include <arpa/inet.h>
#include <cstring>

void T_KSDP_LINE_RX_INFO::reset()
{
    pending = 0;
    length = 0;
}

int32_t T_KSDP_LINE_RX_INFO::action(int32_t socketId, const netc_addr& interfaceAddr, netc_endpoint& sender,
                                    uint8_t& flags, _KSDP_HOST_INFO& host, uint8_t& more)
{
    more = 0;
    std::memset(&host, 0, sizeof(host));
    if (length != 0 || pending == 0)
        return KSDP_E_OK;
    const int32_t rc = vsock_wrappedSocketRecvUdp(socketId, buffer, sizeof(buffer), &sender);
    if (rc < 0) {
        std::memset(&sender, 0, sizeof(sender));
        pending = 0;
        // VSOCK_ERR_BUFFER: a datagram above 1480 bytes blocks the ring; only
        // a new socket gets past it.
        return rc == VSOCK_NO_DATA ? KSDP_E_OK : KSDP_E_SOCKET;
    }
    --pending;
    length = static_cast<uint32_t>(rc);
    if (length != 0) {
        netc_addr from = sender.addr;
        from.scope = ntohl(from.scope); // endpoints hold the scope in network order
        if (ksdp_addrEqual(from, interfaceAddr)) {
            std::memset(&sender, 0, sizeof(sender)); // our own datagram, looped back
        } else if (ksdp_decodeDatagram(buffer, length, &host, &flags, &layout) == KSDP_DGRAM_ACCEPTED) {
            host.interfaceAddr = interfaceAddr;
            host.sender = from;
        }
    }
    length = 0;
    if (pending != 0)
        more = 1;
    return KSDP_E_OK;
}
