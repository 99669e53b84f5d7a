// The real device model with its line output captured instead of written to a connection, a clock the test
// moves by hand, and the synchronisation requests recorded (the synchronisation itself is not run).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "VeskSCPDeviceModel.h"

class LineCaptureDeviceModel : public VeskSCPDeviceModel
{
public:
    struct SyncRequest
    {
        int direction;
        int type;
        int index;
        bool operator==(const SyncRequest& o) const
        {
            return direction == o.direction && type == o.type && index == o.index;
        }
    };

    explicit LineCaptureDeviceModel(SCPDevice* device = nullptr)
        : VeskSCPDeviceModel(device)
    {
    }

    // Lines sent so far, oldest first; take also forgets them.
    std::vector<std::string> lines() const;
    std::vector<std::string> takeLines();
    std::vector<SyncRequest> syncRequests() const;
    void advance(uint64_t ms) { m_now.fetch_add(ms); }
    // When set, requests also go to the model's own synchronisation.
    std::atomic<bool> runSynchronize{false};

    using VeskSCPDeviceModel::receiveDataSet;
    using VeskSCPDeviceModel::releaseWait;

protected:
    void sendLine(const std::string& line) override;
    uint64_t nowMs() const override { return m_now.load(); }
    void startSynchronize(SynchronizeDirection direction, SynchronizeType type, int index) override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::vector<SyncRequest> m_requests;
    std::atomic<uint64_t> m_now{1000000};
};

std::ostream& operator<<(std::ostream& os, const LineCaptureDeviceModel::SyncRequest& r);
