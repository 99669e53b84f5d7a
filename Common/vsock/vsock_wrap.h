// Host socket wrapper: the 32 wrap slots that own the host's BSD sockets, the
// individual non-blocking socket calls with errno mapped to the layer's codes,
// and the poll primitives of the socket task with its wake socket.
//
// Callers: the socket manager and the socket task. The slot table is not
// locked here: every call except vsock_socketApiWrapperSetEvent runs under the
// socket manager's lock or on the socket task (the poll set belongs to the
// socket task alone). vsock_socketApiWrapperSetEvent may be called from any
// thread at any time and never blocks.
#ifndef VSOCK_WRAP_H
#define VSOCK_WRAP_H

#include "vsock_types.h"

struct vsock_sock_manage;

constexpr int32_t VSOCK_WRAP_SLOT_COUNT = 32;

typedef struct vsock_wrap_slot
{
    int32_t inUse; // 1 while taken
    int32_t sock; // host descriptor, -1 when none
    struct vsock_sock_manage* owner; // manager record of the owning element
    int32_t ownerIndex; // owning element, -1 when none
    netc_addr local; // given at creation; source address of UDP sends
} vsock_wrap_slot;

// Event triple exchanged with the socket manager: POLLIN, POLLOUT, POLLPRI.
typedef struct vsock_event
{
    uint8_t readable;
    uint8_t writable;
    uint8_t exceptional;
} vsock_event;

int32_t vsock_wrap_startup(void);
int32_t vsock_wrap_cleanup(void);

int32_t vsock_wrapCreateSock(int32_t* slot, const netc_sock_create* request, const netc_sock_opt* option);
int32_t vsock_wrapDeleteSock(int32_t slot);
int32_t vsock_wrapAccept(int32_t listenSlot, netc_endpoint* peer, int32_t* newSlot);
int32_t vsock_wrapConnect(int32_t slot, const netc_endpoint* peer);
int32_t vsock_wrapGetConnectResult(int32_t slot);
int32_t vsock_wrapSendTcp(int32_t slot, const void* data, int32_t length, int32_t* sent);
int32_t vsock_wrapRecvTcp(int32_t slot, void* buffer, int32_t size, int32_t* received);
// Bytes sent (not negative) or a code.
int32_t vsock_wrapSendUdp(int32_t slot, const void* data, int32_t length, const netc_endpoint* destination);
// A datagram longer than size is dropped by the host; it is reported as
// VSOCK_ERR_RESOURCE rather than handed on cut short.
int32_t vsock_wrapRecvUdp(int32_t slot, void* buffer, int32_t size, netc_endpoint* source, int32_t* length);
int32_t vsock_wrap_shutdown(int32_t slot, int32_t kind);
int32_t vsock_wrapAddMulticast(int32_t slot, const netc_addr* local, const netc_addr* group);
int32_t vsock_wrapDelMulticast(int32_t slot, const netc_addr* local, const netc_addr* group);
// Records written, or a code. Index 0 is the loopback interface, n >= 1 the
// n-th interface that is up and not loopback.
int32_t vsock_wrapGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records, int32_t count);
int32_t vsock_wrapSetOwnerSocketInfo(int32_t slot, struct vsock_sock_manage* manager, int32_t index);
int32_t vsock_wrapGetOwnerSocketInfo(int32_t slot, struct vsock_sock_manage** manager, int32_t* index);

// Event loop primitives, socket task only (SetEvent from anywhere).
int32_t vsock_socketApiWrapperResetWaitEvent(int32_t* flag);
int32_t vsock_socketApiWrapperAddWaitEvent(int32_t slot, const vsock_event* events);
int32_t vsock_socketApiWrapperWaitEvent(int32_t timeoutMs);
int32_t vsock_socketApiWrapperGetEvent(int32_t slot, vsock_event* events);
int32_t vsock_socketApiWrapperSetEvent(void);

// Read-only view of a slot (tests, diagnostics); null for an index outside 0..31.
const vsock_wrap_slot* vsock_wrapGetSlot(int32_t slot);

// Conversion between endpoints and host socket addresses. Returns the address
// length (16, 28, or 128 zero bytes for another family).
uint32_t vsock_wrapToSockaddr(const netc_endpoint* endpoint, void* storage128);
// Leaves the endpoint untouched for a family other than IPv4 and IPv6.
void vsock_wrapFromSockaddr(const void* sockaddr, netc_endpoint* endpoint);

#endif
