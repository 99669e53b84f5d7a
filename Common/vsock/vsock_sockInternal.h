// Internal helpers shared by the socket manager's source files.
#ifndef VSOCK_SOCKINTERNAL_H
#define VSOCK_SOCKINTERNAL_H

#include "vsock_sockManage.h"

// Clears every field from the kind onwards (kind none, all requests idle).
void vsock_sock_clearFromKind(vsock_sock_elem* element);
// Compare-and-swap of the state from `from` to reserved.
bool vsock_sock_reserve(vsock_sock_elem* element, int32_t from);

// The same caller asks again for its outstanding send: the bytes sent once it
// has finished, VSOCK_ERR_TIMEOUT (request dropped) once its time-out has
// passed, else VSOCK_PENDING.
int32_t vsock_sock_repeatSend(vsock_sock_elem* element, int32_t timeoutMs);

// A send request ends: reported (state finished meanwhile) with status, then idle.
void vsock_sock_finishSend(vsock_sock_manage* manager, int32_t id, vsock_sock_elem* element, int32_t event,
                           int32_t status);

// Receive ring: VSOCK_OK, or VSOCK_ERR_RESOURCE when the datagram does not fit.
// Why a datagram of that length cannot be stored now: both are reported as
// VSOCK_ERR_RESOURCE, and the put logs which one occurred.
enum class vsock_ring_refusal { none, full, too_large };
vsock_ring_refusal vsock_ring_check(const vsock_sock_elem* element, int32_t length);
int32_t vsock_ring_put(vsock_sock_elem* element, const netc_endpoint* source, const void* data,
                       int32_t length);
// Length, VSOCK_NO_DATA, or VSOCK_ERR_BUFFER (the datagram stays first).
int32_t vsock_ring_get(vsock_sock_elem* element, void* buffer, int32_t size, netc_endpoint* source);
// Free words of the ring.
int32_t vsock_ring_free(const vsock_sock_elem* element);

// Handlers and close of the host back end (run with the manager lock held).
int32_t vsock_host_udpReadable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_udpWritable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_serverReadable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_connectionReadable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_connectionWritable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_clientWritable(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_clientExceptional(vsock_sock_manage* manager, int32_t id);
int32_t vsock_host_close(vsock_sock_manage* manager, int32_t id, int32_t forced);
// Deletes the manager lock "VSWSINT"; the next use of the manager makes it
// anew. Only while no thread can take it (the layer stopped).
void vsock_host_deleteManageLock(void);
// TCP part of the close: reports the outstanding requests; VSOCK_ERR_STATE
// for a server that still has open connections (nothing closed then).
int32_t vsock_host_closeTcpCheck(vsock_sock_manage* manager, int32_t id);
void vsock_host_closeTcpReport(vsock_sock_manage* manager, int32_t id);

#endif
