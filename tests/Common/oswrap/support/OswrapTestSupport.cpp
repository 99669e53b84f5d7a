/*
 * Test helpers built on the oswrap layer and on Linux /proc. The offset clock is handed to oswrap
 * through oswrap_testSetMsClock: install resets the offset and plugs in offsetClock, advance adds
 * to the offset, and uninstall hands back null. Thread names and sleep states are read from
 * /proc/self/task. startTask builds a definition with taskDef, then creates and starts the task.
 * stopTask repeats TerTsk and then deletes, and runJob runs a TaskJob on a task.
 */
#include "OswrapTestSupport.h"

#include "oswrap_test.h"

#include <atomic>
#include <dirent.h>
#include <fstream>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

// Atomic because advance runs on the test thread while offsetClock may be called from other
// threads.
std::atomic<uint32_t> s_offset{0};

uint32_t offsetClock()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic milliseconds truncated to 32 bits. Adding the offset wraps modulo 2^32, which the
    // wrap test of the timers relies on.
    uint32_t real = (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
    return real + s_offset.load();
}

} // namespace

namespace FakeMsClock {
void install()
{
    s_offset.store(0);
    oswrap_testSetMsClock(offsetClock);
}
void uninstall()
{
    oswrap_testSetMsClock(nullptr);
}
void advance(uint32_t ms)
{
    s_offset.fetch_add(ms);
}
} // namespace FakeMsClock

std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return names;
    while (struct dirent* e = readdir(dir)) {
        // Skips the "." and ".." entries.
        if (e->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        // A thread that ended between readdir and the open yields no line and is left out.
        if (std::getline(comm, name))
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

long currentThreadId()
{
    return (long)syscall(SYS_gettid);
}

bool threadSleeps(long tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows ") " after the command name. rfind finds the last parenthesis, so a
    // name that itself contains ')' does not mislead it. A missing file gives an empty line and
    // false.
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        // pred is always evaluated at least once, and the limit is only checked after it fails.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

T_OSW_TASK_DEF taskDef(OSW_TASK_ENTRY entry, const char* name, intptr_t exinf)
{
    T_OSW_TASK_DEF def = {};
    def.exinf = exinf;
    def.task = entry;
    def.stksz = 4096;
    def.name = name;
    return def;
}

uint16_t startTask(OSW_TASK_ENTRY entry, const char* name, intptr_t arg)
{
    // exinf stays 0, so the entry receives arg through StaTsk.
    T_OSW_TASK_DEF def = taskDef(entry, name);
    uint16_t id = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_AcreTsk(&id, &def));
    EXPECT_EQ(OSW_E_OK, oswrap_StaTsk(id, arg));
    return id;
}

void expectAutomaticIds(const std::function<OSW_ER(uint16_t*)>& create, int top, int bottom)
{
    for (int expected = top; expected >= bottom; --expected) {
        uint16_t id = 0;
        ASSERT_EQ(OSW_E_OK, create(&id));
        ASSERT_EQ(expected, id);
    }
    // 777 is a value that create must leave alone when no id is free.
    uint16_t id = 777;
    EXPECT_EQ(OSW_E_NOID, create(&id));
    EXPECT_EQ(777, id) << "out id untouched when no id is free";
}

void stopTask(uint16_t id)
{
    OSW_ER r;
    do {
        r = oswrap_TerTsk(id);
    } while (r < 0 && (r & 7) != 0);
    EXPECT_EQ(OSW_E_OK, oswrap_DelTsk(id));
}

int runJob(intptr_t arg)
{
    TaskJob* job = reinterpret_cast<TaskJob*>(arg);
    job->fn();
    // done is set before ExtTsk, so the task may still run when a waiter sees done. That is why
    // callers still call stopTask.
    job->done = true;
    return oswrap_ExtTsk();
}
