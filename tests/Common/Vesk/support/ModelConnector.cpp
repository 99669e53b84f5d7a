/*
 * Makes a VeskSCPDeviceModel for each connected device, hands it the serializer when one was
 * given, connects it to the memory and wakes waitForModel.
 */
#include "ModelConnector.h"

#include <chrono>

#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"

ModelConnector::ModelConnector(VeskMemAPI& api, VeskSerialize* serialize)
    : m_api(api)
    , m_serialize(serialize)
{
}

void ModelConnector::connectDevice(SCPDevice* device)
{
    auto* model = new VeskSCPDeviceModel(device);
    if (m_serialize != nullptr) {
        model->setSerialize(m_serialize);
    }
    m_api.connectDeviceModel(model);
    // m_model is set only after connectDeviceModel returns, so a waiter gets a model that is
    // already connected.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_model = model;
    m_changed.notify_all();
}

void ModelConnector::disconnectDevice(SCPDevice*)
{
    m_api.disconnectDeviceModel();
}

VeskSCPDeviceModel* ModelConnector::waitForModel()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait ends after 20 s at most; on timeout the result is still null.
    m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_model != nullptr; });
    return m_model;
}
