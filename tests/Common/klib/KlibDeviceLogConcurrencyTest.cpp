/*
 * Checks the device-log hooks: a devicelog or harderror head call records the text after the last
 * '/' of its path, the source query returns that text, and the message and debug-break hooks
 * return 0. The second test runs four threads that write and read that shared record at the same
 * time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "klib_devicelog.h"

namespace {

TEST(KlibDeviceLogConcurrencyTest, HeadHooksRememberTheBaseName)
{
    EXPECT_STREQ("", klib_cfg_devicelog_source());
    struct Case
    {
        const char* path;
        const char* base;
    } cases[] = {
        {"../Common/oswrap/oswrap_task.cpp", "oswrap_task.cpp"},
        {"plain.cpp", "plain.cpp"},
        {"/abs/dir/", ""},
    };
    // A path ending in '/' leaves an empty base name, and each head call replaces the name
    // recorded before it.
    for (const auto& c : cases) {
        EXPECT_EQ(0, klib_cfg_devicelog_head(c.path, 10));
        EXPECT_STREQ(c.base, klib_cfg_devicelog_source());
    }
    EXPECT_EQ(0, klib_cfg_harderror_head("x/y/hard.cpp", 1));
    EXPECT_STREQ("hard.cpp", klib_cfg_devicelog_source());
    EXPECT_EQ(0, klib_cfg_devicelog_msg("%s %d", "text", 3));
    EXPECT_EQ(0, klib_cfg_harderror_msg("%s", "text"));
    EXPECT_EQ(0, klib_cfg_dbgbrk(__FILE__, __LINE__));
}

// Every task logs; the shared source pointer must be safe to write and read
// from several threads at once.
TEST(KlibDeviceLogConcurrencyTest, HooksMayBeCalledFromManyThreads)
{
    const char* paths[] = {"a/one.cpp", "b/two.cpp", "c/three.cpp", "d/four.cpp"};
    std::vector<std::thread> threads;
    for (const char* path : paths) {
        threads.emplace_back([path] {
            for (int i = 0; i < 20000; ++i) {
                klib_cfg_devicelog_head(path, i);
                klib_cfg_devicelog_msg("line %d", i);
                const char* seen = klib_cfg_devicelog_source();
                // Another thread may call head between this thread's head call and this read, so
                // any of the four names is accepted; a torn or mixed read would match none of
                // them.
                ASSERT_TRUE(std::strcmp(seen, "one.cpp") == 0 || std::strcmp(seen, "two.cpp") == 0 ||
                            std::strcmp(seen, "three.cpp") == 0 || std::strcmp(seen, "four.cpp") == 0);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
}

} // namespace
