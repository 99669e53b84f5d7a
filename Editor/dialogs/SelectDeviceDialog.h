// "Select Vesk": the network interface discovery runs on, the processors found there, identify, connecting in
// either direction and going offline. One instance, created hidden by the main window, which keeps following
// the device list while hidden. It is the device list's single observer.
//
// Threads and locks. Widgets are touched on the GUI thread only. Each device-list report has a part run on
// the reporting task and a part handed to the GUI thread by a queued private signal; connectDevice and
// disconnectDevice are done whole on the reporting task. One recursive mutex guards the lists, the three
// device pointers, the connect direction and the passcode. It may be held while calling SCPDevice::connect
// (which only starts a task), the device model and VeskMemAPI::connectDeviceModel / disconnectDeviceModel;
// it is never held while waiting for a device's tasks (SCPDevice::disconnect), while the device manager
// selects an interface, or while a message box is open, so a processor that stops answering never blocks a
// thread that waits for the mutex. A device the GUI thread disconnects without the mutex is pinned first: a
// lostDevice report for it waits (on the manager's task, outside the mutex) until it is released, because
// the manager deletes the device as soon as that report returns.
#pragma once

#include <QDialog>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "ISCPDeviceManagerObserver.h"
#include "SCPDevice.h"

class IEditorWindow;
class QTimer;
class SCPDeviceManager;
class Ui_SelectDeviceDialog;
class VeskMemAPI;
class VeskSCPDeviceModel;
class VeskSerialize;

class SelectDeviceDialog : public QDialog, public ISCPDeviceManagerObserver
{
    Q_OBJECT

public:
    enum Direction { NoDirection = 0, EditorToDevice = 1, DeviceToEditor = 2 };

    SelectDeviceDialog(IEditorWindow* window, VeskMemAPI* memAPI, SCPDeviceManager* deviceManager);
    ~SelectDeviceDialog() override;

    // The passcode handed to the first synchronisation of the next connection (never logged or shown).
    void setPasscode(const QString& passcode);
    QString passcode() const;
    // The interface discovery was last started on (invalid before the first one).
    QNetworkInterface selectedInterface() const { return m_selectedInterface; }
    // Its hardware address text; empty when none was selected.
    QString interfaceAddress() const { return m_selectedInterface.hardwareAddress(); }

    bool setInterfaceAddress(const QString& address);
    bool setDeviceAddress(const QString& address);
    // MAC address text of the device in use; empty when none.
    QString deviceAddress() const;
    // After a refused passcode: connects the chosen device again in the last direction with this passcode.
    // When the refused connection is still open the attempt starts once its disconnect report has come.
    // true when the attempt started or waits for that report.
    bool retryPasscode(const QString& passcode);

    // "00:1A:2B:3C:4D:5E".
    static QString macAddressText(const unsigned char* mac);

public slots:
    void selectInterface();
    void selectDevice();
    void offline();
    void connectEditorToDevice();
    void connectDeviceToEditor();
    void identify(SCPDevice* device);
    void identifyStart();
    void identifyTimeout();
    // Disconnects the identified devices whose 500 ms on the task layer's clock have run out (oldest first)
    // and waits for the next; its single-shot timer calls it, so a test clock decides when a device goes.
    void checkIdentifyTimers();
    void deviceDisconnect();
    void updateState();
    void terminate();

    // ISCPDeviceManagerObserver; the slots are the GUI parts, run through the private signals.
    void detectDevice(SCPDevice* device) override;
    void lostDevice(SCPDevice* device) override;
    void updateDevice(SCPDevice* device) override;
    void connectDevice(SCPDevice* device) override;
    void failedDevice(SCPDevice* device) override;
    void disconnectDevice(SCPDevice* device) override;

signals:
    void identifiedDevice();
    void disconnectedDevice();
    void _detectDevice(SCPDevice* device);
    void _lostDevice(SCPDevice* device);
    void _updateDevice(SCPDevice* device);
    void _failedDevice(SCPDevice* device);
    void _updateState();
    void _terminate();
    void _showFailure();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void detectDeviceGui(SCPDevice* device);
    void lostDeviceGui(SCPDevice* device);
    void updateDeviceGui(SCPDevice* device);
    void failedDeviceGui(SCPDevice* device);
    void showFailure();

private:
    bool onGuiThread() const;
    bool isConnecting() const;
    // Chosen, not in use, not identifying, not lost.
    bool isConnectable(SCPDevice* device) const;
    void startConnection(Direction direction);
    // The device model and the device in use become null, then the memory API lets go of the model.
    void clearDeviceInUse();
    void addRow(SCPDevice* device);
    void renameRow(SCPDevice* device);
    void removeRow(SCPDevice* device);
    // The part of lostDevice that follows a GUI-thread report or a device that became invalid.
    void loseOnGui(SCPDevice* device);
    void disconnectUnlocked(SCPDevice* device);
    // false, and nothing pinned, once the device's lost report has begun.
    bool pin(SCPDevice* device);
    void unpin(SCPDevice* device);
    // Refuses further pins of the device and waits until its pins are released; endLosing forgets it.
    void beginLosing(SCPDevice* device);
    void endLosing(SCPDevice* device);
    void lostDeviceLocked(SCPDevice* device);

    Ui_SelectDeviceDialog* m_pUi;
    IEditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    VeskSerialize* m_pSerialize;
    // std::recursive_mutex rather than QMutex: the thread checker sees its ordering.
    mutable std::recursive_mutex m_mutex;
    QString m_passcode;
    QList<SCPDevice*> m_detected;
    QList<SCPDevice*> m_known; // reported by the device list and not lost, valid or not
    QList<SCPDevice*> m_lost;
    QList<QNetworkInterface> m_interfaces;
    QList<SCPDevice*> m_rows;
    QNetworkInterface m_selectedInterface;
    SCPDevice* m_pChosenDevice = nullptr;
    SCPDevice* m_pDeviceInUse = nullptr;
    VeskSCPDeviceModel* m_pDeviceModel = nullptr;
    QList<SCPDevice*> m_identify;
    QList<SCPDevice*> m_identified;
    // Task-layer milliseconds at which each identify command pair was sent, oldest first: one per
    // identifiedDevice(), each ending in one identifyTimeout().
    QList<uint32_t> m_identifyStarts;
    QTimer* m_pIdentifyTimer = nullptr; // GUI thread only
    int m_direction = NoDirection;
    bool m_retryPending = false;

    std::mutex m_pinMutex;
    std::condition_variable m_pinReleased;
    std::vector<SCPDevice*> m_pinned;
    std::vector<SCPDevice*> m_losing; // lost reports running

public:
    // Test seam: runs inside lostDevice once the device's pins are released, before the dialog's lists are
    // touched. Null in production.
    static void (*s_lostPastPinsHook)(SCPDevice* device);
};
