// Latency from oswrap_VsetTfl to the woken task seeing the bit.
#include "oswrap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <sched.h>

namespace {

// Counts wakes. The task raises it with release order, so the benchmark's acquire load sees each
// increment.
std::atomic<uint64_t> s_seen{0};

int wakeTask(intptr_t)
{
    uint32_t bits;
    // Every return other than OSW_E_TERMINATE counts as one wake.
    while (oswrap_VtwaiTfl(&bits, 0x1, -1) != OSW_E_TERMINATE)
        s_seen.fetch_add(1, std::memory_order_release);
    return oswrap_ExtTsk();
}

void BM_FlagSetToTaskWake(benchmark::State& state)
{
    oswrap_init();
    T_OSW_TASK_DEF def = {0, 0, wakeTask, 0, 4096, nullptr, "BENCHWAKE"};
    uint16_t id = 0;
    if (oswrap_AcreTsk(&id, &def) != OSW_E_OK || oswrap_StaTsk(id, 0) != OSW_E_OK) {
        state.SkipWithError("task not started");
        oswrap_exit();
        return;
    }
    // Each iteration expects the count to rise by one and yields until the task's increment
    // appears, so the timing covers set, wake and count.
    uint64_t expected = s_seen.load();
    for (auto _ : state) {
        ++expected;
        oswrap_VsetTfl(id, 0x1);
        while (s_seen.load(std::memory_order_acquire) < expected)
            sched_yield();
    }
    // Termination is retried for as long as it times out.
    while (oswrap_TerTsk(id) == OSW_E_TMOUT) { }
    oswrap_DelTsk(id);
    oswrap_exit();
}
BENCHMARK(BM_FlagSetToTaskWake)->UseRealTime();

} // namespace
