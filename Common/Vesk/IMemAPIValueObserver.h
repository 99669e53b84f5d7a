// Told of every change of a cell (address, x, y) it registered for; called with the memory lock held, on the
// thread that changed the memory.
#pragma once

class IMemAPIValueObserver
{
public:
    virtual void updateValue(int address, int x, int y) = 0;

protected:
    ~IMemAPIValueObserver() = default;
};
