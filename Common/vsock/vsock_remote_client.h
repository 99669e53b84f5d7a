// Remote socket client: the socket operations of the remote back end. Each
// takes the same arguments and gives the same status codes as the host back
// end's operation of the same name, but sends a command to a remote socket
// server over a byte link and, for most operations, waits up to 10000 ms for
// its answer. Answers are handled by the client task "VSRCMAIN", which must
// run before the module is started.
#pragma once

#include "vsock_remote_types.h"
#include "vsock_sockManage.h"
#include "vsock_types.h"

// Module states.
constexpr int32_t VSOCK_REMOTE_STOPPED = 0;
constexpr int32_t VSOCK_REMOTE_RESTARTING = 1;
constexpr int32_t VSOCK_REMOTE_READY = 2;
constexpr int32_t VSOCK_REMOTE_RESTART_FAILED = 3;

// Client task flag bits.
constexpr uint32_t VSOCK_REMOTE_TFL_RX_READY = 0x20000;
constexpr uint32_t VSOCK_REMOTE_TFL_TX_REQUEST = 0x40000;
constexpr uint32_t VSOCK_REMOTE_TFL_MASK = 0x1E0000;
// How long a waiting operation waits for its answer.
constexpr uint32_t VSOCK_REMOTE_WAIT_MS = 10000;

// Link of vsock_remoteClientInitModule2; the first two members are not used.
struct VSOCK_REMOTE_LINK
{
    void* reserved1;
    void* reserved2;
    VSOCK_READ_FN read;
    VSOCK_WRITE_FN write;
};

// Module.
int32_t vsock_remoteClientInitModule(void);
int32_t vsock_remoteClientInitModule2(const VSOCK_REMOTE_LINK* link);
int32_t vsock_remoteClientReinitModule(void);
void vsock_remoteClientEndModule(void);
int32_t vsock_remoteClientSetStateCallback(void* callback);
int32_t vsock_remoteClientGetModuleState(void);
int32_t vsock_remoteClientGetRemoteManage(int32_t index, VSOCK_REMOTE_MANAGE** manager);
int32_t vsock_remoteClientGetCatTable(int32_t index, const VSOCK_CATEGORY** table, uint16_t* count);
int32_t vsock_remoteClientGetSocketManage(vsock_sock_manage** record);
// Lock function of the client's socket manager record (lock id 0 only).
int32_t vsock_remoteClientSocketLock(uint16_t lockId, uint16_t take);
// Reserved for a server's record; none exists here.
int32_t vsock_remoteServerSocketLock(uint16_t lockId, uint16_t take);

// Client task "VSRCMAIN".
int32_t vsock_remoteClientTaskStartup(void);
int32_t vsock_remoteClientTaskSetRxReady(void);
int32_t vsock_remoteClientTaskSetTxRequest(void);

// State-callback store shared with the host back end; nothing calls it.
int32_t _module_setStateCallback(void* callback);
void* _module_getStateCallback(void);

// Sockets (local ids 0..63).
int32_t vsock_remoteClientCreateSock(const netc_sock_create* request, const netc_sock_opt* option);
int32_t vsock_remoteClientDeleteSock(int32_t id);
int32_t vsock_remoteClientReleaseSock(int32_t id);
int32_t vsock_remoteClientSetSockOption(int32_t id, const netc_sock_opt* option);
int32_t vsock_remoteClientGetSockOption(int32_t id, netc_sock_opt* option);
int32_t vsock_remoteClientGetSockStatus(int32_t id, int32_t* status = nullptr);
int32_t vsock_remoteClientAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_remoteClientConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs);
int32_t vsock_remoteClientShutdown(int32_t id, int32_t kind);
int32_t vsock_remoteClientAbort(int32_t id);
int32_t vsock_remoteClientSendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs);
int32_t vsock_remoteClientRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs);
int32_t vsock_remoteClientSendUdp(int32_t id, const void* data, int32_t length,
                                  const netc_endpoint* destination, int32_t timeoutMs);
int32_t vsock_remoteClientRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source);
int32_t vsock_remoteClientRecvUdpWithBuf(int32_t id, void* first = nullptr, void* second = nullptr,
                                         void* third = nullptr);
int32_t vsock_remoteClientGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records,
                                       int32_t count);
int32_t vsock_remoteClientSetLocalAddr(int32_t index, const netc_local_addr* address);
int32_t vsock_remoteClientGetDnsServAddr(int32_t first, netc_addr* records, int32_t count);
int32_t vsock_remoteClientSetDnsServAddr(const netc_addr* records, int32_t count);
int32_t vsock_remoteClientGetDefaultGwAddr(int32_t first, netc_addr* address);
int32_t vsock_remoteClientSetDefaultGwAddr(const netc_addr* address);
int32_t vsock_remoteClientAddMulticastAddr(int32_t index, const netc_addr* group);
int32_t vsock_remoteClientDelMulticastAddr(int32_t index, const netc_addr* group);
int32_t vsock_remoteClientRslvHostAddr(int32_t first, const char* name, netc_addr* address, int32_t last);
