// One meter stream has new data. Called on the reporting task; widget observers move the call to the GUI
// thread.
#pragma once

class IVeskMeterObserver
{
public:
    virtual void updateMeter() = 0;

protected:
    ~IVeskMeterObserver() = default;
};
