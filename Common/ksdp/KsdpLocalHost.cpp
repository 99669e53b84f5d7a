/*
 * Tracks one discovered host: its last received record, a one-shot expiry timer, an alive flag and
 * a mark meaning the subscribers have not been told of the latest change. setHost and updateHost
 * record arrivals and restart the timer. runTimeoutProcess turns an expiry into a loss, and
 * callback reports each marked change once to every subscriber and then clears the mark.
 */
#include "KsdpLocalHost.h"

#include "KsdpAddr.h"

#include <cstring>

void KsdpLocalHost::initialize()
{
    std::memset(&info, 0, sizeof(info));
    std::memset(&timer, 0, sizeof(timer));
    mark = 0;
    alive = 0;
    std::memset(&reply, 0, sizeof(reply));
}

void KsdpLocalHost::setHost(const _KSDP_HOST_INFO& received)
{
    info = received;
    mark = 1;
    alive = 1;
    // Every arrival restarts the timer for KSDP_HOST_EXPIRY_MS, so the host expires only after
    // that long without a datagram.
    oswrap_svcStartOneshotTimerMs(&timer, KSDP_HOST_EXPIRY_MS);
}

bool KsdpLocalHost::runTimeoutProcess()
{
    // Reports an expiry only once: alive drops to 0, so later calls return false until the host is
    // seen again.
    if (!alive || oswrap_svcCheckOneshotTimerMs(&timer) != OSW_R_EXPIRED)
        return false;
    alive = 0;
    mark = 1;
    return true;
}

bool KsdpLocalHost::compare(const _KSDP_HOST_INFO& other) const
{
    // Identity test: kind, address, sender, interface and name. MAC, status and payload may differ
    // and still match the same host.
    return info.kind == other.kind && ksdp_addrEqual(info.address, other.address) &&
           ksdp_addrEqual(info.sender, other.sender) &&
           ksdp_addrEqual(info.interfaceAddr, other.interfaceAddr) && info.nameLength == other.nameLength &&
           std::memcmp(info.name, other.name, info.nameLength) == 0;
}

bool KsdpLocalHost::updateHost(const _KSDP_HOST_INFO& r)
{
    // Clamping the compared length keeps the payload memcmp within the payload limit even when
    // payloadLength is larger. The length fields themselves are still compared.
    const uint32_t m = r.payloadLength <= KSDP_PAYLOAD_MAX ? r.payloadLength : KSDP_PAYLOAD_MAX;
    const bool same = info.kind == r.kind && info.reserved == r.reserved && info.status == r.status &&
                      ksdp_addrEqual(info.address, r.address) && std::memcmp(info.mac, r.mac, 6) == 0 &&
                      info.nameLength == r.nameLength && std::memcmp(info.name, r.name, r.nameLength) == 0 &&
                      info.payloadLength == r.payloadLength && std::memcmp(info.payload, r.payload, m) == 0 &&
                      ksdp_addrEqual(info.interfaceAddr, r.interfaceAddr) &&
                      ksdp_addrEqual(info.sender, r.sender);
    if (!same) {
        info = r;
        mark = 1;
    }
    if (!alive) {
        alive = 1;
        mark = 1;
    }
    oswrap_svcStartOneshotTimerMs(&timer, KSDP_HOST_EXPIRY_MS);
    // Returns the mark, which can be left set by an earlier change that callback has not yet
    // reported.
    return mark != 0;
}

bool KsdpLocalHost::callback(const KsdpList<KsdpObserver>& subscribers)
{
    if (!mark)
        return false;
    for (KsdpObserver* o : subscribers) {
        if (o->callback != nullptr)
            o->callback(&info, alive);
    }
    // The mark is cleared even when there are no subscribers. A true result means the change just
    // reported was the host's loss.
    mark = 0;
    return !alive;
}

void KsdpLocalHost::initialCallback(KSDP_HOST_CALLBACK function) const
{
    // A new subscriber hears only about a live host, and it is told with alive 1.
    if (alive && function != nullptr)
        function(&info, 1);
}
