// What the insert-send destination menu needs of the main window: whether it is busy (synchronising or the
// processor reports a busy run status) and its busy message. The main window implements it.
#pragma once

class IBusyState
{
public:
    virtual bool isBusy() const = 0;
    // Shows the modal busy message and returns when it is dismissed; changes nothing.
    virtual void showBusyConfirmMessage() = 0;

protected:
    ~IBusyState() = default;
};
