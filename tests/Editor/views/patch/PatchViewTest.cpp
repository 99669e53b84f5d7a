// The patch view in the real main window over the real memory: the two tabs and their switch, hidden tabs
// that keep following the memory, and the input tab's enable rules under the type the window starts with.
#include <QSettings>
#include <QTest>
#include <memory>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputPatchTab.h"
#include "OutputPatchTab.h"
#include "PasscodeStore.h"
#include "PatchAddress.h"
#include "PatchView.h"
#include "QtPrint.h"
#include "TabButtonController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_PatchView.h"

namespace PA = PatchAddress;

namespace {

class PatchViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memory = std::make_unique<VeskMemAPI>();
    }
    void TearDown() override
    {
        m_window.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }
    void open()
    {
        m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
        view = qobject_cast<PatchView*>(m_window->view(5));
        ASSERT_NE(view, nullptr);
        m_window->show();
        m_window->selectPatchView();
        processEvents();
    }
    int addr(const char* name) const { return m_memory->getAddress(std::string("SMD_ITEM_UID_") + name); }
    // Which of (input panel, output panel, input tab, output tab) are shown within the view.
    std::vector<bool> shown() const
    {
        return {view->form()->m_pInputPatchSelect->isVisibleTo(view),
                view->form()->m_pOutputPatchSelect->isVisibleTo(view),
                view->inputPatchTab()->isVisibleTo(view), view->outputPatchTab()->isVisibleTo(view)};
    }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<EditorWindow> m_window;
    PatchView* view = nullptr;
};

TEST_F(PatchViewTest, TheTabButtonsSwitchBetweenTheTwoTabs)
{
    open();
    EXPECT_EQ(view->objectName(), QStringLiteral("PatchView"));
    EXPECT_EQ(view->geometry(), QRect(0, 34, 1360, 726));
    for (QWidget* tab :
         {static_cast<QWidget*>(view->inputPatchTab()), static_cast<QWidget*>(view->outputPatchTab())}) {
        EXPECT_EQ(tab->parentWidget(), view);
        EXPECT_EQ(tab->geometry(), QRect(0, 63, 1360, 663));
    }
    EXPECT_EQ(view->currentTab(), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));

    QTest::mouseClick(view->form()->m_pOutputPatchButton, Qt::LeftButton);
    EXPECT_EQ(view->currentTab(), 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));
    // The same tab again changes nothing.
    QTest::mouseClick(view->form()->m_pOutputPatchButton, Qt::LeftButton);
    emit view->form()->m_pTabButtonGroup->valueUpdated();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));

    QTest::mouseClick(view->form()->m_pInputPatchButton, Qt::LeftButton);
    EXPECT_EQ(view->currentTab(), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(PatchViewTest, AHiddenInputTabKeepsFollowingTheMemory)
{
    open();
    QTest::mouseClick(view->form()->m_pOutputPatchButton, Qt::LeftButton);
    ASSERT_FALSE(view->inputPatchTab()->isVisible());
    m_memory->setValue(PA::MonMtrxMtrxInInPatch, 7, 0, 9);
    processEvents();
    EXPECT_EQ(view->inputPatchTab()->sources(InputPatchTab::MonitorMatrixIn).at(7)->text(),
              QStringLiteral("AES/EBU In 01"));
    // The type cells were bound when the window handed out the memory.
    m_memory->setValue(addr("SpProcMtrxInType"), 4, 0, 2);
    processEvents();
    auto* cell =
        view->inputPatchTab()->findChild<TextLabelController*>(QStringLiteral("m_pSpeakerMatrixIn5Type"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->string(), QStringLiteral("LFE"));
}

// The window builds its views under the Administrator type and only then takes the stored one: the rows of
// an Advanced User are protected from the start all the same.
TEST_F(PatchViewTest, TheStoredUserTypeProtectsRowsFromTheStart)
{
    QSettings().setValue(QStringLiteral("UserType"), int(IEditorWindow::AdvancedUser));
    m_memory->setValue(addr("SpProcMtrxInType"), 2, 0, 1);
    for (int s = 0; s < 4; ++s) {
        m_memory->setValue(PA::SpProcProcess, s, 0, s == 0 ? 0 : 1);
        m_memory->setValue(PA::SpProcFormat, s, 0, s == 0 ? 2 : 4);
    }
    open();
    ASSERT_EQ(m_window->userType(), IEditorWindow::AdvancedUser);
    InputPatchTab* tab = view->inputPatchTab();
    EXPECT_FALSE(tab->sources(InputPatchTab::SpeakerMatrixIn).at(2)->isEnabled());
    EXPECT_TRUE(tab->sources(InputPatchTab::SpeakerMatrixIn).at(3)->isEnabled());
    EXPECT_FALSE(tab->sources(InputPatchTab::AltSpeakerSend).at(1)->isEnabled());
    EXPECT_TRUE(tab->sources(InputPatchTab::AltSpeakerSend).at(2)->isEnabled());
    m_window->setUserType(IEditorWindow::Administrator);
    EXPECT_TRUE(tab->sources(InputPatchTab::SpeakerMatrixIn).at(2)->isEnabled());
    EXPECT_TRUE(tab->sources(InputPatchTab::AltSpeakerSend).at(1)->isEnabled());
}

} // namespace
