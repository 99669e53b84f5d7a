/*
 * Builds the device information form and keeps it in step with the processor's parameters and the
 * host's state. The constructor registers the view as observer for each (address, x) pair in
 * kRegistrations, and the destructor unregisters the same pairs, so that table must match what
 * updateValue and the update functions read. Parameter reports arrive through updateValue and host
 * changes through the three host signals. Each leads to an update function that re-reads the
 * current values instead of using what was reported. Enabling follows the host's user type and
 * Dante lock, and visibility follows its online state.
 */
#include "InformationView.h"

#include <QCursor>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QThread>
#include <initializer_list>

#include "ChangePasscodeDialog.h"
#include "EditorImages.h"
#include "EditorWindowInformationHost.h"
#include "InformationViewHost.h"
#include "LegalDialog.h"
#include "VeskMemAPI.h"
#include "ui_InformationView.h"

const char* const InformationView::kEditorVersion = "Editor V1.1.0";
const char* const InformationView::kCopyright = "Copyright \u00A9 Norval";

namespace {

// Client kinds of SMD_ITEM_UID_DevClientType by index x; index 4 is never shown.
const struct
{
    // The x passed to getValue for kDevClientType; kRegistrations registers the same five indices.
    int x;
    // %1 is replaced by the count read at that x.
    const char* line;
} kClientLines[] = {
    {0, "Editor : %1"},      {1, "Controller : %1"},     {2, "VORLE MASTER : %1"},
    {3, "VORLE FADER : %1"}, {5, "Control Device : %1"},
};

// Alarm kinds 0..5: the bit of SMD_ITEM_UID_DevSystemAlarm that sets each, and its text.
const struct
{
    // Tested with a bitwise AND against the alarm value; the array index is the alarm kind kept in
    // m_activeErrors.
    int mask;
    const char* text;
} kAlarms[] = {
    {0x002, "Cooling fan is not working."},
    {0x080, "Battery is low."},
    {0x004, "The memory on the unit does not work properly."},
    {0x001, "Dante error has occurred."},
    {0x100, "AC power supply is not supplied."},
    {0x200, "DC power supply is not supplied."},
};

// While typing, up to 26 letters, digits or hyphens are allowed, including none; changeNickname
// applies a stricter rule when the edit is committed.
const char* const kNicknameTypingPattern = "^[-A-Za-z0-9]{0,26}$";

} // namespace

// Four x per IP parameter for its four address bytes, then the nickname, the five client kinds of
// kClientLines and the alarm word: 19 pairs, all with y 0.
const InformationView::Registration InformationView::kRegistrations[19] = {
    {kDevIpAddressNextBoot, 0},
    {kDevIpAddressNextBoot, 1},
    {kDevIpAddressNextBoot, 2},
    {kDevIpAddressNextBoot, 3},
    {kDevSubnetMaskNextBoot, 0},
    {kDevSubnetMaskNextBoot, 1},
    {kDevSubnetMaskNextBoot, 2},
    {kDevSubnetMaskNextBoot, 3},
    {kDevDefaultGatewayNextBoot, 0},
    {kDevDefaultGatewayNextBoot, 1},
    {kDevDefaultGatewayNextBoot, 2},
    {kDevDefaultGatewayNextBoot, 3},
    {kDevNickName, 0},
    {kDevClientType, 0},
    {kDevClientType, 1},
    {kDevClientType, 2},
    {kDevClientType, 3},
    {kDevClientType, 5},
    {kDevSystemAlarm, 0},
};

// This constructor creates its own host adapter, parented to the view.
InformationView::InformationView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pHost(new EditorWindowInformationHost(window, this))
    , m_pMemAPI(memAPI)
    , m_pUi(new Ui_InformationView)
{
    build();
}

InformationView::InformationView(InformationViewHost* host, VeskMemAPI* memAPI)
    : EditorView(nullptr, memAPI)
    , m_pHost(host)
    , m_pMemAPI(memAPI)
    , m_pUi(new Ui_InformationView)
{
    build();
}

void InformationView::build()
{
    // The form's background is a resource; a view built without the window must still find it.
    EditorImages::initialize();
    m_pUi->setupUi(this);
    m_pUi->m_pEditorVersionLabel->setText(QString::fromUtf8(kEditorVersion));
    m_pUi->m_pCopyrightLabel->setText(QString::fromUtf8(kCopyright));
    // The validator is parented to the view, so it is deleted with it.
    m_pUi->m_pInformationNickname->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(kNicknameTypingPattern)), this));
    m_pUi->m_pInformationConnectInformation->viewport()->setCursor(Qt::ArrowCursor);
    m_pUi->m_pInformationErrorInformation->viewport()->setCursor(Qt::ArrowCursor);

    // Enabling and visibility are set before any observer is registered, so the form is consistent
    // before the first report arrives.
    updateUserType();
    updateOnline();
    for (const Registration& r : kRegistrations) {
        m_pMemAPI->registerValueObserver(this, r.address, r.x, 0);
    }

    connect(m_pHost, &InformationViewHost::userTypeChanged, this, &InformationView::updateUserType);
    connect(m_pHost, &InformationViewHost::onlineChanged, this, &InformationView::updateOnline);
    connect(m_pHost, &InformationViewHost::danteLockChanged, this, &InformationView::updateDanteLock);
    connect(m_pUi->m_pLegalButton, &QPushButton::clicked, this, &InformationView::openLegalDialog);
    connect(m_pUi->m_pStaticIPAddress, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPAddress);
    connect(m_pUi->m_pStaticIPSubnetMask, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPSubnetMask);
    connect(m_pUi->m_pStaticIPGateway, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPGateway);
    connect(m_pUi->m_pInformationNickname, &TextEditController::valueUpdated, this,
            &InformationView::changeNickname);
    connect(m_pUi->m_pChangePasscodeButton, &QPushButton::clicked, this,
            &InformationView::openChangePasscodeDialog);
    connect(m_pUi->m_pUpdateButton, &QPushButton::clicked, this, &InformationView::firmwareUpdate);
    // Queued, so an emit from a device thread reaches updateValue on the view's own thread.
    connect(this, &InformationView::_updateValue, this, &InformationView::updateValue, Qt::QueuedConnection);
}

InformationView::~InformationView()
{
    // Unregisters exactly the pairs build() registered, and does so before m_pUi, which the update
    // functions use, is deleted.
    for (const Registration& r : kRegistrations) {
        m_pMemAPI->unregisterValueObserver(this, r.address, r.x, 0);
    }
    delete m_pUi;
}

void InformationView::updateValue(int address, int x, int y)
{
    // Off the GUI thread only the queued signal is emitted; the second pass arrives here on the
    // view's thread and reaches the switch.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // x and y are not used, because each update function reads every index of its parameter again.
    // Addresses that are not handled fall to default.
    switch (address) {
    case kDevIpAddressNextBoot:
        updateStaticIPAddress();
        break;
    case kDevSubnetMaskNextBoot:
        updateStaticIPSubnetMask();
        break;
    case kDevDefaultGatewayNextBoot:
        updateStaticIPGateway();
        break;
    case kDevClientType:
        updateConnectInformation();
        break;
    case kDevNickName:
        updateNickname();
        break;
    case kDevSystemAlarm:
        updateErrorInformation();
        break;
    default:
        break;
    }
}

void InformationView::updateUserType()
{
    const int type = m_pHost->userType();
    // Administrator and AdvancedUser may edit the static IP settings; only an Administrator gets
    // the passcode and update controls.
    const bool editing = type != InformationViewHost::BasicUser;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pUi->m_pStaticIPLine1, m_pUi->m_pStaticIPLine2, m_pUi->m_pStaticIPLine3,
             m_pUi->m_pStaticIPAddress, m_pUi->m_pStaticIPSubnetMask, m_pUi->m_pStaticIPGateway}) {
        w->setEnabled(editing);
    }
    updateNicknameEnabled();
    const bool administrator = type == InformationViewHost::Administrator;
    m_pUi->m_pChangePasscodeButton->setEnabled(administrator);
    m_pUi->m_pUpdateLine->setEnabled(administrator);
    m_pUi->m_pUpdateButton->setEnabled(administrator);
}

void InformationView::updateOnline()
{
    const bool online = m_pHost->isOnline();
    // Values are refreshed only when online; offline the fields keep their last text but are
    // hidden.
    if (online) {
        updateStaticIPAddress();
        updateStaticIPSubnetMask();
        updateStaticIPGateway();
        m_pUi->m_pNetworkMACAddress->setText(m_pHost->deviceMACAddress());
        updateNickname();
        m_pUi->m_pInformationVersion->setText(m_pHost->deviceVersion());
        updateConnectInformation();
        updateErrorInformation();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pUi->m_pStaticIPAddress, m_pUi->m_pStaticIPSubnetMask, m_pUi->m_pStaticIPGateway,
             m_pUi->m_pNetworkMode, m_pUi->m_pNetworkMACAddress, m_pUi->m_pInformationNickname,
             m_pUi->m_pInformationVersion, m_pUi->m_pInformationConnectInformation,
             m_pUi->m_pInformationErrorInformation}) {
        w->setVisible(online);
    }
    // Runs again outside the if, so an offline view clears the alarm text.
    updateErrorInformation();
    m_pUi->m_pStaticIP->setEnabled(online);
    m_pUi->m_pInformation->setEnabled(online);
}

void InformationView::updateDanteLock()
{
    updateNicknameEnabled();
}

void InformationView::updateNicknameEnabled()
{
    // Both rules at once, so that a change of the lock never re-enables the field for a Basic User.
    m_pUi->m_pInformationNickname->setEnabled(m_pHost->userType() != InformationViewHost::BasicUser &&
                                              !m_pHost->danteLockStatus());
}

void InformationView::updateConnectInformation()
{
    QStringList lines;
    // Offline leaves the text box empty.
    if (m_pHost->isOnline()) {
        for (const auto& client : kClientLines) {
            // A count of zero or less drops the line; for example, count 2 at x 1 gives
            // "Controller : 2".
            const int count = m_pMemAPI->getValue(kDevClientType, client.x, 0, nullptr);
            if (count > 0) {
                lines.append(QString::fromLatin1(client.line).arg(count));
            }
        }
    }
    m_pUi->m_pInformationConnectInformation->setPlainText(lines.join(QLatin1Char('\n')));
}

void InformationView::updateErrorInformation()
{
    // Offline clears the text but keeps m_activeErrors, so a kind that is still set when the view
    // is back online keeps its place.
    if (!m_pHost->isOnline()) {
        m_pUi->m_pInformationErrorInformation->setPlainText(QString());
        return;
    }
    const int alarm = m_pMemAPI->getValue(kDevSystemAlarm, 0, 0, nullptr);
    // A newly set bit appends its kind at the end and a cleared bit removes it; a kind already
    // listed stays where it is. For example, the battery (kind 1) set first and the fan (kind 0)
    // set later lists the battery line above the fan line.
    for (int kind = 0; kind < int(sizeof kAlarms / sizeof kAlarms[0]); ++kind) {
        if (alarm & kAlarms[kind].mask) {
            if (!m_activeErrors.contains(kind)) {
                m_activeErrors.append(kind);
            }
        } else {
            m_activeErrors.removeAll(kind);
        }
    }
    QStringList lines;
    for (int kind : m_activeErrors) {
        lines.append(QString::fromLatin1(kAlarms[kind].text));
    }
    m_pUi->m_pInformationErrorInformation->setPlainText(lines.join(QLatin1Char('\n')));
}

void InformationView::openLegalDialog()
{
    // Modal; returns when the user closes the dialog.
    LegalDialog dialog(this);
    dialog.exec();
}

void InformationView::openChangePasscodeDialog()
{
    ChangePasscodeDialog dialog(this, m_pMemAPI);
    dialog.exec();
}
