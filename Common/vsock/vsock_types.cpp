#include "vsock_types.h"

#include <cstddef>

const netc_addr netc_addr_any = {0, {0}, 0};

// The endpoint is exchanged as seven 32-bit words (receive ring, remote wire form).
static_assert(sizeof(netc_addr) == 24, "netc_addr layout");
static_assert(sizeof(netc_endpoint) == 28, "netc_endpoint layout");
static_assert(offsetof(netc_endpoint, addr) == 4, "netc_endpoint layout");
static_assert(sizeof(netc_sock_cb_prm) == 8, "netc_sock_cb_prm layout");
