// The device information view over the real parameter memory: what is shown, hidden and enabled, the client
// and alarm texts, and the static IP and nickname fields.
#include "InformationView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <thread>

#include "ChangePasscodeDialog.h"
#include "ColorPushButtonController.h"
#include "FakeInformationHost.h"
#include "GuiTest.h"
#include "IMemAPIValueObserver.h"
#include "InputEvents.h"
#include "LegalDialog.h"
#include "ModalResponder.h"
#include "TextEditController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"

namespace {

struct CountingObserver : IMemAPIValueObserver
{
    int calls = 0;
    // Counts every value announcement, so that a test can prove a write announced nothing.
    void updateValue(int, int, int) override { ++calls; }
};

// A processor that reported passcode 1234 and takes every change it is sent.
struct PasscodeModel : VeskSCPDeviceModel
{
    // Only "1234" passes the passcode check.
    bool checkPasscode(std::string code) override { return code == "1234"; }
    bool setPasscode(std::string code) override
    {
        // Every code sent is recorded, so the test can check what reached the processor.
        sent.push_back(code);
        return true;
    }
    std::vector<std::string> sent;
};

class InformationViewTest : public GuiTest
{
protected:
    template <typename T = QWidget> T* child(const char* name)
    {
        // A missing child is recorded as a failure but still returned as null.
        T* w = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString box(const char* name) { return child<QPlainTextEdit>(name)->toPlainText(); }
    // A value as the processor reports it: stored and announced, never sent back.
    void report(int address, int x, int value) { memory.setValueCore(address, x, 0, value); }
    // An address spans four bytes at x 0 to 3, reported one by one.
    void setBytes(int address, int b0, int b1, int b2, int b3)
    {
        const int bytes[] = {b0, b1, b2, b3};
        for (int x = 0; x < 4; ++x) {
            report(address, x, bytes[x]);
        }
    }
    std::vector<int> bytes(int address)
    {
        std::vector<int> out;
        for (int x = 0; x < 4; ++x) {
            out.push_back(memory.getValue(address, x, 0, nullptr));
        }
        return out;
    }
    void goOnline()
    {
        // Processes events so that the view's reactions to going online have run.
        host.setOnline(true);
        processEvents();
    }

    VeskMemAPI memory;
    FakeInformationHost host;
    // Built after memory and host, which are declared before it and passed to it by pointer.
    std::unique_ptr<InformationView> view{new InformationView(&host, &memory)};
};

TEST_F(InformationViewTest, FixedTextsAndBinding)
{
    EXPECT_EQ(view->size(), QSize(1360, 726));
    // The background pixmap has the same 1360 by 726 size as the view.
    EXPECT_EQ(child<QLabel>("m_pBackground")->pixmap(Qt::ReturnByValue).size(), QSize(1360, 726));
    EXPECT_EQ(child<QLabel>("m_pEditorVersionLabel")->text(), QStringLiteral("Editor V1.1.0"));
    EXPECT_TRUE(child<QLabel>("m_pCopyrightLabel")->text().contains(QStringLiteral("Norval")));
    auto* mode = child<TextLabelController>("m_pNetworkMode");
    EXPECT_EQ(mode->addressName(), QStringLiteral("SMD_ITEM_UID_DevIpSelectMode"));
    mode->setMemAPI(&memory);
    // A reported mode of 3 is shown as "Static IP(Manual)".
    report(InformationView::kDevIpSelectMode, 0, 3);
    EXPECT_EQ(mode->string(), QStringLiteral("Static IP(Manual)"));
}

TEST_F(InformationViewTest, VisibilityAndEnablingOverOnlineUserTypeAndDanteLock)
{
    const char* values[] = {"m_pStaticIPAddress",
                            "m_pStaticIPSubnetMask",
                            "m_pStaticIPGateway",
                            "m_pNetworkMode",
                            "m_pNetworkMACAddress",
                            "m_pInformationNickname",
                            "m_pInformationVersion",
                            "m_pInformationConnectInformation",
                            "m_pInformationErrorInformation"};
    const char* staticEditors[] = {"m_pStaticIPAddress", "m_pStaticIPSubnetMask", "m_pStaticIPGateway"};
    for (bool online : {false, true}) {
        for (int type : {0, 1, 2}) {
            for (bool lock : {false, true}) {
                // Each order of the two events: the nickname rule must not depend on which came last.
                for (bool lockFirst : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "online " << online << " type " << type << " lock "
                                                    << lock << " lockFirst " << lockFirst);
                    // Passing through the opposite state on every run means no result can come
                    // from state left over by the previous combination.
                    host.setOnline(!online);
                    host.setOnline(online);
                    if (lockFirst) {
                        host.setLock(lock);
                        host.setUserType(type);
                    } else {
                        host.setUserType(type);
                        host.setLock(lock);
                    }
                    // The values are visible exactly when the view is online.
                    for (const char* name : values) {
                        EXPECT_EQ(child(name)->isVisibleTo(view.get()), online) << name;
                    }
                    EXPECT_EQ(child("m_pStaticIP")->isEnabled(), online);
                    EXPECT_EQ(child("m_pInformation")->isEnabled(), online);
                    for (const char* name : staticEditors) {
                        // The static IP editors need online and a type other than 2. The nickname
                        // also needs the Dante lock off.
                        EXPECT_EQ(child(name)->isEnabled(), online && type != 2) << name;
                    }
                    EXPECT_EQ(child("m_pStaticIPLine3")->isEnabled(), online && type != 2);
                    EXPECT_EQ(child("m_pInformationNickname")->isEnabled(), online && type != 2 && !lock);
                    for (const char* name : {"m_pChangePasscodeButton", "m_pUpdateButton", "m_pUpdateLine"}) {
                        EXPECT_TRUE(child(name)->isVisibleTo(view.get())) << name;
                        // These three are always visible, but enabled only online for type 0.
                        EXPECT_EQ(child(name)->isEnabled(), online && type == 0) << name;
                    }
                    // Legal stays enabled in every combination.
                    EXPECT_TRUE(child("m_pLegalButton")->isEnabled());
                }
            }
        }
    }
}

TEST_F(InformationViewTest, OnlineShowsDeviceTextsOfflineEmptiesTheBoxes)
{
    report(InformationView::kDevClientType, 0, 1);
    report(InformationView::kDevSystemAlarm, 0, 0x002);
    // Values reported while offline leave both boxes empty.
    EXPECT_EQ(box("m_pInformationConnectInformation"), QString());
    EXPECT_EQ(box("m_pInformationErrorInformation"), QString());
    goOnline();
    EXPECT_EQ(child<QLabel>("m_pNetworkMACAddress")->text(), host.mac);
    EXPECT_EQ(child<QLabel>("m_pInformationVersion")->text(), host.version);
    // A count of 1 at x 0 reads "Editor : 1", and alarm value 0x002 reads "Cooling fan is not
    // working.".
    EXPECT_EQ(box("m_pInformationConnectInformation"), QStringLiteral("Editor : 1"));
    EXPECT_EQ(box("m_pInformationErrorInformation"), QStringLiteral("Cooling fan is not working."));
    host.setOnline(false);
    // Going offline empties the boxes again.
    EXPECT_EQ(box("m_pInformationErrorInformation"), QString());
}

TEST_F(InformationViewTest, ClientLines)
{
    goOnline();
    const struct
    {
        int counts[6];
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, ""},
        {{1, 0, 0, 2, 0, 0}, "Editor : 1\nVORLE FADER : 2"},
        {{0, 0, 0, 0, 3, 0}, ""}, // index 4 is never shown
        {{2, 1, 3, 4, 5, 1},
         "Editor : 2\nController : 1\nVORLE MASTER : 3\nVORLE FADER : 4\nControl Device : 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int x = 0; x < 6; ++x) {
            // All six counts are reported for every case, so no count from a previous case
            // remains.
            report(InformationView::kDevClientType, x, c.counts[x]);
        }
        EXPECT_EQ(box("m_pInformationConnectInformation"), QString::fromLatin1(c.text));
    }
}

TEST_F(InformationViewTest, AlarmsInOrderOfFirstAppearance)
{
    goOnline();
    const struct
    {
        int bits;
        const char* text;
    } steps[] = {
        {0x003, "Cooling fan is not working.\nDante error has occurred."},
        {0x081, "Dante error has occurred.\nBattery is low."},
        {0x083, "Dante error has occurred.\nBattery is low.\nCooling fan is not working."},
        {0x008, ""},
        {0x304, "The memory on the unit does not work properly.\nAC power supply is not supplied.\n"
                "DC power supply is not supplied."},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.bits);
        report(InformationView::kDevSystemAlarm, 0, s.bits);
        EXPECT_EQ(box("m_pInformationErrorInformation"), QString::fromLatin1(s.text));
    }
}

TEST_F(InformationViewTest, NotificationFromADeviceTaskReachesTheViewQueued)
{
    goOnline();
    // The other thread stands for a device task reporting a change.
    std::thread device([this] { report(InformationView::kDevSystemAlarm, 0, 0x001); });
    device.join();
    // The update reaches the view queued to the GUI thread, so right after join the box is still
    // empty. waitFor then processes events until the text arrives.
    EXPECT_EQ(box("m_pInformationErrorInformation"), QString());
    EXPECT_TRUE(waitFor([&] {
        return box("m_pInformationErrorInformation") == QStringLiteral("Dante error has occurred.");
    }));
}

TEST_F(InformationViewTest, AddressTextsWrittenOrRefused)
{
    goOnline();
    const struct
    {
        int address;
        const char* text;
        std::vector<int> bytes; // empty: refused, the stored 10.1.2.3 is kept and shown
        const char* shown;
    } cases[] = {
        {InformationView::kDevIpAddressNextBoot, "192.168.0.10", {192, 168, 0, 10}, "192.168.0.10"},
        {InformationView::kDevIpAddressNextBoot, "192.168.000.010", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "192.168.0", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "192.168.0.256", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "192.168.0.10 ", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "0.0.0.0", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "255.255.255.255", {}, nullptr},
        {InformationView::kDevIpAddressNextBoot, "", {255, 255, 255, 255}, ""},
        {InformationView::kDevDefaultGatewayNextBoot, "192.168.0.1", {192, 168, 0, 1}, "192.168.0.1"},
        {InformationView::kDevDefaultGatewayNextBoot, "0.0.0.0", {}, nullptr},
        {InformationView::kDevDefaultGatewayNextBoot, "", {255, 255, 255, 255}, ""},
        {InformationView::kDevSubnetMaskNextBoot, "255.255.255.0", {255, 255, 255, 0}, "255.255.255.0"},
        {InformationView::kDevSubnetMaskNextBoot, "128.0.0.0", {128, 0, 0, 0}, "128.0.0.0"},
        {InformationView::kDevSubnetMaskNextBoot, "255.255.255.254", {255, 255, 255, 254}, "255.255.255.254"},
        {InformationView::kDevSubnetMaskNextBoot, "255.255.0.255", {}, nullptr},
        {InformationView::kDevSubnetMaskNextBoot, "0.0.0.0", {}, nullptr},
        {InformationView::kDevSubnetMaskNextBoot, "255.255.255.255", {}, nullptr},
        {InformationView::kDevSubnetMaskNextBoot, "255.255.255.000", {}, nullptr},
        {InformationView::kDevSubnetMaskNextBoot, "", {255, 255, 255, 255}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " '" << c.text << "'");
        setBytes(c.address, 10, 1, 2, 3);
        // Picks the field bound to the address under test.
        const char* name = c.address == InformationView::kDevIpAddressNextBoot    ? "m_pStaticIPAddress"
                           : c.address == InformationView::kDevSubnetMaskNextBoot ? "m_pStaticIPSubnetMask"
                                                                                  : "m_pStaticIPGateway";
        auto* field = child<TextEditController>(name);
        ASSERT_EQ(field->string(), QStringLiteral("10.1.2.3"));
        field->setString(QString::fromLatin1(c.text));
        if (c.bytes.empty()) {
            EXPECT_EQ(bytes(c.address), (std::vector<int>{10, 1, 2, 3}));
            EXPECT_EQ(field->string(), QStringLiteral("10.1.2.3"));
        } else {
            EXPECT_EQ(bytes(c.address), c.bytes);
            EXPECT_EQ(field->string(), QString::fromLatin1(c.shown));
        }
    }
    setBytes(InformationView::kDevSubnetMaskNextBoot, 255, 255, 255, 0);
    // A later report shows up in the field.
    EXPECT_EQ(child<TextEditController>("m_pStaticIPSubnetMask")->string(), QStringLiteral("255.255.255.0"));
}

TEST_F(InformationViewTest, UnchangedAddressChangesAndSendsNothing)
{
    goOnline();
    setBytes(InformationView::kDevIpAddressNextBoot, 192, 168, 0, 10);
    CountingObserver observer;
    for (int x = 0; x < 4; ++x) {
        memory.registerValueObserver(&observer, InformationView::kDevIpAddressNextBoot, x, 0);
    }
    // The commit itself, with the field showing the stored address: four writes of equal bytes.
    view->changeStaticIPAddress();
    EXPECT_EQ(child<TextEditController>("m_pStaticIPAddress")->string(), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(observer.calls, 0);
    child<TextEditController>("m_pStaticIPAddress")->setString(QStringLiteral("192.168.0.11"));
    // Going from .10 to .11 changes only the byte at x 3, so exactly one announcement is made.
    EXPECT_EQ(observer.calls, 1);
    for (int x = 0; x < 4; ++x) {
        memory.unregisterValueObserver(&observer, InformationView::kDevIpAddressNextBoot, x, 0);
    }
}

TEST_F(InformationViewTest, NicknameWrittenOrRefused)
{
    memory.setString(InformationView::kDevNickName, 0, 0, "Stage");
    goOnline();
    auto* field = child<TextEditController>("m_pInformationNickname");
    EXPECT_EQ(field->string(), QStringLiteral("Stage"));

    const struct
    {
        const char* text;
        const char* stored;
    } cases[] = {
        {"Studio-A", "Studio-A"},
        {"Studio-", "Studio-A"},
        {"-", "Studio-A"},
        {"", "Studio-A"},
        {"A1", "A1"},
        {"Stu dio", "A1"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field->setString(QString::fromLatin1(c.text));
        EXPECT_EQ(memory.getString(InformationView::kDevNickName, 0, 0, nullptr), c.stored);
        EXPECT_EQ(field->string(), QString::fromLatin1(c.stored));
    }

    CountingObserver observer;
    memory.registerValueObserver(&observer, InformationView::kDevNickName, 0, 0);
    field->setString(QStringLiteral("x"));
    // The first write of "x" is announced. The count is then reset, and writing the same "x" again
    // must announce nothing.
    observer.calls = 0;
    field->setString(QStringLiteral("x"));
    EXPECT_EQ(observer.calls, 0);
    memory.unregisterValueObserver(&observer, InformationView::kDevNickName, 0, 0);

    // Typing: letters, digits and '-' only, at most 26.
    const QValidator* validator = field->lineEdit()->validator();
    ASSERT_NE(validator, nullptr);
    QString text = QString(26, QLatin1Char('a'));
    int pos = 0;
    EXPECT_EQ(validator->validate(text, pos), QValidator::Acceptable);
    text = QString(27, QLatin1Char('a'));
    EXPECT_EQ(validator->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("a_b");
    EXPECT_EQ(validator->validate(text, pos), QValidator::Invalid);
}

TEST_F(InformationViewTest, LegalOpensTheLicenceDialogAlsoOffline)
{
    ModalResponder responder;
    bool seenLegal = false;
    responder.respond([&](QWidget* w) {
        seenLegal = qobject_cast<LegalDialog*>(w) != nullptr;
        static_cast<QDialog*>(w)->accept();
    });
    // The view was never set online here, and the licence dialog still opens.
    child<ColorPushButtonController>("m_pLegalButton")->click();
    EXPECT_TRUE(seenLegal);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(InformationViewTest, ChangePasscodeChangesTheConnectedProcessorsPasscode)
{
    PasscodeModel model;
    memory.connectDeviceModel(&model);
    // Disconnected before the model goes, however the test ends.
    struct Disconnect
    {
        VeskMemAPI& memory;
        // Runs when the scope ends, even after a failed ASSERT returns early. Declared after the
        // model, it is destroyed first, so the memory never holds a dead model.
        ~Disconnect() { memory.disconnectDeviceModel(); }
    } disconnect{memory};
    goOnline();
    ModalResponder responder;
    QWidget* parent = nullptr;
    responder.respond([&](QWidget* w) {
        parent = w->parentWidget();
        auto* dialog = qobject_cast<ChangePasscodeDialog*>(w);
        // Any other widget is closed so that it cannot block the test.
        if (!dialog) {
            w->close();
            return;
        }
        const struct
        {
            const char* name;
            const char* text;
        } fields[] = {{"m_pCurrentPasscodeEdit", "1234"},
                      {"m_pNewPasscodeEdit", "5678"},
                      {"m_pConfirmNewPasscodeEdit", "5678"}};
        for (const auto& f : fields) {
            dialog->findChild<QLineEdit*>(QString::fromLatin1(f.name))->setText(QString::fromLatin1(f.text));
        }
        dialog->accept();
    });
    child<ColorPushButtonController>("m_pChangePasscodeButton")->click();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().first().className, QStringLiteral("ChangePasscodeDialog"));
    // The dialog is parented to the view, and the new code reaches the processor once after "1234"
    // passes the check.
    EXPECT_EQ(parent, view.get());
    EXPECT_EQ(model.sent, std::vector<std::string>{"5678"});

    // Each press opens a new dialog with empty fields.
    QString typed = QStringLiteral("unread");
    responder.respond([&](QWidget* w) {
        auto* current = w->findChild<QLineEdit*>(QStringLiteral("m_pCurrentPasscodeEdit"));
        typed = current ? current->text() : QStringLiteral("no field");
        // The second dialog opens with an empty current-passcode field and is closed without
        // accepting, so nothing more is sent.
        w->close();
    });
    child<ColorPushButtonController>("m_pChangePasscodeButton")->click();
    EXPECT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(typed, QString());
    EXPECT_EQ(model.sent.size(), 1u);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(InformationViewTest, ChangePasscodeOpensOnlyOnlineForTheAdministrator)
{
    ModalResponder responder;
    const struct
    {
        bool online;
        int type;
        bool opens;
    } cases[] = {{false, InformationViewHost::Administrator, false},
                 {true, InformationViewHost::AdvancedUser, false},
                 {true, InformationViewHost::BasicUser, false},
                 {true, InformationViewHost::Administrator, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " type " << c.type);
        host.setOnline(c.online);
        host.setUserType(c.type);
        const int before = responder.seen().size();
        if (c.opens) {
            // An answer is queued only when a dialog is expected. A dialog in any other case would
            // be counted as unexpected.
            responder.respond([](QWidget* w) { w->close(); });
        }
        auto* button = child<ColorPushButtonController>("m_pChangePasscodeButton");
        // Presses and releases the mouse at the button's centre, as a user would.
        InputEvents::press(button, button->rect().center());
        InputEvents::release(button, button->rect().center());
        processEvents();
        EXPECT_EQ(responder.seen().size() - before, c.opens ? 1 : 0);
    }
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

} // namespace
