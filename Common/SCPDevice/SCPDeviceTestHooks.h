// Test-only seam: replaces the read call of the devices' receive tasks, so that socket errors that a real
// peer cannot provoke on demand can be tested. Production code never calls it.
#pragma once

#include <cstddef>
#include <sys/types.h>

typedef ssize_t (*SCPDeviceRecvFunction)(int fd, void* buffer, size_t size, int flags);

// recv null restores the system's recv.
void scpdevice_testSetRecv(SCPDeviceRecvFunction recv);
