// Mapping of the host's errno values to the socket layer's status codes, one
// table per host call.
#ifndef VSOCK_WRAPERRNO_H
#define VSOCK_WRAPERRNO_H

#include "vsock_types.h"

enum vsock_host_call {
    VSOCK_HOST_SOCKET,
    VSOCK_HOST_FCNTL,
    VSOCK_HOST_SOCKOPT, // setsockopt, getsockopt, multicast membership
    VSOCK_HOST_BIND,
    VSOCK_HOST_LISTEN,
    VSOCK_HOST_ACCEPT,
    VSOCK_HOST_CONNECT, // connect and the SO_ERROR value
    VSOCK_HOST_SEND, // send, sendmsg
    VSOCK_HOST_RECV, // recv, recvfrom
    VSOCK_HOST_CLOSE,
    VSOCK_HOST_SHUTDOWN,
    VSOCK_HOST_CALL_COUNT
};

// Errors not listed for a call give VSOCK_ERR_HOST.
int32_t vsock_wrapMapErrno(vsock_host_call call, int error);

#endif
