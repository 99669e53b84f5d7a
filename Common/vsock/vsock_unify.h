// Unify layer: the socket operations once more, under vsock_unify names,
// each routed to the host back end (wrapped socket API) or to the remote
// client back end. Unify socket ids are 0..199; a socket is created on the
// host when that succeeds and on the remote back end otherwise. Back-end
// callbacks reach the user through trampolines that translate ids.
#pragma once

#include "vsock_types.h"

constexpr int32_t VSOCK_UNIFY_SOCKET_COUNT = 200;
constexpr int32_t VSOCK_UNIFY_IF_COUNT = 16;
constexpr int32_t VSOCK_UNIFY_IF_UNITS = 8;

// Back ends.
constexpr int32_t VSOCK_UNIFY_NONE = 0;
constexpr int32_t VSOCK_UNIFY_HOST = 1;
constexpr int32_t VSOCK_UNIFY_REMOTE = 2;

struct VSOCK_UNIFY_SOCKET
{
    int32_t hostId; // -1 when none
    int32_t remoteId; // -1 when none
    netc_sock_callback callback;
    int32_t state; // free, being created, in use, delivering events held back during creation
};

struct VSOCK_UNIFY_IF
{
    int32_t backEnd; // VSOCK_UNIFY_NONE, _HOST or _REMOTE
    uint16_t index; // back-end interface index, 0xFFFF when none
    netc_local_addr units[VSOCK_UNIFY_IF_UNITS];
};

int32_t vsock_unifyInitModule(void);
int32_t vsock_unifyEndModule(void);
int32_t vsock_unifySetStateCallback(void* callback);
// Names the back end and back-end interface behind a unify interface index.
int32_t vsock_unifySetInterface(int32_t index, int32_t backEnd, uint16_t backEndIndex);
// Events of sockets being created that were dropped because their holding was
// full, since the program started (each is also logged).
uint32_t vsock_unifyHeldEventsDropped(void);

int32_t vsock_unifyCreateSock(const netc_sock_create* request, const netc_sock_opt* option);
int32_t vsock_unifyDeleteSock(int32_t id);
int32_t vsock_unifySetSockOption(int32_t id, const netc_sock_opt* option);
int32_t vsock_unifyGetSockOption(int32_t id, netc_sock_opt* option);
int32_t vsock_unifyGetSockStatus(int32_t id, int32_t* status = nullptr);
int32_t vsock_unifyAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_unifyConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_unifyShutdown(int32_t id, int32_t kind);
int32_t vsock_unifyAbort(int32_t id);
int32_t vsock_unifySendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs);
int32_t vsock_unifyRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs);
int32_t vsock_unifySendUdp(int32_t id, const void* data, int32_t length, const netc_endpoint* destination,
                           int32_t timeoutMs);
int32_t vsock_unifyRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source);
int32_t vsock_unifyRecvUdpWithBuf(int32_t id, void* first = nullptr, void* second = nullptr,
                                  void* third = nullptr);

int32_t vsock_unifyGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records, int32_t count);
int32_t vsock_unifySetLocalAddr(int32_t index, const netc_local_addr* address);
int32_t vsock_unifyAddMulticastAddr(int32_t index, const netc_addr* group);
int32_t vsock_unifyDelMulticastAddr(int32_t index, const netc_addr* group);
int32_t vsock_unifyGetDnsServAddr(int32_t first, netc_addr* records, int32_t count);
int32_t vsock_unifySetDnsServAddr(const netc_addr* records, int32_t count);
int32_t vsock_unifyGetDefaultGwAddr(int32_t first, netc_addr* address);
int32_t vsock_unifySetDefaultGwAddr(const netc_addr* address);
int32_t vsock_unifyRslvHostAddr(int32_t first, const char* name, netc_addr* address, int32_t last);
