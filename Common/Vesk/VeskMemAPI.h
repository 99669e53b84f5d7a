// The one parameter memory of the program: owns the engine over the memory image and adds value tables,
// text items, formatters, default labels, value observers, the document-modified flag and forwarding of
// edits to the connected device model. One instance for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "IMemAPI.h"
#include "ISCPDeviceModelObserver.h"
#include "PrmTbl.h"
#include "VeskSCPDeviceModel.h"

class CsmdApi;
class ISceneManager;
class SceneManager;
class DefaultString;
class ValueToString;
class VeskSCPDeviceModel;
class UAFunction;
class UserAssignable;
class IVeskDeviceStatusObserver;
class IVeskRunStatusObserver;
class IVeskDanteStatusObserver;
class IVeskSynchronizeObserver;
class IVeskFirmwareUpdateObserver;
class IVeskMeterObserver;

class VeskMemAPI : public IMemAPI, public ISCPDeviceModelObserver
{
public:
    using MatrixType = VeskSCPDeviceModel::MatrixType;
    using MatrixSetType = VeskSCPDeviceModel::MatrixSetType;

    // Value tables by address (interface <-> stored units).
    static const PrmTbl s_prmTbl;

    VeskMemAPI();
    ~VeskMemAPI() override;
    VeskMemAPI(const VeskMemAPI&) = delete;
    VeskMemAPI& operator=(const VeskMemAPI&) = delete;

    // IMemAPI
    std::string getAddressName(int address) const override;
    int getAddress(const std::string& name) const override;
    bool isString(int address, int x, int y) const override;
    bool isReadOnly(int address, int x, int y) const override;
    bool isDirty() const override;
    void clearDirty() override;
    bool init() override;
    bool setValue(int address, int x, int y, int value) override;
    int getValue(int address, int x, int y, bool* ok) const override;
    int getMinimumValue(int address, int x, int y, bool* ok) const override;
    int getMaximumValue(int address, int x, int y, bool* ok) const override;
    int getDefaultValue(int address, int x, int y, bool* ok) const override;
    bool setString(int address, int x, int y, const std::string& text) override;
    std::string getString(int address, int x, int y, bool* ok) const override;
    std::string getDefaultString(int address, int x, int y, bool* ok) const override;
    bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override;
    bool unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override;

    // The write path; convert passes the value through the address's value table first.
    bool setValue(int address, int x, int y, int value, bool convert);
    // The read path; convert passes the stored value back through the value table.
    int getValue(int address, int x, int y, bool* ok, bool convert) const;
    // As getValue, but a stored value that is no entry of the address's table reads as its nearest entry, so
    // that a control drawn by position (a fader) shows the place closest to a processor's off-table value.
    int getNearestValue(int address, int x, int y, bool* ok) const;
    // A converted, notifying write that is never forwarded.
    bool setValueCore(int address, int x, int y, int value);
    // Writes value into entry x of the library index map 194 or 195, moving the entry that held it to x's old
    // value so the map stays a permutation. 0x80000000 when value is in no entry.
    int setSceneSnapshotLibraryIndex(int address, int x, int value);
    // Resets the snapshot index map 194 to the identity, silently.
    int initSnapshotIndex();
    // Formats a given stored value as getString formats a stored one.
    std::string getStringCore(int address, int x, int y, int value) const;
    // Text of a cell to its stored value through the address's formatter.
    static int stringToValue(int address, const std::string& text, const VeskMemAPI* api, int x, int y,
                             bool* ok);

    // Change notification (the engine's change hook and its follow-ups).
    static void onSetDirtyFlag();
    bool checkDirtyFlag();
    void notifyPrm(unsigned short address, unsigned short x) const;
    void checkRelationParameter(unsigned short address) const;
    void checkLabel(unsigned short address, unsigned short x, unsigned short y,
                    unsigned short labelItem) const;
    void notifyForUASnapshotRecall() const;
    void setSnapshotDirtyFlag(bool dirty);
    bool isSnapshotDirty() const;
    // A value the connected processor reported; written into the memory, never sent back.
    void updateValue(SCPDeviceModel* model, int address, int x, int y) override;

    // User-assignable keys: the key-function layer plugs in here.
    bool setUserAssignableFunction(int key, int code);
    bool executeUserAssignable(int key, int pressed);
    // The key object or null; use it under the memory lock.
    UserAssignable* getUserAssignable(int key) const;
    // Notifies (address, key) for every key whose function has the class of function (lamp refresh).
    void notifyPrmFromUAFunction(UAFunction* function, int address) const;
    // The same by class, for callers whose function object may be gone by then.
    void notifyUAClass(const std::type_info& type, int address) const;

    // Device model connection: the memory API reports processor values of the connected model only and
    // forwards edits to it. Connecting hands the model the library and every observer set (announcing the
    // status observers first); null only forgets the model. Disconnecting keeps the model's error codes (4
    // when it had none) and announces the offline state. The caller deletes the model only after
    // disconnecting it.
    void connectDeviceModel(VeskSCPDeviceModel* model);
    void disconnectDeviceModel();
    // The connected model or null; read and use it under the memory lock.
    VeskSCPDeviceModel* getDeviceModel() const;
    // Forwarding brackets of file loads: edits are not forwarded while cleared.
    void updateDeviceTerminate();
    void updateDeviceAll();
    // Ends the bracket when nothing was replaced (a file that failed to load): forwarding and the processor's
    // values resume, and nothing is pushed to the processor.
    void updateDeviceCancel();

    // Observers of the connected model's status, progress and meters; each is handed to every model connected
    // later. Null removes.
    void setDeviceStatusObserver(IVeskDeviceStatusObserver* observer);
    void setRunStatusObserver(IVeskRunStatusObserver* observer);
    void setDanteStatusObserver(IVeskDanteStatusObserver* observer);
    void setSynchronizeObserver(IVeskSynchronizeObserver* observer);
    void setFirmwareUpdateObserver(IVeskFirmwareUpdateObserver* observer);
    void setMonitorMeterObserver(IVeskMeterObserver* observer);
    void setChannelMeterObserver(IVeskMeterObserver* observer);
    void setGainReductionMeterObserver(IVeskMeterObserver* observer);
    void setCompressorOutputMeterObserver(IVeskMeterObserver* observer);

    // Pass-through to the connected model; each answers as offline (nothing, empty, 0, false) without one.
    void startMonitorMeter(int n);
    void stopMonitorMeter();
    std::vector<int> getMonitorMeter() const;
    void startChannelMeter(int n);
    void stopChannelMeter();
    std::vector<int> getChannelMeter() const;
    void startGainReductionMeter(int n);
    void stopGainReductionMeter();
    std::vector<int> getGainReductionMeter() const;
    void startCompressorOutputMeter(int n);
    void stopCompressorOutputMeter();
    std::vector<int> getCompressorOutputMeter() const;
    const unsigned char* getDeviceMACAddress() const;
    std::string getDeviceVersion() const;
    std::string getDeviceName() const;
    void setDeviceRunMode(std::string mode);
    std::string getDeviceRunMode() const;
    int getDeviceError() const;
    std::string getDeviceFs() const;
    std::string getDeviceLockStatus() const;
    std::string getDevicePower1() const;
    std::string getDevicePower2() const;
    int getRunStatus() const;
    bool getDanteLockStatus() const;
    // Hold queued values back and let them go together.
    void updateDeviceSuspend();
    void updateDeviceResume();
    // Values written in between reach the processor as one paste command.
    void startPaste();
    void endPaste();
    // Offline: the code kept at the last disconnection (4 when the model had none).
    int getSynchronizeError() const;
    bool firmwareUpdate(const std::vector<std::pair<const std::string, const std::vector<char>>>& files);
    std::string getFirmwareUpdateMessage() const;
    int getFirmwareUpdateError() const;
    bool checkPasscode(const std::string& code);
    bool setPasscode(const std::string& code);
    // A block change of a matrix: one batch command to the processor, then the same cells written locally
    // without forwarding. Rows r0..r1 are matrix inputs, columns c0..c1 matrix outputs.
    void setMatrix(MatrixType type, MatrixSetType setType, int r0, int c0, int r1, int c1);
    // The element of a matrix column at sample-rate index fs.
    static int getMatrixAddressY(int fs, int column);

    // For the scene and snapshot library and the record formats.
    CsmdApi* getCsmdApi() const { return m_engine.get(); }
    // Marks the document modified.
    void setDirty();
    const std::vector<unsigned char>& getDefaultRecord() const { return m_defaultRecord; }
    // The scene and snapshot library.
    ISceneManager* getSceneIF() const;
    SceneManager* getSceneManager() const { return m_scenes.get(); }
    // Items that scenes, snapshots or the setup record hold: their changes mark the document modified.
    static bool isDocumentParameter(int uid);
    static bool isSnapshotParameter(int uid);
    // Elements of an item (1 for a scalar item and for an address that is no item).
    static int elementCount(int address);
    // The instance the engine's change hook reaches; null when none exists.
    static VeskMemAPI* instance();

private:
    struct Registration
    {
        IMemAPIValueObserver* observer;
        std::uint64_t serial;
    };
    using ObserverList = std::vector<Registration>;

    static std::uint32_t observerKey(int address, int x);
    int writeItem(int address, int x, int y, int& value, unsigned short mode);
    int setValueEx(int address, int x, int y, int& value);
    void forward(int address, int x, int y, int value, bool convert);
    bool writeText(int address, int x, const std::string& text);
    void notifyList(const ObserverList& list, unsigned short address, unsigned short x, int elements) const;

    int userAssignableValue(int key, bool* ok) const;
    // Destroys every key object (each function unregisters itself as an observer).
    void clearUserAssignables();
    void setMatrixCell(MatrixType type, int fs, int row, int column, int value);

    // Seams of the scene library: a format or sample-rate change, a change of a library index map, File New.
    void libraryFormatChanged();
    void notifyLibrary(unsigned short address) const;
    void libraryCleared();

    std::unique_ptr<CsmdApi> m_engine;
    bool m_dirty = false;
    bool m_snapshotDirty = false;
    std::vector<unsigned char> m_defaultRecord;
    std::unique_ptr<SceneManager> m_scenes;
    std::map<std::uint32_t, std::unique_ptr<ObserverList>> m_observers;
    std::uint64_t m_nextSerial = 1;
    VeskSCPDeviceModel* m_model = nullptr;
    bool m_forwarding = true;
    std::map<int, std::unique_ptr<UserAssignable>> m_userAssignables;
    IVeskDeviceStatusObserver* m_deviceStatusObserver = nullptr;
    IVeskRunStatusObserver* m_runStatusObserver = nullptr;
    IVeskDanteStatusObserver* m_danteStatusObserver = nullptr;
    IVeskSynchronizeObserver* m_synchronizeObserver = nullptr;
    IVeskFirmwareUpdateObserver* m_firmwareUpdateObserver = nullptr;
    IVeskMeterObserver* m_monitorMeterObserver = nullptr;
    IVeskMeterObserver* m_channelMeterObserver = nullptr;
    IVeskMeterObserver* m_gainReductionMeterObserver = nullptr;
    IVeskMeterObserver* m_compressorOutputMeterObserver = nullptr;
    int m_keptSynchronizeError = 0;
    int m_keptFirmwareUpdateError = 0;
};
