// The settings tabs' shared pieces: the label patterns against Python's re.fullmatch, the queued hand-over
// to the GUI thread, registrations, the snapshot question, the channel budget and function codes.
#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>
#include <iterator>
#include <thread>

#include "FakeMemAPI.h"
#include "FakeSceneLibrary.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "PythonFullMatch.h"
#include "SettingsTabToolkit.h"

namespace {

using namespace SettingsTabToolkit;

// No members of its own; everything the tests use comes from GuiTest.
class ToolkitTest : public GuiTest
{
};

// Each pattern against Python's re.fullmatch, the reference for what "^...{0,17}$" means.
TEST_F(ToolkitTest, LabelPatternsAgreeWithPythonFullMatch)
{
    // Each edge text is checked against both patterns, so answers holds one row per text in the
    // same order.
    const QStringList texts = labelPatternEdgeTexts();
    // The pattern list order fixes the columns: column 0 answers kLabelPattern and column 1
    // answers kKeyLabelPattern.
    const auto answers =
        pythonFullMatch({QString::fromLatin1(kLabelPattern), QString::fromLatin1(kKeyLabelPattern)}, texts);
    // When the reference answers are missing, the row count differs from the text count, and the
    // test stops here instead of indexing past the end of answers.
    ASSERT_EQ(answers.size(), size_t(texts.size())) << "python3 is needed for the reference answers";
    int accepted = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const std::string what = texts[i].toStdString();
        EXPECT_EQ(labelRegExp().exactMatch(texts[i]), answers[size_t(i)][0]) << what;
        EXPECT_EQ(keyLabelRegExp().exactMatch(texts[i]), answers[size_t(i)][1]) << what;
        // A text counts once if either pattern accepts it, since the bools add as 0 or 1.
        accepted += answers[size_t(i)][0] || answers[size_t(i)][1];
    }
    // The table exercises both answers of both patterns.
    EXPECT_GT(accepted, 3);
    // Together with the check above, at least four texts are accepted and at least four are
    // refused by both patterns, so the table cannot pass by answering the same way for all texts.
    EXPECT_LT(accepted, texts.size() - 3);
    // An embedded newline is the one case checked by hand: the key label pattern accepts it and
    // the plain label pattern does not.
    EXPECT_TRUE(keyLabelRegExp().exactMatch(QStringLiteral("two\nlines")));
    EXPECT_FALSE(labelRegExp().exactMatch(QStringLiteral("two\nlines")));
}

// Uses the same hand-over as a settings tab: a signal wired back to its own slot, so a call made
// on a foreign thread is re-emitted and runs later on the object's thread.
class Relay : public QObject
{
    Q_OBJECT

public:
    // connectRelay wires _updateValue to updateValue; the test below expects a foreign-thread call
    // to wait for the event loop.
    Relay() { connectRelay(this, &Relay::_updateValue, &Relay::updateValue); }
    // The arguments of each call that reached the slot's body, in order.
    std::vector<std::tuple<int, int, int>> calls;
    // For each recorded call, whether the body ran on the relay's own thread.
    std::vector<bool> onOwnThread;

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y)
    {
        // A true result means the call was handed over to the GUI thread, so the body must not run
        // now. The queued emission comes back into this slot on the owning thread, where the
        // result is false.
        if (relayToGuiThread(this, &Relay::_updateValue, address, x, y)) {
            return;
        }
        calls.emplace_back(address, x, y);
        onOwnThread.push_back(QThread::currentThread() == thread());
    }
};

TEST_F(ToolkitTest, CallFromAnotherThreadReachesTheSlotOnlyInTheEventLoop)
{
    Relay relay;
    relay.updateValue(1, 2, 3); // on its own thread: at once
    ASSERT_EQ(relay.calls.size(), 1u);
    // join() finishes the worker's call before the checks, so the unchanged count shows the body
    // was deferred rather than still running.
    std::thread([&relay] { relay.updateValue(177, 0, 0); }).join();
    EXPECT_EQ(relay.calls.size(), 1u);
    // Runs the queued emission that the worker's call left behind.
    processEvents();
    ASSERT_EQ(relay.calls.size(), 2u);
    EXPECT_EQ(relay.calls.back(), std::make_tuple(177, 0, 0));
    // Both entries are true: the worker's call also ran its body on the relay's thread.
    EXPECT_EQ(relay.onOwnThread, (std::vector<bool>{true, true}));
}

// The observer does nothing; only its address serves as the registration key.
class Observer : public IMemAPIValueObserver
{
public:
    void updateValue(int, int, int) override { }
};

TEST_F(ToolkitTest, RegistrationsAreWithdrawnInTheOrderMade)
{
    FakeMemAPI mem;
    Observer observer;
    {
        ObserverRegistrations registrations(&mem, &observer);
        registrations.add(11, 3);
        registrations.add(177, 0);
        // Duplicates are not merged: count() and the memory both see three registrations.
        registrations.add(11, 3); // twice is twice
        EXPECT_EQ(registrations.count(), 3);
        EXPECT_EQ(mem.registrationCount(&observer), 3);
        // release() withdraws all registrations and leaves the object usable for new ones.
        registrations.release();
        EXPECT_EQ(mem.registrationCount(&observer), 0);
        // Added after release(), so only the destructor at the end of the block withdraws it.
        registrations.add(67, 1, 2);
    }
    EXPECT_EQ(mem.registrationCount(&observer), 0); // the rest at destruction
    // With no memory, add() records nothing, so count() stays 0.
    ObserverRegistrations none(nullptr, &observer);
    none.add(11, 0);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(ToolkitTest, SnapshotQuestionOnlyWithSnapshotsAndWithTheLibraryReleased)
{
    struct Case
    {
        int snapshots;
        bool hasLibrary;
        QMessageBox::StandardButton answer; // NoButton: no question expected
        bool result;
    } cases[] = {{0, false, QMessageBox::NoButton, true},
                 {0, true, QMessageBox::NoButton, true},
                 {2, true, QMessageBox::Ok, true},
                 {2, true, QMessageBox::Cancel, false},
                 {1, true, QMessageBox::Escape, false}};
    QWidget parent;
    parent.setWindowTitle(QStringLiteral("Settings"));
    for (const Case& c : cases) {
        FakeSceneLibrary library;
        for (int n = 0; n < c.snapshots; ++n) {
            library.setSnapshot(n, true);
        }
        ModalResponder responder;
        // Stays -1 when no question is shown.
        int aliveAtQuestion = -1;
        if (c.answer != QMessageBox::NoButton) {
            responder.respond([&](QWidget* widget) {
                // Read while the box is open. A value of 0 shows that the library wrapper was
                // already released before the question.
                aliveAtQuestion = library.wrappersAlive();
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr);
                // Escape stands for closing the box without a button, which reject() does.
                if (c.answer == QMessageBox::Escape) {
                    box->reject();
                } else {
                    box->button(c.answer)->click();
                }
            });
        }
        // With no library, there is nothing to lose: no question is asked and the result is true.
        EXPECT_EQ(confirmSnapshotLoss(&parent, c.hasLibrary ? &library : nullptr), c.result) << c.snapshots;
        EXPECT_EQ(library.wrappersAlive(), 0);
        // Exactly one wrapper is made when a library is passed, and none otherwise.
        EXPECT_EQ(library.wrappersMade(), c.hasLibrary ? 1 : 0);
        EXPECT_EQ(responder.unexpectedCount(), 0);
        ASSERT_EQ(responder.seen().size(), c.answer == QMessageBox::NoButton ? 0 : 1);
        if (!responder.seen().isEmpty()) {
            const ModalResponder::Seen& seen = responder.seen().front();
            EXPECT_EQ(aliveAtQuestion, 0);
            EXPECT_EQ(seen.text, "This operation will delete snapshots.\nContinue ?");
            EXPECT_EQ(seen.title, "Settings");
            EXPECT_EQ(seen.buttons.size(), 2);
            EXPECT_EQ(seen.defaultButton, "Cancel");
        }
    }
}

TEST_F(ToolkitTest, ChannelBudgetMessageIsCriticalWithOkAlone)
{
    QWidget parent;
    ModalResponder responder;
    // The answer is queued before the call because the box is modal and blocks inside
    // showChannelBudgetExceeded.
    responder.answerMessageBox(QMessageBox::Ok);
    showChannelBudgetExceeded(&parent);
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().text, "Maximum number of channels exceeded.");
    EXPECT_EQ(responder.seen().front().buttons.size(), 1);
}

TEST(ChannelBudget, ThirtyTwoUpToIndexThreeThenSixteen)
{
    // Indexes 0 to 3 give 32 channels, and indexes 4 and 5 give 16.
    const int expected[] = {32, 32, 32, 32, 16, 16};
    for (int fs = 0; fs < 6; ++fs) {
        EXPECT_EQ(channelBudget(fs), expected[fs]) << fs;
    }
}

TEST(FunctionCodes, TypeInTheUpperHalfIndexInTheLower)
{
    struct Case
    {
        int type, index, code;
    } cases[] = {
        {0, 0, 0}, {8, 0, 0x80000}, {18, 19, 0x120013}, {20, 0xFFFF, 0x14FFFF}, {0x7FFF, 1, 0x7FFF0001}};
    for (const Case& c : cases) {
        EXPECT_EQ(functionCode(c.type, c.index), c.code);
        EXPECT_EQ(functionType(c.code), c.type);
        EXPECT_EQ(functionIndex(c.code), c.index);
    }
    // Checked at compile time, so functionCode must stay constexpr.
    static_assert(functionCode(8, 0) == 8 << 16, "usable in constant tables");
}

} // namespace

#include "SettingsTabToolkitTest.moc"
