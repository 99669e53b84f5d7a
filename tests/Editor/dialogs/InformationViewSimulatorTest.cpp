// End to end: the Update button of the information view on a real connection to the processor simulator.
// After the hand-over the simulator fetches every package file from the editor's TFTP server; each must be
// byte-equal (by MD5) to what unzip extracts from the package.
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

#include "ColorPushButtonController.h"
#include "FakeInformationHost.h"
#include "GuiTest.h"
#include "ISCPDeviceObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "InformationView.h"
#include "ModalResponder.h"
#include "SCPDevice.h"
#include "SimOnLoopback.h"
#include "SimProcess.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"

namespace {

// The device dialog's part: the model is made on the device's idle task and connected to the memory.
class Connection : public ISCPDeviceObserver, public IVeskFirmwareUpdateObserver
{
public:
    explicit Connection(VeskMemAPI& api)
        : m_api(api)
    {
    }
    void connectDevice(SCPDevice* device) override
    {
        // The model is made from the device and handed to the memory API. The connected flag is
        // set afterwards, under the mutex.
        auto* model = new VeskSCPDeviceModel(device);
        m_api.connectDeviceModel(model);
        notify([this] { connected = true; });
    }
    void failedDevice(SCPDevice*) override { }
    // Detaches the model from the memory API when the device goes.
    void disconnectDevice(SCPDevice*) override { m_api.disconnectDeviceModel(); }
    void firmwareUpdateEnter() override { }
    void firmwareUpdateComplete() override
    {
        notify([this] { ++complete; });
    }
    void firmwareUpdateProgress(int, int, int, int) override { }
    void firmwareUpdateError() override
    {
        notify([this] { ++error; });
    }

    // Waits up to 30 s and returns false on time-out. The condition is evaluated under the mutex,
    // so flags written in notify are read consistently.
    template <typename Cond> bool waitFor(Cond cond)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), cond);
    }

    bool connected = false;
    int complete = 0;
    int error = 0;

private:
    template <typename F> void notify(F change)
    {
        // The change and the wake-up happen under the same lock, so a waiter cannot check the
        // condition, miss the notify and then sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        change();
        m_changed.notify_all();
    }
    VeskMemAPI& m_api;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Runs a program and returns only its standard output, after waiting up to 60 s.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return process.readAllStandardOutput();
}

class InformationViewSimulatorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // oswrap is initialised before any device work, and the firmware observer is registered
        // before a device is connected.
        ASSERT_EQ(OSW_E_OK, oswrap_init());
        api.setFirmwareUpdateObserver(&connection);
    }
    void TearDown() override
    {
        // The view and the device go first, while the observer and oswrap are still in place. Only
        // then is the observer removed and oswrap shut down.
        view.reset();
        device.reset();
        api.setFirmwareUpdateObserver(nullptr);
        EXPECT_EQ(OSW_E_OK, oswrap_exit());
        GuiTest::TearDown();
    }

    QTemporaryDir dir;
    VeskMemAPI api;
    // Declared after api because it keeps a reference to it, and members are constructed in
    // declaration order.
    Connection connection{api};
    FakeInformationHost host;
    SimProcess sim;
    std::unique_ptr<SCPDevice> device;
    std::unique_ptr<InformationView> view;
};

TEST_F(InformationViewSimulatorTest, SimulatorFetchesEveryPackageFile)
{
    const QString package = dir.filePath(QStringLiteral("good.zip"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(VESK_PYTHON),
                                {QStringLiteral(VESK_MAKE_PACKAGE), QStringLiteral("good"), package}),
              0);
    // What unzip lists, folders left out, with the names as the processor will ask for them.
    QStringList stored;
    QStringList names;
    // unzip -Z1 prints one entry name per line; the last split piece is empty.
    for (const QByteArray& line :
         run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package}).split('\n')) {
        QByteArray name = line;
        // Backslashes become slashes to give the name the processor will ask for, while stored
        // keeps the raw entry for extraction.
        name.replace('\\', '/');
        // Empty lines and directory entries are skipped, leaving the seven files.
        if (!line.isEmpty() && !FirmwarePackage::isDirectoryName(name.toStdString())) {
            stored.append(QString::fromLocal8Bit(line));
            names.append(QString::fromLocal8Bit(name));
        }
    }
    ASSERT_EQ(names.size(), 7);

    // The simulator is told which file names to fetch, in 2 steps, 10 ms apart.
    ASSERT_TRUE(startOnLoopback(sim, {"--fw-files", names.join(QLatin1Char(',')).toStdString(), "--fw-steps",
                                      "2", "--fw-interval-ms", "10"}));
    device = simDevice(sim, &connection);
    ASSERT_TRUE(device->connect());
    // Waits until connectDevice has attached the model to the memory API.
    ASSERT_TRUE(connection.waitFor([this] { return connection.connected; }));

    host.online = true;
    view = std::make_unique<InformationView>(&host, &api);
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    responder.answerMessageBox(QMessageBox::Ok);
    responder.respond([package](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(package);
        static_cast<QDialog*>(dialog)->accept();
    });
    responder.answerMessageBox(QMessageBox::Yes);
    view->findChild<ColorPushButtonController*>(QStringLiteral("m_pUpdateButton"))->click();
    processEvents();
    EXPECT_EQ(responder.pendingAnswers(), 0);
    EXPECT_EQ(responder.unexpectedCount(), 0);
    // The four boxes are backup, file question, file dialog and confirmation. A fifth would be a
    // failure box.
    ASSERT_EQ(responder.seen().size(), 4) << "no box after the confirmation: the update started";

    // Waits for either outcome, then requires that the update completed exactly once.
    ASSERT_TRUE(connection.waitFor([this] { return connection.complete + connection.error > 0; }));
    EXPECT_EQ(connection.complete, 1);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        QString pattern = stored[i];
        // Each backslash is doubled so that unzip's name matching takes it literally.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        // The package and the pattern reach sh as $1 and $2, with "sh" as $0, so they are never
        // parsed as shell syntax. The first 32 characters of the md5sum output are the hex digest.
        const QByteArray md5 = run(QStringLiteral("sh"),
                                   {QStringLiteral("-c"), QStringLiteral("unzip -p \"$1\" \"$2\" | md5sum"),
                                    QStringLiteral("sh"), package, pattern})
                                   .left(32);
        ASSERT_EQ(md5.size(), 32);
        const std::string answer = sim.command("fw-file " + names[i].toStdString());
        // rfind from 0 is a prefix test: the answer must start with "ok size=" and also carry the
        // extracted file's digest.
        EXPECT_EQ(answer.rfind("ok size=", 0), 0u) << answer;
        EXPECT_NE(answer.find(" md5=" + md5.toStdString()), std::string::npos) << answer;
    }
}

} // namespace
