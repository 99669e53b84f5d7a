// Socket manager: a table of socket elements (the state of each socket as the
// callers of a socket API see it), their pending requests, callbacks and UDP
// receive rings. The host back end's record is served by the socket task
// "VSOCK"; the remote back end keeps a record of the same format with its own
// lock function and operations table.
//
// Locking: the record's lock function (vsock_sockManageLock, lock id 0)
// serialises API callers and the task that serves the record. Handlers and
// callbacks run with it held; a callback must only record what happened and
// must not call functions that take the lock. Element states are read and
// written with the atomic helpers below so that the free-element search needs
// no lock.
#ifndef VSOCK_SOCKMANAGE_H
#define VSOCK_SOCKMANAGE_H

#include "vsock_types.h"

#include "oswrap.h"

struct vsock_sock_manage;

// Element states.
constexpr int32_t VSOCK_STATE_FREE = 0;
constexpr int32_t VSOCK_STATE_RESERVED = 1; // during creation
constexpr int32_t VSOCK_STATE_ACTIVE = 3;

// Element kinds.
constexpr int32_t VSOCK_KIND_NONE = 0;
constexpr int32_t VSOCK_KIND_UDP = 1;
constexpr int32_t VSOCK_KIND_TCP_CLIENT = 2;
constexpr int32_t VSOCK_KIND_TCP_SERVER = 3;
constexpr int32_t VSOCK_KIND_ACCEPTED = 4;

// Send states (for a server the same field is the accept state: 0 idle,
// 1 waiting, 2 accepted).
constexpr int32_t VSOCK_SEND_IDLE = 0;
constexpr int32_t VSOCK_SEND_REQUESTED = 2;
constexpr int32_t VSOCK_SEND_HANDED = 3; // data handed to the host, completion not yet reported
constexpr int32_t VSOCK_SEND_FINISHED = 4; // being reported
constexpr int32_t VSOCK_ACCEPT_IDLE = 0;
constexpr int32_t VSOCK_ACCEPT_WAITING = 1;
constexpr int32_t VSOCK_ACCEPT_ACCEPTED = 2;

// Receive states: UDP 2 armed, 3 delivering; TCP 0 idle, 2 requested, 3 received.
constexpr int32_t VSOCK_RECV_IDLE = 0;
constexpr int32_t VSOCK_RECV_ARMED = 2;
constexpr int32_t VSOCK_RECV_REQUESTED = 2;
constexpr int32_t VSOCK_RECV_DELIVERING = 3;

// Connect states of a TCP client.
constexpr int32_t VSOCK_CONNECT_IDLE = 0;
constexpr int32_t VSOCK_CONNECT_CONNECTING = 2;
constexpr int32_t VSOCK_CONNECT_CONNECTED = 3;
constexpr int32_t VSOCK_CONNECT_FAILED = 4;

constexpr int32_t VSOCK_RING_WORDS = 2048;
constexpr int32_t VSOCK_RX_BUFFER_SIZE = 2048;
constexpr int32_t VSOCK_ENDPOINT_WORDS = 7;

typedef struct vsock_sock_elem
{
    int32_t state; // VSOCK_STATE_*; use vsock_sock_getState / vsock_sock_setState
    netc_sock_create request; // creation request as given
    netc_sock_opt option; // flags, second word, callback
    int32_t hostSlot; // wrap slot (host) or server socket id (remote); -1 when none
    void* userData;
    int32_t kind; // VSOCK_KIND_*; every field from here on is cleared on release

    // Request part (send; for a server the accept).
    int32_t sendState;
    const uint8_t* sendData;
    int32_t sendLength;
    int32_t sendDone; // bytes sent so far, or the result
    int32_t requestTimerArmed;
    T_OSW_TIMER requestTimer;
    const void* requestContext; // identifies the caller of the outstanding request
    netc_endpoint udpDestination;

    // UDP receive part.
    int32_t udpRecvState;
    int32_t udpRecvResult;
    uint32_t ring[VSOCK_RING_WORDS];
    int32_t ringRead; // word indices 0..2047
    int32_t ringWrite;
    uint8_t udpRecvBuffer[VSOCK_RX_BUFFER_SIZE];

    // TCP server part.
    int32_t acceptTimerArmed;
    T_OSW_TIMER acceptTimer;
    netc_endpoint acceptPeer;
    int32_t acceptSlot;
    netc_endpoint* acceptOut; // the accept request's endpoint out-parameter
    const void* acceptContext;
    int32_t openConnections; // accepted connections still open

    // TCP connection part (client and accepted connection).
    int32_t tcpRecvState;
    uint8_t tcpRecvBuffer[VSOCK_RX_BUFFER_SIZE]; // fallback area (vsock_sock_core_getRxBuf)
    uint8_t* tcpRecvDest;
    int32_t tcpRecvLength;
    int32_t tcpRecvSize;
    int32_t recvTimerArmed;
    T_OSW_TIMER recvTimer;
    const void* recvContext;
    int32_t connectState; // client: VSOCK_CONNECT_*
    int32_t connectResult;
    int32_t serverId; // accepted connection: its server's element, else -1
    netc_endpoint peer; // accepted connection: its peer
} vsock_sock_elem;

typedef vsock_sock_elem* (*vsock_sock_get_fn)(struct vsock_sock_manage* manager, int32_t index);
typedef int32_t (*vsock_sock_close_fn)(struct vsock_sock_manage* manager, int32_t index, int32_t forced);
typedef int32_t (*vsock_sock_handler_fn)(struct vsock_sock_manage* manager, int32_t index);

// Operations table, in this order; two null entries follow.
typedef struct vsock_sock_ops
{
    vsock_sock_get_fn getSocket; // null for an index outside the table
    vsock_sock_close_fn close; // called with the lock held
    vsock_sock_handler_fn udpReadable;
    vsock_sock_handler_fn udpWritable;
    vsock_sock_handler_fn serverReadable;
    vsock_sock_handler_fn connectionReadable;
    vsock_sock_handler_fn connectionWritable;
    vsock_sock_handler_fn clientReadable;
    vsock_sock_handler_fn clientWritable;
    vsock_sock_handler_fn clientExceptional;
    void* reserved[2];
} vsock_sock_ops;

typedef int32_t (*vsock_lock_fn)(uint16_t lockId, uint16_t take);

typedef struct vsock_sock_manage
{
    int32_t initialized;
    int32_t count; // VSOCK_SOCKET_COUNT
    vsock_sock_elem* elements;
    vsock_lock_fn lock; // (lock id 0, take 1 / release 0)
    const vsock_sock_ops* ops;
    void* reserved; // stays null
} vsock_sock_manage;

// Atomic access to an element's state.
int32_t vsock_sock_getState(const vsock_sock_elem* element);
void vsock_sock_setState(vsock_sock_elem* element, int32_t state);

int32_t vsock_sockManageInitialize(vsock_sock_manage* manager);
int32_t vsock_sockManageLock(vsock_sock_manage* manager, uint16_t lockId, uint16_t take);
vsock_sock_elem* vsock_sockManageGetSocket(vsock_sock_manage* manager, int32_t id);
int32_t vsock_sockManageToSelfId(vsock_sock_manage* manager, int32_t hostSlot);
// Reserves the first free element in id order (atomic; no lock needed).
int32_t vsock_sockManageGetFree(vsock_sock_manage* manager, int32_t* id);
int32_t vsock_sockManageSocketIsActive(vsock_sock_manage* manager, int32_t id);
int32_t vsock_sockManageSocketIsFree(vsock_sock_manage* manager, int32_t id);
int32_t vsock_sockManageSocketIsFreeForCreate(vsock_sock_manage* manager, int32_t id);
void vsock_sock_setConfig(vsock_sock_elem* element, const netc_sock_create* request,
                          const netc_sock_opt* option);
int32_t vsock_sock_setOption(vsock_sock_manage* manager, int32_t id, const netc_sock_opt* option);
netc_sock_callback vsock_sock_getCallback(vsock_sock_manage* manager, int32_t id);
// Reports one event through the element's callback when it has one.
void vsock_sock_report(vsock_sock_manage* manager, int32_t id, int32_t event, int32_t status);
// Activates a reserved element on an existing host slot (remote back end).
int32_t vsock_sock_create(vsock_sock_manage* manager, int32_t id, int32_t hostSlot);
// Opens the host socket for a free or reserved element; takes the lock.
int32_t vsock_sock_core_create(vsock_sock_manage* manager, int32_t id, const netc_sock_create* request,
                               const netc_sock_opt* option, void* userData);
// Caller holds the lock.
int32_t vsock_sock_core_sendUdp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                const netc_endpoint* destination, int32_t timeoutMs, const void* context);
// The wrapped API's UDP send: single pending send, never abandoned. Caller holds the lock.
int32_t vsock_wrappedSocketSocketSendUdp(vsock_sock_manage* manager, int32_t id, const void* data,
                                         int32_t length, const netc_endpoint* destination, int32_t timeoutMs);
// Takes the lock.
int32_t vsock_socketManageGetUdpRxPacket(vsock_sock_manage* manager, int32_t id, void* buffer, int32_t size,
                                         netc_endpoint* source);
// Stores a datagram that arrived by another route (under the lock), then
// reports event 5 outside the lock.
int32_t vsock_sock_host_recvUdp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                const netc_endpoint* source);
// Takes the lock and runs the record's close operation.
int32_t vsock_socketManageSocketClose(vsock_sock_manage* manager, int32_t id, int32_t forced = 0);
int32_t vsock_sockManageReset(vsock_sock_manage* manager);
// Take the lock.
int32_t vsock_sockMng_addMulticast(vsock_sock_manage* manager, int32_t index, const netc_addr* group);
int32_t vsock_sockMng_delMulticast(vsock_sock_manage* manager, int32_t index, const netc_addr* group);

// Event triple as the host wrapper exchanges it (vsock_event, vsock_wrap.h).
struct vsock_event;
// Caller holds the lock.
int32_t vsock_socketGetWaitEvent(const vsock_sock_elem* element, struct vsock_event* events);
// Takes the lock.
int32_t vsock_socketManageSocketProcess(vsock_sock_manage* manager, int32_t id,
                                        const struct vsock_event* events);
// The same with the lock already held (socket task).
int32_t vsock_socketManageSocketProcessLocked(vsock_sock_manage* manager, int32_t id,
                                              const struct vsock_event* events);

// TCP side. Requests: caller holds the lock.
int32_t vsock_sockManageGetFreeAccept(vsock_sock_manage* manager, int32_t* id);
int32_t vsock_sock_createAccept(vsock_sock_manage* manager, int32_t id, const netc_endpoint* peer,
                                int32_t hostSlot, int32_t serverId);
int32_t vsock_sock_core_connect(vsock_sock_manage* manager, int32_t id, const netc_endpoint* peer,
                                int32_t timeoutMs, const void* context);
int32_t vsock_sock_core_accept(vsock_sock_manage* manager, int32_t id, netc_endpoint* peer, int32_t timeoutMs,
                               const void* context);
int32_t vsock_sock_core_sendTcp(vsock_sock_manage* manager, int32_t id, const void* data, int32_t length,
                                int32_t timeoutMs, const void* context);
int32_t vsock_sock_core_recvTcp(vsock_sock_manage* manager, int32_t id, void* buffer, int32_t size,
                                int32_t timeoutMs, const void* context);
uint8_t* vsock_sock_core_getRxBuf(vsock_sock_manage* manager, int32_t id, int32_t* size);

// Request time-out helpers: 0 and -1 arm nothing.
void vsock_sock_armTimer(int32_t* armed, T_OSW_TIMER* timer, int32_t timeoutMs);
bool vsock_sock_timerExpired(int32_t armed, T_OSW_TIMER* timer, int32_t timeoutMs);

#endif
