// One task life: create, start, terminate (joined) and delete.
#include "oswrap.h"

#include <benchmark/benchmark.h>

namespace {

// Waits on its flags with a timeout of 20 each time, until a wait reports OSW_E_TERMINATE, then
// exits through oswrap_ExtTsk.
int idleTask(intptr_t)
{
    uint32_t bits;
    while (oswrap_VtwaiTfl(&bits, 0xE0000, 20) != OSW_E_TERMINATE) { }
    return oswrap_ExtTsk();
}

void BM_TaskCreateStartTerminate(benchmark::State& state)
{
    oswrap_init();
    T_OSW_TASK_DEF def = {0, 0, idleTask, 0, 4096, nullptr, "BENCHTASK"};
    for (auto _ : state) {
        uint16_t id = 0;
        // On failure the benchmark is skipped and the loop ends, and oswrap_exit still runs after
        // it.
        if (oswrap_AcreTsk(&id, &def) != OSW_E_OK || oswrap_StaTsk(id, 0) != OSW_E_OK) {
            state.SkipWithError("task not started");
            break;
        }
        OSW_ER r;
        // Retries termination while it returns a negative code whose low three bits are not all
        // zero. Any other result moves on to deleting the task.
        do {
            r = oswrap_TerTsk(id);
        } while (r < 0 && (r & 7) != 0);
        oswrap_DelTsk(id);
    }
    oswrap_exit();
}
BENCHMARK(BM_TaskCreateStartTerminate)->UseRealTime();

} // namespace
