// Processor reports arriving on a device task while the GUI thread runs: error codes captured on the task,
// everything else carried over by the queued signals. Also run under ThreadSanitizer.
#include <QAbstractButton>
#include <QMessageBox>
#include <atomic>
#include <memory>
#include <thread>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

class EditorWindowNotifyConcurrencyTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memAPI = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
        m_memAPI->connectDeviceModel(&m_model);
        processEvents();
    }
    void TearDown() override
    {
        m_memAPI->disconnectDeviceModel();
        m_window.reset();
        m_memAPI.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
    RecordingDeviceModel m_model;
};

// The task reports a synchronisation that ends in a timeout while the processor also raises an alarm; the
// GUI thread shows both boxes and ends offline and unmasked.
TEST_F(EditorWindowNotifyConcurrencyTest, ReportsFromATaskReachTheWindow)
{
    EditorWindow& w = *m_window;
    RecordingDeviceModel::Answers a = m_model.answers();
    a.synchronizeError = 3;
    m_model.setAnswers(a);
    QStringList texts;
    ModalResponder responder;
    for (int i = 0; i < 2; ++i) {
        responder.respond([&texts](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            texts << (box ? box->text() : QString());
            if (box) {
                box->button(QMessageBox::Ok)->click();
            }
        });
    }
    std::atomic<bool> done{false};
    std::thread task([&] {
        w.synchronizeEnter();
        for (int p = 0; p <= 100; p += 20) {
            w.synchronizeProgress(p);
        }
        w.synchronizeError();
        m_model.feedValue(189, 0, 0, 0x004);
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done.load() && texts.size() == 2; }, 10000));
    task.join();
    processEvents();
    // A box runs its own event loop, so the alarm may come up over the first box: the order is open.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"The memory on the unit does not work properly.", "Timed out"}));
    EXPECT_FALSE(w.isSynchronizing());
    EXPECT_FALSE(w.isBusy());
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

} // namespace
