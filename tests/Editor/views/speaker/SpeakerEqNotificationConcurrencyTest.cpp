// Type changes reported on a device thread: the band row, the pop-up window and the graph touch no widget
// there, and rebind on the GUI thread.
#include <QThread>

#include <thread>

#include "FakeMemAPI.h"
#include "FakeSpeakerView.h"
#include "GuiTest.h"
#include "KnobController.h"
#include "SpeakerEqAddress.h"
#include "SpeakerEqMemory.h"
#include "SpeakerManagementEQWidget.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "TextEditController.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

using namespace SpeakerEq;

class SpeakerEqThreads : public GuiTest
{
};

TEST_F(SpeakerEqThreads, TypeChangesFromADeviceThreadRebindOnTheGuiThread)
{
    FakeMemAPI memory;
    SpeakerEqMemory::define(memory);
    FakeSpeakerView view;
    SpeakerManagementEQWidget row(&memory, 5, 2, QRect(0, 0, 211, 16), &view, nullptr);
    SpeakerManagementEqualizerPopup popup(nullptr, &view, &memory);
    popup.updateSpeakerMatrixOutputList();
    popup.selectNumber(5);
    ASSERT_EQ(row.qField()->address(), QPeak);

    std::thread device([&] {
        for (int i = 0; i < 20; ++i) {
            memory.changeValue(Type, 5, 2, i % 2 == 0 ? 1 : 0);
        }
        memory.changeValue(Type, 5, 2, 1);
        memory.changeValue(OutLabel, 9, 0, 0);
    });
    device.join();
    EXPECT_EQ(row.qField()->address(), QPeak); // nothing happened off the GUI thread
    ASSERT_TRUE(waitFor([&] { return row.qField()->address() == QNotch; }));
    EXPECT_EQ(row.qField()->addressY(), 1);
    EXPECT_FALSE(row.gainField()->isBound());
    ASSERT_TRUE(waitFor([&] { return popup.form()->m_pBand3QualityKnob->address() == QNotch; }));
    EXPECT_EQ(popup.form()->m_pBand3QualityKnob->addressY(), 1);
    EXPECT_FALSE(popup.form()->m_pBand3GainKnob->isVisibleTo(&popup));
}

} // namespace
