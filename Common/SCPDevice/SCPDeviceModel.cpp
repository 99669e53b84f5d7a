/*
 * Passes a model's outgoing lines to its device; with no device, the model registers with nothing
 * and send drops each line.
 */
#include "SCPDeviceModel.h"

#include "SCPDevice.h"

SCPDeviceModel::SCPDeviceModel(SCPDevice* device)
    : m_device(device)
{
    if (m_device != nullptr) {
        m_device->registerDeviceModel(this);
    }
}

SCPDeviceModel::~SCPDeviceModel() = default;

void SCPDeviceModel::idle() { }

void SCPDeviceModel::send(const std::string& line)
{
    if (m_device != nullptr) {
        m_device->send(line);
    }
}
