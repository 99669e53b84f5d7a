// The device dialog: lists the usable network interfaces and the processors found there, and connects one.
// Until the connection dialogs are built this stands in for it: it lists nothing, starts no discovery and
// connects nothing, so the main window and its tests run without network traffic.
#pragma once

#include <QDialog>
#include <QString>

class EditorWindow;
class SCPDeviceManager;
class VeskMemAPI;

class SelectDeviceDialog : public QDialog
{
    Q_OBJECT

public:
    SelectDeviceDialog(EditorWindow* window, VeskMemAPI* memAPI, SCPDeviceManager* deviceManager);

    // The passcode handed to the synchronisation when a processor is connected.
    QString passcode() const { return m_passcode; }
    void setPasscode(const QString& passcode) { m_passcode = passcode; }

    // MAC address text of the processor chosen or connected; empty when none.
    QString deviceAddress() const { return m_deviceAddress; }
    bool setDeviceAddress(const QString& macAddress);
    bool retryPasscode(const QString& passcode);
    // Hardware address text of the interface selected; empty when none is.
    QString interfaceAddress() const { return m_interfaceAddress; }
    bool setInterfaceAddress(const QString& hardwareAddress);

private:
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    QString m_passcode;
    QString m_deviceAddress;
    QString m_interfaceAddress;
};
