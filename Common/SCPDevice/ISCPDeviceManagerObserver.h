// The device list's single observer (the connection dialog). Every operation
// is called synchronously on the reporting thread with no lock of the list or
// of a device held:
//   detectDevice, updateDevice  on "KSDPSVC", with the discovery module's lock
//                               held: no ksdp_ entry point may be called from them;
//   lostDevice                  on "SCPDeviceManagerIdle"; the device is deleted
//                               right after the call returns;
//   connectDevice               on the device's "SCPDeviceIdle";
//   failedDevice, disconnectDevice on the device's connect task, its idle task,
//                               or whatever thread disconnects or deletes it.
#pragma once

class SCPDevice;

class ISCPDeviceManagerObserver
{
public:
    virtual void detectDevice(SCPDevice* device) = 0;
    virtual void lostDevice(SCPDevice* device) = 0;
    virtual void updateDevice(SCPDevice* device) = 0;
    virtual void connectDevice(SCPDevice* device) = 0;
    virtual void failedDevice(SCPDevice* device) = 0;
    virtual void disconnectDevice(SCPDevice* device) = 0;

protected:
    ~ISCPDeviceManagerObserver() = default;
};
