// Test-only seam: replaces the millisecond count that timers (and the
// 5000 ms wait of oswrap_TerTsk) read, so that long time-outs can be tested
// without waiting. Production code never calls it.
#ifndef OSWRAP_TEST_H
#define OSWRAP_TEST_H

#include <stdint.h>

typedef uint32_t (*OSW_MS_CLOCK)(void);

// clock null restores the real monotonic count.
void oswrap_testSetMsClock(OSW_MS_CLOCK clock);

#endif
