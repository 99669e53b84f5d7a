// A Designer form with promoted controls: uic sets the address properties, and handing the memory to
// the tree binds every control to its cell.
#include "AbstractController.h"
#include "ButtonGroupController.h"
#include "ControlsPageData.h"
#include "EditorImages.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "ui_ControlsDemoForm.h"

namespace {

class ControlsDemoFormTest : public GuiTest
{
};

TEST_F(ControlsDemoFormTest, FormControlsBindByTheirAddressProperties)
{
    EditorImages::initialize();
    FakeMemAPI mem;
    ControlsPageData::define(mem);
    QWidget page;
    Ui::ControlsDemoForm ui;
    ui.setupUi(&page);
    EXPECT_EQ(ui.m_pGainKnob->property("addressName").toString(), "SMD_ITEM_UID_ChGain");
    EXPECT_EQ(ui.m_pGainKnob->property("addressX").toInt(), 2);
    EXPECT_EQ(ui.m_pGainKnob->address(), -1); // unresolved until the memory arrives
    EXPECT_EQ(ui.m_pPanKnob->appearanceType(), KnobController::Pan);
    EXPECT_EQ(ui.m_pVerticalLabel->orientation(), Qt::Vertical);
    EXPECT_FALSE(ui.m_pFileButton->pixmaps().isNull());
    EXPECT_EQ(ui.m_pFileButton->pixmaps().height(), 3 * 28);
    EXPECT_EQ(ui.m_pSceneButton->textList(), QStringList({"Scene 1", "Scene 2"}));
    processEvents();

    EXPECT_EQ(ControlsPageData::bindAll(&page, &mem), 9); // the controls with an addressName
    EXPECT_EQ(ui.m_pGainKnob->address(), 1);
    EXPECT_EQ(ui.m_pGainKnob->value(), -6);
    EXPECT_EQ(ui.m_pFader->value(), 180);
    EXPECT_TRUE(ui.m_pMuteButton->isChecked());
    EXPECT_EQ(ui.m_pNameEdit->string(), "Vocal 3");
    EXPECT_EQ(ui.m_pModeGroup->buttons().size(), 2);
    EXPECT_TRUE(ui.m_pModeB->isChecked());
    ui.m_pModeA->click();
    EXPECT_EQ(mem.getValue(6, 0, 0, nullptr), 0);
    mem.changeValue(1, 2, 0, 3);
    EXPECT_EQ(ui.m_pGainKnob->value(), 3);
}

} // namespace
