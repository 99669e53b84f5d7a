// Shutting down while a processor is connected and notifying: a task keeps reporting values and status while
// the window is destroyed and the memory API lets go of the model, in main's order. Under AddressSanitizer
// and ThreadSanitizer nothing may touch the window once it is gone.
#include <atomic>
#include <memory>
#include <thread>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "PasscodeStore.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

class EditorShutdownConcurrencyTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
    }
};

TEST_F(EditorShutdownConcurrencyTest, WindowGoesWhileTheProcessorNotifies)
{
    auto memAPI = std::make_unique<VeskMemAPI>();
    auto window = std::make_unique<EditorWindow>(memAPI.get(), nullptr);
    processEvents();
    auto model = std::make_unique<RecordingDeviceModel>();
    memAPI->connectDeviceModel(model.get());
    ASSERT_EQ(model->runStatusObserver(), window.get());

    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    // Stands for "SCPDeviceIdle": recent-scene notifications, which reach the window's value observer.
    std::thread idle([&] {
        for (int i = 0; !stop.load(); ++i) {
            model->feedValue(EditorWindow::kDevSceneRecentNum, 0, 0, i % 2 == 0 ? -1 : 0);
            reports.fetch_add(1);
        }
    });
    ASSERT_TRUE(waitFor([&] { return reports.load() > 50; }));
    processEvents(); // some queued reports are handled, others wait when the window goes

    window.reset();
    // The window took its observers off the memory API and so off the connected model.
    EXPECT_EQ(model->runStatusObserver(), nullptr);
    EXPECT_EQ(model->synchronizeObserver(), nullptr);
    memAPI->disconnectDeviceModel();
    const int before = reports.load();
    ASSERT_TRUE(waitFor([&] { return reports.load() > before + 50; }));
    processEvents(); // nothing queued for the window may run now
    stop = true;
    idle.join();
    model.reset();
    memAPI.reset();
}

} // namespace
