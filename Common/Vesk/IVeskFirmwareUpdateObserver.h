// Progress of a firmware update. Called on the reporting task; widget observers move the call to the GUI
// thread.
#pragma once

class IVeskFirmwareUpdateObserver
{
public:
    virtual void firmwareUpdateEnter() = 0;
    virtual void firmwareUpdateComplete() = 0;
    virtual void firmwareUpdateProgress(int a, int b, int mainPercent, int subPercent) = 0;
    virtual void firmwareUpdateError() = 0;

protected:
    ~IVeskFirmwareUpdateObserver() = default;
};
