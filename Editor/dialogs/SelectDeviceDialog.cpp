// Construction, the interface list, the device table and its enabling rules. The connection bookkeeping is
// in SelectDeviceDialogConnection.cpp.
#include "SelectDeviceDialog.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include <QThread>
#include <QTimer>

#include "IEditorWindow.h"
#include "IdentifyButton.h"
#include "NetworkInterfaceFilter.h"
#include "SCPDeviceManager.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "ui_SelectDeviceDialog.h"
#include "vsock_addrText.h"

// The dialog is a child of the window's widget. It owns m_pUi and m_pSerialize and deletes both in
// the destructor.
SelectDeviceDialog::SelectDeviceDialog(IEditorWindow* window, VeskMemAPI* memAPI,
                                       SCPDeviceManager* deviceManager)
    : QDialog(window->widget())
    , m_pUi(new Ui_SelectDeviceDialog)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
    , m_pDeviceManager(deviceManager)
    , m_pSerialize(new VeskSerialize(memAPI))
{
    // Registers SCPDevice* as a meta type so queued connections can carry it between threads.
    qRegisterMetaType<SCPDevice*>("SCPDevice*");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);

    QHeaderView* header = m_pUi->m_pDeviceTable->horizontalHeader();
    // Fixed widths for the Name, IP Address and Identify columns.
    const int widths[] = {239, 120, 60};
    for (int column = 0; column < 3; ++column) {
        m_pUi->m_pDeviceTable->setColumnWidth(column, widths[column]);
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    m_pUi->m_pDeviceTable->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("IP Address"), QStringLiteral("Identify")});

    // Only usable interfaces are kept, so an index in m_interfaces equals the matching row in the
    // interface list.
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        const NetworkInterfaceRecord record = NetworkInterfaceRecord::from(networkInterface);
        if (NetworkInterfaceFilter::isUsable(record)) {
            m_interfaces.append(networkInterface);
            m_pUi->m_pInterfaceList->addItem(record.name);
        }
    }
    // Row 0 is chosen before currentRowChanged is connected, so this selection starts no
    // discovery; the explicit selectInterface() call below does that.
    if (!m_interfaces.isEmpty()) {
        m_pUi->m_pInterfaceList->setCurrentRow(0);
    }
    if (m_pDeviceManager != nullptr) {
        // From here on the manager reports to this dialog; the destructor clears the observer
        // before it does anything else.
        m_pDeviceManager->observer.store(this);
    }

    connect(m_pUi->m_pInterfaceList, &QListWidget::currentRowChanged, this,
            &SelectDeviceDialog::selectInterface);
    connect(m_pUi->m_pDeviceTable, &QTableWidget::currentCellChanged, this,
            &SelectDeviceDialog::selectDevice);
    connect(m_pUi->m_pOfflineButton, &QPushButton::clicked, this, &SelectDeviceDialog::offline);
    connect(m_pUi->m_pConnectEditorToDevice, &QPushButton::clicked, this,
            &SelectDeviceDialog::connectEditorToDevice);
    connect(m_pUi->m_pConnectDeviceToEditor, &QPushButton::clicked, this,
            &SelectDeviceDialog::connectDeviceToEditor);
    // A change of user type re-evaluates the buttons, since connecting the editor to the device
    // needs an Administrator.
    m_pWindow->onUserTypeChanged(this, [this] { updateState(); });

    // Every connection to this dialog's own signals below is queued, so a report emitted on a
    // device thread runs its slot on the GUI thread.
    connect(this, &SelectDeviceDialog::identifiedDevice, this, &SelectDeviceDialog::identifyStart,
            Qt::QueuedConnection);
    // One single-shot timer serves all pending identifies; checkIdentifyTimers handles its
    // time-out.
    m_pIdentifyTimer = new QTimer(this);
    m_pIdentifyTimer->setSingleShot(true);
    m_pIdentifyTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pIdentifyTimer, &QTimer::timeout, this, &SelectDeviceDialog::checkIdentifyTimers);
    connect(this, &SelectDeviceDialog::disconnectedDevice, this, &SelectDeviceDialog::deviceDisconnect,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_detectDevice, this, &SelectDeviceDialog::detectDeviceGui,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_lostDevice, this, &SelectDeviceDialog::lostDeviceGui,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_updateDevice, this, &SelectDeviceDialog::updateDeviceGui,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_failedDevice, this, &SelectDeviceDialog::failedDeviceGui,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_updateState, this, &SelectDeviceDialog::updateState,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_terminate, this, &SelectDeviceDialog::terminate,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_showFailure, this, &SelectDeviceDialog::showFailure,
            Qt::QueuedConnection);
    // Discovery starts only now: a device found at once reports to this dialog through connected signals.
    selectInterface();
    updateState();
}

SelectDeviceDialog::~SelectDeviceDialog()
{
    // Clears the observer first so no new report starts, then waits for reports already running
    // before the lists are freed.
    if (m_pDeviceManager != nullptr) {
        m_pDeviceManager->observer.store(nullptr);
    }
    {
        // A lost report already under way finishes before the lists it uses go.
        std::unique_lock<std::mutex> lock(m_pinMutex);
        m_pinReleased.wait(lock, [this] { return m_losing.empty(); });
    }
    delete m_pSerialize;
    delete m_pUi;
}

bool SelectDeviceDialog::onGuiThread() const
{
    // Compares the current thread with the thread the dialog lives in.
    return QThread::currentThread() == thread();
}

void SelectDeviceDialog::setPasscode(const QString& passcode)
{
    // Guarded by m_mutex, like the device lists.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_passcode = passcode;
}

QString SelectDeviceDialog::passcode() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_passcode;
}

QString SelectDeviceDialog::macAddressText(const unsigned char* mac)
{
    // Two upper-case hex digits per byte, separated by colons; for example, bytes 0a 1b 2c 3d 4e
    // 5f give "0A:1B:2C:3D:4E:5F". setDeviceAddress compares the caller's text with this form.
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

void SelectDeviceDialog::selectInterface()
{
    const int row = m_pUi->m_pInterfaceList->currentRow();
    // An out-of-range row, such as -1 when the list is empty, gives a default interface, whose
    // hardware address is empty.
    const QNetworkInterface networkInterface =
        row >= 0 && row < m_interfaces.size() ? m_interfaces[row] : QNetworkInterface();
    // Re-selecting the interface that is already running discovery leaves the table and the lists
    // as they are.
    if (networkInterface.hardwareAddress() == m_selectedInterface.hardwareAddress()) {
        return;
    }
    {
        // All per-interface state is dropped under m_mutex before a new run can report.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Row list and table shrink together, so selectDevice() always reads the row it is told about.
        while (!m_rows.isEmpty()) {
            m_rows.removeFirst();
            m_pUi->m_pDeviceTable->removeRow(0);
        }
        m_detected.clear();
        m_known.clear();
        m_lost.clear();
        m_identify.clear();
        m_identified.clear();
        m_identifyStarts.clear(); // a stale time-out would end a later identify early
    }
    const NetworkInterfaceRecord record = NetworkInterfaceRecord::from(networkInterface);
    unsigned char mac[NetworkInterfaceFilter::kMacSize];
    // parseHardwareAddress also fills mac, which is passed to the manager.
    if (m_pDeviceManager == nullptr || !NetworkInterfaceFilter::isUsable(record) ||
        !NetworkInterfaceFilter::parseHardwareAddress(record.hardwareAddress, mac)) {
        return; // without a device list (a window built without one) the dialog only lists
    }
    // m_selectedInterface is set only here, when a run actually starts. With several IPv4 entries
    // the suspend-and-select step repeats for each entry, in the record's order.
    for (const NetworkInterfaceRecord::Ipv4Entry& entry : record.ipv4) {
        m_selectedInterface = networkInterface;
        netc_addr address = {};
        netc_addr netmask = {};
        // The record's dotted texts are converted into netc_addr values for the manager.
        vsock_pton(4, entry.address.toLocal8Bit().constData(), &address);
        vsock_pton(4, entry.netmask.toLocal8Bit().constData(), &netmask);
        // Every device of the last run is deleted here; detections queued from them are dropped before the
        // new run can report a device that might reuse an address.
        m_pDeviceManager->suspend();
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            m_detected.clear();
            m_known.clear();
            m_lost.clear();
        }
        m_pDeviceManager->selectInterface(mac, address, netmask);
    }
}

void SelectDeviceDialog::addRow(SCPDevice* device)
{
    QTableWidget* table = m_pUi->m_pDeviceTable;
    // m_rows and the table grow together, so table row i always shows m_rows[i].
    m_rows.append(device);
    const int row = table->rowCount();
    table->insertRow(row);
    const SCPDevice::DiscoveryInfo info = device->getDiscoveryInfo();
    table->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(info.deviceName.c_str())));
    const unsigned char* a = device->getDeviceAddress().addr;
    table->setItem(
        row, 1, new QTableWidgetItem(QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3])));
    // Each row's button carries its device, and its click reaches identify() with that device.
    auto* button = new IdentifyButton(device);
    connect(button, QOverload<SCPDevice*>::of(&IdentifyButton::identify), this,
            &SelectDeviceDialog::identify);
    table->setCellWidget(row, 2, button);
}

void SelectDeviceDialog::renameRow(SCPDevice* device)
{
    // A device without a row, or a row without a name item, is left alone.
    const int row = m_rows.indexOf(device);
    if (QTableWidgetItem* item = row >= 0 ? m_pUi->m_pDeviceTable->item(row, 0) : nullptr) {
        item->setText(QString::fromUtf8(device->getDiscoveryInfo().deviceName.c_str()));
    }
}

void SelectDeviceDialog::removeRow(SCPDevice* device)
{
    const int row = m_rows.indexOf(device);
    if (row < 0) {
        return;
    }
    m_rows.removeAt(row);
    m_pUi->m_pDeviceTable->removeRow(row);
    // Removing the chosen device clears the choice, so updateState() turns the connect buttons
    // off.
    if (m_pChosenDevice == device) {
        m_pChosenDevice = nullptr;
    }
    updateState();
}

void SelectDeviceDialog::selectDevice()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // value() gives nullptr for row -1 or any row past the list, so no selection means no chosen
    // device.
    SCPDevice* device = m_rows.value(m_pUi->m_pDeviceTable->currentRow(), nullptr);
    // State is refreshed only when the choice changes.
    if (device != m_pChosenDevice) {
        m_pChosenDevice = device;
        updateState();
    }
}

bool SelectDeviceDialog::isConnecting() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Connecting means a device is in use but its model is not set yet; with both set, the dialog
    // counts as connected.
    return m_pDeviceInUse != nullptr && m_pDeviceModel == nullptr;
}

bool SelectDeviceDialog::isConnectable(SCPDevice* device) const
{
    // Reads m_identify and m_lost without taking m_mutex; updateState calls it with the lock held.
    return device != nullptr && device != m_pDeviceInUse && !m_identify.contains(device) &&
           !m_lost.contains(device);
}

void SelectDeviceDialog::updateState()
{
    // Off the GUI thread, the call is re-posted through the queued _updateState signal.
    if (!onGuiThread()) {
        emit _updateState();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool connecting = isConnecting();
    const bool connected = m_pDeviceInUse != nullptr && m_pDeviceModel != nullptr;
    const bool connectable = isConnectable(m_pChosenDevice);
    // While connecting, the interface list and the device table are disabled and the wait cursor
    // is shown.
    setCursor(connecting ? Qt::WaitCursor : Qt::ArrowCursor);
    m_pUi->m_pInterfaceList->setEnabled(!connecting);
    m_pUi->m_pDeviceTable->setEnabled(!connecting);
    m_pUi->m_pOfflineButton->setEnabled(connected);
    // Connecting the editor to the device also needs an Administrator; the other direction needs
    // only a connectable device.
    m_pUi->m_pConnectEditorToDevice->setEnabled(connectable &&
                                                m_pWindow->userType() == IEditorWindow::Administrator);
    m_pUi->m_pConnectDeviceToEditor->setEnabled(connectable);
}

bool SelectDeviceDialog::setInterfaceAddress(const QString& address)
{
    for (int i = 0; i < m_interfaces.size(); ++i) {
        // The match is exact text against the interface's hardware address. A row change starts
        // selectInterface() through the connection made in the constructor.
        if (m_interfaces[i].hardwareAddress() == address) {
            m_pUi->m_pInterfaceList->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

bool SelectDeviceDialog::setDeviceAddress(const QString& address)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (int row = 0; row < m_rows.size(); ++row) {
        SCPDevice* device = m_rows[row];
        // Lost devices are skipped. The first matching row is made current, which reaches
        // selectDevice() through currentCellChanged.
        if (!m_lost.contains(device) && macAddressText(device->getDeviceMAC()) == address) {
            m_pUi->m_pDeviceTable->setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

QString SelectDeviceDialog::deviceAddress() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Empty text when no device is in use.
    return m_pDeviceInUse != nullptr ? macAddressText(m_pDeviceInUse->getDeviceMAC()) : QString();
}

void SelectDeviceDialog::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a connection is being made; otherwise the usual handling runs.
    if (isConnecting()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SelectDeviceDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects a dialog; while connecting it is refused like the close button.
    if (event->key() == Qt::Key_Escape && isConnecting()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
