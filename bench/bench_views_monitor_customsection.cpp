// GUI time of the user key panel during one full-memory recall: a scene recall that changes every key's
// function, label and colour and the formats, GPI settings and speaker inputs the key rules read, so that
// the panel refreshes single keys and all 35 keys many times over. Compared with the same recall without
// the panel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "AbstractController.h"
#include "CustomSection.h"
#include "ISceneManager.h"
#include "VeskMemAPI.h"

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication instance(argc, argv);
    return instance;
}

int address(const VeskMemAPI& api, const char* name)
{
    return api.getAddress(std::string("SMD_ITEM_UID_") + name);
}

// Two scenes that differ in everything the keys show: 0 and 1 of the library.
void prepareScenes(VeskMemAPI& api)
{
    const int function = address(api, "UserAssignFunction");
    const int label = address(api, "UserAssignLabel");
    const int colour = address(api, "UserAssignColor");
    for (int variant = 0; variant < 2; ++variant) {
        for (int k = 0; k < CustomSection::kKeys; ++k) {
            const int type = 2 + (k + variant) % 19;
            api.setValue(function, k, 0, (type << 16) | (k % 4));
            api.setString(label, k, 0, (variant ? "Key " : "Button ") + std::to_string(k));
            for (int y = 0; y < 3; ++y) {
                api.setValue(colour, k, y, (40 * k + 90 * y + 120 * variant) % 256);
            }
        }
        for (int x = 0; x < 8; ++x) {
            api.setValue(address(api, "MonMtrxMainMonSourceFormat"), x, 0, (x + variant) % 3);
            api.setValue(address(api, "MonMtrxCueOutFormat"), x, 0, (x + variant) % 2);
            api.setValue(address(api, "MonMtrxSlsOutFormat"), x, 0, (x + variant) % 2);
            api.setValue(address(api, "ComProcSlsAutoCut"), x, 0, (x + variant) % 2);
        }
        for (int x = 0; x < 16; ++x) {
            api.setValue(address(api, "ComProcGpiInFunc"), x, 0, ((1 + (x + variant) % 14) << 16) | (x % 4));
            api.setValue(address(api, "ComProcGpiInTrig"), x, 0, (x + variant) % 4);
        }
        for (int x = 0; x < 10; ++x) {
            api.setValue(address(api, "ComProcGpiOutFunc"), x, 0, (8 << 16) | ((x + variant) % 4));
            api.setValue(address(api, "ComProcGpiOutBehave"), x, 0, (x + variant) % 3);
        }
        for (int x = 0; x < 32; ++x) {
            api.setValue(address(api, "SpProcMtrxInType"), x, 0, (x + variant) % 3);
        }
        api.getSceneIF()->store(variant);
    }
}

void recallLoop(benchmark::State& state, bool withPanel)
{
    app();
    VeskMemAPI api;
    std::unique_ptr<CustomSection> panel;
    if (withPanel) {
        panel = std::make_unique<CustomSection>(nullptr, nullptr, &api);
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (auto* control = dynamic_cast<AbstractController*>(w)) {
                control->setMemAPI(&api);
            }
        }
        panel->show();
    }
    prepareScenes(api);
    QApplication::processEvents();
    int scene = 0;
    for (auto _ : state) {
        api.getSceneIF()->recall(scene);
        QApplication::processEvents(); // queued refreshes and repaints
        scene = 1 - scene;
    }
}

void BM_SceneRecallWithKeyPanel(benchmark::State& state)
{
    recallLoop(state, true);
}
BENCHMARK(BM_SceneRecallWithKeyPanel)->Unit(benchmark::kMillisecond);

void BM_SceneRecallWithoutKeyPanel(benchmark::State& state)
{
    recallLoop(state, false);
}
BENCHMARK(BM_SceneRecallWithoutKeyPanel)->Unit(benchmark::kMillisecond);

} // namespace
