// Uncontended semaphore take and give.
#include "oswrap.h"

#include <benchmark/benchmark.h>

namespace {

// Creates one semaphore, then times a take followed by a give. If creation fails, the benchmark is
// skipped but oswrap_init is still undone.
void BM_SemaphoreTakeGive(benchmark::State& state)
{
    oswrap_init();
    T_OSW_SEM_DEF def = {0, 0, 1, "BENCHSEM"};
    uint16_t id = 0;
    if (oswrap_AcreSem(&id, &def) != OSW_E_OK) {
        state.SkipWithError("no semaphore");
        oswrap_exit();
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(oswrap_WaiSem(id));
        benchmark::DoNotOptimize(oswrap_SigSem(id));
    }
    // The semaphore is deleted before oswrap_exit.
    oswrap_DelSem(id);
    oswrap_exit();
}
BENCHMARK(BM_SemaphoreTakeGive);

} // namespace
