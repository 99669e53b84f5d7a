// GUI-thread time for the MISC tab (built, bound and shown offscreen) to absorb one full recall of the
// default record, and a setup-file load that replaces the memory and the library of 20 scenes: the
// notifications reach the tab's derived columns, the sample-rate pull-down, the bound knobs, switches, groups
// and label editors and the scene list, and the queued work and repaints that follow run to the end. Goal:
// under 20 ms each.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "EditorWindow.h"
#include "MISCSettingsTab.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_settings_misc";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// What the tab shows: the formats behind its derived columns and every bound cell of its form.
struct Cell
{
    const char* item;
    int count;
};
const Cell kCells[] = {{"MonMtrxMainMonOutFormat", 1},
                       {"MonMtrxCueOutFormat", 8},
                       {"MonMtrxSlsOutFormat", 8},
                       {"SpProcFormat", 4},
                       {"SpProcProcess", 4},
                       {"MonProcMainMonMonoAssignDim", 1},
                       {"MonProcMainMonStereoAssignDim", 1},
                       {"ComProcTbMixDim", 1},
                       {"SpProcLfeTrim", 1},
                       {"DevInputAesSrcOn", 8},
                       {"DevInputAnalogLevel", 4}};

// Moves every cell the tab shows away from the stored record so that the recall changes (and notifies) it.
void perturb(VeskMemAPI& memory)
{
    for (const Cell& cell : kCells) {
        const int address = memory.getAddress(std::string("SMD_ITEM_UID_") + cell.item);
        for (int x = 0; x < cell.count; ++x) {
            const int max = memory.getMaximumValue(address, x, 0, nullptr);
            const int now = memory.getValue(address, x, 0, nullptr);
            memory.setValue(address, x, 0, now == max ? now - 1 : now + 1);
        }
    }
    for (int x = 0; x < 32; ++x) {
        memory.setString(12, x, 0, "Out " + std::to_string(x));
        memory.setString(137, x, 0, "Spk " + std::to_string(x));
    }
}

struct Fixture
{
    Fixture()
    {
        tab = new MISCSettingsTab(&window, nullptr, &memory);
        EditorWindow::initializeWidget(&window);
        EditorWindow::setMemAPI(&window, &memory);
        window.resize(1360, 663);
        window.show();
        QApplication::processEvents();
    }
    ~Fixture() { delete tab; }

    QApplication* app = application(); // before the first widget
    VeskMemAPI memory;
    QWidget window;
    MISCSettingsTab* tab;
};

void BM_MISCTabAbsorbsFullRecall(benchmark::State& state)
{
    Fixture f;
    SceneManager* scenes = f.memory.getSceneManager();
    scenes->store(0); // the default record
    const int main = f.memory.getAddress("SMD_ITEM_UID_MonMtrxMainMonOutFormat");
    for (auto _ : state) {
        state.PauseTiming();
        perturb(f.memory);
        QApplication::processEvents();
        if (f.memory.getValue(main, 0, 0, nullptr) == 2) {
            state.SkipWithError("nothing to recall");
            break;
        }
        state.ResumeTiming();
        scenes->recall(0);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    if (f.memory.getValue(main, 0, 0, nullptr) != 2) {
        state.SkipWithError("the recall did not restore the record");
    }
}
BENCHMARK(BM_MISCTabAbsorbsFullRecall)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MISCTabAbsorbsLibraryLoad(benchmark::State& state)
{
    Fixture f;
    SceneManager* scenes = f.memory.getSceneManager();
    // The file: 20 named scenes over a changed setup.
    perturb(f.memory);
    for (int n = 0; n < 20; ++n) {
        scenes->store(n);
        scenes->rename(n, "File scene " + std::to_string(n + 1));
    }
    VeskStream saved;
    std::unique_ptr<unsigned char[]> bytes;
    unsigned int size = 0;
    if (!VeskSerialize(&f.memory).save(saved) || !saved.getData(bytes, size)) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        scenes->clear();
        perturb(f.memory);
        QApplication::processEvents();
        VeskStream file;
        file.setData(bytes.get(), size);
        state.ResumeTiming();
        if (!VeskSerialize(&f.memory).load(file)) {
            state.SkipWithError("the load failed");
            break;
        }
        f.tab->setMISCNonSelect(); // as the main window does after a load
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    std::string name;
    int fs = 0;
    bool lock = false;
    if (!scenes->getScene(19, name, fs, lock) || name != "File scene 20") {
        state.SkipWithError("the library was not loaded");
    }
}
BENCHMARK(BM_MISCTabAbsorbsLibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
