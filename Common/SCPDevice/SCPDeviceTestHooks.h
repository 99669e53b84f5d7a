// Test-only seam: replaces the read call of the devices' receive tasks, so that socket errors that a real
// peer cannot provoke on demand can be tested. Production code never calls it.
#pragma once

#include <cstddef>
#include <sys/types.h>

typedef ssize_t (*SCPDeviceRecvFunction)(int fd, void* buffer, size_t size, int flags);

// recv null restores the system's recv.
void scpdevice_testSetRecv(SCPDeviceRecvFunction recv);

class SCPDevice;
// Called on a device's connect task after a failed attempt has been reported, before the task looks whether
// it is still the device's connect task; lets a test run another operation at exactly that point. Null
// removes it.
typedef void (*SCPDeviceFailedAttemptHook)(SCPDevice* device);
void scpdevice_testSetFailedAttemptHook(SCPDeviceFailedAttemptHook hook);
