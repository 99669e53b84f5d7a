#include "SCPDeviceModel.h"

SCPDeviceModel::SCPDeviceModel(SCPDevice* device) : m_device(device)
{
}

SCPDeviceModel::~SCPDeviceModel() = default;
