/*
 * Captures the device model's output for tests: each sent line and each synchronisation request is
 * appended under one mutex, and readers get copies. takeLines swaps the list out, so each line is
 * handed over only once.
 */
#include "LineCaptureDeviceModel.h"

#include <ostream>

std::vector<std::string> LineCaptureDeviceModel::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> LineCaptureDeviceModel::takeLines()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    out.swap(m_lines);
    return out;
}

std::vector<LineCaptureDeviceModel::SyncRequest> LineCaptureDeviceModel::syncRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LineCaptureDeviceModel::sendLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(line);
}

void LineCaptureDeviceModel::startSynchronize(SynchronizeDirection direction, SynchronizeType type, int index)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(SyncRequest{direction, type, index});
    }
    // The request is recorded whatever runSynchronize says; the base synchronisation runs only
    // when it is set, and outside the lock.
    if (runSynchronize.load()) {
        VeskSCPDeviceModel::startSynchronize(direction, type, index);
    }
}

std::ostream& operator<<(std::ostream& os, const LineCaptureDeviceModel::SyncRequest& r)
{
    return os << "(" << r.direction << "," << r.type << "," << r.index << ")";
}
