// Progress of a synchronisation with the processor. Called on the reporting task; widget observers move the
// call to the GUI thread. The error code is read afterwards from the memory API.
#pragma once

class IVeskSynchronizeObserver
{
public:
    virtual void synchronizeEnter() = 0;
    virtual void synchronizeComplete() = 0;
    virtual void synchronizeProgress(int percent) = 0;
    virtual void synchronizeError() = 0;
    virtual void compatibleCodeMismatch(bool editorOutdated) = 0;

protected:
    ~IVeskSynchronizeObserver() = default;
};
