// Remote manager: the command buffer pools and queues of the remote socket
// back end and the two passes the client task runs. The send pass writes
// queued frames to the link and expires unanswered requests; the receive
// pass reads link bytes, cuts frames, checks packets, acknowledges server
// requests and hands requests and answers to the category table's handlers.
#pragma once

#include "vsock_remote_types.h"

// Every request-argument area begins with the local socket id it concerns
// (removal of a socket's pending TCP receive requests reads it).
struct VSOCK_REQ_ARGS_HEAD
{
    int32_t socketId;
};

int32_t vsock_remoteManageInitialize(VSOCK_REMOTE_MANAGE* manager, const VSOCK_REMOTE_INIT* init);
int32_t vsock_remoteManageReinitialize(VSOCK_REMOTE_MANAGE* manager);
int32_t vsock_remoteManageProcessTx(VSOCK_REMOTE_MANAGE* manager, uint32_t requestFlag, uint32_t* waitPending,
                                    uint32_t* writeBlocked);
int32_t vsock_remoteManageProcessRx(VSOCK_REMOTE_MANAGE* manager, uint32_t readNow, uint32_t* more);
int32_t vsock_remoteManageDeleteRecvRequest(VSOCK_REMOTE_MANAGE* manager, int32_t socketId);
// A requester that stops waiting withdraws its completion pointers, when the
// buffer still holds them, so that a late answer completes nothing of it.
int32_t vsock_remoteManageWithdrawRequest(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer,
                                          std::atomic<uint8_t>* done);
// Handler record of (category, command) for a kind (bit 0 kind 1, bit 1
// kind 2, bit 2 kind 4); null when the table has none.
const VSOCK_CMD_HANDLER* vsock_remoteManageFindHandler(const VSOCK_REMOTE_MANAGE* manager, uint8_t category,
                                                       uint8_t command, uint8_t kind);
// Returns a send buffer that will not be finalised to the free send queue.
int32_t vsock_remoteManageReleaseTxCmdData(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer);
