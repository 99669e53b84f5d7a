// The socket task "VSOCK": waits in poll on the host sockets and the wake
// socket and hands every event to its socket element's handlers.
#ifndef VSOCK_SOCKETTSK_H
#define VSOCK_SOCKETTSK_H

#include <cstdint>

typedef void (*vsock_task_end_callback)(void);

// Creates and starts the task; VSOCK_ERR_FAIL (0x80000000) when either fails.
int32_t vsock_socketTsk_startup(void);
// 1 once the task has set up the host layer.
int32_t vsock_socketTsk_IsReady(void);
// 1 when the task could not set up the host layer and has ended.
int32_t vsock_socketTsk_Failed(void);
// Asks the task to stop; it calls endCallback (may be null) before it ends.
int32_t vsock_socketTsk_terminate(vsock_task_end_callback endCallback);

#endif
