// The System tab's own rules over a fake memory: the three containers by the sample-rate index, the auto-mute
// columns by the studio speaker formats, its registrations, the hand-over of notifications from other
// threads, and the one write a click on a lock or auto-mute box makes.
#include <QLabel>
#include <thread>

#include "ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "SystemSettingsTab.h"
#include "ui_SystemSettingsTab.h"

namespace {

// The fake memory uses the same address numbers that the form test expects from the real memory.
enum : int {
    SlsOutFormat = 11,
    MeterPosition = 51,
    TbSpfLink = 59,
    SlsAutoCutConf = 67,
    AnalogLock = 163,
    AnalogDescript = 164,
    AesLock = 166,
    AesDescript = 167,
    DanteLock = 169,
    DanteDescript = 170,
    FsInfo = 177,
};

class SystemSettingsTabTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        const std::pair<int, const char*> names[] = {{SlsOutFormat, "MonMtrxSlsOutFormat"},
                                                     {MeterPosition, "MonProcMtrxOutMeterPosition"},
                                                     {TbSpfLink, "ComProcTbSpfLink"},
                                                     {SlsAutoCutConf, "ComProcSlsAutoCutConf"},
                                                     {AnalogLock, "OutPatchAnalogLock"},
                                                     {AnalogDescript, "OutPatchAnalogDescript"},
                                                     {AesLock, "OutPatchAesLock"},
                                                     {AesDescript, "OutPatchAesDescript"},
                                                     {DanteLock, "OutPatchDanteLock"},
                                                     {DanteDescript, "OutPatchDanteDescript"},
                                                     {FsInfo, "DevFsInfo"}};
        // Names get the same "SMD_ITEM_UID_" prefix that the form uses.
        for (const auto& [address, name] : names) {
            mem.defineAddress(address, std::string("SMD_ITEM_UID_") + name);
        }
        // Studio speaker formats range over 0 to 2. The 8 × 8 auto-mute cells and the boxes below
        // are 0 or 1.
        for (int x = 0; x < 8; ++x) {
            mem.cell(SlsOutFormat, x).maximum = 2;
            for (int y = 0; y < 8; ++y) {
                mem.cell(SlsAutoCutConf, x, y).maximum = 1;
            }
        }
        // The sample-rate index starts at 1, the value for which the first test expects all three
        // containers shown.
        mem.cell(FsInfo).value = 1;
        mem.cell(FsInfo).maximum = 5;
        mem.cell(MeterPosition).maximum = 1;
        mem.cell(TbSpfLink).maximum = 1;
        // Row counts 64, 16 and 8 match the form's Dante, AES and Analog rows. Label cells hold
        // strings.
        for (const auto& [lock, label, count] :
             {std::tuple{DanteLock, DanteDescript, 64}, std::tuple{AesLock, AesDescript, 16},
              std::tuple{AnalogLock, AnalogDescript, 8}}) {
            for (int x = 0; x < count; ++x) {
                mem.cell(lock, x).maximum = 1;
                mem.cell(label, x).isString = true;
            }
        }
        // The cast selects the memory interface pointer for the third constructor argument.
        tab = std::make_unique<SystemSettingsTab>(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
        tab->show();
    }

    // What the main window's binding pass does, on a memory that is not a VeskMemAPI.
    void bind()
    {
        // findChildren is recursive, so every control gets the memory, wherever it is nested.
        for (QWidget* widget : tab->findChildren<QWidget*>()) {
            if (auto* control = dynamic_cast<AbstractController*>(widget)) {
                control->setMemAPI(&mem);
            }
        }
        // Lets queued work from the binding run before the test checks widgets.
        processEvents();
    }

    QWidget* child(const QString& name) const { return tab->findChild<QWidget*>(name); }
    // Returns whether column c's heading is enabled, and checks each of its eight cells agrees:
    // base enabled and button shown exactly when the column is on.
    bool columnOn(int c) const
    {
        const QString column = QStringLiteral("Sls%1").arg(c);
        bool on = child("m_pStudioListenSpeakerAutoMute" + column + "Label")->isEnabled();
        for (int r = 1; r <= 8; ++r) {
            const QString cell =
                QStringLiteral("m_pStudioListenSpeakerAutoMuteChannel%1%2").arg(r).arg(column);
            EXPECT_EQ(child(cell + "Base")->isEnabled(), on) << cell.toStdString();
            EXPECT_EQ(!child(cell + "Button")->isHidden(), on) << cell.toStdString();
        }
        return on;
    }

    FakeMemAPI mem;
    std::unique_ptr<SystemSettingsTab> tab;
};

TEST_F(SystemSettingsTabTest, SampleRateIndexShowsOrHidesTheThreeContainers)
{
    struct Case
    {
        int fs;
        bool channels5To8, dante17To32, dante33To64;
    } cases[] = {{1, true, true, true},  {2, true, true, false},   {4, false, false, false},
                 {3, true, true, false}, {5, false, false, false}, {0, true, true, true}};
    // As built: all shown, as for the default index 1.
    EXPECT_FALSE(tab->ui()->m_pStudioListenSpeakerAutoMuteChannel5To8->isHidden());
    EXPECT_FALSE(tab->ui()->m_pDanteOut17To32->isHidden());
    EXPECT_FALSE(tab->ui()->m_pDanteOut33To64->isHidden());
    for (const Case& c : cases) {
        // A change made on the GUI thread acts at once; the last test shows that one from another
        // thread waits for the event loop.
        mem.changeValue(FsInfo, 0, 0, c.fs);
        EXPECT_EQ(!tab->ui()->m_pStudioListenSpeakerAutoMuteChannel5To8->isHidden(), c.channels5To8) << c.fs;
        EXPECT_EQ(!tab->ui()->m_pDanteOut17To32->isHidden(), c.dante17To32) << c.fs;
        EXPECT_EQ(!tab->ui()->m_pDanteOut33To64->isHidden(), c.dante33To64) << c.fs;
        // Everything outside the containers stays.
        EXPECT_TRUE(tab->ui()->m_pDanteOut16LockButton->isVisible()) << c.fs;
        EXPECT_TRUE(tab->ui()->m_pAESEBUOut16LockButton->isVisible()) << c.fs;
        EXPECT_TRUE(tab->ui()->m_pAnalogOut8Label->isVisible()) << c.fs;
    }
}

TEST_F(SystemSettingsTabTest, StudioSpeakerFormatEnablesOnlyItsOwnColumn)
{
    for (int c = 1; c <= 8; ++c) {
        EXPECT_FALSE(columnOn(c)) << c; // fresh memory: no studio speaker output has a format
    }
    // Set without a notification, so the disabled column later shows that the value was kept
    // rather than rewritten.
    mem.cell(SlsAutoCutConf, 3, 6).value = 1;
    // Studio speaker output x = 3 is column 4.
    mem.changeValue(SlsOutFormat, 3, 0, 2);
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(columnOn(c), c == 4) << c;
    }
    // Column 7 is enabled before column 4 is cleared, so one of the two is on at each step.
    mem.changeValue(SlsOutFormat, 6, 0, 1);
    mem.changeValue(SlsOutFormat, 3, 0, 0);
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(columnOn(c), c == 7) << c;
    }
    // Out-of-range columns change nothing; the disabled column kept its value.
    tab->updateStudioListenSpeakerAutoMute(-1);
    tab->updateStudioListenSpeakerAutoMute(8);
    EXPECT_EQ(mem.cell(SlsAutoCutConf, 3, 6).value, 1);
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(SystemSettingsTabTest, AClickOnABoxWritesThatOneValue)
{
    // With every format at 1, every auto-mute button is shown before binding.
    for (int x = 0; x < 8; ++x) {
        mem.cell(SlsOutFormat, x).value = 1;
        tab->updateStudioListenSpeakerAutoMute(x);
    }
    bind();
    struct Case
    {
        const char* button;
        int address, x, y;
    } cases[] = {
        {"m_pStudioListenSpeakerAutoMuteChannel2Sls5Button", SlsAutoCutConf, 4, 1},
        {"m_pStudioListenSpeakerAutoMuteChannel8Sls8Button", SlsAutoCutConf, 7, 7},
        {"m_pDanteOut1LockButton", DanteLock, 0, 0},
        {"m_pDanteOut17LockButton", DanteLock, 16, 0},
        {"m_pDanteOut64LockButton", DanteLock, 63, 0},
        {"m_pAESEBUOut16LockButton", AesLock, 15, 0},
        {"m_pAnalogOut1LockButton", AnalogLock, 0, 0},
        {"m_pIIRFilterChangeButton", TbSpfLink, 0, 0},
    };
    for (const Case& c : cases) {
        auto* button = tab->findChild<ColorPushButtonController*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        // Each click toggles: the first writes 1 and checks the box, the second writes 0 and
        // unchecks it. Exactly one write per click.
        for (int expected : {1, 0}) {
            mem.clearLog();
            const QPoint centre = button->rect().center();
            InputEvents::press(button, centre);
            InputEvents::release(button, centre);
            ASSERT_EQ(mem.writes().size(), 1u) << c.button;
            // Copied so the log can be cleared for the next click.
            const FakeMemAPI::Write w = mem.writes().front();
            EXPECT_EQ(std::tie(w.address, w.x, w.y, w.value), std::tie(c.address, c.x, c.y, expected))
                << c.button;
            EXPECT_EQ(button->isChecked(), expected == 1) << c.button;
        }
    }
    // A right click operates nothing.
    mem.clearLog();
    // Pressed and released with the right button at a point inside the box.
    InputEvents::press(tab->ui()->m_pDanteOut3LockButton, {5, 5}, Qt::RightButton);
    InputEvents::release(tab->ui()->m_pDanteOut3LockButton, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(SystemSettingsTabTest, ShowingValuesFromTheMemoryWritesNothing)
{
    // Set before binding without notifications, so the values come from the controls' own reads at
    // bind time.
    mem.cell(AesLock, 3).value = 1;
    mem.cell(MeterPosition).value = 1;
    mem.cell(DanteDescript, 40).text = "Control room L";
    bind();
    EXPECT_TRUE(tab->ui()->m_pAESEBUOut4LockButton->isChecked());
    EXPECT_TRUE(tab->ui()->m_pMeterPositionPostChAttButton->isChecked());
    EXPECT_FALSE(tab->ui()->m_pMeterPositionPreChAttButton->isChecked());
    // Label 41 shows cell 40: numbering starts at 1 and addresses at 0.
    EXPECT_EQ(tab->ui()->m_pDanteOut41Label->string(), "Control room L");
    // After binding, these changes reach the controls through notifications.
    mem.changeValue(DanteLock, 39, 0, 1);
    mem.changeValue(MeterPosition, 0, 0, 0);
    processEvents();
    EXPECT_TRUE(tab->ui()->m_pDanteOut40LockButton->isChecked());
    EXPECT_TRUE(tab->ui()->m_pMeterPositionPreChAttButton->isChecked());
    // Showing a value never echoes a write back to memory.
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(SystemSettingsTabTest, RegistersNineCellsAndWithdrawsThemAll)
{
    std::vector<std::pair<int, int>> cells;
    for (const FakeMemAPI::Registration& r : mem.registrations()) {
        // Filters out the registrations of the controls, keeping the tab's own.
        if (r.observer == static_cast<IMemAPIValueObserver*>(tab.get())) {
            cells.emplace_back(r.address, r.x);
        }
    }
    // The eight studio speaker formats and the single sample-rate cell, in that order.
    const std::vector<std::pair<int, int>> expected = {{11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4},
                                                       {11, 5}, {11, 6}, {11, 7}, {177, 0}};
    EXPECT_EQ(cells, expected);
    // Binding makes the controls register too, so their withdrawal is checked as well.
    bind();
    // Kept only for comparison after the tab is destroyed.
    const IMemAPIValueObserver* observer = tab.get();
    tab.reset();
    EXPECT_EQ(mem.registrationCount(observer), 0);
    EXPECT_TRUE(mem.registrations().empty()); // the controls withdrew theirs too
}

TEST_F(SystemSettingsTabTest, NotificationFromAnotherThreadActsOnlyInTheEventLoop)
{
    // Joined before checking, so both notifications have been delivered, yet no widget has changed
    // until events run.
    std::thread([this] {
        mem.changeValue(FsInfo, 0, 0, 4);
        mem.changeValue(SlsOutFormat, 2, 0, 1);
    }).join();
    EXPECT_FALSE(tab->ui()->m_pDanteOut17To32->isHidden());
    EXPECT_FALSE(columnOn(3));
    processEvents();
    // Index 4 hides the containers, and column 3 is studio speaker output x = 2.
    EXPECT_TRUE(tab->ui()->m_pDanteOut17To32->isHidden());
    EXPECT_TRUE(tab->ui()->m_pStudioListenSpeakerAutoMuteChannel5To8->isHidden());
    EXPECT_TRUE(columnOn(3));
}

} // namespace
