// A value observer that records every call and can run an action from inside it.
#pragma once

#include <functional>
#include <mutex>
#include <tuple>
#include <vector>

#include "IMemAPIValueObserver.h"

class RecordingValueObserver : public IMemAPIValueObserver
{
public:
    using Cell = std::tuple<int, int, int>;

    void updateValue(int address, int x, int y) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.emplace_back(address, x, y);
        }
        if (onUpdate) {
            onUpdate(address, x, y);
        }
    }

    std::vector<Cell> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    std::size_t count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls.size();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    // Runs after the call is recorded, on the notifying thread, with the memory lock held.
    std::function<void(int, int, int)> onUpdate;

private:
    mutable std::mutex m_mutex;
    std::vector<Cell> m_calls;
};
