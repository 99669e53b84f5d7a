// Listing the addresses of one local interface (vsock_wrapGetLocalAddr).
#include "vsock_wrap.h"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <new>
#include <vector>

namespace {

bool isUp(const ifaddrs* entry)
{
    return (entry->ifa_flags & IFF_UP) != 0;
}

bool isLoopback(const ifaddrs* entry)
{
    return (entry->ifa_flags & IFF_LOOPBACK) != 0;
}

bool hasFamily(const ifaddrs* entry, int family)
{
    return entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == family;
}

// Index 0: the first loopback interface that is up; n >= 1: the n-th distinct
// name among the interfaces that are up and not loopback.
int32_t chooseInterface(const ifaddrs* list, int32_t index, const char** name)
{
    *name = nullptr;
    // Index 0 takes the first entry that is up and loopback, whatever its address family; with
    // none, the result is VSOCK_ERR_NOT_OPEN.
    if (index == 0) {
        for (const ifaddrs* e = list; e != nullptr; e = e->ifa_next) {
            if (isUp(e) && isLoopback(e)) {
                *name = e->ifa_name;
                return VSOCK_OK;
            }
        }
        return VSOCK_ERR_NOT_OPEN;
    }
    // getifaddrs yields one entry per address, so one interface can appear several times. names
    // keeps each qualifying name once, so index counts interfaces, not addresses. Example: eth0
    // (IPv4), eth0 (IPv6), wlan0 gives eth0 as index 1 and wlan0 as index 2.
    std::vector<const char*> names;
    try {
        names.reserve(16);
        for (const ifaddrs* e = list; e != nullptr; e = e->ifa_next) {
            if (!isUp(e) || isLoopback(e) || e->ifa_name == nullptr)
                continue;
            bool known = false;
            for (const char* n : names)
                known = known || std::strcmp(n, e->ifa_name) == 0;
            if (known)
                continue;
            // Growth in steps of 16 happens inside the try, so a failed allocation arrives as
            // bad_alloc and becomes VSOCK_ERR_FAIL instead of escaping.
            if (names.size() == names.capacity())
                names.reserve(names.size() + 16);
            names.push_back(e->ifa_name);
            // Returns as soon as the index-th distinct name is found; an index beyond the number
            // of interfaces falls through to VSOCK_ERR_NOT_OPEN.
            if (static_cast<int32_t>(names.size()) == index) {
                *name = e->ifa_name;
                return VSOCK_OK;
            }
        }
    } catch (const std::bad_alloc&) {
        return VSOCK_ERR_FAIL;
    }
    return VSOCK_ERR_NOT_OPEN;
}

// Counts the leading one bits of a 16-byte mask. Each whole 0xFF byte adds 8; the first other byte
// adds its leading ones and ends the scan. Example: ff ff ff c0 followed by zeros gives 24 + 2 =
// 26.
uint32_t prefixLength(const uint8_t* mask)
{
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        if (mask[i] == 0xFF) {
            bits += 8;
            continue;
        }
        for (uint8_t b = mask[i]; b & 0x80; b = static_cast<uint8_t>(b << 1))
            ++bits;
        break;
    }
    return bits;
}

// Tests for fe80::/10: the first byte is 0xFE and the top two bits of the second byte are 10.
bool isLinkLocal(const uint8_t* address)
{
    return address[0] == 0xFE && (address[1] & 0xC0) == 0x80;
}

} // namespace

int32_t vsock_wrapGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records, int32_t count)
{
    // family 0 asks for both families. All IPv4 records are written first, then IPv6 records,
    // until count is reached.
    if (index < 0 || (family != 0 && family != NETC_FAMILY_IPV4 && family != NETC_FAMILY_IPV6) ||
        records == nullptr || count <= 0)
        return VSOCK_ERR_PARAM;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) < 0)
        return VSOCK_ERR_FAIL;
    const char* name = nullptr;
    int32_t rc = chooseInterface(list, index, &name);
    int32_t written = 0;
    // IPv4 records carry the raw four netmask bytes in mask, whereas IPv6 records below carry a
    // prefix length.
    if (rc == VSOCK_OK && (family == 0 || family == NETC_FAMILY_IPV4)) {
        for (const ifaddrs* e = list; e != nullptr && written < count; e = e->ifa_next) {
            if (std::strcmp(e->ifa_name, name) != 0 || !isUp(e) || !hasFamily(e, AF_INET))
                continue;
            netc_local_addr& r = records[written++];
            std::memset(&r, 0, sizeof(r));
            r.addr.family = NETC_FAMILY_IPV4;
            std::memcpy(r.addr.addr, &reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr, 4);
            if (e->ifa_netmask != nullptr)
                std::memcpy(&r.mask, &reinterpret_cast<const sockaddr_in*>(e->ifa_netmask)->sin_addr, 4);
        }
    }
    if (rc == VSOCK_OK && (family == 0 || family == NETC_FAMILY_IPV6)) {
        for (const ifaddrs* e = list; e != nullptr && written < count; e = e->ifa_next) {
            if (std::strcmp(e->ifa_name, name) != 0 || !isUp(e) || !hasFamily(e, AF_INET6))
                continue;
            const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(e->ifa_addr);
            netc_local_addr& r = records[written++];
            std::memset(&r, 0, sizeof(r));
            r.addr.family = NETC_FAMILY_IPV6;
            std::memcpy(r.addr.addr, &sin6->sin6_addr, 16);
            // The scope id is kept only for link-local addresses, which need it to name their
            // interface; every other address gets scope 0.
            r.addr.scope = isLinkLocal(r.addr.addr) ? sin6->sin6_scope_id : 0;
            if (e->ifa_netmask != nullptr)
                r.mask =
                    prefixLength(reinterpret_cast<const sockaddr_in6*>(e->ifa_netmask)->sin6_addr.s6_addr);
        }
    }
    // name points into list, so it is only used before this free. The free runs on every path
    // after getifaddrs succeeds.
    freeifaddrs(list);
    // On success the result is the number of records written. This can be 0 when the chosen
    // interface has no address of the requested family.
    return rc == VSOCK_OK ? written : rc;
}
