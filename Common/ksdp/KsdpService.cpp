/*
 * Turns one service's configuration into an encoded datagram and the send request that carries it,
 * and schedules that request on the network's socket. applyProperty copies the configuration,
 * picks the target and calls buildDatagram. runCommActive runs once per start to join a multicast
 * group and queue the first query, then runInterval queues further queries when the timer runs
 * out. setStatus patches the built datagram in place, and refresh clears the record when the
 * service is removed.
 */
#include "KsdpService.h"

#include "KsdpAddr.h"
#include "KsdpComm.h"
#include "KsdpDatagram.h"
#include "ksdp_status.h"

#include <cstring>

bool KsdpService::hasName(const uint8_t* otherName, uint8_t otherLength) const
{
    // A zero-length name never matches, so an unnamed service is never found by name.
    return nameLength != 0 && nameLength == otherLength && std::memcmp(name, otherName, nameLength) == 0;
}

int32_t KsdpService::applyProperty(const _T_KSDP_NETWORK_SETUP_PROPERTY& p)
{
    nameLength = p.nameLength;
    std::memset(name, 0, sizeof(name));
    if (p.nameLength > 0)
        std::memcpy(name, p.name, p.nameLength);
    payloadLength = p.payloadLength;
    std::memset(payload, 0, sizeof(payload));
    if (p.payloadLength > 0)
        std::memcpy(payload, p.payload, p.payloadLength);
    mode = p.mode;
    if (!ksdp_addrIsZero(p.target)) {
        explicitTarget = 1;
        target = p.target;
    } else {
        // Directed broadcast of the interface's IPv4 subnet.
        explicitTarget = 0;
        target = p.interfaceAddr;
        for (int i = 0; i < 4; ++i)
            target.addr[i] = static_cast<uint8_t>(p.interfaceAddr.addr[i] | ~p.netmask.addr[i]);
    }
    // Only a searching service takes the interval; for an answer-only service the field keeps its
    // current value.
    if (searches())
        interval = p.interval;
    return buildDatagram(p.interfaceAddr, p.port, p.mac);
}

int32_t KsdpService::buildDatagram(const netc_addr& interfaceAddr, uint16_t port, const uint8_t* mac)
{
    // The sum is taken in 32 bits, so the size check cannot wrap. An oversized service fails with
    // KSDP_E_NORES before the datagram buffer is touched.
    if (static_cast<uint32_t>(nameLength) + payloadLength + KSDP_FIXED_BYTES > KSDP_DATAGRAM_MAX)
        return KSDP_E_NORES;
    // Source bits go into bits 4 to 6 and the status into the low nibble, e.g. sourceBits 2 and
    // status 1 give 0x21 before the answer flag is added for a service that does not search.
    uint8_t flags = static_cast<uint8_t>(((sourceBits & 0x07) << 4) | (status & 0x0F));
    if (!searches())
        flags |= KSDP_FLAG_ANSWER;
    uint32_t built = 0;
    const int32_t rc = ksdp_encodeDatagram(datagram, sizeof(datagram), flags, interfaceAddr, mac, name,
                                           nameLength, payload, payloadLength, &built);
    if (rc != KSDP_E_OK)
        return rc;
    // A nonzero flagsPlace marks the datagram as built; setStatus and getStatus refuse while it is
    // 0.
    flagsPlace = static_cast<int32_t>(KSDP_POS_FLAGS);
    length = built;
    // A request still in a queue (in flight) keeps its state until sent.
    if (request.state != KSDP_TX_QUEUED)
        request.state = KSDP_TX_IDLE;
    std::memset(&request.destination, 0, sizeof(request.destination));
    request.destination.port = port;
    request.destination.addr = target;
    request.data = datagram;
    request.length = built;
    return KSDP_E_OK;
}

void KsdpService::runCommActive(KsdpComm& comm, uint8_t& send)
{
    // started stays set until refresh or finalize clears it, so this start work runs once per
    // configuration.
    if (started)
        return;
    netc_addr group;
    // getMulticastAddr yields a group only when an explicit target was configured and the mode is
    // not plain search.
    if (answers() && getMulticastAddr(group) == KSDP_E_OK)
        comm.addMulticast(group);
    if (searches() && request.state == KSDP_TX_IDLE) {
        comm.requestSend(&request);
        restartTimer();
        send = 1;
    }
    started = 1;
}

void KsdpService::runInterval(KsdpComm& comm, uint8_t& send)
{
    // A query that is still queued is not queued again, which keeps each request in the queue at
    // most once.
    if (!searches() || request.state != KSDP_TX_IDLE)
        return;
    if (oswrap_svcCheckOneshotTimerMs(&timer) != OSW_R_EXPIRED)
        return;
    comm.requestSend(&request);
    restartTimer();
    send = 1;
}

void KsdpService::restartTimer()
{
    oswrap_svcStartOneshotTimerMs(&timer, interval);
}

int32_t KsdpService::getMulticastAddr(netc_addr& group) const
{
    if (mode == KSDP_MODE_SEARCH || !explicitTarget)
        return KSDP_E_NOROOM;
    group = target;
    return KSDP_E_OK;
}

int32_t KsdpService::setStatus(uint8_t value)
{
    // The value must fit the low nibble. Only that nibble of the built flags byte changes, e.g.
    // 0x25 with value 1 becomes 0x21.
    if (value > 15 || flagsPlace == 0)
        return KSDP_E_PAR;
    status = value;
    datagram[flagsPlace] = static_cast<uint8_t>((datagram[flagsPlace] & 0xF0) | value);
    return KSDP_E_OK;
}

int32_t KsdpService::getStatus() const
{
    return flagsPlace == 0 ? KSDP_E_PAR : status;
}

void KsdpService::refresh()
{
    // The id, name and payload bytes and the request are kept; only the lengths and settings are
    // reset and the timer is stopped.
    mode = 0;
    sourceBits = 0;
    status = 0;
    flagsPlace = 0;
    explicitTarget = 0;
    std::memset(&target, 0, sizeof(target));
    nameLength = 0;
    payloadLength = 0;
    length = 0;
    interval = 0;
    started = 0;
    oswrap_svcStopTimerMs(&timer);
}

void KsdpService::finalize()
{
    id = -1;
    started = 0;
}
