/*
 * Keeps the list of processors that the KSDP discovery module finds on one chosen interface, and
 * passes discovery and connection events on to a single observer. selectInterface first suspends
 * (ending the idle task, clearing KSDP and deleting every device), then starts KSDP, subscribes
 * callbackKSDP, waits one idle period and resumes, which configures search mode and starts the
 * idle task. callbackKSDP reaches the one registered manager through the global pointer: alive
 * reports add or refresh a device, other reports start its lost timer. The idle task removes at
 * most one timed-out device per pass, reports it lost and deletes it. The list lock guards the
 * device list, the connected list and the suspended flag, and every observer call is made after it
 * is released.
 */
#include "SCPDeviceManager.h"

#include "KsdpDatagram.h"
#include "SCPDevice.h"
#include "klib_devicelog.h"
#include "ksdp.h"
#include "oswrap.h"
#include "vsock_wrappedSocket.h"

#include <algorithm>
#include <cstring>
#include <new>

// Takes a printf-style format and its arguments unchanged, so callers add their own newline.
#define MANAGER_LOG(...)                                                                                     \
    do {                                                                                                     \
        klib_cfg_devicelog_head("../Common/SCPDevice/SCPDeviceManager", __LINE__);                           \
        klib_cfg_devicelog_msg(__VA_ARGS__);                                                                 \
    } while (0)

namespace {

// Has no terminating zero, so sizeof gives the name's length (8) for nameLength in configure.
const uint8_t kServiceName[] = {'_', 'k', 'p', 'a', '-', 's', 'c', 'p'};
constexpr int kSubscribeAttempts = 5; // 200 ms apart
constexpr int kSetupAttempts = 100; // ksdp_setup while the module finishes a clear
constexpr int32_t kSetupPauseMs = 10;
// With three attempts, ending the idle task can block for about 15 s.
constexpr int kTerminateAttempts = 3; // oswrap_TerTsk waits up to 5000 ms each
constexpr int kClearAttempts = 10;

// Only the four IPv4 bytes are checked; a zero m_address marks a manager that is not running
// discovery, which the destructor relies on.
bool ipv4Zero(const netc_addr& a)
{
    return a.addr[0] == 0 && a.addr[1] == 0 && a.addr[2] == 0 && a.addr[3] == 0;
}

} // namespace

// callbackKSDP gets no context argument, so this is its only way to reach the manager.
std::atomic<SCPDeviceManager*> SCPDeviceManager::g_pSCPDeviceManager{nullptr};

SCPDeviceManager::SCPDeviceManager()
{
    // Only the first manager built while none is registered claims the pointer; a later one skips
    // the module start and the lock creation.
    SCPDeviceManager* none = nullptr;
    if (!g_pSCPDeviceManager.compare_exchange_strong(none, this))
        return; // a further object stays inert
    MANAGER_LOG("SCPDeviceManager start\n");
    vsock_wrappedSocketInitModule();
    const T_OSW_SEM_DEF def = {0, 0, 1, "SCPDeviceManagerDeviceList"};
    uint16_t id = 0;
    if (oswrap_AcreSem(&id, &def) == OSW_E_OK)
        m_listLock = id;
    else
        MANAGER_LOG("SCPDeviceManager failed create list lock\n"); // selectInterface then refuses
}

SCPDeviceManager::~SCPDeviceManager()
{
    if (!isInstance())
        return;
    MANAGER_LOG("SCPDeviceManager end\n");
    // The idle task ends before anything else so that it cannot delete a device while the list is
    // being emptied; the suspended flag then makes late discovery reports drop themselves.
    endIdleTask();
    lockList();
    m_suspended = true;
    unlockList();
    const bool running = !ipv4Zero(m_address);
    if (running) {
        ksdp_clear();
        ksdp_cleanup();
    }
    // The connected list is cleared only after the devices are gone, so that the disconnect
    // reports their destructors make still find their entries and reach the observer.
    deleteAllDevices();
    m_connectedDevices.clear();
    vsock_wrappedSocketEndModule();
    if (m_listLock != kNone)
        oswrap_DelSem(m_listLock);
    m_listLock = kNone;
    g_pSCPDeviceManager.store(nullptr);
}

void SCPDeviceManager::lockList()
{
    // Without a lock this does nothing, which is only reached when selectInterface has refused to
    // start discovery.
    if (m_listLock != kNone)
        oswrap_WaiSem(m_listLock);
}

void SCPDeviceManager::unlockList()
{
    if (m_listLock != kNone)
        oswrap_SigSem(m_listLock);
}

bool SCPDeviceManager::selectInterface(const unsigned char* mac, const netc_addr& address,
                                       const netc_addr& netmask)
{
    if (!isInstance() || mac == nullptr)
        return false;
    // Always suspends first, so changing the interface drops every device found on the old one.
    suspend();
    if (ipv4Zero(address) || ipv4Zero(netmask))
        return true; // stays suspended with an empty list
    if (m_listLock == kNone)
        return false; // the list would run unlocked
    std::memcpy(m_localMAC, mac, sizeof(m_localMAC));
    m_address = address;
    m_netmask = netmask;
    if (ksdp_startup() != KSDP_E_OK) {
        MANAGER_LOG("SCPDeviceManager KSDP startup failed\n");
        // Zeroing the address marks the manager as not running, so the destructor skips ksdp_clear
        // and ksdp_cleanup.
        std::memset(&m_address, 0, sizeof(m_address));
        return false;
    }
    if (!subscribe()) {
        MANAGER_LOG("SCPDeviceManager KSDP subscribe failed\n");
        ksdp_cleanup();
        std::memset(&m_address, 0, sizeof(m_address));
        return false;
    }
    oswrap_WaiTsk(kIdlePeriodMs);
    return resume();
}

bool SCPDeviceManager::subscribe()
{
    // Tries up to five times, with kSubscribePauseMs between tries.
    for (int i = 0; i < kSubscribeAttempts; ++i) {
        const int32_t rc = ksdp_subscribe(&SCPDeviceManager::callbackKSDP);
        // Already subscribed from this thread: the earlier subscription serves.
        if (rc == KSDP_E_OK || rc == KSDP_E_BUSY)
            return true;
        oswrap_WaiTsk(kSubscribePauseMs);
    }
    return false;
}

void SCPDeviceManager::suspend()
{
    if (!isInstance())
        return;
    lockList();
    const bool wasSuspended = m_suspended;
    // Only the first suspend after a resume tears down; the flag is set before the clear so that
    // reports still in flight are dropped by appendDevice.
    m_suspended = true; // discovery reports arriving from now on are ignored
    unlockList();
    if (wasSuspended)
        return;
    endIdleTask();
    int32_t rc = KSDP_E_NOINIT;
    // ksdp_clear is retried while it answers KSDP_E_NOINIT, at most ten times; KSDP_E_OK and
    // KSDP_E_STATE are both accepted without a log.
    for (int i = 0; i < kClearAttempts && rc == KSDP_E_NOINIT; ++i)
        rc = ksdp_clear();
    if (rc != KSDP_E_OK && rc != KSDP_E_STATE)
        MANAGER_LOG("SCPDeviceManager KSDP clear error %X\n", static_cast<unsigned>(rc));
    deleteAllDevices();
    lockList();
    m_connectedDevices.clear();
    unlockList();
    ksdp_cleanup();
}

bool SCPDeviceManager::resume()
{
    if (!isInstance())
        return false;
    lockList();
    const bool wasSuspended = m_suspended;
    // The flag is cleared first; if configuring fails, the suspend below finds it cleared and so
    // makes the full teardown.
    m_suspended = false;
    unlockList();
    if (!wasSuspended)
        return true;
    if (!configure() || !startIdleTask()) {
        // Not silently dead: stop again and let the caller report it.
        suspend();
        return false;
    }
    return true;
}

bool SCPDeviceManager::configure()
{
    _T_KSDP_NETWORK_SETUP_PROPERTY p{};
    p.mode = KSDP_MODE_SEARCH;
    std::memcpy(p.mac, m_localMAC, sizeof(p.mac));
    p.addressVersion = 4;
    p.interfaceAddr = m_address;
    p.netmask = m_netmask;
    p.port = kPort;
    p.nameLength = sizeof(kServiceName);
    p.name = kServiceName;
    p.interval = kSearchIntervalMs;
    // KSDP_E_BUSY leads to a clear and a 10 ms pause, KSDP_E_NOINIT is retried at once, and any
    // other error ends setup. A hundred busy answers take about one second before the final log.
    for (int i = 0; i < kSetupAttempts; ++i) {
        const int32_t rc = ksdp_setup(&p, 1);
        if (rc == KSDP_E_OK)
            return true;
        if (rc == KSDP_E_BUSY) {
            ksdp_clear();
            oswrap_WaiTsk(kSetupPauseMs); // the discovery task finishes the clear
        } else if (rc != KSDP_E_NOINIT) {
            MANAGER_LOG("SCPDeviceManager KSDP setup error %X\n", static_cast<unsigned>(rc));
            return false;
        }
    }
    MANAGER_LOG("SCPDeviceManager KSDP setup error %X\n", static_cast<unsigned>(KSDP_E_BUSY));
    return false;
}

bool SCPDeviceManager::startIdleTask()
{
    if (m_idleTask != kNone)
        return true;
    const T_OSW_TASK_DEF def = {0,
                                reinterpret_cast<intptr_t>(this),
                                &SCPDeviceManager::taskIdle,
                                0,
                                4096,
                                nullptr,
                                "SCPDeviceManagerIdle"};
    uint16_t id = 0;
    if (oswrap_AcreTsk(&id, &def) != OSW_E_OK) {
        MANAGER_LOG("SCPDeviceManager failed create taskIdle\n");
        return false;
    }
    // A task that is created but cannot start is deleted, so m_idleTask stays kNone and a later
    // call tries again.
    if (oswrap_StaTsk(id, 0) != OSW_E_OK) {
        oswrap_DelTsk(id);
        MANAGER_LOG("SCPDeviceManager failed start taskIdle\n");
        return false;
    }
    m_idleTask = id;
    return true;
}

void SCPDeviceManager::endIdleTask()
{
    const uint16_t id = m_idleTask;
    if (id == kNone)
        return;
    // Cleared before termination, so a second call, for example from the destructor after suspend,
    // does nothing.
    m_idleTask = kNone;
    for (int i = 0; i < kTerminateAttempts; ++i) {
        const OSW_ER r = oswrap_TerTsk(id);
        // Retrying stops on a non-negative result or on one whose low three bits are zero.
        // Otherwise it logs and tries again, three times at most, and the task is deleted in
        // either case.
        if (r >= 0 || (r & 7) == 0)
            break;
        MANAGER_LOG("SCPDeviceManager failed terminate taskIdle\n");
    }
    oswrap_DelTsk(id);
}

void SCPDeviceManager::deleteAllDevices()
{
    lockList();
    std::vector<SCPDevice*> devices;
    // The list is emptied under the lock but the devices are deleted outside it, because their
    // destructors report through disconnectDevice or failedDevice, which take the list lock
    // themselves.
    devices.swap(m_devices);
    unlockList();
    // A device with an open socket reports failedDevice or disconnectDevice here.
    for (SCPDevice* d : devices)
        delete d;
}

int SCPDeviceManager::taskIdle(intptr_t manager)
{
    reinterpret_cast<SCPDeviceManager*>(manager)->idle();
    oswrap_ExtTsk();
    return 0;
}

void SCPDeviceManager::idle()
{
    for (;;) {
        SCPDevice* lost = nullptr;
        lockList();
        // One reading for the whole pass: a clock read per device could find a later device run out before an
        // earlier one that expires at the same instant, and drop them out of list order. Read under the lock,
        // which every timer start also holds, so no timer starts after this instant.
        uint32_t now = 0;
        oswrap_Get1msCount(&now);
        for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
            if ((*it)->isDeviceTimeout(now)) {
                lost = *it;
                m_devices.erase(it);
                // erase invalidates the iterator, so the scan stops here; a second expired device
                // is removed one period later.
                break; // at most one per cycle
            }
        }
        unlockList();
        if (lost != nullptr) {
            // Called before the delete and outside the lock, so the observer may still read the
            // device.
            if (ISCPDeviceManagerObserver* o = observer.load())
                o->lostDevice(lost);
            delete lost;
        }
        uint32_t bits = 0;
        // Waits for no flag bits, only for the period to pass or for termination, which ends the
        // task.
        if (oswrap_VtwaiTfl(&bits, 0, kIdlePeriodMs) == OSW_E_TERMINATE)
            return;
    }
}

unsigned SCPDeviceManager::callbackKSDP(const _KSDP_HOST_INFO* host, unsigned char alive)
{
    SCPDeviceManager* m = g_pSCPDeviceManager.load();
    if (m == nullptr || host == nullptr)
        return 0;
    if (alive) {
        T_KSDP_DEVICE_TEXTS t;
        // Each of the four texts is built from its pointer and length, so a text needs no
        // terminator.
        ksdp_parseDevicePayload(host->payload, host->payloadLength, &t);
        m->appendDevice(host->mac, host->address, host->status, std::string(t.text[0], t.length[0]),
                        std::string(t.text[1], t.length[1]), std::string(t.text[2], t.length[2]),
                        std::string(t.text[3], t.length[3]));
    } else {
        m->removeDevice(host->mac, host->address);
    }
    return 0;
}

SCPDevice* SCPDeviceManager::findDevice(const unsigned char* mac, const netc_addr& address) const
{
    for (SCPDevice* d : m_devices) {
        const netc_addr& a = d->getDeviceAddress();
        // The address must match in family, scope and every byte, but only the first four MAC
        // bytes are compared.
        if (a.family == address.family && a.scope == address.scope &&
            std::memcmp(a.addr, address.addr, sizeof(a.addr)) == 0 &&
            std::memcmp(d->getDeviceMAC(), mac, 4) == 0)
            return d;
    }
    return nullptr;
}

void SCPDeviceManager::appendDevice(const unsigned char* mac, const netc_addr& address, unsigned char status,
                                    const std::string& maker, const std::string& model,
                                    const std::string& deviceName, const std::string& fourthText)
{
    MANAGER_LOG("SCPDeviceManager + %d.%d.%d.%d\n", address.addr[0], address.addr[1], address.addr[2],
                address.addr[3]);
    SCPDevice::DiscoveryInfo info;
    info.status = status;
    info.maker = maker;
    info.model = model;
    info.deviceName = deviceName;
    info.fourthText = fourthText;

    lockList();
    if (m_suspended) {
        unlockList(); // a late report of a discovery being stopped
        return;
    }
    if (SCPDevice* known = findDevice(mac, address)) {
        // An alive report for a known device cancels any lost timer, stores the new discovery
        // texts and asks again for all five identity items; renewing does nothing while the device
        // has no open socket.
        known->stopDeviceTimeout();
        known->setDiscoveryInfo(info);
        known->renewProtocolVersion();
        known->renewParameterSetVersion();
        known->renewVersion();
        known->renewProductName();
        known->renewDeviceName();
        unlockList();
        if (ISCPDeviceManagerObserver* o = observer.load())
            o->updateDevice(known);
        return;
    }
    // The limit is checked under the lock, but the log is written after releasing it.
    const bool full = m_devices.size() >= kMaxDevices;
    unlockList();
    if (full) {
        // Each listed device holds three locks; past this many the rest are kept for the connection.
        MANAGER_LOG("SCPDeviceManager left out %d.%d.%d.%d: %u devices listed\n", address.addr[0],
                    address.addr[1], address.addr[2], address.addr[3], static_cast<unsigned>(kMaxDevices));
        return;
    }

    // Created and, when refused, deleted outside the list lock: a device never
    // enters the list unless its locks exist.
    SCPDevice* device = new (std::nothrow)
        SCPDevice(m_localMAC, m_address, mac, address, status, maker, model, deviceName, fourthText, this);
    if (device == nullptr || !device->isUsable()) {
        MANAGER_LOG("SCPDeviceManager refused %d.%d.%d.%d: no lock\n", address.addr[0], address.addr[1],
                    address.addr[2], address.addr[3]);
        delete device;
        return;
    }
    lockList();
    // Only this task adds devices, so nothing can have added the same one meanwhile.
    const bool keep = !m_suspended;
    if (keep)
        m_devices.push_back(device);
    unlockList();
    if (!keep) {
        delete device;
        return;
    }
    if (ISCPDeviceManagerObserver* o = observer.load())
        o->detectDevice(device);
}

void SCPDeviceManager::removeDevice(const unsigned char* mac, const netc_addr& address)
{
    MANAGER_LOG("SCPDeviceManager - %d.%d.%d.%d\n", address.addr[0], address.addr[1], address.addr[2],
                address.addr[3]);
    lockList();
    if (SCPDevice* d = findDevice(mac, address))
        d->startDeviceTimeout();
    unlockList();
}

void SCPDeviceManager::connectDevice(SCPDevice* device)
{
    lockList();
    const bool report =
        std::find(m_connectedDevices.begin(), m_connectedDevices.end(), device) == m_connectedDevices.end();
    if (report)
        m_connectedDevices.push_back(device);
    unlockList();
    if (ISCPDeviceManagerObserver* o = report ? observer.load() : nullptr)
        o->connectDevice(device);
}

void SCPDeviceManager::failedDevice(SCPDevice* device)
{
    lockList();
    const bool report =
        std::find(m_connectedDevices.begin(), m_connectedDevices.end(), device) == m_connectedDevices.end();
    unlockList();
    if (ISCPDeviceManagerObserver* o = report ? observer.load() : nullptr)
        o->failedDevice(device);
}

void SCPDeviceManager::disconnectDevice(SCPDevice* device)
{
    lockList();
    auto it = std::find(m_connectedDevices.begin(), m_connectedDevices.end(), device);
    // Forwarded only after a recorded connect; removing the entry lets the next connection be
    // reported again.
    const bool report = it != m_connectedDevices.end();
    if (report)
        m_connectedDevices.erase(it);
    unlockList();
    if (ISCPDeviceManagerObserver* o = report ? observer.load() : nullptr)
        o->disconnectDevice(device);
}
