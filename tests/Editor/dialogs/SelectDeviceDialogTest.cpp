// The device dialog without a network: no usable interface inside a private namespace, devices fed to it as
// the device list would report them. Rows, the enabling rules and the address accessors.
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "FakeEditorWindow.h"
#include "GuiTest.h"
#include "IdentifyButton.h"
#include "ManagerTestSupport.h"
#include "ModalResponder.h"
#include "SCPDevice.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"
#include "oswrap.h"

namespace {

const unsigned char kLocalMac[6] = {0x02, 0, 0, 0, 0, 1};

class SelectDeviceDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (!mgrtest::enterPrivateNetwork()) {
            GTEST_SKIP() << "needs a private network namespace";
        }
        ASSERT_EQ(0, oswrap_init());
        m_dialog = std::make_unique<SelectDeviceDialog>(&m_window, &m_memAPI, nullptr);
    }
    void TearDown() override
    {
        if (m_dialog) {
            m_dialog.reset();
            m_devices.clear();
            oswrap_exit();
        }
        GuiTest::TearDown();
    }
    // A unit at 10.9.9.<last>, which is unreachable here: a connection attempt never completes.
    SCPDevice* device(uint8_t last, const char* name, const char* maker = "Norval",
                      const char* model = "Vesk")
    {
        const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
        m_devices.push_back(std::make_unique<SCPDevice>(kLocalMac, mgrtest::ipv4(10, 9, 9, 1), mac,
                                                        mgrtest::ipv4(10, 9, 9, last), 0, maker, model, name,
                                                        "x"));
        return m_devices.back().get();
    }
    QTableWidget* table() { return m_dialog->findChild<QTableWidget*>(QStringLiteral("m_pDeviceTable")); }
    QPushButton* button(const char* name)
    {
        return m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString cell(int row, int column) { return table()->item(row, column)->text(); }
    void onTask(const std::function<void()>& report)
    {
        std::thread task(report);
        task.join();
    }

    FakeEditorWindow m_window;
    VeskMemAPI m_memAPI;
    std::vector<std::unique_ptr<SCPDevice>> m_devices;
    std::unique_ptr<SelectDeviceDialog> m_dialog;
};

TEST_F(SelectDeviceDialogTest, FormAndNoInterfaceWithoutANetwork)
{
    EXPECT_EQ(QStringLiteral("Select Vesk"), m_dialog->windowTitle());
    EXPECT_EQ(QSize(500, 300), m_dialog->minimumSize());
    EXPECT_EQ(QSize(500, 300), m_dialog->maximumSize());
    EXPECT_FALSE(m_dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(0, m_dialog->findChild<QListWidget*>(QStringLiteral("m_pInterfaceList"))->count());
    EXPECT_TRUE(m_dialog->interfaceAddress().isEmpty());
    EXPECT_FALSE(m_dialog->setInterfaceAddress(QStringLiteral("00:00:00:00:00:00")));
    EXPECT_EQ(QStringLiteral("CONNECT\n(Editor \u2192 Vesk)"), button("m_pConnectEditorToDevice")->text());
    EXPECT_EQ(QStringLiteral("CONNECT\n(Vesk \u2192 Editor)"), button("m_pConnectDeviceToEditor")->text());
    for (const char* name : {"m_pOfflineButton", "m_pConnectEditorToDevice", "m_pConnectDeviceToEditor"}) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    EXPECT_EQ(239, table()->columnWidth(0));
    EXPECT_EQ(120, table()->columnWidth(1));
    EXPECT_EQ(60, table()->columnWidth(2));
}

TEST_F(SelectDeviceDialogTest, RowsFollowTheReports)
{
    SCPDevice* a = device(0x10, "Studio A");
    SCPDevice* b = device(0x11, "Studio A"); // same name: its own row
    SCPDevice* foreign = device(0x12, "Other", "Acme", "Vesk");
    SCPDevice* early = device(0x13, "Gone early");
    onTask([&] {
        m_dialog->detectDevice(a);
        m_dialog->detectDevice(b);
        m_dialog->detectDevice(foreign);
        m_dialog->detectDevice(early);
        m_dialog->lostDevice(early); // before its queued detection is handled
    });
    processEvents();
    ASSERT_EQ(2, table()->rowCount());
    EXPECT_EQ(QStringLiteral("Studio A"), cell(0, 0));
    EXPECT_EQ(QStringLiteral("10.9.9.16"), cell(0, 1));
    EXPECT_EQ(QStringLiteral("10.9.9.17"), cell(1, 1));
    EXPECT_NE(nullptr, qobject_cast<IdentifyButton*>(table()->cellWidget(1, 2)));

    // A rename reaches the row; a rename queued for a device then lost does nothing.
    SCPDevice::DiscoveryInfo info = a->getDiscoveryInfo();
    info.deviceName = "Studio \xC3\x9C"; // UTF-8
    a->setDiscoveryInfo(info);
    onTask([&] {
        m_dialog->updateDevice(a);
        m_dialog->updateDevice(b);
        m_dialog->lostDevice(b);
    });
    processEvents();
    ASSERT_EQ(1, table()->rowCount());
    EXPECT_EQ(QStringLiteral("Studio \u00DC"), cell(0, 0));

    // A device that stops calling itself a Vesk is dropped like a lost one.
    info.model = "Other";
    a->setDiscoveryInfo(info);
    onTask([&] { m_dialog->updateDevice(a); });
    processEvents();
    EXPECT_EQ(0, table()->rowCount());
}

TEST_F(SelectDeviceDialogTest, AddressAccessors)
{
    SCPDevice* a = device(0x10, "A");
    SCPDevice* b = device(0xAB, "B");
    m_dialog->detectDevice(a);
    m_dialog->detectDevice(b);
    EXPECT_TRUE(m_dialog->setDeviceAddress(QStringLiteral("00:1A:2B:3C:4D:AB")));
    EXPECT_EQ(1, table()->currentRow());
    EXPECT_FALSE(m_dialog->setDeviceAddress(QStringLiteral("00:1a:2b:3c:4d:10"))); // exact comparison
    EXPECT_EQ(1, table()->currentRow());
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty()); // none in use
    EXPECT_FALSE(m_dialog->retryPasscode(QStringLiteral("1234"))); // never connected
    EXPECT_EQ(QString(), m_dialog->passcode());
}

TEST_F(SelectDeviceDialogTest, EnablingTable)
{
    SCPDevice* a = device(0x10, "A");
    SCPDevice* b = device(0x11, "B");
    m_dialog->detectDevice(a);
    m_dialog->detectDevice(b);
    // b connects only to identify itself (it never answers here), so it stays in the identify list.
    ModalResponder responder;
    qobject_cast<IdentifyButton*>(table()->cellWidget(1, 2))->click();
    struct Case
    {
        IEditorWindow::UserType type;
        int row; // -1 none chosen
        bool editorToDevice;
        bool deviceToEditor;
    };
    const Case cases[] = {
        {IEditorWindow::Administrator, -1, false, false}, {IEditorWindow::Administrator, 0, true, true},
        {IEditorWindow::AdvancedUser, 0, false, true},    {IEditorWindow::BasicUser, 0, false, true},
        {IEditorWindow::Administrator, 1, false, false}, // identifying
        {IEditorWindow::BasicUser, 1, false, false},
    };
    for (const Case& c : cases) {
        table()->setCurrentCell(c.row, 0);
        m_window.setUserType(c.type); // re-evaluated at once, without touching the table
        EXPECT_EQ(c.editorToDevice, button("m_pConnectEditorToDevice")->isEnabled())
            << c.type << " row " << c.row;
        EXPECT_EQ(c.deviceToEditor, button("m_pConnectDeviceToEditor")->isEnabled())
            << c.type << " row " << c.row;
        EXPECT_FALSE(button("m_pOfflineButton")->isEnabled());
        EXPECT_TRUE(table()->isEnabled());
    }
    // A second identify click on the identifying device does nothing.
    qobject_cast<IdentifyButton*>(table()->cellWidget(1, 2))->click();
    EXPECT_EQ(0, responder.unexpectedCount());
}

// The dialog lists exactly the devices that name themselves a Vesk now: a unit first heard with empty texts
// (a cut payload) or renamed to another maker is listed as soon as a later answer is valid again.
TEST_F(SelectDeviceDialogTest, ListsTheDevicesThatAreValidNow)
{
    SCPDevice* cut = device(0x20, "Cut first", "", "");
    SCPDevice* a = device(0x21, "Studio A");
    onTask([&] {
        m_dialog->detectDevice(cut);
        m_dialog->detectDevice(a);
    });
    processEvents();
    ASSERT_EQ(1, table()->rowCount());
    struct Step
    {
        SCPDevice* device;
        const char* maker;
        const char* model;
        int rows;
    };
    const Step steps[] = {
        {cut, "Norval", "Vesk", 2}, {a, "Acme", "Vesk", 1}, {a, "Norval", "Other", 1},
        {a, "Norval", "Vesk", 2},   {cut, "", "", 1},       {cut, "Norval", "Vesk", 2},
    };
    for (const Step& step : steps) {
        SCPDevice::DiscoveryInfo info = step.device->getDiscoveryInfo();
        info.maker = step.maker;
        info.model = step.model;
        step.device->setDiscoveryInfo(info);
        onTask([&] { m_dialog->updateDevice(step.device); });
        processEvents();
        EXPECT_EQ(step.rows, table()->rowCount())
            << step.device->getDiscoveryInfo().deviceName << " as " << step.maker << "/" << step.model;
    }
    // A lost device is never listed again by a late update.
    onTask([&] {
        m_dialog->lostDevice(a);
        m_dialog->updateDevice(a);
    });
    processEvents();
    ASSERT_EQ(1, table()->rowCount());
    EXPECT_EQ(QStringLiteral("Cut first"), cell(0, 0));
}

// Offline pressed just as the device list reports the device in use lost: once the lost report has passed its
// wait for pins, offline can no longer pin the device, so the device may be deleted as soon as the report
// returns, while offline() is still running.
TEST_F(SelectDeviceDialogTest, OfflineDuringALostReportNeverTouchesTheDeletedDevice)
{
    SCPDevice* a = device(0x30, "Studio A");
    m_dialog->detectDevice(a);
    table()->setCurrentCell(0, 0);
    button("m_pConnectDeviceToEditor")->click(); // never completes here: the device stays in use
    ASSERT_FALSE(m_dialog->deviceAddress().isEmpty());

    static std::atomic<bool> pastPins{false};
    static std::atomic<bool> offlineRunning{false};
    std::atomic<bool> lostReturned{false};
    pastPins = false;
    offlineRunning = false;
    const auto waitFor = [](const std::atomic<bool>& flag) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!flag.load() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
        return flag.load();
    };
    SelectDeviceDialog::s_lostPastPinsHook = [](SCPDevice*) {
        pastPins = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!offlineRunning.load() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
    };
    m_window.onOffline = [&] {
        offlineRunning = true;
        waitFor(lostReturned); // the manager deletes the device right after the report
    };
    std::thread manager([&] {
        m_dialog->lostDevice(a);
        lostReturned = true;
        m_devices.clear(); // as the device list does once lostDevice returns
    });
    ASSERT_TRUE(waitFor(pastPins));
    m_dialog->offline();
    manager.join();
    SelectDeviceDialog::s_lostPastPinsHook = nullptr;
    m_window.onOffline = nullptr;
    processEvents();
    EXPECT_EQ(1, m_window.offlineCalls);
    EXPECT_EQ(0, table()->rowCount());
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());
}

} // namespace
