// The device dialog's part in tests against the simulator: on connection the device model is made on the
// device's task, given the serializer when there is one, and connected to the memory; a disconnection
// detaches it again.
#pragma once

#include <condition_variable>
#include <mutex>

#include "ISCPDeviceObserver.h"

class VeskMemAPI;
class VeskSCPDeviceModel;
class VeskSerialize;

class ModelConnector : public ISCPDeviceObserver
{
public:
    explicit ModelConnector(VeskMemAPI& api, VeskSerialize* serialize = nullptr);
    void connectDevice(SCPDevice* device) override;
    void failedDevice(SCPDevice*) override { }
    void disconnectDevice(SCPDevice* device) override;
    // The connected model, or null when none came within 20 s.
    VeskSCPDeviceModel* waitForModel();

private:
    VeskMemAPI& m_api;
    VeskSerialize* m_serialize;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    VeskSCPDeviceModel* m_model = nullptr;
};
