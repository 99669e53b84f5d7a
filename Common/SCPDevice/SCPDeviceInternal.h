// Shared by the source files of SCPDevice: constants, the handshake item table, the lock guards and the log
// macro.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "SCPDevice.h"
#include "klib_devicelog.h"

namespace scpdevice {

constexpr const char* kLogSource = "../Common/SCPDevice/SCPDevice";

struct ItemText
{
    const char* request;
    const char* label;
    std::string SCPDevice::DeviceInfo::*text;
};

// In handshake order.
extern const ItemText kItems[5];

// The receive task's read call (replaceable by the test seam).
ssize_t readSocket(int fd, void* buffer, size_t size);

// Holds a plain (non-recursive) device semaphore; a refused device has none and needs none, as it runs no
// task.
class SemLock
{
public:
    explicit SemLock(uint16_t id);
    ~SemLock();
    SemLock(const SemLock&) = delete;
    SemLock& operator=(const SemLock&) = delete;

private:
    uint16_t m_id;
};

} // namespace scpdevice

// Every log line begins with the class name and the processor's IPv4 address.
#define SCPDEVICE_LOG(format, ...)                                                                           \
    do {                                                                                                     \
        klib_cfg_devicelog_head(scpdevice::kLogSource, __LINE__);                                            \
        klib_cfg_devicelog_msg("SCPDevice %d.%d.%d.%d " format "\n", m_deviceAddress.addr[0],                \
                               m_deviceAddress.addr[1], m_deviceAddress.addr[2], m_deviceAddress.addr[3],    \
                               ##__VA_ARGS__);                                                               \
    } while (0)

// The connect lock, re-entrant per task: a task that already holds it neither takes nor releases it. A thread
// without a task-layer identity always takes it (it never re-enters: only tasks run the model).
class SCPDevice::ConnectLock
{
public:
    explicit ConnectLock(SCPDevice& device);
    ~ConnectLock();
    ConnectLock(const ConnectLock&) = delete;
    ConnectLock& operator=(const ConnectLock&) = delete;

private:
    SCPDevice& m_device;
    bool m_taken = false;
};
