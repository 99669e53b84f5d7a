// A device model that records every call the memory API and the scene library make, and lets a test play
// the processor: feedValue/feedString store a reported value and tell the observer as the idle task would.
// Thread-safe: its own mutex stands for the model's semaphore and is released before calling back.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "VeskSCPDeviceModel.h"

// Every device method below is marked override, so a test can pass this object wherever a
// VeskSCPDeviceModel is expected and read back afterwards what was asked of it.
class RecordingDeviceModel : public VeskSCPDeviceModel
{
public:
    // One logged call: a name plus the integer and text arguments that went with it.
    struct Call
    {
        std::string name;
        std::vector<int> ints;
        std::string text;
        // All three fields must match, so EXPECT_EQ on two Call vectors checks order, names and
        // every argument; a call logged with one extra int differs from one without.
        bool operator==(const Call& o) const { return name == o.name && ints == o.ints && text == o.text; }
    };

    // Results the model answers; tests change them to play a refusing or busy processor.
    struct Answers
    {
        // Every success flag starts true, so an untouched model plays a processor that agrees; a
        // test flips only the one it wants refused.
        bool setValue = true;
        bool setString = true;
        bool storeScene = true;
        bool recallScene = true;
        bool storeSnapshot = true;
        bool recallSnapshot = true;
        bool firmwareUpdate = true;
        bool checkPasscode = true;
        bool setPasscode = true;
        // Status strings start empty and the numeric codes below start at zero, so only what a
        // test sets carries content.
        std::string runMode, fs, lockStatus, power1, power2, firmwareMessage;
        int errorCode = 0, runStatus = 0, synchronizeError = 0, firmwareUpdateError = 0;
        bool danteLock = false;
        std::string version, name;
        std::vector<int> monitorMeter, channelMeter, gainReductionMeter, compressorOutputMeter;
    };

    // All state comes from the member initialisers below: no scene manager or observers, no stored
    // cells, default Answers and an empty log.
    RecordingDeviceModel() = default;

    // The processor reports a value or text: stored, then the observer is told (model lock released).
    void feedValue(int address, int x, int y, int value);
    void feedString(int address, int x, int y, const std::string& text);

    // Returned by value, so the test holds a snapshot that later calls from other threads cannot
    // change.
    std::vector<Call> calls() const;
    // Calls with this name only, in order.
    std::vector<Call> calls(const std::string& name) const;
    void clearCalls();
    // The monitor meter requests since the last clearCalls, as "start <n>" and "stop"; clears the calls.
    std::vector<std::string> takeMonitorMeterRequests();
    // Replaces the whole Answers set; to change one field, take answers(), edit the copy and pass
    // it back, or the other fields take whatever the passed struct holds.
    void setAnswers(const Answers& answers);
    Answers answers() const;
    // The model slots the memory API wrote (null when never set).
    SceneManager* sceneManager() const;
    IVeskDeviceStatusObserver* deviceStatusObserver() const;
    IVeskRunStatusObserver* runStatusObserver() const;
    IVeskDanteStatusObserver* danteStatusObserver() const;
    IVeskSynchronizeObserver* synchronizeObserver() const;
    IVeskFirmwareUpdateObserver* firmwareUpdateObserver() const;
    IVeskMeterObserver* monitorMeterObserver() const;
    IVeskMeterObserver* channelMeterObserver() const;
    IVeskMeterObserver* gainReductionMeterObserver() const;
    IVeskMeterObserver* compressorOutputMeterObserver() const;

    bool setValue(int address, int x, int y, int value) override;
    int getValue(int address, int x, int y, bool* ok) const override;
    bool setString(int address, int x, int y, const std::string& text) override;
    std::string getString(int address, int x, int y, bool* ok) const override;
    void receive(const std::string& line) override;
    void idle() override;
    void setMatrix(MatrixType type, MatrixSetType setType, int a, int b, int c, int d) override;

    void startMonitorMeter(int n) override;
    void startChannelMeter(int n) override;
    void startGainReductionMeter(int n) override;
    void startCompressorOutputMeter(int n) override;
    void stopMonitorMeter() override;
    void stopChannelMeter() override;
    void stopGainReductionMeter() override;
    void stopCompressorOutputMeter() override;
    std::vector<int> getMonitorMeter() const override;
    std::vector<int> getChannelMeter() const override;
    std::vector<int> getGainReductionMeter() const override;
    std::vector<int> getCompressorOutputMeter() const override;

    const unsigned char* getDeviceMACAddress() const override;
    std::string getDeviceVersion() const override;
    std::string getDeviceName() const override;
    void setDeviceRunMode(std::string mode) override;
    bool checkPasscode(std::string code) override;
    bool setPasscode(std::string code) override;

    void suspendSend() override;
    void resumeSend() override;
    void suspendReceive() override;
    void resumeReceive() override;
    void updateAll() override;
    void startPaste() override;
    void endPaste() override;

    bool firmwareUpdate(const FirmwareFiles& files) override;

    bool storeScene(int n) override;
    bool recallScene(int n) override;
    void updateScene(int n) override;
    void renameScene(int n, std::string name) override;
    void lockScene(int n, bool lock) override;
    bool storeSnapshot(int n) override;
    bool recallSnapshot(int n) override;
    void updateSnapshot(int n) override;
    void renameSnapshot(int n, std::string name) override;
    void lockSnapshot(int n, bool lock) override;

    std::string getRunMode() const override;
    int getErrorCode() const override;
    std::string getFs() const override;
    std::string getLockStatus() const override;
    std::string getPower1() const override;
    std::string getPower2() const override;
    int getRunStatus() const override;
    bool getDanteLockStatus() const override;
    int getSynchronizeError() const override;
    std::string getFirmwareUpdateMessage() const override;
    int getFirmwareUpdateError() const override;

    void setSceneManager(SceneManager* scenes) override;
    void setDeviceStatusObserver(IVeskDeviceStatusObserver* observer) override;
    void setRunStatusObserver(IVeskRunStatusObserver* observer) override;
    void setDanteStatusObserver(IVeskDanteStatusObserver* observer) override;
    void setSynchronizeObserver(IVeskSynchronizeObserver* observer) override;
    void setFirmwareUpdateObserver(IVeskFirmwareUpdateObserver* observer) override;
    void setMonitorMeterObserver(IVeskMeterObserver* observer) override;
    void setChannelMeterObserver(IVeskMeterObserver* observer) override;
    void setGainReductionMeterObserver(IVeskMeterObserver* observer) override;
    void setCompressorOutputMeterObserver(IVeskMeterObserver* observer) override;

private:
    using Cell = std::tuple<int, int, int>;

    // Const so that the const overrides can log themselves as well; ints and text default to
    // empty, so a call without arguments is logged by name alone.
    void record(std::string name, std::vector<int> ints = {}, std::string text = {}) const;

    // Mutable so that the const accessors can lock it too.
    mutable std::mutex m_mutex;
    // Mutable because record() is const.
    mutable std::vector<Call> m_calls;
    Answers m_answers;
    // Keyed by (address, x, y); values and strings sit in separate maps, so one cell can hold a
    // number and a text at once.
    std::map<Cell, int> m_values;
    std::map<Cell, std::string> m_strings;
    // Six fixed bytes; no setter is declared, so every instance holds the same ones.
    unsigned char m_mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Null until the matching setter runs, like the observer pointers below; no destructor is
    // declared, so none of them is deleted here.
    SceneManager* m_scenes = nullptr;
    IVeskDeviceStatusObserver* m_deviceStatus = nullptr;
    IVeskRunStatusObserver* m_runStatus = nullptr;
    IVeskDanteStatusObserver* m_danteStatus = nullptr;
    IVeskSynchronizeObserver* m_synchronize = nullptr;
    IVeskFirmwareUpdateObserver* m_firmware = nullptr;
    // One slot for each of the four meter observer setters.
    IVeskMeterObserver* m_meters[4] = {nullptr, nullptr, nullptr, nullptr};
};
