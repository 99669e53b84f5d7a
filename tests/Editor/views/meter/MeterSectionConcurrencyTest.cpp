// The device task feeding the meter section while the GUI thread runs: meter lines and parameter notices
// from another thread only ever reach the widgets on the GUI thread, and the last line is what the bars show.
#include <atomic>
#include <thread>

#include "ColorPushButtonController.h"
#include "MeterBar.h"
#include "MeterFixture.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

class MeterSectionConcurrencyTest : public GuiTest
{
};

TEST_F(MeterSectionConcurrencyTest, LinesAndNoticesFromTheDeviceTaskSettleOnTheLastLine)
{
    VeskMemAPI memory;
    RecordingDeviceModel model;
    memory.connectDeviceModel(&model);
    auto section = std::make_unique<TestMeterSection>(&memory, &memory);
    section->setOnline(true);
    section->show();
    const int soloMode = memory.getAddress("SMD_ITEM_UID_MonProcMainMonSoloSwMode");
    constexpr int kLines = 300;
    std::atomic<bool> done{false};
    std::thread task([&] {
        for (int line = 1; line <= kLines; ++line) {
            RecordingDeviceModel::Answers answers = model.answers();
            answers.monitorMeter.assign(36, 40 + line % 80);
            model.setAnswers(answers);
            section->updateMeter();
            if (line % 50 == 0) {
                model.feedValue(soloMode, 0, 0, (line / 50) % 2);
            }
        }
        done = true;
    });
    while (!done) {
        processEvents();
    }
    task.join();
    processEvents();
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(section->meterBars()[i]->meterValue(), 40 + kLines % 80) << i;
    }
    EXPECT_EQ(section->soloMuteButtons()[0]->text(), QStringLiteral("S")); // the last notice: solo mode
    section.reset();
    memory.disconnectDeviceModel();
}

} // namespace
