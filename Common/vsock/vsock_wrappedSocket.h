// Wrapped socket API: the host back end of the socket layer. Requests are
// recorded in the socket manager and carried out by the socket task "VSOCK";
// outcomes arrive through the socket's callback, on "VSOCK", with the manager
// lock held (a callback must only record what happened).
#ifndef VSOCK_WRAPPEDSOCKET_H
#define VSOCK_WRAPPEDSOCKET_H

#include "vsock_addrText.h"
#include "vsock_sockManage.h"
#include "vsock_types.h"

// Module states.
constexpr int32_t VSOCK_MODULE_STOPPED = 0;
constexpr int32_t VSOCK_MODULE_STARTING = 1;
constexpr int32_t VSOCK_MODULE_READY = 2;

typedef void (*vsock_state_callback)(int32_t state);

int32_t vsock_wrappedSocketInitModule(void);
int32_t vsock_wrappedSocketEndModule(void);
int32_t vsock_wrappedSocketSetStateCallback(vsock_state_callback callback);
int32_t vsock_wrappedSocketGetSocketManage(vsock_sock_manage** manager);

// Socket id (0..63) or a code.
int32_t vsock_wrappedSocketCreateSock(const netc_sock_create* request, const netc_sock_opt* option);
int32_t vsock_wrappedSocketDeleteSock(int32_t id);
int32_t vsock_wrappedSocketSetSockOption(int32_t id, const netc_sock_opt* option);
// Reports only whether the socket is active; the record is not filled.
int32_t vsock_wrappedSocketGetSockOption(int32_t id, netc_sock_opt* option);
int32_t vsock_wrappedSocketGetSockStatus(int32_t id, int32_t* status = nullptr);
int32_t vsock_wrappedSocketShutdown(int32_t id, int32_t kind);
int32_t vsock_wrappedSocketAbort(int32_t id);
int32_t vsock_wrappedSocketRecvUdpWithBuf(int32_t id, void* first = nullptr, void* second = nullptr,
                                          void* third = nullptr);

// TCP requests: VSOCK_PENDING (outcome by callback), VSOCK_ERR_TIMEOUT when
// the same caller repeats a request whose time-out has passed, or a code.
// Data and buffers stay the caller's and must remain valid until the event.
int32_t vsock_wrappedSocketAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_wrappedSocketConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_wrappedSocketSendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs);
int32_t vsock_wrappedSocketRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs);

// One pending datagram per socket; the data must remain valid until event 4.
int32_t vsock_wrappedSocketSendUdp(int32_t id, const void* data, int32_t length,
                                   const netc_endpoint* destination, int32_t timeoutMs);
// Length of the oldest waiting datagram, VSOCK_NO_DATA, VSOCK_ERR_BUFFER (it stays waiting), or a code.
int32_t vsock_wrappedSocketRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source);

int32_t vsock_wrappedSocketGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records,
                                        int32_t count);
int32_t vsock_wrappedSocketAddMulticastAddr(int32_t index, const netc_addr* group);
int32_t vsock_wrappedSocketDelMulticastAddr(int32_t index, const netc_addr* group);

// Nothing to do on the host: 0 when ready.
int32_t vsock_wrappedSocketSetLocalAddr(int32_t index, const netc_local_addr* address);
int32_t vsock_wrappedSocketGetDnsServAddr(int32_t first, netc_addr* records, int32_t count);
int32_t vsock_wrappedSocketSetDnsServAddr(const netc_addr* records, int32_t count);
int32_t vsock_wrappedSocketGetDefaultGwAddr(int32_t first, netc_addr* address);
int32_t vsock_wrappedSocketSetDefaultGwAddr(const netc_addr* address);
int32_t vsock_wrappedSocketRslvHostAddr(int32_t first, const char* name, netc_addr* address, int32_t last);

#endif
