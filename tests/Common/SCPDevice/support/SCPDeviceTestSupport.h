// Shared pieces of the SCPDevice tests: a scaled task-layer clock, a recording observer that keeps the device
// list's connected-list rules, a recording device model, and a fixture that starts the task layer and picks a
// loopback address of its own for the processor stand-in.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ISCPDeviceObserver.h"
#include "SCPDevice.h"
#include "SCPDeviceModel.h"

// The task layer's millisecond count runs `scale` times faster than real time, so that the 7 s and 15 s
// timers of a device pass in a fraction of that.
namespace ScaledClock {
void install(uint32_t scale);
void uninstall();
uint32_t scale();
// Real time converted to the device's milliseconds.
double toDeviceMs(std::chrono::steady_clock::duration d);
} // namespace ScaledClock

struct Report
{
    enum Kind { Connect, Failed, Disconnect } kind;
    SCPDevice* device;
    std::chrono::steady_clock::time_point at;
};

class RecordingObserver : public ISCPDeviceObserver
{
public:
    void connectDevice(SCPDevice* device) override;
    void failedDevice(SCPDevice* device) override;
    void disconnectDevice(SCPDevice* device) override;

    std::vector<Report> reports() const;
    size_t count(Report::Kind kind) const;
    bool waitFor(Report::Kind kind, size_t count, std::chrono::milliseconds limit) const;
    // The device list's connected list: connectDevice adds a device not in it, disconnectDevice removes one
    // in it.
    bool inConnectedList() const;
    std::string describe() const;
    void reset();

    // Runs on the reporting thread after the report is recorded (no device lock is held).
    void setOnReport(std::function<void(Report::Kind, SCPDevice*)> handler);

private:
    void record(Report::Kind kind, SCPDevice* device);
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
    bool m_listed = false;
    std::function<void(Report::Kind, SCPDevice*)> m_onReport;
};

// Records what the device hands it; a test can hook its receive.
class RecordingModel : public SCPDeviceModel
{
public:
    explicit RecordingModel(SCPDevice* device, std::atomic<int>* destroyed = nullptr);
    ~RecordingModel() override;

    bool setValue(int, int, int, int) override { return false; }
    int getValue(int, int, int, bool* ok) const override;
    bool setString(int, int, int, const std::string&) override { return false; }
    std::string getString(int, int, int, bool* ok) const override;
    void receive(const std::string& line) override;
    void idle() override;

    std::vector<std::string> received() const;
    int idles() const { return m_idles.load(); }
    std::function<void(RecordingModel&, const std::string&)> onReceive;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::atomic<int> m_idles{0};
    std::atomic<int>* m_destroyed;
};

class SCPDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A device for the stand-in's address, reporting to m_observer.
    std::unique_ptr<SCPDevice> makeDevice();

    netc_addr m_address = {}; // the stand-in's loopback address
    RecordingObserver m_observer;
};

const char* reportName(Report::Kind kind);
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
