// The Monitor Matrix tab on a real memory: the form's layout rules, the channel budget against a model's
// answers, the snapshot question, values the tab sets itself never writing or asking, the lists by sample
// rate and the online state.
#include <QLabel>
#include <QSignalBlocker>
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "GuiTest.h"
#include "IMemAPIValueObserver.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "ModalResponder.h"
#include "MonitorMatrixSettingsTab.h"
#include "PullDownButtonController.h"
#include "VeskMemAPI.h"
#include "ui_MonitorMatrixSettingsTab.h"

namespace {

enum : int { Source = 3, Main = 5, CueSource = 8, Cue = 10, Sls = 11, Fs = 177 };
const int kFamilies[] = {Source, CueSource, Cue, Sls};

// Counts the memory's notifications of the 33 format cells: each is one stored change.
struct WriteSpy : IMemAPIValueObserver
{
    explicit WriteSpy(IMemAPI& api)
        : api(api)
    {
        for (int a : kFamilies) {
            for (int x = 0; x < 8; ++x) {
                api.registerValueObserver(this, a, x, 0);
            }
        }
        api.registerValueObserver(this, Main, 0, 0);
    }
    ~WriteSpy()
    {
        for (int a : kFamilies) {
            for (int x = 0; x < 8; ++x) {
                api.unregisterValueObserver(this, a, x, 0);
            }
        }
        api.unregisterValueObserver(this, Main, 0, 0);
    }
    void updateValue(int, int, int) override { ++writes; }
    IMemAPI& api;
    std::atomic<int> writes{0};
};

class OnlineTab : public MonitorMatrixSettingsTab
{
public:
    using MonitorMatrixSettingsTab::MonitorMatrixSettingsTab;
    bool online = false;

protected:
    bool isEditorOnline() const override { return online; }
};

class MonitorMatrixTab : public GuiTest
{
protected:
    void TearDown() override
    {
        tab.reset();
        api.connectDeviceModel(nullptr);
        GuiTest::TearDown();
    }

    void build() { tab = std::make_unique<OnlineTab>(nullptr, nullptr, &api); }
    const Ui_MonitorMatrixSettingsTab& ui() const { return *tab->ui(); }
    PullDownButtonController* control(int address, int x) const
    {
        const auto& u = ui();
        PullDownButtonController* const sources[] = {u.m_pMonitorSource1Format, u.m_pMonitorSource2Format,
                                                     u.m_pMonitorSource3Format, u.m_pMonitorSource4Format,
                                                     u.m_pMonitorSource5Format, u.m_pMonitorSource6Format,
                                                     u.m_pMonitorSource7Format, u.m_pMonitorSource8Format};
        if (address == Main) {
            return u.m_pMainMonitorFormat;
        }
        if (address == Source) {
            return sources[x];
        }
        const char* family = address == CueSource ? "m_pCueSource%1Format"
                             : address == Cue     ? "m_pCue%1Format"
                                                  : "m_pSls%1Format";
        return tab->findChild<PullDownButtonController*>(QString::fromLatin1(family).arg(x + 1));
    }
    // What the pull-down's menu does with the user's choice.
    void choose(int address, int x, int value) { control(address, x)->setValue(value); }
    int stored(int address, int x) const { return api.getValue(address, x, 0, nullptr); }
    void storeSceneWithSnapshot()
    {
        ISceneManager* scenes = api.getSceneIF();
        ASSERT_TRUE(scenes->store(0));
        std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->store(0);
        ASSERT_EQ(snapshots(), 1);
    }
    int snapshots() const
    {
        std::unique_ptr<ISnapshotManager> library(api.getSceneIF()->getSnapshotIF());
        return library ? library->getNumOfSnapshot() : 0;
    }
    void clearFormats()
    {
        for (int a : kFamilies) {
            for (int x = 0; x < 8; ++x) {
                api.setValue(a, x, 0, 0);
            }
        }
        api.setValue(Main, 0, 0, 2);
    }

    VeskMemAPI api;
    ModalResponder boxes;
    std::unique_ptr<OnlineTab> tab;
};

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int k = from; k <= to; ++k) {
        list << QString::number(k);
    }
    return list;
}

// The layout rules: rows at 110 + 17r in two sections, bars to the last row, the creation order, the first
// lists with the main monitor's minimum set before its list.
TEST_F(MonitorMatrixTab, FormFollowsTheLayoutRules)
{
    QWidget host;
    Ui_MonitorMatrixSettingsTab form;
    form.setupUi(&host);
    EXPECT_EQ(host.size(), QSize(1360, 663));
    const QObjectList children = host.children();
    QStringList names;
    for (QObject* child : children) {
        if (child->isWidgetType()) {
            names << child->objectName();
        }
    }
    ASSERT_EQ(names.size(), 70);
    QStringList expected{QStringLiteral("m_pMonitorMatrixInVerticalBar"),
                         QStringLiteral("m_pMonitorMatrixInLabel")};
    const struct
    {
        const char* prefix;
        int count, captionX, menuX, firstRow;
        QStringList list;
        const char* caption;
    } families[] = {
        {"m_pMonitorSource", 8, 17, 121, 0, numbers(0, 32), "Monitor Source %1"},
        {"m_pCueSource", 8, 17, 121, 8, numbers(0, 2), "Cue Source %1"},
        {"m_pCue", 8, 199, 303, 1, numbers(0, 2), "Cue %1"},
        {"m_pSls", 8, 199, 303, 9, numbers(0, 2), "Studio Speaker %1"},
    };
    for (const auto& f : families) {
        for (int n = 1; n <= f.count; ++n) {
            const QString base = QString::fromLatin1(f.prefix) + QString::number(n);
            const int y = 110 + 17 * (f.firstRow + n - 1);
            auto* label = host.findChild<QLabel*>(base + QLatin1String("Label"));
            auto* menu = host.findChild<PullDownButtonController*>(base + QLatin1String("Format"));
            ASSERT_TRUE(label && menu) << base.toStdString();
            EXPECT_EQ(label->geometry(), QRect(f.captionX, y, 103, 16)) << base.toStdString();
            EXPECT_EQ(menu->geometry(), QRect(f.menuX, y, 53, 16)) << base.toStdString();
            EXPECT_EQ(label->text(), QString::fromLatin1(f.caption).arg(n));
            EXPECT_EQ(label->indent(), 5);
            EXPECT_EQ(menu->textList(), f.list) << base.toStdString();
            EXPECT_EQ(menu->minimumValue(), 0);
            EXPECT_EQ(menu->text(), QStringLiteral("0"));
            EXPECT_FALSE(menu->isHidden());
        }
    }
    EXPECT_EQ(form.m_pMainMonitorFormat->geometry(), QRect(303, 110, 53, 16));
    EXPECT_EQ(form.m_pMainMonitorFormat->minimumValue(), 2);
    EXPECT_EQ(form.m_pMainMonitorFormat->maximumValue(), 32);
    EXPECT_EQ(form.m_pMainMonitorFormat->textList(), numbers(2, 32));
    EXPECT_EQ(form.m_pMainMonitorFormat->text(), QStringLiteral("2"));
    EXPECT_EQ(form.m_pMainMonitorLabel->text(), QStringLiteral("Main Monitor"));
    EXPECT_EQ(form.m_pMonitorMatrixInVerticalBar->geometry(),
              QRect(12, 59, 4, 322)); // to the In side's y 380
    EXPECT_EQ(form.m_pMonitorMatrixOutVerticalBar->geometry(),
              QRect(194, 59, 4, 339)); // to the Out side's y 397
    EXPECT_EQ(form.m_pMonitorMatrixInLabel->text(), QStringLiteral("Monitor Matrix In"));
    EXPECT_EQ(form.m_pMonitorMatrixOutLabel->text(), QStringLiteral("Monitor Matrix Out"));
    EXPECT_EQ(form.m_pCueSource8Label->y(), 365);
    EXPECT_EQ(form.m_pSls8Format->y(), 382);
    // Creation order: each section's bar and caption, its captions, then its pull-downs.
    EXPECT_EQ(names.mid(0, 2), expected);
    EXPECT_EQ(names.at(2), QStringLiteral("m_pMonitorSource1Label"));
    EXPECT_EQ(names.at(18), QStringLiteral("m_pMonitorSource1Format"));
    EXPECT_EQ(names.at(34), QStringLiteral("m_pMonitorMatrixOutVerticalBar"));
    EXPECT_EQ(names.at(36), QStringLiteral("m_pMainMonitorLabel"));
    EXPECT_EQ(names.at(53), QStringLiteral("m_pMainMonitorFormat"));
    EXPECT_EQ(names.at(69), QStringLiteral("m_pSls8Format"));
}

// Every choice of the model's reference against the tab: let through means written, refused means the box,
// the stored value kept and shown again.
TEST_F(MonitorMatrixTab, BudgetAgreesWithTheModel)
{
    build();
    std::ifstream in(VESK_TEST_DATA_DIR "/Editor/settings/monitor_matrix_budget.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int fs = 0;
        fields >> fs;
        ASSERT_TRUE(api.setValue(Fs, 0, 0, fs));
        clearFormats();
        int value = 0;
        for (int a : {Source, CueSource}) {
            for (int x = 0; x < 8; ++x) {
                fields >> value;
                api.setValue(a, x, 0, value);
            }
        }
        fields >> value;
        api.setValue(Main, 0, 0, value);
        for (int a : {Cue, Sls}) {
            for (int x = 0; x < 8; ++x) {
                fields >> value;
                api.setValue(a, x, 0, value);
            }
        }
        int address = 0, x = 0, chosen = 0, accepted = 0;
        fields >> address >> x >> chosen >> accepted;
        ASSERT_FALSE(fields.fail()) << line;
        const int before = stored(address, x);
        const int seen = boxes.seen().size();
        if (!accepted) {
            boxes.answerMessageBox(QMessageBox::Ok);
        }
        choose(address, x, chosen);
        EXPECT_EQ(stored(address, x), accepted ? chosen : before) << line;
        EXPECT_EQ(control(address, x)->value(), stored(address, x)) << line;
        ASSERT_EQ(boxes.seen().size(), seen + (accepted ? 0 : 1)) << line;
        if (!accepted) {
            EXPECT_EQ(boxes.seen().last().text, QStringLiteral("Maximum number of channels exceeded."));
            EXPECT_EQ(boxes.seen().last().buttons, QStringList{QStringLiteral("OK")});
        }
        ++cases;
    }
    EXPECT_EQ(cases, 200);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// The worked examples: 32 input channels at index 3 then one more; the same at index 4; a full output side;
// lowering an over-budget configuration; the minimum always let through.
TEST_F(MonitorMatrixTab, BudgetExamples)
{
    build();
    struct Step
    {
        int address, x, value;
        bool accepted;
    };
    const struct
    {
        const char* what;
        int fs;
        std::vector<Step> steps;
    } cases[] = {
        {"input 32 at index 3",
         3,
         {{Source, 0, 8, true},
          {Source, 1, 8, true},
          {Source, 2, 8, true},
          {CueSource, 0, 2, true},
          {CueSource, 1, 2, true},
          {CueSource, 2, 2, true},
          {CueSource, 3, 2, true},
          {CueSource, 4, 1, false},
          {Main, 0, 32, true}}},
        {"input at index 4",
         4,
         {{Source, 0, 8, true}, {Source, 1, 8, true}, {Source, 2, 8, false}, {Source, 2, 0, true}}},
        {"output 32 at index 0",
         0,
         {{Main, 0, 12, true},
          {Cue, 0, 2, true},
          {Cue, 1, 2, true},
          {Cue, 2, 2, true},
          {Cue, 3, 2, true},
          {Cue, 4, 2, true},
          {Cue, 5, 2, true},
          {Cue, 6, 2, true},
          {Cue, 7, 2, true},
          {Sls, 0, 2, true},
          {Sls, 1, 2, true},
          {Sls, 2, 1, false},
          {Main, 0, 13, false},
          {Source, 0, 32, true},
          {Main, 0, 2, true}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(api.setValue(Fs, 0, 0, 0));
        clearFormats();
        for (const Step& s : c.steps) {
            ASSERT_TRUE(api.setValue(Fs, 0, 0, c.fs));
            const int before = stored(s.address, s.x);
            if (!s.accepted) {
                boxes.answerMessageBox(QMessageBox::Ok);
            }
            choose(s.address, s.x, s.value);
            EXPECT_EQ(stored(s.address, s.x), s.accepted ? s.value : before)
                << c.what << " " << s.address << "/" << s.x << "=" << s.value;
            EXPECT_EQ(control(s.address, s.x)->value(), stored(s.address, s.x)) << c.what;
        }
    }
    // 24 stored at index 4 (over 16): a lower value that still does not fit is refused, one that fits and
    // the minimum are let through.
    clearFormats();
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 4));
    ASSERT_TRUE(api.setValueCore(Source, 0, 0, 12));
    ASSERT_TRUE(api.setValueCore(Source, 1, 0, 12));
    boxes.answerMessageBox(QMessageBox::Ok);
    choose(Source, 0, 10);
    EXPECT_EQ(stored(Source, 0), 12);
    choose(Source, 0, 4);
    EXPECT_EQ(stored(Source, 0), 4);
    ASSERT_TRUE(api.setValue(Source, 0, 0, 12));
    choose(Source, 1, 0);
    EXPECT_EQ(stored(Source, 1), 0);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

// No snapshot: no question. Cancel keeps value and snapshots; Ok writes once and the snapshots are gone; the
// stored value chosen again does nothing.
TEST_F(MonitorMatrixTab, SnapshotQuestion)
{
    build();
    WriteSpy spy(api);
    choose(Cue, 0, 1);
    EXPECT_EQ(stored(Cue, 0), 1);
    EXPECT_TRUE(boxes.seen().isEmpty());

    storeSceneWithSnapshot();
    spy.writes = 0;
    boxes.answerMessageBox(QMessageBox::Cancel);
    choose(Source, 2, 6);
    ASSERT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(boxes.seen().last().text, QStringLiteral("This operation will delete snapshots.\nContinue ?"));
    EXPECT_EQ(boxes.seen().last().defaultButton, QStringLiteral("Cancel"));
    EXPECT_EQ(stored(Source, 2), 0);
    EXPECT_EQ(control(Source, 2)->value(), 0);
    EXPECT_EQ(snapshots(), 1);
    EXPECT_EQ(spy.writes, 0);

    boxes.answerMessageBox(QMessageBox::Ok);
    choose(Main, 0, 4);
    EXPECT_EQ(boxes.seen().size(), 2);
    EXPECT_EQ(stored(Main, 0), 4);
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(spy.writes, 1);

    storeSceneWithSnapshot();
    spy.writes = 0;
    choose(Main, 0, 4);
    control(Main, 0)->valueUpdated(); // a repeated signal of the same choice
    EXPECT_EQ(spy.writes, 0);
    EXPECT_EQ(boxes.seen().size(), 2);
    EXPECT_EQ(snapshots(), 1);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// A stored value beyond the list (20 channels at index 4), as a loaded file or a processor notice brings it:
// shown as no entry, nothing written, no box; a later Cancel asks once and writes nothing.
TEST_F(MonitorMatrixTab, ShownValuesNeverWriteOrAsk)
{
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 4));
    ASSERT_TRUE(api.setValueCore(Source, 0, 0, 20));
    ASSERT_EQ(stored(Source, 0), 20);
    storeSceneWithSnapshot();
    WriteSpy spy(api);
    build();
    processEvents();
    EXPECT_TRUE(control(Source, 0)->text().isEmpty());
    EXPECT_EQ(stored(Source, 0), 20);
    EXPECT_EQ(spy.writes, 0);
    EXPECT_TRUE(boxes.seen().isEmpty());

    // A file replacing the memory tells the tab on the GUI thread; the processor from its worker task.
    ASSERT_TRUE(api.setValueCore(Source, 2, 0, 20));
    EXPECT_TRUE(control(Source, 2)->text().isEmpty());
    EXPECT_EQ(stored(Source, 2), 20);
    std::thread device([&] { api.setValueCore(Source, 1, 0, 20); });
    device.join();
    ASSERT_TRUE(waitFor([&] { return control(Source, 1)->text().isEmpty(); }));
    processEvents();
    EXPECT_EQ(spy.writes, 2); // the two changes themselves
    EXPECT_EQ(stored(Source, 1), 20);
    EXPECT_TRUE(boxes.seen().isEmpty());

    ASSERT_TRUE(api.setValueCore(Source, 1, 0, 0));
    ASSERT_TRUE(api.setValueCore(Source, 2, 0, 0));
    storeSceneWithSnapshot(); // the memory drops them with any format change
    spy.writes = 0;
    boxes.answerMessageBox(QMessageBox::Cancel);
    choose(Source, 0, 10);
    processEvents();
    EXPECT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(stored(Source, 0), 20);
    EXPECT_TRUE(control(Source, 0)->text().isEmpty());
    EXPECT_EQ(spy.writes, 0);
    EXPECT_EQ(snapshots(), 1);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// A stored value beyond the list shows no entry, also after other notices and sample-rate changes rebuild the
// lists, and ticks none in the menu; whichever entry the user picks is a change and is written, the last one
// included.
TEST_F(MonitorMatrixTab, ChoosingAnEntryOverAValueBeyondTheListWritesIt)
{
    clearFormats();
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 4));
    ASSERT_TRUE(api.setValueCore(Source, 0, 0, 20));
    build();
    WriteSpy spy(api);
    const auto shown = [&] { return control(Source, 0)->text().toStdString(); };
    EXPECT_EQ(shown(), "");
    ASSERT_TRUE(api.setValue(Cue, 0, 0, 1)); // rebuilds the source lists
    EXPECT_EQ(shown(), "");
    spy.writes = 0;

    boxes.chooseMenuAction(16);
    control(Source, 0)->pullDown();
    ASSERT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(boxes.seen().front().checkedAction, -1);
    EXPECT_EQ(stored(Source, 0), 16);
    EXPECT_EQ(shown(), "16");
    EXPECT_EQ(spy.writes, 1);

    // The list grows with a lower sample rate: the stored value is shown once the list holds it.
    ASSERT_TRUE(api.setValueCore(Source, 0, 0, 20));
    EXPECT_EQ(shown(), "");
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 3));
    EXPECT_EQ(shown(), "20");
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// The lists follow the sample-rate index; notices outside the cells change nothing; online disables the tab
// while a worker-thread notice still shows.
TEST_F(MonitorMatrixTab, ListsAndOnlineState)
{
    build();
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 4));
    EXPECT_EQ(control(Source, 7)->textList(), numbers(0, 16));
    EXPECT_EQ(control(Main, 0)->textList(), numbers(2, 16));
    EXPECT_EQ(control(Cue, 0)->textList(), numbers(0, 2));
    ASSERT_TRUE(api.setValue(Fs, 0, 0, 3));
    EXPECT_EQ(control(Source, 0)->textList(), numbers(0, 32));
    EXPECT_EQ(control(Main, 0)->textList(), numbers(2, 32));

    ASSERT_TRUE(api.setValue(Sls, 4, 0, 2));
    {
        const QSignalBlocker quiet(control(Sls, 4));
        control(Sls, 4)->setValue(1); // a stale shown value
    }
    ASSERT_EQ(stored(Sls, 4), 2);
    for (const auto& [address, x] :
         std::vector<std::pair<int, int>>{{Sls, 8}, {Sls, -1}, {Main, 1}, {Fs, 0}, {42, 4}}) {
        tab->updateValue(address, x, 0);
        EXPECT_EQ(control(Sls, 4)->value(), 1) << address << "/" << x;
    }
    tab->updateValue(Sls, 4, 0);
    EXPECT_EQ(control(Sls, 4)->value(), 2);

    EXPECT_TRUE(tab->isEnabled());
    tab->online = true;
    tab->updateOnline();
    EXPECT_FALSE(tab->isEnabled());
    EXPECT_FALSE(control(Source, 2)->isEnabled());
    std::thread device([&] { api.setValueCore(Source, 2, 0, 7); });
    device.join();
    EXPECT_TRUE(waitFor([&] { return control(Source, 2)->value() == 7; }));
    tab->online = false;
    tab->updateOnline();
    EXPECT_TRUE(tab->isEnabled());
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

} // namespace
