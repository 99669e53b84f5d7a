// The information view inside the real main window: it is the window's eighth view and follows the window's
// user type and device information through the window adapter.
#include <QLabel>

#include "EditorWindow.h"
#include "EditorWindowInformationHost.h"
#include "GuiTest.h"
#include "InformationView.h"
#include "PasscodeStore.h"
#include "TextEditController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"

namespace {

class InformationViewWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        memory = std::make_unique<VeskMemAPI>();
        window = std::make_unique<EditorWindow>(memory.get(), nullptr);
        processEvents();
    }
    void TearDown() override
    {
        window.reset();
        memory.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<VeskMemAPI> memory;
    std::unique_ptr<EditorWindow> window;
};

TEST_F(InformationViewWindowTest, EighthViewFollowsTheWindow)
{
    auto* view = qobject_cast<InformationView*>(window->view(7));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), window.get());
    EXPECT_EQ(view->geometry(), QRect(0, 34, 1360, 726));

    auto* address = view->findChild<TextEditController*>(QStringLiteral("m_pStaticIPAddress"));
    auto* update = view->findChild<QWidget*>(QStringLiteral("m_pUpdateButton"));
    window->setUserType(EditorWindow::AdvancedUser);
    EXPECT_TRUE(address->isEnabledTo(view->findChild<QWidget*>(QStringLiteral("m_pStaticIP"))));
    EXPECT_FALSE(update->isEnabledTo(view->findChild<QWidget*>(QStringLiteral("m_pInformation"))));
    window->setUserType(EditorWindow::BasicUser);
    EXPECT_FALSE(address->isEnabledTo(view->findChild<QWidget*>(QStringLiteral("m_pStaticIP"))));
    window->setUserType(EditorWindow::Administrator);
    EXPECT_TRUE(update->isEnabledTo(view->findChild<QWidget*>(QStringLiteral("m_pInformation"))));

    // The window hands the whole tree its memory: the mode label is bound.
    memory->setValueCore(InformationView::kDevIpSelectMode, 0, 0, 1);
    auto* mode = view->findChild<TextLabelController*>(QStringLiteral("m_pNetworkMode"));
    EXPECT_EQ(mode->string(), QStringLiteral("DHCP"));

    // The backup before an update is the window's own: while the window is busy it makes none (and shows no
    // file dialog), so the update flow stops there.
    EditorWindowInformationHost host(window.get(), nullptr);
    window->synchronizeEnter();
    ASSERT_TRUE(window->isBusy());
    EXPECT_FALSE(host.fileBackup());
    EXPECT_FALSE(host.isOnline());
}

} // namespace
