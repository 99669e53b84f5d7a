// Told by a device model when the processor reported a value or text for a cell.
#pragma once

class SCPDeviceModel;

class ISCPDeviceModelObserver
{
public:
    virtual void updateValue(SCPDeviceModel* model, int address, int x, int y) = 0;

protected:
    ~ISCPDeviceModelObserver() = default;
};
