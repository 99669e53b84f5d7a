// The protocol model of a connected Vesk processor, as the memory API and the scene library use it.
// The memory API calls every operation with the memory lock held unless noted; the model takes its own
// semaphore inside and releases it before it calls back into the memory API (lock order: memory lock first).
// The protocol itself comes with the device protocol layer, which makes these operations concrete.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "SCPDeviceModel.h"

class SceneManager;
class IVeskDeviceStatusObserver;
class IVeskRunStatusObserver;
class IVeskDanteStatusObserver;
class IVeskSynchronizeObserver;
class IVeskFirmwareUpdateObserver;
class IVeskMeterObserver;

class VeskSCPDeviceModel : public SCPDeviceModel {
public:
    using FirmwareFiles = std::vector<std::pair<const std::string, const std::vector<char>>>;
    // Block changes of the monitor and speaker matrices.
    enum class MatrixType { Monitor = 0, Speaker = 1 };
    enum class MatrixSetType { QuickAssign = 0, On = 1, Off = 2 };

    explicit VeskSCPDeviceModel(SCPDevice* device = nullptr) : SCPDeviceModel(device) {}
    ~VeskSCPDeviceModel() override = default;

    // Parameters. setValue only queues (or, between startPaste and endPaste, collects for the paste command).
    bool setValue(int address, int x, int y, int value) override = 0;
    int getValue(int address, int x, int y, bool* ok) const override = 0;
    bool setString(int address, int x, int y, const std::string& text) override = 0;
    std::string getString(int address, int x, int y, bool* ok) const override = 0;
    virtual void setMatrix(MatrixType type, MatrixSetType setType, int a, int b, int c, int d) = 0;

    // Meter streams.
    virtual void startMonitorMeter(int n) = 0;
    virtual void startChannelMeter(int n) = 0;
    virtual void startGainReductionMeter(int n) = 0;
    virtual void startCompressorOutputMeter(int n) = 0;
    virtual void stopMonitorMeter() = 0;
    virtual void stopChannelMeter() = 0;
    virtual void stopGainReductionMeter() = 0;
    virtual void stopCompressorOutputMeter() = 0;
    virtual std::vector<int> getMonitorMeter() const = 0;
    virtual std::vector<int> getChannelMeter() const = 0;
    virtual std::vector<int> getGainReductionMeter() const = 0;
    virtual std::vector<int> getCompressorOutputMeter() const = 0;

    // Device identity, run mode and passcode.
    virtual const unsigned char* getDeviceMACAddress() const = 0;
    virtual std::string getDeviceVersion() const = 0;
    virtual std::string getDeviceName() const = 0;
    virtual void setDeviceRunMode(std::string mode) = 0;
    virtual bool checkPasscode(std::string code) = 0;
    virtual bool setPasscode(std::string code) = 0;

    // Brackets around multi-parameter changes.
    virtual void suspendSend() = 0;
    virtual void resumeSend() = 0;
    virtual void suspendReceive() = 0;
    virtual void updateAll() = 0;
    virtual void startPaste() = 0;
    virtual void endPaste() = 0;

    virtual bool firmwareUpdate(const FirmwareFiles& files) = 0;

    // Scene and snapshot library (n is a library index 0..19). update*/rename* come after the library work,
    // with the memory lock taken again just for the call: the model pointer is valid only under it.
    virtual bool storeScene(int n) = 0;
    virtual bool recallScene(int n) = 0;
    virtual void updateScene(int n) = 0;
    virtual void renameScene(int n, std::string name) = 0;
    virtual void lockScene(int n, bool lock) = 0;
    virtual bool storeSnapshot(int n) = 0;
    virtual bool recallSnapshot(int n) = 0;
    virtual void updateSnapshot(int n) = 0;
    virtual void renameSnapshot(int n, std::string name) = 0;
    virtual void lockSnapshot(int n, bool lock) = 0;

    // Status as last reported by the processor (empty or 0 until then).
    virtual std::string getRunMode() const = 0;
    virtual int getErrorCode() const = 0;
    virtual std::string getFs() const = 0;
    virtual std::string getLockStatus() const = 0;
    virtual std::string getPower1() const = 0;
    virtual std::string getPower2() const = 0;
    virtual int getRunStatus() const = 0;
    virtual bool getDanteLockStatus() const = 0;
    // 0 none, 1 TFTP, 2 data, 3 time-out, 4 connection ended, 5 too many clients, 6 wrong passcode.
    virtual int getSynchronizeError() const = 0;
    virtual std::string getFirmwareUpdateMessage() const = 0;
    // 0 none, 1 TFTP, 3 time-out, 4 connection ended.
    virtual int getFirmwareUpdateError() const = 0;

    // Slots written by the memory API when it connects the model and when an observer is set.
    virtual void setSceneManager(SceneManager* scenes) = 0;
    virtual void setDeviceStatusObserver(IVeskDeviceStatusObserver* observer) = 0;
    virtual void setRunStatusObserver(IVeskRunStatusObserver* observer) = 0;
    virtual void setDanteStatusObserver(IVeskDanteStatusObserver* observer) = 0;
    virtual void setSynchronizeObserver(IVeskSynchronizeObserver* observer) = 0;
    virtual void setFirmwareUpdateObserver(IVeskFirmwareUpdateObserver* observer) = 0;
    virtual void setMonitorMeterObserver(IVeskMeterObserver* observer) = 0;
    virtual void setChannelMeterObserver(IVeskMeterObserver* observer) = 0;
    virtual void setGainReductionMeterObserver(IVeskMeterObserver* observer) = 0;
    virtual void setCompressorOutputMeterObserver(IVeskMeterObserver* observer) = 0;
};
