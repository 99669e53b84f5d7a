// The real memory, recording the value registrations and withdrawals that one kind of tab makes, as
// (address, x) in order; other observers pass unrecorded.
#pragma once

#include <utility>
#include <vector>

#include "IMemAPIValueObserver.h"
#include "VeskMemAPI.h"

template <typename Tab> class RecordingRegistrationsMemAPI : public VeskMemAPI
{
public:
    bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        if (dynamic_cast<Tab*>(observer)) {
            registered.emplace_back(address, x);
        }
        return VeskMemAPI::registerValueObserver(observer, address, x, y);
    }
    bool unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        if (dynamic_cast<Tab*>(observer)) {
            unregistered.emplace_back(address, x);
        }
        return VeskMemAPI::unregisterValueObserver(observer, address, x, y);
    }
    std::vector<std::pair<int, int>> registered, unregistered;
};
