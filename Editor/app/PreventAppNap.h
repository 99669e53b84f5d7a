// Keeps the operating system from throttling the process for the whole run. macOS hands out an activity
// token for this; Linux and other platforms have nothing to hold, so there it does nothing.
#pragma once

class PreventAppNap
{
public:
    PreventAppNap();
    ~PreventAppNap();
    PreventAppNap(const PreventAppNap&) = delete;
    PreventAppNap& operator=(const PreventAppNap&) = delete;

    bool isActive() const { return m_activity != nullptr; }

private:
    // The platform's activity token; null where the platform has none.
    void* m_activity = nullptr;
};
