// Address comparisons of the discovery module.
#pragma once

#include "vsock_types.h"

// Equal families and, for IPv4, the 4 address bytes; for IPv6 the 16 bytes
// and the scope; for any other family the 16 bytes and the scope.
bool ksdp_addrEqual(const netc_addr& a, const netc_addr& b);
// Family, all 16 address bytes and scope zero.
bool ksdp_addrIsZero(const netc_addr& a);
