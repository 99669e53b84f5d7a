// Shared helpers of the oswrap tests: a fixture that starts and stops the
// layer, a settable millisecond clock, thread names and polling waits.
#ifndef OSWRAP_TEST_SUPPORT_H
#define OSWRAP_TEST_SUPPORT_H

#include "oswrap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class OswrapTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(OSW_E_OK, oswrap_init()); }
    void TearDown() override { EXPECT_EQ(OSW_E_OK, oswrap_exit()); }
};

// The real monotonic count plus an offset that tests advance.
namespace FakeMsClock {
void install();
void uninstall();
void advance(uint32_t ms);
} // namespace FakeMsClock

// Names of the threads of this process (/proc/self/task/*/comm).
std::vector<std::string> threadNames();

// The kernel's id of the calling thread.
long currentThreadId();
// Whether that thread sleeps in the kernel (a test knows what it can be waiting on).
bool threadSleeps(long tid);

// Polls pred every millisecond until it holds or the time runs out.
bool waitUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Runs a piece of test code on a task: start a task with runJob and the
// job's address as start code; the task runs fn, sets done and ends.
struct TaskJob
{
    std::function<void()> fn;
    std::atomic<bool> done{false};
};
int runJob(intptr_t job);

T_OSW_TASK_DEF taskDef(OSW_TASK_ENTRY entry, const char* name, intptr_t exinf = 0);

// Creates (automatic id) and starts a task; fails the test on error.
uint16_t startTask(OSW_TASK_ENTRY entry, const char* name, intptr_t arg);

// Automatic creation gives the ids top, top - 1, ..., bottom, then
// OSW_E_NOID with the out id untouched.
void expectAutomaticIds(const std::function<OSW_ER(uint16_t*)>& create, int top, int bottom);

// The owner's idiom: terminate while the result is negative with non-zero
// low three bits, then delete.
void stopTask(uint16_t id);

#endif
