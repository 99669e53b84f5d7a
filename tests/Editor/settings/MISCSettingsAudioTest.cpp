// The MISC tab's audio section and output tables over the real memory and the real main window: the
// sample-rate choices (same rate, no snapshots, snapshots with Cancel and Ok, Ok while synchronising), a
// processor's sample-rate notice that asks and writes nothing and hides rows 17 to 32, the bound switches and
// level groups, and the derived type and speaker-set columns against the Python model's table, through the
// pure derivation and through the memory.
#include <QLabel>
#include <QSignalSpy>
#include <fstream>
#include <sstream>
#include <thread>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "IMemAPIValueObserver.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "MISCSettingsTab.h"
#include "MatrixOutputColumns.h"
#include "ModalResponder.h"
#include "PullDownButtonController.h"
#include "RecordingDeviceModel.h"
#include "SceneSettingsTab.h"
#include "SettingsView.h"
#include "SettingsWindowFixture.h"
#include "ui_MISCSettingsTab.h"

namespace {

// Addresses of the memory cells these tests touch; the cases below show FsInfo values as 0 for
// 44.1 kHz, 1 for 48 kHz, 3 for 96 kHz, 4 for 176.4 kHz and 5 for 192 kHz.
enum : int { MainFormat = 5, CueFormat = 10, SlsFormat = 11, SpFormat = 123, SpProcess = 124, FsInfo = 177 };

// Texts are compared exactly against what ModalResponder records, so any change to the wording in
// the tab must be made here too.
const QString kQuestion = QStringLiteral("This operation will delete snapshots.\nContinue ?");
const QString kInSync = QStringLiteral("This process could not be executed because the devices are in sync.");

// Counts the notices of one cell: every write that changed it.
class WriteCounter : public IMemAPIValueObserver
{
public:
    // Address and indexes are ignored because SetUp registers this counter for the FsInfo cell
    // only, so count is the number of FsInfo changes since it was last reset.
    void updateValue(int, int, int) override { ++count; }
    int count = 0;
};

// Builds the main window, takes the window's own MISC tab and watches FsInfo writes for the whole
// life of each test.
class MISCSettingsAudioTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        makeWindow();
        processEvents();
        m_tab = view()->sceneTab()->miscTab();
        // Each case resets the counter before acting, so notices from building the window never
        // reach an expectation.
        m_memAPI->registerValueObserver(&m_fsWrites, FsInfo, 0, 0);
    }
    void TearDown() override
    {
        // The observer is unregistered before m_fsWrites is destroyed with the fixture, and the
        // device model is disconnected before the base teardown because m_model is a member that
        // goes with the fixture.
        m_memAPI->unregisterValueObserver(&m_fsWrites, FsInfo, 0, 0);
        m_memAPI->disconnectDeviceModel();
        SettingsWindowFixture::TearDown();
    }
    const Ui_MISCSettingsTab* ui() const { return m_tab->ui(); }
    // Reads the cell as memory holds it, not as a widget shows it, so each check compares widget
    // and memory separately.
    int stored(int address, int x = 0) const { return m_memAPI->getValue(address, x, 0, nullptr); }
    int snapshots() const
    {
        // A fresh snapshot manager is owned here by unique_ptr; a null manager is counted as zero
        // snapshots.
        std::unique_ptr<ISnapshotManager> library(m_memAPI->getSceneIF()->getSnapshotIF());
        return library ? library->getNumOfSnapshot() : 0;
    }
    // Collects the 32 labels named prefix + n + kind for n = 1..32, for example
    // m_pMonitorMatrixOut1Type; every one of those labels must exist in the tab.
    QStringList column(const char* prefix, const char* kind) const
    {
        QStringList texts;
        for (int n = 1; n <= 32; ++n) {
            texts
                << m_tab->findChild<QLabel*>(QString::fromLatin1(prefix) + QString::number(n) + kind)->text();
        }
        return texts;
    }
    QStringList types() const { return column("m_pMonitorMatrixOut", "Type"); }
    QStringList sets() const { return column("m_pSpeakerMatrixOut", "SpeakerSet"); }

    MISCSettingsTab* m_tab = nullptr;
    WriteCounter m_fsWrites;
    RecordingDeviceModel m_model; // connected by the online cases, disconnected before it goes
};

TEST_F(MISCSettingsAudioTest, SampleRateChoices)
{
    struct Case
    {
        const char* what;
        int choice;
        bool withSnapshots;
        bool synchronizing;
        QMessageBox::StandardButton answer; // to the question, when one is asked
        QStringList texts;
        // Whether the choice must reach FsInfo; it also decides the expected caption, snapshot
        // count and paste state.
        bool written;
    };
    // Choice 1 equals the rate each case starts from, so nothing is asked or written; choice 3
    // asks only when a snapshot exists, and the Ok case while synchronising gets the question and
    // then the in-sync refusal.
    const Case cases[] = {
        {"the same rate", 1, true, false, QMessageBox::NoButton, {}, false},
        {"no snapshots", 3, false, false, QMessageBox::NoButton, {}, true},
        {"snapshots, Cancel", 3, true, false, QMessageBox::Cancel, {kQuestion}, false},
        {"snapshots, Ok while synchronising", 3, true, true, QMessageBox::Ok, {kQuestion, kInSync}, false},
        {"snapshots, Ok", 3, true, false, QMessageBox::Ok, {kQuestion}, true},
    };
    PullDownButtonController* rate = ui()->m_pSampleRateSelect;
    ISceneManager* scenes = m_memAPI->getSceneIF();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from rate 1, scene 0 stored and copied, and no snapshot in slot 4, so
        // canPaste is true before the choice is made.
        ASSERT_TRUE(m_memAPI->setValue(FsInfo, 0, 0, 1));
        ASSERT_TRUE(scenes->store(0));
        ASSERT_TRUE(scenes->copy(0));
        // The result is ignored because slot 4 is empty whenever the previous case wrote the rate
        // or had no snapshots.
        std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->remove(4);
        if (c.withSnapshots) {
            ASSERT_TRUE(std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->store(4));
        }
        const int snapshotsBefore = snapshots();
        if (c.synchronizing) {
            m_window->synchronizeEnter();
        }
        m_fsWrites.count = 0;
        // Answers are queued in order; a box with no queued answer counts as unexpected.
        ModalResponder responder;
        if (c.answer != QMessageBox::NoButton) {
            responder.answerMessageBox(c.answer);
        }
        if (c.synchronizing) {
            // While synchronising, the Ok to the question is followed by the in-sync box, which
            // takes this second Ok.
            responder.answerMessageBox(QMessageBox::Ok);
        }
        rate->setValue(c.choice); // what the pull-down's menu does with the choice
        QStringList texts;
        for (const auto& seen : responder.seen()) {
            texts << seen.text;
        }
        // Joined with '|' so that a failure prints both whole sequences of box texts.
        EXPECT_EQ(texts.join('|').toStdString(), c.texts.join('|').toStdString());
        if (!c.texts.isEmpty()) {
            // Only the first box, the question, is checked for its empty title and its Cancel
            // default.
            EXPECT_EQ(responder.seen()[0].title, QString());
            EXPECT_EQ(responder.seen()[0].defaultButton, "Cancel");
        }
        EXPECT_EQ(responder.unexpectedCount(), 0);
        // Exactly one notice for a written choice, none when it is the same rate, cancelled or
        // refused.
        EXPECT_EQ(m_fsWrites.count, c.written ? 1 : 0);
        EXPECT_EQ(stored(FsInfo), c.written ? c.choice : 1);
        // The pull-down shows the stored value in every case, so a cancelled or refused choice
        // returns it to 48 kHz.
        EXPECT_EQ(rate->value(), stored(FsInfo));
        EXPECT_EQ(rate->text().toStdString(), c.written ? "96 kHz" : "48 kHz");
        // Only the write drops the snapshots and the held copy.
        EXPECT_EQ(snapshots(), c.written ? 0 : snapshotsBefore);
        // The copy taken at the start of the case survives unless the rate was written.
        EXPECT_EQ(scenes->canPaste(), !c.written);
        if (c.synchronizing) {
            // Synchronising is left before the next case, whose setup writes and stores must not
            // be refused.
            m_window->synchronizeComplete();
        }
        // Pending events are handled here so queued updates from this case do not arrive during
        // the next one.
        processEvents();
    }
}

TEST_F(MISCSettingsAudioTest, ProcessorSampleRateNoticeAsksAndWritesNothing)
{
    RecordingDeviceModel& model = m_model;
    // Connected so that any write would reach the model; calls made while connecting are dropped
    // by clearCalls after the events are handled.
    m_memAPI->connectDeviceModel(&model);
    processEvents();
    model.clearCalls();
    // The snapshot manager exists, so the absence of a question below does not come from a missing
    // library.
    ASSERT_TRUE(std::unique_ptr<ISnapshotManager>(m_memAPI->getSceneIF()->getSnapshotIF()) != nullptr);
    ModalResponder responder;
    struct Case
    {
        int fs;
        const char* caption;
        bool lowerRows;
    };
    const Case cases[] = {
        {4, "176.4 kHz", false}, {0, "44.1 kHz", true}, {5, "192 kHz", false}, {3, "96 kHz", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fs);
        // The notice arrives on the device task; the widgets change only on the GUI thread.
        std::thread device([&] { model.feedValue(FsInfo, 0, 0, c.fs); });
        // Joining before processEvents makes sure the notice is already queued when the GUI thread
        // handles its events.
        device.join();
        processEvents();
        EXPECT_EQ(ui()->m_pSampleRateSelect->value(), c.fs);
        EXPECT_EQ(ui()->m_pSampleRateSelect->text(), c.caption);
        // isVisibleTo is relative to the tab, so the check works whether or not the window itself
        // is on screen.
        EXPECT_EQ(ui()->m_pMonitorMatrixOut17To32->isVisibleTo(m_tab), c.lowerRows);
        EXPECT_EQ(ui()->m_pSpeakerMatrixOut17To32->isVisibleTo(m_tab), c.lowerRows);
    }
    EXPECT_TRUE(responder.seen().isEmpty());
    // A notice from the processor is only shown; nothing is written back to the device.
    EXPECT_TRUE(model.calls("setValue").empty());
}

TEST_F(MISCSettingsAudioTest, NoticeFromAnotherThreadIsHandledOnTheGuiThread)
{
    // The spies record on the emitting thread, so both relays are seen on the worker at once,
    // while the rebuild waits for the GUI thread.
    QSignalSpy relayed(m_tab, &MISCSettingsTab::_updateValue);
    QSignalSpy listRelayed(m_tab, &MISCSettingsTab::_onUpdateList);
    QSignalSpy rebuilt(m_tab, &MISCSettingsTab::sceneListRebuilt);
    std::thread worker([this] {
        m_tab->updateValue(CueFormat, 2, 0);
        m_tab->onUpdateList();
    });
    worker.join();
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed[0], QVariantList({CueFormat, 2, 0}));
    EXPECT_EQ(listRelayed.count(), 1);
    EXPECT_EQ(rebuilt.count(), 0);
    processEvents();
    // Only after the GUI thread handles the relayed list notice is the scene list rebuilt, exactly
    // once.
    EXPECT_EQ(rebuilt.count(), 1);
    // A notice of the recent scene number alone changes nothing in the tab.
    rebuilt.clear();
    ASSERT_TRUE(m_memAPI->setValue(174, 0, 0, 5));
    QSignalSpy directRebuilt(m_tab, &MISCSettingsTab::sceneListRebuilt);
    // Called directly on the GUI thread, so a rebuild would be counted at once without any event
    // processing.
    m_tab->updateValue(174, 0, 0);
    EXPECT_EQ(directRebuilt.count(), 0);
}

TEST_F(MISCSettingsAudioTest, SwitchesAndLevelGroupsFollowAndWriteTheirCells)
{
    RecordingDeviceModel& model = m_model;
    m_memAPI->connectDeviceModel(&model);
    processEvents();
    model.clearCalls();
    // Each click toggles index 2 of cell 193 between 1 and 0, and both writes go to the connected
    // model.
    ui()->m_pAESEBUSRC5And6OnButton->click();
    EXPECT_EQ(stored(193, 2), 1);
    ui()->m_pAESEBUSRC5And6OnButton->click();
    EXPECT_EQ(stored(193, 2), 0);
    EXPECT_EQ(model.calls("setValue").size(), 2u);

    model.clearCalls();
    // A processor notice of 1 at index 2 of cell 192 checks -10 dBV for inputs 5 and 6 and
    // unchecks +4 dBu there, while inputs 1 and 2 keep +4 dBu; following a notice writes nothing
    // back.
    model.feedValue(192, 2, 0, 1);
    processEvents();
    EXPECT_TRUE(ui()->m_pAnalogInputLevel5And6Minus10dBVButton->isChecked());
    EXPECT_FALSE(ui()->m_pAnalogInputLevel5And6Plus4dBuButton->isChecked());
    EXPECT_TRUE(ui()->m_pAnalogInputLevel1And2Plus4dBuButton->isChecked());
    EXPECT_TRUE(model.calls("setValue").empty());
    ui()->m_pAnalogInputLevel7And8Minus10dBVButton->click();
    // The 7 and 8 group writes index 3, next to the index 2 that inputs 5 and 6 use.
    EXPECT_EQ(stored(192, 3), 1);
}

// Every line of the model's table through the pure derivation; the examples of the layout rules also through
// the memory, whose notices re-run the tab's derivations.
TEST_F(MISCSettingsAudioTest, DerivedColumnsMatchTheModel)
{
    // Each line reads "monitor main c1..c8 s1..s8 : t1|...|t32" or "speaker f1..f4 p1..p4 :
    // t1|...|t32".
    std::ifstream in(VESK_TEST_DATA_DIR "/Editor/settings/misc_output_columns.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int monitorLines = 0;
    int speakerLines = 0;
    while (std::getline(in, line)) {
        // The head before " : " holds the kind and the numbers, the tail the 32 expected texts; a
        // line without the separator fails the test.
        const size_t colon = line.find(" : ");
        ASSERT_NE(colon, std::string::npos) << line;
        std::istringstream head(line.substr(0, colon));
        std::string kind;
        head >> kind;
        const QStringList expected = QString::fromStdString(line.substr(colon + 3)).split('|');
        ASSERT_EQ(expected.size(), 32) << line;
        if (kind == "monitor") {
            int main = 0;
            std::array<int, 8> cue{};
            std::array<int, 8> studio{};
            head >> main;
            for (int& v : cue) {
                head >> v;
            }
            for (int& v : studio) {
                head >> v;
            }
            EXPECT_EQ(MatrixOutputColumns::monitorTypes(main, cue, studio), expected) << line;
            // Only the first 7 monitor lines and first 5 speaker lines also go through the memory;
            // every later line is checked only through the pure derivation.
            if (monitorLines < 7) {
                // The column is read only after the last of the seventeen writes, so the
                // derivations run by the earlier notices do not matter.
                ASSERT_TRUE(m_memAPI->setValue(MainFormat, 0, 0, main));
                for (int k = 0; k < 8; ++k) {
                    ASSERT_TRUE(m_memAPI->setValue(CueFormat, k, 0, cue[size_t(k)]));
                    ASSERT_TRUE(m_memAPI->setValue(SlsFormat, k, 0, studio[size_t(k)]));
                }
                EXPECT_EQ(types(), expected) << line;
            }
            ++monitorLines;
        } else {
            ASSERT_EQ(kind, "speaker");
            std::array<int, 4> format{};
            std::array<int, 4> process{};
            for (int& v : format) {
                head >> v;
            }
            for (int& v : process) {
                head >> v;
            }
            EXPECT_EQ(MatrixOutputColumns::speakerSets(format, process), expected) << line;
            if (speakerLines < 5) {
                for (int s = 0; s < 4; ++s) {
                    ASSERT_TRUE(m_memAPI->setValue(SpFormat, s, 0, format[size_t(s)]));
                    ASSERT_TRUE(m_memAPI->setValue(SpProcess, s, 0, process[size_t(s)]));
                }
                EXPECT_EQ(sets(), expected) << line;
            }
            ++speakerLines;
        }
    }
    // The lower bounds make an empty or truncated table fail instead of passing with no checks.
    EXPECT_GT(monitorLines, 50);
    EXPECT_GT(speakerLines, 50);
}

TEST_F(MISCSettingsAudioTest, DefaultsAndHiddenRowsKeepFollowing)
{
    // The defaults are two Main Monitor rows followed by AUX 01 to AUX 30, 32 texts in all.
    QStringList defaults;
    defaults << "Main Monitor 01"
             << "Main Monitor 02";
    for (int m = 1; m <= 30; ++m) {
        defaults << QString::asprintf("AUX %02d", m);
    }
    EXPECT_EQ(types(), defaults);
    // With no speaker formats set, all 32 speaker-set labels are empty.
    EXPECT_EQ(sets(), QStringList(QVector<QString>(32).toList()));

    // At 192 kHz rows 17 to 32 are hidden, and still follow the formats.
    ASSERT_TRUE(m_memAPI->setValue(FsInfo, 0, 0, 5));
    EXPECT_FALSE(ui()->m_pMonitorMatrixOut17To32->isVisibleTo(m_tab));
    // These formats are written while the rows are hidden, and the checks after the rate changes
    // to 2 show they were still applied.
    ASSERT_TRUE(m_memAPI->setValue(MainFormat, 0, 0, 16));
    ASSERT_TRUE(m_memAPI->setValue(CueFormat, 0, 0, 2));
    ASSERT_TRUE(m_memAPI->setValue(SpFormat, 0, 0, 20));
    ASSERT_TRUE(m_memAPI->setValue(SpFormat, 1, 0, 20));
    ASSERT_TRUE(m_memAPI->setValue(FsInfo, 0, 0, 2));
    EXPECT_TRUE(ui()->m_pMonitorMatrixOut17To32->isVisibleTo(m_tab));
    EXPECT_TRUE(ui()->m_pSpeakerMatrixOut17To32->isVisibleTo(m_tab));
    // With main format 16 and cue 1 format 2, the Cue 1 pair takes indexes 16 and 17 and AUX 01
    // moves to index 18.
    EXPECT_EQ(types()[16], "Cue 1 - L");
    EXPECT_EQ(types()[17], "Cue 1 - R");
    EXPECT_EQ(types()[18], "AUX 01");
    // With format 20 on sets 0 and 1, set A starts at index 19 and set B runs from index 20 to the
    // last row.
    EXPECT_EQ(sets()[19], "A");
    EXPECT_EQ(sets()[20], "B");
    EXPECT_EQ(sets()[31], "B");
}

} // namespace
