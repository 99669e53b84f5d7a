// The SCP protocol model of one connected Vesk processor. It turns every parameter change the memory API
// hands it into "set" lines (at most one unacknowledged line per cell or group), every line the processor
// sends back into values, status, meter data and library changes, and carries the device commands (meters,
// matrix, scenes and snapshots, identify, passcode, status polls). Owned by its SCPDevice, which feeds it one
// received line at a time and runs idle() every 20 ms on the device's "SCPDeviceIdle" task.
//
// Locks, always taken in this order:
//   1. the device's connect lock (held by the device around receive() and idle()),
//   2. the memory lock of VeskMemAPI (the memory API calls in with it held; the scene library takes it),
//   3. m_semaphore, the model's own lock,
//   4. the device's send lock (taken inside send()).
// Hence nothing calls into VeskMemAPI, an observer or the scene library while m_semaphore is held: every such
// call is made after the lock has been released. idle() writes lines with m_semaphore held (3 then 4).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ITFTPServerObserver.h"
#include "SCPDeviceModel.h"
#include "oswrap.h"

class SceneManager;
class VeskSerialize;
class IVeskDeviceStatusObserver;
class IVeskRunStatusObserver;
class IVeskDanteStatusObserver;
class IVeskSynchronizeObserver;
class IVeskFirmwareUpdateObserver;
class IVeskMeterObserver;
class ISnapshotManager;
class TFTPServer;
class VeskStream;

class VeskSCPDeviceModel : public SCPDeviceModel, public ITFTPServerObserver
{
public:
    using FirmwareFiles = std::vector<std::pair<const std::string, const std::vector<char>>>;
    // Block changes of the monitor and speaker matrices.
    enum class MatrixType { Monitor = 0, Speaker = 1 };
    enum class MatrixSetType { QuickAssign = 0, On = 1, Off = 2 };
    enum SynchronizeDirection { EditorToDevice = 0, DeviceToEditor = 1 };
    enum SynchronizeType {
        NoData = 0,
        AllData = 1,
        CurrentSetupData = 2,
        SetupData = 3,
        CurrentSceneData = 4,
        SceneData = 5,
        CurrentSnapshotData = 6,
        SnapshotData = 7,
    };
    // The kind of client announced with the authorisation; the editor is 1.
    enum NodeType { NodeNone = 0, NodeEditor = 1 };

    struct SynchronizeRequest
    {
        SynchronizeDirection direction;
        SynchronizeType type;
        int index;
        bool operator==(const SynchronizeRequest& o) const
        {
            return direction == o.direction && type == o.type && index == o.index;
        }
    };

    // How long a "set", store or recall waits for its answer before the cell or flag is released (the
    // connection's command time-out).
    static constexpr uint64_t kReplyTimeoutMs = 15000;
    static constexpr int kLibrarySize = 20;
    // The TFTP servers: ports tried in turn, and the bound on all files a server holds.
    static constexpr unsigned short kFirstServerPort = 50111;
    static constexpr unsigned short kLastServerPort = 61000;
    static constexpr unsigned long kSynchronizeSizeLimit = 33554432;
    static constexpr unsigned long kFirmwareSizeLimit = 67108864;
    // A TFTP file must end within 16-bit block numbers (65535 blocks of 512 bytes, the last one short), so a
    // firmware file of this size or more cannot be served.
    static constexpr std::size_t kMaxFirmwareFileSize = 65535u * 512u;
    static constexpr uint32_t kSynchronizeStepMs = 240000;
    static constexpr uint32_t kFirmwareStepMs = 180000;

    explicit VeskSCPDeviceModel(SCPDevice* device = nullptr);
    ~VeskSCPDeviceModel() override;

    // True for a processor whose discovery answer names maker "Norval" and model "Vesk" (exact,
    // case-sensitive).
    static bool isValid(const SCPDevice* device);

    // ---- parameters (sending side) ----
    // setValue and setString only record the value; idle() sends it. False, with nothing recorded, for
    // negative x or y, read-only addresses and addresses the protocol does not carry.
    bool setValue(int address, int x, int y, int value) override;
    int getValue(int address, int x, int y, bool* ok) const override;
    bool setString(int address, int x, int y, const std::string& text) override;
    std::string getString(int address, int x, int y, bool* ok) const override;

    // ---- incoming lines and the idle pass ----
    void receive(const std::string& line) override;
    void idle() override;

    // ---- brackets ----
    virtual void suspendSend();
    virtual void resumeSend();
    virtual void suspendReceive();
    virtual void resumeReceive();
    // A full editor-to-processor synchronisation when one can start; otherwise ends the receive suspension.
    virtual void updateAll();
    virtual void startPaste();
    virtual void endPaste();
    // Forgets every value, pending and waiting mark, the deferred questions and the store and recall flags.
    void flush();

    // ---- device commands ----
    virtual void setMatrix(MatrixType type, MatrixSetType setType, int a, int b, int c, int d);
    virtual void startMonitorMeter(int n);
    virtual void startChannelMeter(int n);
    virtual void startGainReductionMeter(int n);
    virtual void startCompressorOutputMeter(int n);
    virtual void stopMonitorMeter();
    virtual void stopChannelMeter();
    virtual void stopGainReductionMeter();
    virtual void stopCompressorOutputMeter();
    virtual std::vector<int> getMonitorMeter() const;
    virtual std::vector<int> getChannelMeter() const;
    virtual std::vector<int> getGainReductionMeter() const;
    virtual std::vector<int> getCompressorOutputMeter() const;

    // Null / empty without a device.
    virtual const unsigned char* getDeviceMACAddress() const;
    virtual std::string getDeviceVersion() const;
    virtual std::string getDeviceName() const;
    virtual void setDeviceRunMode(std::string mode);
    void identify();
    virtual bool checkPasscode(std::string code);
    // Four digits, or empty for no passcode; anything else is refused.
    virtual bool setPasscode(std::string code);

    // Scene and snapshot library; n is a library index 0..19 (the wire carries n + 1 for store and recall).
    virtual bool storeScene(int n);
    virtual bool recallScene(int n);
    virtual void updateScene(int n);
    virtual void renameScene(int n, std::string name);
    virtual void lockScene(int n, bool lock);
    virtual bool storeSnapshot(int n);
    virtual bool recallSnapshot(int n);
    virtual void updateSnapshot(int n);
    virtual void renameSnapshot(int n, std::string name);
    virtual void lockSnapshot(int n, bool lock);

    // Status polls (sent on the idle task by the synchronisation and the dispatch).
    void getStatus();
    void getSceneStatus();
    void getSceneInformation(int n);
    void getAllSceneInformation();

    // ---- synchronisation and firmware update ----
    // Serves the files and announces the update; false, with nothing sent and no observer call, while an
    // update runs, when no port opens, when a file is kMaxFirmwareFileSize or larger, or when all the files
    // together exceed kFirmwareSizeLimit.
    virtual bool firmwareUpdate(const FirmwareFiles& files);
    // The device dialog's first synchronisation of a connection, with the authorisation by passcode. Nothing
    // happens while a synchronisation runs or without a VeskSerialize.
    void synchronizeEditorToDevice(NodeType nodeType, const std::string& passcode);
    void synchronizeDeviceToEditor(NodeType nodeType, const std::string& passcode, bool all);

    // Loading one uploaded record from the synchronisation server into the memory; false (logged) when the
    // file is absent or the record is refused.
    bool setSynchronizeSetupData();
    bool setSynchronizeCurrentSceneData();
    bool setSynchronizeSceneData(int index);
    bool setSynchronizeCurrentSnapshotData();
    bool setSynchronizeSnapshotData(int index);
    static bool streamToData(VeskStream& stream, std::vector<char>& data);
    static bool dataToStream(const std::vector<char>& data, VeskStream& stream);

    // ITFTPServerObserver: the transfers of the synchronisation and firmware servers.
    void receiveFile(TFTPServer* server, const netc_addr& peer, const std::string& name) override;
    void receiveTimeout(TFTPServer* server, const netc_addr& peer, const std::string& name) override;
    void sendFile(TFTPServer* server, const netc_addr& peer, const std::string& name) override;
    void sendTimeout(TFTPServer* server, const netc_addr& peer, const std::string& name) override;
    void error(TFTPServer* server, const netc_addr& peer, TFTPServer::ErrorCode code,
               const std::string& text) override;

    // ---- status as last reported by the processor (empty or 0 until then); safe from any thread ----
    virtual std::string getRunMode() const;
    virtual int getErrorCode() const;
    virtual std::string getFs() const;
    virtual std::string getLockStatus() const;
    virtual std::string getPower1() const;
    virtual std::string getPower2() const;
    virtual int getRunStatus() const;
    virtual bool getDanteLockStatus() const;
    // 0 none, 1 TFTP, 2 data, 3 time-out, 4 connection ended, 5 too many clients, 6 wrong passcode.
    virtual int getSynchronizeError() const;
    virtual std::string getFirmwareUpdateMessage() const;
    // 0 none, 1 TFTP, 3 time-out, 4 connection ended.
    virtual int getFirmwareUpdateError() const;
    bool isSynchronizing() const { return m_synchronizing.load(); }
    bool isFirmwareUpdating() const { return m_firmwareUpdating.load(); }

    // ---- slots written by the memory API (under the memory lock) and by the device dialog ----
    virtual void setSceneManager(SceneManager* scenes);
    virtual void setDeviceStatusObserver(IVeskDeviceStatusObserver* observer);
    virtual void setRunStatusObserver(IVeskRunStatusObserver* observer);
    virtual void setDanteStatusObserver(IVeskDanteStatusObserver* observer);
    virtual void setSynchronizeObserver(IVeskSynchronizeObserver* observer);
    virtual void setFirmwareUpdateObserver(IVeskFirmwareUpdateObserver* observer);
    virtual void setMonitorMeterObserver(IVeskMeterObserver* observer);
    virtual void setChannelMeterObserver(IVeskMeterObserver* observer);
    virtual void setGainReductionMeterObserver(IVeskMeterObserver* observer);
    virtual void setCompressorOutputMeterObserver(IVeskMeterObserver* observer);
    void setSerialize(VeskSerialize* serialize) { m_serialize.store(serialize); }

protected:
    // Every line of the model leaves through here; tests capture lines by overriding it.
    virtual void sendLine(const std::string& line);
    // Milliseconds of a monotonic clock; tests move it to drive the reply time-out.
    virtual uint64_t nowMs() const;
    // Starts a synchronisation, or queues it behind the running one. Virtual so that tests can watch the
    // requests the dispatch makes.
    virtual void startSynchronize(SynchronizeDirection direction, SynchronizeType type, int index);

    // Applying one reported value, one reply and one device-status line (called by the dispatch with i = 2).
    void receiveDataSet(const std::vector<std::string>& tokens, std::size_t i);
    void releaseWait(const std::vector<std::string>& tokens, std::size_t i);
    void receiveDeviceStatusSet(const std::vector<std::string>& tokens, std::size_t index);

private:
    using Tokens = std::vector<std::string>;
    template <class T> using Cells = std::map<int, std::map<int, std::map<int, T>>>; // address -> x -> y
    template <class T> using Groups = std::map<int, std::map<int, T>>; // address -> x (-> T)
    template <class T> using ByNumber = std::map<int, T>; // address or n -> T

    // One "set" line that waits for its answer, in the order sent: answers come back in that order, so an
    // "ERROR set" answers the oldest one and a time-out releases the oldest first.
    struct SentSet
    {
        std::string text;
        int x;
        int y;
        uint64_t sentMs;
    };

    struct DispatchRow;
    static const DispatchRow kDispatch[];
    static const std::size_t kDispatchSize;

    // Sending (idle pass).
    void sendSet(const std::string& text, int x, int y, const std::string& operands);
    void sendPasteEvents();
    void sendPending();
    void releaseCell(const std::string& text, int x, int y);
    void releaseOverdue();

    // Receiving.
    void notifyReported(int kind, int address, int mirror, int x, int y);
    void applySceneReport(const Tokens& tokens, std::size_t i);
    void applyRunStatus(const std::string& value);
    void applyStatusAddress(const Tokens& tokens, std::size_t i);

    // Dispatch actions, one for each form of line.
    void onMeter(const Tokens& t);
    void onValue(const Tokens& t);
    void onSetReply(const Tokens& t);
    void onDeviceStatus(const Tokens& t);
    void onClearSnapshotLib(const Tokens& t);
    void onTransSyncNotice(const Tokens& t);
    void onUpdateStatus(const Tokens& t);
    void onStoreNotice(const Tokens& t);
    void onRecallNotice(const Tokens& t);
    void onCurrentNotice(const Tokens& t);
    void onDevMode(const Tokens& t);
    void onAuthorizeSuccess(const Tokens& t);
    void onAuthorizeFailure(const Tokens& t);
    void onStartToSync(const Tokens& t);
    void onTransSyncAnswer(const Tokens& t);
    void onEndToSync(const Tokens& t);
    void onEndToUpdate(const Tokens& t);
    void onStoreAnswer(const Tokens& t);
    void onStoreAnswerOther(const Tokens& t);
    void onRecallAnswer(const Tokens& t);
    void onRecallAnswerOther(const Tokens& t);
    void onCurrentAnswer(const Tokens& t);
    void onStoreAnswerModified(const Tokens& t);
    void onRecallAnswerModified(const Tokens& t);
    void onError(const Tokens& t);

    void storeNotice(bool scene, int n);
    void localSnapshotRecall(int n);
    void setCurrentNumber(bool scene, int n);
    bool storeRequest(const char* word, int n);
    bool recallRequest(const char* word, int n);
    void queueLibraryEntry(bool scene, bool name, int n, const std::string& text, bool lock);
    void startMeter(const char* address, int n);
    void stopMeter(const char* address, std::vector<int>& values);
    std::vector<int> copyMeter(const std::vector<int>& values) const;
    std::string copyText(const std::string& text) const;

    // Synchronisation and firmware update (VeskSCPDeviceModelSync.cpp, VeskSCPDeviceModelFirmware.cpp).
    void startOrQueueSynchronize(const SynchronizeRequest& request, bool queue);
    void checkTimers();
    void restartSynchronizeTimer();
    void endSynchronizeWithError(int code);
    void endFirmwareUpdateWithError(int code);
    // A TFTP server on the first free port, serving only the connected processor; null when none opens.
    TFTPServer* openServer(unsigned long sizeLimit, unsigned short& port);
    bool storeSynchronizeFiles(TFTPServer* server, SynchronizeType type, int index);
    bool loadSynchronizeFiles(SynchronizeType type, int index);
    bool loadRecord(const std::string& name, int number, const char* what);
    void sendRereads();
    void countTransfer(TFTPServer* server, const std::string& name, SynchronizeDirection direction);
    // Servers taken out of use are deleted outside every lock and never on a task of their own.
    void retireServer(TFTPServer* server);
    void deleteRetiredServers();

    // ---- members ----
    std::atomic<SceneManager*> m_sceneManager{nullptr};
    std::atomic<VeskSerialize*> m_serialize{nullptr};
    // The servers of the running synchronisation and firmware update, and those waiting to be deleted; all
    // under m_semaphore.
    TFTPServer* m_synchronizeServer = nullptr;
    TFTPServer* m_firmwareServer = nullptr;
    std::vector<TFTPServer*> m_retiredServers;
    std::map<std::string, std::size_t> m_firmwareSizes;
    std::atomic<IVeskDeviceStatusObserver*> m_deviceStatusObserver{nullptr};
    std::atomic<IVeskRunStatusObserver*> m_runStatusObserver{nullptr};
    std::atomic<IVeskDanteStatusObserver*> m_danteStatusObserver{nullptr};
    std::atomic<IVeskSynchronizeObserver*> m_synchronizeObserver{nullptr};
    std::atomic<IVeskFirmwareUpdateObserver*> m_firmwareUpdateObserver{nullptr};
    std::atomic<IVeskMeterObserver*> m_monitorMeterObserver{nullptr};
    std::atomic<IVeskMeterObserver*> m_channelMeterObserver{nullptr};
    std::atomic<IVeskMeterObserver*> m_gainReductionMeterObserver{nullptr};
    std::atomic<IVeskMeterObserver*> m_compressorOutputMeterObserver{nullptr};
    mutable std::mutex m_semaphore;
    T_OSW_TIMER m_synchronizeTimer = {};
    T_OSW_TIMER m_firmwareUpdateTimer = {};
    bool m_sendSuspended = false;
    bool m_receiveSuspended = false;
    bool m_pasting = false;
    bool m_deferredCurrentScene = false;
    bool m_deferredCurrentSnapshot = false;

    // The value maps, kind by kind: current, pending, paste, waiting, sync-changed.
    Cells<int> m_values, m_pendingValues, m_pasteValues;
    Cells<bool> m_waitingValues, m_syncChangedValues;
    Cells<int> m_hexValues, m_pendingHexValues;
    Cells<bool> m_waitingHexValues, m_syncChangedHexValues;
    Cells<int> m_effectOrders, m_pendingEffectOrders, m_pasteEffectOrders; // y is the slot 0..4
    Groups<bool> m_waitingEffectOrders, m_syncChangedEffectOrders;
    Groups<int> m_libIndexes, m_pendingLibIndexes; // address -> index 0..19
    ByNumber<bool> m_waitingLibIndexes, m_syncChangedLibIndexes;
    Cells<int> m_colors, m_pendingColors; // y is the component 0..2 (R, G, B)
    Groups<bool> m_waitingColors, m_syncChangedColors;
    Cells<std::string> m_strings, m_pendingStrings;
    Cells<bool> m_waitingStrings, m_syncChangedStrings;
    ByNumber<bool> m_syncChangedSceneFs;
    ByNumber<std::string> m_pendingSceneNames;
    ByNumber<bool> m_waitingSceneNames, m_syncChangedSceneNames;
    ByNumber<bool> m_pendingSceneLocks, m_waitingSceneLocks, m_syncChangedSceneLocks;
    ByNumber<std::string> m_pendingSnapshotNames;
    ByNumber<bool> m_waitingSnapshotNames, m_syncChangedSnapshotNames;
    ByNumber<bool> m_pendingSnapshotLocks, m_waitingSnapshotLocks, m_syncChangedSnapshotLocks;
    std::deque<SentSet> m_sentSets;

    std::vector<int> m_monitorMeter, m_channelMeter, m_gainReductionMeter, m_compressorOutputMeter;

    // Status texts: written on the idle task, copied by readers, both under m_semaphore.
    std::string m_runMode;
    std::atomic<int> m_error{0};
    std::string m_fs;
    std::string m_lockStatus;
    std::string m_power1, m_power2;
    std::atomic<int> m_runStatus{0};
    std::atomic<bool> m_danteLockStatus{false};
    std::string m_passcode; // under m_semaphore

    // Synchronisation state (filled in by the synchronisation; under m_semaphore where noted there).
    bool m_authorize = false;
    NodeType m_nodeType = NodeNone;
    std::string m_authorizePasscode;
    std::atomic<bool> m_synchronizeAll{true};
    std::atomic<bool> m_synchronizing{false};
    std::atomic<bool> m_synchronizeTransfer{false};
    std::atomic<int> m_synchronizeError{0};
    SynchronizeDirection m_synchronizeDirection = EditorToDevice;
    SynchronizeType m_synchronizeType = NoData;
    int m_synchronizeIndex = -1;
    int m_transferCount = 0;
    bool m_setupTransferred = false;
    bool m_currentTransferred = false;
    std::array<bool, kLibrarySize> m_sceneTransferred = {};
    std::list<SynchronizeRequest> m_synchronizeQueue;
    std::atomic<bool> m_firmwareUpdating{false};
    std::string m_firmwareUpdateMessage; // under m_semaphore
    std::atomic<int> m_firmwareUpdateError{0};

    // Store and recall requests: set by the caller's thread, cleared by the answer, an ERROR answer or the
    // reply time-out (times under m_semaphore).
    std::atomic<bool> m_storeRequested{false};
    std::atomic<bool> m_recallRequested{false};
    uint64_t m_storeRequestedMs = 0;
    uint64_t m_recallRequestedMs = 0;
    // The dispatch is applying a snapshot recall the processor reported: recallSnapshot sends nothing then.
    std::atomic<bool> m_applyingSnapshotRecall{false};
    std::atomic<bool> m_applyingSceneName{false};
    std::atomic<bool> m_applyingSceneLock{false};
    std::atomic<bool> m_applyingSnapshotName{false};
    std::atomic<bool> m_applyingSnapshotLock{false};
    // Idle task only.
    bool m_snapshotRecallWatch = false;
    bool m_snapshotRecallChanged = false;
};
