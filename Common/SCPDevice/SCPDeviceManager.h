// The list of processors found by KSDP discovery on the chosen interface. One
// instance lives for the whole run; it starts and stops the socket layer, runs
// one search for "_kpa-scp" on the selected interface, makes an SCPDevice of
// every processor that answers, drops a device that discovery reported lost and
// that stays silent 6000 ms more, keeps the devices whose handshake completed,
// and reports every change to its one observer (ISCPDeviceManagerObserver).
//
// Threads: construction, destruction, selectInterface, suspend and resume on
// the GUI thread; discovery reports on "KSDPSVC"; lost devices leave on
// "SCPDeviceManagerIdle"; connection reports arrive on the devices' tasks.
// The list lock guards both lists and the devices' discovery data; it is never
// held while the observer is called or a device is deleted.
#pragma once

#include "ISCPDeviceManagerObserver.h"
#include "ISCPDeviceObserver.h"
#include "ksdp_types.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class SCPDevice;

class SCPDeviceManager : public ISCPDeviceObserver
{
public:
    static constexpr uint16_t kPort = 54330;
    static constexpr uint32_t kSearchIntervalMs = 5000;
    static constexpr int32_t kIdlePeriodMs = 100;
    static constexpr int32_t kSubscribePauseMs = 200;
    // Most devices listed at once: their locks leave the task layer's pool room for a connection's own.
    static constexpr size_t kMaxDevices = 64;

    // The observer: null at construction; the connection dialog sets it after
    // its first interface selection and clears it in its destructor.
    std::atomic<ISCPDeviceManagerObserver*> observer{nullptr};

    // The first instance starts the socket layer; a further one stays inert.
    SCPDeviceManager();
    // Ends discovery, deletes every device (no lostDevice) and stops the socket layer.
    virtual ~SCPDeviceManager();
    SCPDeviceManager(const SCPDeviceManager&) = delete;
    SCPDeviceManager& operator=(const SCPDeviceManager&) = delete;

    static std::atomic<SCPDeviceManager*> g_pSCPDeviceManager;

    // Restarts discovery on the interface (MAC 6 bytes). Every device is
    // deleted first, without lostDevice. An address or netmask whose IPv4
    // bytes are zero only stops discovery (true). false when discovery cannot
    // be started (logged; discovery stays stopped) or on an inert instance.
    bool selectInterface(const unsigned char* mac, const netc_addr& address, const netc_addr& netmask);
    // Stops discovery and deletes every device.
    void suspend();
    // Starts discovery on the selected interface; false when it cannot (logged).
    bool resume();

    // Entry of the idle task "SCPDeviceManagerIdle" (argument: the manager).
    static int taskIdle(intptr_t manager);
    // Discovery subscriber (on "KSDPSVC", discovery lock held); always 0.
    static unsigned callbackKSDP(const _KSDP_HOST_INFO* host, unsigned char alive);

    void appendDevice(const unsigned char* mac, const netc_addr& address, unsigned char status,
                      const std::string& maker, const std::string& model, const std::string& deviceName,
                      const std::string& fourthText);
    void removeDevice(const unsigned char* mac, const netc_addr& address);

    // Reports of the devices, passed on to the observer.
    void connectDevice(SCPDevice* device) override;
    void failedDevice(SCPDevice* device) override;
    void disconnectDevice(SCPDevice* device) override;

private:
    static constexpr uint16_t kNone = 0xFFFF;

    bool isInstance() const { return g_pSCPDeviceManager.load() == this; }
    void lockList();
    void unlockList();
    // First listed device with that address and the first four MAC bytes; list lock held.
    SCPDevice* findDevice(const unsigned char* mac, const netc_addr& address) const;
    bool startIdleTask();
    void endIdleTask();
    bool subscribe();
    bool configure();
    // Takes every device out of the list under the lock; deletes them after.
    void deleteAllDevices();
    void idle();

    uint16_t m_listLock = kNone;
    uint16_t m_idleTask = kNone;
    // Read by the discovery callback under the list lock; written under it too.
    bool m_suspended = true;
    unsigned char m_localMAC[6] = {};
    netc_addr m_address = {};
    netc_addr m_netmask = {};
    std::vector<SCPDevice*> m_devices; // owned, in order of discovery
    std::vector<SCPDevice*> m_connectedDevices; // handshake completed, not owned
};
