// The eighth view of the main window: what the editor knows of the connected processor (IP mode, MAC address,
// firmware version, connected clients, active alarms), the next-boot static IP settings and the nickname it
// edits, the editor's version and copyright lines, and the Legal, Change Passcode and Update buttons.
//
// Sources: InformationView.cpp (form, enabling, client and alarm texts), InformationViewNetwork.cpp (static
// IP fields and nickname), InformationViewFirmware.cpp (firmware package and update start).
//
// Threads: everything on the GUI thread; updateValue called on a device task only emits _updateValue.
#pragma once

#include <QList>
#include <functional>

#include "EditorView.h"
#include "FirmwarePackage.h"
#include "IMemAPIValueObserver.h"

class EditorWindow;
class InformationViewHost;
class QRegularExpressionValidator;
class TextEditController;
class Ui_InformationView;
class VeskMemAPI;

class InformationView : public EditorView, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // Parameters the view shows and edits.
    static constexpr int kDevIpSelectMode = 180;
    static constexpr int kDevIpAddressNextBoot = 184;
    static constexpr int kDevSubnetMaskNextBoot = 185;
    static constexpr int kDevDefaultGatewayNextBoot = 186;
    static constexpr int kDevClientType = 187;
    static constexpr int kDevNickName = 188;
    static constexpr int kDevSystemAlarm = 189;

    static const char* const kEditorVersion;
    static const char* const kCopyright;

    // Hands the package files to the processor; VeskMemAPI::firmwareUpdate unless a test replaces it.
    using FirmwareHandOver = std::function<bool(const FirmwarePackage::FileList&)>;

    InformationView(EditorWindow* window, VeskMemAPI* memAPI);
    // A view over another host (a test's scripted window); not a child of any window.
    InformationView(InformationViewHost* host, VeskMemAPI* memAPI);
    ~InformationView() override;
    InformationView(const InformationView&) = delete;
    InformationView& operator=(const InformationView&) = delete;

    void setFirmwareHandOver(FirmwareHandOver handOver) { m_handOver = std::move(handOver); }
    // Where the open-file dialog of the update starts; the user's documents folder unless a test sets it.
    void setFirmwareFolder(const QString& folder) { m_firmwareFolder = folder; }

    // IMemAPIValueObserver; also the slot that _updateValue reaches on the GUI thread.
    void updateValue(int address, int x, int y) override;

public slots:
    void updateUserType();
    void updateOnline();
    void updateDanteLock();
    void openLegalDialog();
    void openChangePasscodeDialog();
    void changeStaticIPAddress();
    void changeStaticIPSubnetMask();
    void changeStaticIPGateway();
    void changeNickname();
    void firmwareUpdate();

signals:
    void _updateValue(int address, int x, int y);

private:
    void build();

    struct Registration
    {
        int address;
        int x;
    };
    static const Registration kRegistrations[19];

    void updateStaticIPAddress();
    void updateStaticIPSubnetMask();
    void updateStaticIPGateway();
    void updateNickname();
    void updateNicknameEnabled();
    void updateConnectInformation();
    void updateErrorInformation();

    void fillAddress(TextEditController* field, int address);
    void changeAddress(TextEditController* field, int address, bool mask);
    void writeAddress(TextEditController* field, int address, const QString& text);

    InformationViewHost* m_pHost;
    VeskMemAPI* m_pMemAPI;
    Ui_InformationView* m_pUi;
    // Set while the view itself writes or fills the three static IP fields.
    bool m_updating = false;
    // Alarm kinds in the order they became active.
    QList<int> m_activeErrors;
    FirmwareHandOver m_handOver;
    QString m_firmwareFolder;
};
