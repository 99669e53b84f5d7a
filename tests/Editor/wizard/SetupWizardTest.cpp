// The wizard's channel-count getters over every format, and its stand-in dialog being cancelled.
#include <QDialogButtonBox>
#include <QPushButton>

#include "GuiTest.h"
#include "ModalResponder.h"
#include "SetupWizard.h"

namespace {

using SetupWizardTest = GuiTest;

TEST_F(SetupWizardTest, SourceFormatChannels)
{
    const int expected[] = {0, 1, 2, 6, 8, 10, 12, 12, 0}; // formats 0..8
    for (int format = 0; format <= 8; ++format) {
        EXPECT_EQ(SetupWizard::getFormatChNum(format), expected[format]) << format;
    }
    EXPECT_EQ(SetupWizard::getFormatChNum(-1), 0);
}

TEST_F(SetupWizardTest, OutputChannelsAndChannelOrderOfEverySpeakerFormat)
{
    struct Case
    {
        int format;
        int order;
        int channels;
        int surroundOrder;
    };
    const Case cases[] = {
        {0, 0, 2, 1},   {0, 3, 2, 1},   {1, 0, 6, 2},   {1, 2, 6, 4}, {2, 1, 8, 6},  {3, 0, 10, 7},
        {4, 1, 12, 10}, {5, 0, 12, 10}, {5, 2, 12, 12}, {6, 0, 0, 0}, {-1, 0, 0, 0},
    };
    SetupWizard wizard(nullptr, nullptr);
    for (const Case& c : cases) {
        wizard.m_speakerFormat = c.format;
        wizard.m_channelOrder = c.order;
        EXPECT_EQ(wizard.getOutputChNum(), c.channels) << c.format;
        EXPECT_EQ(wizard.getSurroundChOrder(), c.surroundOrder) << c.format << "/" << c.order;
    }
}

TEST_F(SetupWizardTest, StandInIsCancelled)
{
    SetupWizard wizard(nullptr, nullptr);
    ModalResponder responder;
    responder.respond(
        [](QWidget* w) { w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); });
    EXPECT_EQ(wizard.exec(), 0);
}

} // namespace
