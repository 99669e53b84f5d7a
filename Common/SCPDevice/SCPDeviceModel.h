// Base of every device protocol model: owned by its SCPDevice, reports processor values to one observer.
#pragma once

#include <atomic>
#include <string>

class SCPDevice;
class ISCPDeviceModelObserver;

class SCPDeviceModel
{
public:
    // With a device, registers the new model with it: the device deletes any model attached before and owns
    // this one from now on. Create a model for a device on that device's idle task (its connectDevice report
    // runs there), so that the device cannot hand it a line before the derived constructor has run.
    explicit SCPDeviceModel(SCPDevice* device = nullptr);
    virtual ~SCPDeviceModel();
    SCPDeviceModel(const SCPDeviceModel&) = delete;
    SCPDeviceModel& operator=(const SCPDeviceModel&) = delete;

    virtual bool setValue(int address, int x, int y, int value) = 0;
    virtual int getValue(int address, int x, int y, bool* ok) const = 0;
    virtual bool setString(int address, int x, int y, const std::string& text) = 0;
    virtual std::string getString(int address, int x, int y, bool* ok) const = 0;
    // One received protocol line; called on the device's idle task under its connect lock.
    virtual void receive(const std::string& line) = 0;
    // Periodic work of the device's idle task (every 20 ms, under the connect lock); nothing in the base.
    virtual void idle();

    // Queues a line to the processor through the device; without a device it is dropped.
    void send(const std::string& line);

    SCPDevice* getDevice() const { return m_device; }
    // Set by the memory API when it connects the model (under its lock); read by the model's own task when it
    // reports processor values there.
    ISCPDeviceModelObserver* getObserver() const { return m_observer.load(); }
    void setObserver(ISCPDeviceModelObserver* observer) { m_observer.store(observer); }

private:
    SCPDevice* m_device;
    std::atomic<ISCPDeviceModelObserver*> m_observer{nullptr};
};
