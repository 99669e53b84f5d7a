// Shared internals of the remote client: the request-argument record kept in
// a command buffer for the answer handler, and the per-socket generation that
// keeps late answers away from a deleted socket's buffers.
#pragma once

#include "vsock_remote_types.h"
#include "vsock_types.h"

// What a client operation keeps for its answer handler. socketId comes first
// (the manager reads it when it drops a socket's TCP receive requests).
struct VSOCK_REMOTE_REQ_ARGS
{
    int32_t socketId;
    int32_t generation; // of the socket when the request was built
    union {
        struct
        {
            netc_sock_create request;
            netc_sock_opt option;
        } create;
        struct
        {
            int32_t value; // time-out, kind, size, family, count or first argument
            int32_t value2; // second such value
            void* out; // output pointer (endpoint, buffer, records)
            void* out2;
            void* out3;
        } call;
        struct
        {
            int32_t timeout;
            netc_endpoint endpoint;
        } connect;
        netc_sock_opt option;
        struct
        {
            int32_t index;
            netc_addr addr;
        } addr;
    } u;
};
static_assert(sizeof(VSOCK_REMOTE_REQ_ARGS) <= VSOCK_PARAM_AREA_SIZE, "request arguments fit");
static_assert(offsetof(VSOCK_REMOTE_REQ_ARGS, socketId) == 0, "socket id first");

// Generation of a local socket: advanced (under the socket record's lock)
// when the socket is deleted or released, so that an answer still in flight
// writes nothing into the buffers its caller has given back.
int32_t vsock_remoteClientSocketGeneration(int32_t id);
void vsock_remoteClientSocketRetire(int32_t id);
// A create whose wait ran out: the socket's id when the answer activated it
// meanwhile, else VSOCK_ERR_TIMEOUT, the element released and its generation
// advanced so that a late answer leaves it alone.
int32_t vsock_remoteClientCreateGivenUp(int32_t id, int32_t generation);
// Creates the socket record's lock semaphore once.
int32_t vsock_remoteClientSocketLockCreate(void);
// Deletes the socket lock (the module's end).
void vsock_remoteClientSocketLockDelete(void);

// Completion of a waiting operation: the manager sets result, then done.
struct VSOCK_REMOTE_WAIT
{
    std::atomic<uint8_t> done{0};
    int32_t result = 0;
};

VSOCK_REMOTE_MANAGE* vsock_remoteClientManager(void);
// 0 when the module is ready, else VSOCK_ERR_STATE.
int32_t vsock_remoteClientCheckReady(void);
// A send buffer for a command index with zeroed request arguments; wait, when
// given, receives the completion. Null when no buffer is free.
VSOCK_CMD_DATA* vsock_remoteClientTakeBuffer(uint32_t index, VSOCK_REMOTE_WAIT* wait);
VSOCK_REMOTE_REQ_ARGS* vsock_remoteClientArgs(VSOCK_CMD_DATA* buffer);
// Finalises the request; without wait returns the finalisation status, with
// wait blocks up to 10000 ms and returns the answer's result or
// VSOCK_ERR_TIMEOUT. A buffer that cannot be finalised is given back.
int32_t vsock_remoteClientSend(VSOCK_CMD_DATA* buffer, VSOCK_REMOTE_WAIT* wait);
// Waits for a finalised request as vsock_remoteClientSend does.
int32_t vsock_remoteClientWait(VSOCK_CMD_DATA* buffer, VSOCK_REMOTE_WAIT* wait);
// Gives back a buffer that is not sent.
void vsock_remoteClientDiscard(VSOCK_CMD_DATA* buffer);
