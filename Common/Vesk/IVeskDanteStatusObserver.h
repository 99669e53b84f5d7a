// The Dante lock status changed. Called on the reporting task; widget observers move the call to the GUI
// thread.
#pragma once

class IVeskDanteStatusObserver
{
public:
    virtual void updateDanteLockStatus() = 0;

protected:
    ~IVeskDanteStatusObserver() = default;
};
