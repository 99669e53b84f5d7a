// Shared records and status codes of the socket layer (both back ends and the
// unify layer). Plain C-style records: they are copied byte-wise, converted to
// network form by the remote back end and compared field by field.
#ifndef VSOCK_TYPES_H
#define VSOCK_TYPES_H

#include <cstdint>

// Status codes. Negative values are failures, except the two outcomes
// VSOCK_PENDING (accepted, the outcome follows by callback) and VSOCK_NO_DATA.
constexpr int32_t VSOCK_OK = 0;
constexpr int32_t VSOCK_ERR_HOST = static_cast<int32_t>(0xFACE0000u); // host failure, poll failed
constexpr int32_t VSOCK_ERR_PARAM = static_cast<int32_t>(0xFACE0001u); // bad argument
constexpr int32_t VSOCK_ERR_NOT_OPEN = static_cast<int32_t>(0xFACE0002u); // socket not open / deleted
constexpr int32_t VSOCK_ERR_STATE = static_cast<int32_t>(0xFACE0003u); // not possible now
constexpr int32_t VSOCK_ERR_RESOURCE =
    static_cast<int32_t>(0xFACE0004u); // no element, slot, memory, ring space
constexpr int32_t VSOCK_PENDING = static_cast<int32_t>(0xFACE0005u); // accepted; would block; in progress
constexpr int32_t VSOCK_ERR_TIMEOUT = static_cast<int32_t>(0xFACE0006u);
constexpr int32_t VSOCK_ERR_BUFFER = static_cast<int32_t>(0xFACE0007u); // caller's buffer below datagram size
constexpr int32_t VSOCK_NO_DATA = static_cast<int32_t>(0xFACE0008u); // no datagram waiting
// Text that does not fit or parse (vsock_ntop, vsock_pton); unreadable interface list.
constexpr int32_t VSOCK_ERR_FAIL = static_cast<int32_t>(0x80000000u);

// Address families as the records hold them.
constexpr int32_t NETC_FAMILY_NONE = 0;
constexpr int32_t NETC_FAMILY_IPV4 = 4;
constexpr int32_t NETC_FAMILY_IPV6 = 6;

// Network address. Address bytes in network order; IPv4 uses the first four
// and leaves the other twelve 0. Equal when all three fields are equal.
typedef struct netc_addr
{
    int32_t family; // 4, 6, or 0 in an empty record
    uint8_t addr[16];
    uint32_t scope; // IPv6 scope (interface) id, host order; 0 for IPv4
} netc_addr;

extern const netc_addr netc_addr_any; // all zero

// Endpoint: port and address. Layout: port, 16 reserved bits, family, 16
// address bytes, scope (28 bytes, seven 32-bit words).
typedef struct netc_endpoint
{
    uint16_t port; // host order
    uint16_t reserved; // 0
    netc_addr addr; // addr.scope is held in network order here
} netc_endpoint;

// Protocols of a socket-create request.
constexpr int32_t NETC_PROTO_UDP = 0;
constexpr int32_t NETC_PROTO_TCP_SERVER = 1; // bound and listening
constexpr int32_t NETC_PROTO_TCP_CLIENT = 2;

typedef struct netc_sock_create
{
    int32_t protocol; // NETC_PROTO_*
    uint16_t port; // local port, host order (UDP: 0 = not bound)
    uint16_t reserved;
    netc_addr local; // local address; UDP sends use it as source address
    uint32_t option; // kept with the socket, not interpreted
} netc_sock_create;

// Callback events.
constexpr int32_t NETC_EVENT_ACCEPT = 0; // status: id of the accepted connection, or a code
constexpr int32_t NETC_EVENT_CONNECT = 1; // status: 0 connected, or a code
constexpr int32_t NETC_EVENT_TCP_SENT = 2; // status: bytes sent, or a code
constexpr int32_t NETC_EVENT_TCP_RECV = 3; // status: bytes received (0 = peer closed), or a code
constexpr int32_t NETC_EVENT_UDP_SENT = 4; // status: bytes sent, or a code
constexpr int32_t NETC_EVENT_UDP_RECV = 5; // status: datagram length, or a code

typedef struct netc_sock_cb_prm
{
    int32_t event;
    int32_t status;
} netc_sock_cb_prm;

typedef int32_t (*netc_sock_callback)(int32_t id, netc_sock_cb_prm* prm);

constexpr uint64_t NETC_SOCK_OPT_CALLBACK = 0x40; // flag: callback is valid (required)

typedef struct netc_sock_opt
{
    uint64_t flags; // NETC_SOCK_OPT_CALLBACK must be set
    uint64_t second; // kept, not interpreted
    netc_sock_callback callback;
} netc_sock_opt;

// One local interface address.
typedef struct netc_local_addr
{
    netc_addr addr;
    uint32_t mask; // IPv4: netmask bytes in network order; IPv6: prefix length
} netc_local_addr;

// Number of socket ids of a socket manager (0..63).
constexpr int32_t VSOCK_SOCKET_COUNT = 64;

#endif
