// Told by an SCPDevice how its connection attempt ended. The device list implements it and passes the reports
// on to its own observer. Called with no lock of the device held, on the reporting thread:
//   connectDevice    on the device's idle task, once the fifth handshake answer has arrived;
//   failedDevice     on the connect task (bind or TCP connect failed), or on the thread that calls disconnect
//   (or
//                    on the idle task after a time-out) when the connection closes before the handshake
//                    completed;
//   disconnectDevice on the thread that calls disconnect (or on the idle task after a time-out) when a
//   connection
//                    whose handshake had completed closes.
// A device's deletion closes an open connection and reports failedDevice or disconnectDevice from its
// destructor.
#pragma once

class SCPDevice;

class ISCPDeviceObserver
{
public:
    virtual void connectDevice(SCPDevice* device) = 0;
    virtual void failedDevice(SCPDevice* device) = 0;
    virtual void disconnectDevice(SCPDevice* device) = 0;

protected:
    ~ISCPDeviceObserver() = default;
};
