// Processor status: run mode, error, sampling rate, clock lock and power supplies changed. Called on the
// reporting task; widget observers move the call to the GUI thread.
#pragma once

class IVeskDeviceStatusObserver
{
public:
    virtual void updateRunMode() = 0;
    virtual void updateError() = 0;
    virtual void updateFs() = 0;
    virtual void updateLockStatus() = 0;
    virtual void updatePower1() = 0;
    virtual void updatePower2() = 0;

protected:
    ~IVeskDeviceStatusObserver() = default;
};
