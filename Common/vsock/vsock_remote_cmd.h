// Command packets of the remote socket protocol: building a packet in a
// command buffer, the command index table, the queues between which buffers
// move, the validity check of a received packet and the network forms of the
// socket layer's records.
#pragma once

#include "vsock_remote_types.h"

// Queue primitives. Take unlinks the head (null when empty); append links at
// the tail and then, with the lock released, calls the queue's notify function.
VSOCK_CMD_DATA* vsock_cmdQueueTake(VSOCK_CMD_QUEUE* queue);
void vsock_cmdQueueAppend(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer);
void vsock_cmdQueueLock(VSOCK_CMD_QUEUE* queue);
void vsock_cmdQueueUnlock(VSOCK_CMD_QUEUE* queue);
// With the queue's lock held: unlinks buffer; false when it is not queued there.
bool vsock_cmdQueueUnlinkLocked(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer);

// Takes a free send buffer for a command index (0..26 a request, numbered
// from the manager's sequence counter; 28..54 the answer of row index - 28,
// whose sequence number the caller sets). Null when none is free or the index
// is refused.
VSOCK_CMD_DATA* vsock_getTxCmdData(VSOCK_REMOTE_MANAGE* manager, uint32_t index, std::atomic<uint8_t>* done,
                                   int32_t* result);
// Kind and command code of a request row; false for a refused index.
bool vsock_cmdIndexRow(uint32_t index, uint8_t* kind, uint8_t* command);

int32_t vsock_cmd_initParam(VSOCK_CMD_DATA* buffer);
// Appends one parameter; with convert set, a 4- or 2-byte integer is stored
// big-endian from its host value (1 byte as it is). Padding bytes are zero.
int32_t vsock_cmd_addParam(VSOCK_CMD_DATA* buffer, const void* source, uint32_t n, uint32_t convert);
int32_t vsock_cmd_addParamInt(VSOCK_CMD_DATA* buffer, int32_t value);
// Writes the header, encodes the frame in place, arms the 5000 ms timer and
// appends the buffer to queue.
int32_t vsock_cmd_finalize(VSOCK_CMD_QUEUE* queue, VSOCK_CMD_DATA* buffer);
int32_t vsock_remoteManageSetTxCmdData(VSOCK_REMOTE_MANAGE* manager, VSOCK_CMD_DATA* buffer);
void* vsock_getParamUnion(VSOCK_CMD_DATA* buffer);
int32_t vsock_cmd_getStatus(const VSOCK_CMD_DATA* buffer);
// Raw packet of a buffer being built (header, then payload).
uint8_t* vsock_cmd_rawPacket(VSOCK_CMD_DATA* buffer);

// Checks a received (decoded) packet in network order and fills the ten
// views (unused ones zero). 0, or VSOCK_ERR_PARAM for a broken packet.
int32_t vsock_cmd_parsePacket(const uint8_t* packet, uint32_t length, VSOCK_PARAM_VIEW* views,
                              uint32_t* count);
// Integer parameter: 0 and its value when the view holds exactly 4 bytes.
int32_t vsock_cmd_viewInt(const VSOCK_PARAM_VIEW* view, int32_t* value);

uint32_t vsock_cmd_getBe32(const uint8_t* p);
void vsock_cmd_putBe32(uint8_t* p, uint32_t value);

int32_t vsock_hton_VSOCK_ADDR(VSOCK_ADDR* record);
int32_t vsock_ntoh_VSOCK_ADDR(VSOCK_ADDR* record);
int32_t vsock_hton_VSOCK_ADDRUNIT(VSOCK_ADDRUNIT* record);
int32_t vsock_ntoh_VSOCK_ADDRUNIT(VSOCK_ADDRUNIT* record);
int32_t vsock_hton_VSOCK_ENDPOINT(VSOCK_ENDPOINT* record);
int32_t vsock_ntoh_VSOCK_ENDPOINT(VSOCK_ENDPOINT* record);
int32_t vsock_hton_VSOCK_SOCK_CREATE(VSOCK_SOCK_CREATE* record);
int32_t vsock_ntoh_VSOCK_SOCK_CREATE(VSOCK_SOCK_CREATE* record);
int32_t vsock_hton_VSOCK_SOCK_OPT(VSOCK_SOCK_OPT* record);
int32_t vsock_ntoh_VSOCK_SOCK_OPT(VSOCK_SOCK_OPT* record);

int32_t vsock_remoteBaseCommandTimeout(void);
