/*
 * Compares and zero-tests netc_addr values. Only the family decides how many address bytes take
 * part in a comparison.
 */
#include "KsdpAddr.h"

#include <cstring>

bool ksdp_addrEqual(const netc_addr& a, const netc_addr& b)
{
    if (a.family != b.family)
        return false;
    // For IPv4 the scope and bytes 4..15 are ignored, so leftover bytes past the four address
    // bytes do not affect equality.
    if (a.family == NETC_FAMILY_IPV4)
        return std::memcmp(a.addr, b.addr, 4) == 0;
    return std::memcmp(a.addr, b.addr, 16) == 0 && a.scope == b.scope;
}

bool ksdp_addrIsZero(const netc_addr& a)
{
    // Family and scope must both be zero, and so must every byte of addr, including the bytes an
    // IPv4 address does not use.
    if (a.family != 0 || a.scope != 0)
        return false;
    for (uint8_t b : a.addr) {
        if (b != 0)
            return false;
    }
    return true;
}
