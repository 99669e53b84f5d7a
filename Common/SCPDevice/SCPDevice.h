// One processor found by discovery on the chosen interface, with its single SCP control connection: the
// connect, idle, send and receive tasks, the six-line handshake, keepalive, command time-out, line framing
// and the hand-off of received lines to the attached device model.
//
// Locks, taken in this order only: the connect lock (re-entrant per task; guards the socket, the task ids,
// "connected" and the attached model, and is held around every call of the model's receive and idle), then
// the send lock (send buffer) or the receive lock (receive buffer). Two leaf mutexes guard the timers and the
// identity texts. No lock of the device is held while the observer is called.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "oswrap.h"
#include "vsock_types.h"

class ISCPDeviceObserver;
class SCPDeviceModel;

class SCPDevice
{
public:
    // What the latest discovery answer announced (written by the device list).
    struct DiscoveryInfo
    {
        uint8_t status = 0;
        std::string maker;
        std::string model;
        std::string deviceName;
        std::string fourthText;
    };
    // The handshake answers, as received between the first and the last double quote.
    struct DeviceInfo
    {
        std::string protocolVersion;
        std::string parameterSetVersion;
        std::string version;
        std::string productName;
        std::string deviceName;
    };

    static constexpr uint16_t kPort = 49280;
    static constexpr uint32_t kCommandTimeoutMs = 15000;
    static constexpr uint32_t kKeepaliveMs = 7000;
    static constexpr uint32_t kDeviceTimeoutMs = 6000;
    static constexpr size_t kReadSize = 2048;
    // A reading pass ends once the receive buffer holds more than this.
    static constexpr size_t kReceivePassLimit = 2097152;
    // A partial line longer than this ends the connection.
    static constexpr size_t kMaxPartialLine = 1048576;

    // Copies 6 bytes of each MAC. The observer (the device list) receives the connection reports; it may be
    // null. When a lock cannot be created the device is refused: isUsable() answers false and connect()
    // fails.
    SCPDevice(const unsigned char* localMAC, const netc_addr& localAddress, const unsigned char* deviceMAC,
              const netc_addr& deviceAddress, uint8_t status, const std::string& maker,
              const std::string& model, const std::string& deviceName, const std::string& fourthText,
              ISCPDeviceObserver* observer = nullptr);
    // Ends the idle task, then disconnects (reporting as disconnect does). Never call it from the device's
    // own tasks or from inside the observer's reports of this device.
    virtual ~SCPDevice();
    SCPDevice(const SCPDevice&) = delete;
    SCPDevice& operator=(const SCPDevice&) = delete;

    bool isUsable() const { return m_usable; }

    // Starts a connection attempt and returns at once; true also when a socket is already open. False when
    // the device is refused or no socket (or connect task) can be created; nothing is reported then.
    bool connect();
    // Closes the connection and reports failedDevice or disconnectDevice when a socket was open. Called from
    // inside the model (or any code holding the connect lock) it only requests the disconnect, which the idle
    // task makes at the end of its pass.
    void disconnect();
    // Asks the idle task to disconnect at the end of its current (or next) pass; safe from any thread.
    void requestDisconnect() { m_disconnectRequest.store(true); }
    // The handshake has completed on the open socket.
    bool isConnected() const { return m_connected.load(); }

    // Queues the line and one line feed while a socket is open; drops it otherwise.
    void send(const std::string& line);
    // Queues the keepalive pair.
    void sendAlive();
    // Deletes the model attached so far and attaches this one; the device owns it from now on. Without an
    // open connection the model is refused: never attached, deleted after the connect report that made it.
    void registerDeviceModel(SCPDeviceModel* model);

    // With a socket open: ask for one device-information item again (its answer replaces the stored text).
    void renewProtocolVersion();
    void renewParameterSetVersion();
    void renewVersion();
    void renewProductName();
    void renewDeviceName();

    // The device-lost timer, driven by the device list. The second check judges at the millisecond count now
    // (oswrap_Get1msCount), so that one pass over the list sees every device at the same instant.
    void startDeviceTimeout();
    void stopDeviceTimeout();
    bool isDeviceTimeout();
    bool isDeviceTimeout(uint32_t now);

    const unsigned char* getLocalMAC() const { return m_localMAC; }
    const netc_addr& getLocalAddress() const { return m_localAddress; }
    const unsigned char* getDeviceMAC() const { return m_deviceMAC; }
    const netc_addr& getDeviceAddress() const { return m_deviceAddress; }
    DiscoveryInfo getDiscoveryInfo() const;
    void setDiscoveryInfo(const DiscoveryInfo& info);
    DeviceInfo getDeviceInfo() const;

    // Line framing: moves every line ended by CR or LF out of buffer into lines (empty pieces are dropped)
    // and leaves the bytes after the last terminator in buffer.
    static void cutLines(std::string& buffer, std::vector<std::string>& lines);

private:
    static constexpr uint16_t kNoTask = 0xFFFF; // no task, no lock, no holder
    class ConnectLock;
    enum Item { ProtocolVersion, ParameterSetVersion, Version, ProductName, DeviceName, ItemCount };

    // Task bodies. connectAttempt and socketConnect answer false when the attempt failed.
    bool connectAttempt();
    int tcpConnect(int fd);
    bool socketConnect(int fd);
    void failAttempt(int fd);
    void idle();
    void receive(const std::string& line, uint32_t connection);
    void completeHandshake(uint32_t connection);
    bool socketSend();
    bool socketReceive();

    static int taskIdle(intptr_t device);
    static int taskSocketConnect(intptr_t device);
    static int taskSocketSend(intptr_t device);
    static int taskSocketReceive(intptr_t device);
    static void waitForEnd();

    bool createTask(uint16_t* id, OSW_TASK_ENTRY entry, const char* name);
    void endTask(uint16_t id, const char* name);
    bool holdsConnectLock() const;
    bool freesItself();
    uint16_t takeConnectTask();
    void renew(Item item);
    bool takeAnswer(const std::string& line, uint32_t connection);
    bool allAnswered() const;
    void startTimer(T_OSW_TIMER* timer, uint32_t ms);
    void stopTimer(T_OSW_TIMER* timer);
    bool timerExpired(T_OSW_TIMER* timer);
    void createLocks();
    void deleteLocks();

    unsigned char m_localMAC[6];
    netc_addr m_localAddress;
    unsigned char m_deviceMAC[6];
    netc_addr m_deviceAddress;
    ISCPDeviceObserver* const m_observer;
    bool m_usable = false;

    // Identity texts and answer flags.
    mutable std::mutex m_textMutex;
    DiscoveryInfo m_discovery;
    DeviceInfo m_info;
    bool m_answered[ItemCount] = {};

    // Guarded by the connect lock.
    SCPDeviceModel* m_model = nullptr;
    // A model taken out by a disconnect while the handshake report was still running; the idle task deletes
    // it after it has reported the disconnect.
    SCPDeviceModel* m_orphanModel = nullptr;
    // The model last registered while no connection was open; never attached, deleted after the connect
    // report that made it, by the next registration, or at the end.
    SCPDeviceModel* m_lateModel = nullptr;
    uint16_t m_idleTask = kNoTask;
    uint16_t m_connectTask = kNoTask;
    // Failed connect tasks taken out from inside their own failure report; each frees itself.
    std::vector<uint16_t> m_selfFreeingTasks;
    uint16_t m_sendTask = kNoTask;
    uint16_t m_receiveTask = kNoTask;
    int m_endingTasks = 0; // disconnects ending tasks they took out of the device
    bool m_connectReporting = false; // the idle task is reporting connectDevice
    bool m_destroying = false;

    uint16_t m_connectLock = kNoTask;
    uint16_t m_sendLock = kNoTask;
    uint16_t m_receiveLock = kNoTask;
    std::atomic<uint16_t> m_connectHolder{kNoTask};

    std::mutex m_timerMutex;
    T_OSW_TIMER m_deviceTimer = {};
    T_OSW_TIMER m_commandTimer = {};
    T_OSW_TIMER m_keepaliveTimer = {};

    // Written under the connect lock; read without it by the send and receive tasks and by send().
    std::atomic<int> m_socket{-1};
    // Counts closed connections; changed under the connect and the receive lock together, so that the lines
    // cut from the receive buffer belong to the connection it names.
    std::atomic<uint32_t> m_connection{0};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_disconnectRequest{false};

    std::string m_sendBuffer;
    std::string m_receiveBuffer;
    int m_receiveErrors = 0; // receive task only
};
