// The processor's run status changed. Called on the reporting task; widget observers move the call to the GUI
// thread.
#pragma once

class IVeskRunStatusObserver
{
public:
    virtual void updateRunStatus() = 0;

protected:
    ~IVeskRunStatusObserver() = default;
};
