#include "klib_devicelog.h"

#include <atomic>
#include <cstring>

namespace {

// Written by every task without a lock; only ever points at the caller's
// (static) path text.
std::atomic<const char*> g_logSource{""};

int32_t announce(const char* sourcePath)
{
    const char* base = "";
    if (sourcePath != nullptr) {
        const char* slash = std::strrchr(sourcePath, '/');
        base = slash != nullptr ? slash + 1 : sourcePath;
    }
    g_logSource.store(base, std::memory_order_relaxed);
    return 0;
}

} // namespace

int32_t klib_cfg_devicelog_head(const char* sourcePath, int /*line*/)
{
    return announce(sourcePath);
}

int32_t klib_cfg_devicelog_msg(const char* /*format*/, ...)
{
    return 0;
}

int32_t klib_cfg_harderror_head(const char* sourcePath, int /*line*/)
{
    return announce(sourcePath);
}

int32_t klib_cfg_harderror_msg(const char* /*format*/, ...)
{
    return 0;
}

int32_t klib_cfg_dbgbrk(const char* /*sourcePath*/, int /*line*/)
{
    return 0;
}

const char* klib_cfg_devicelog_source()
{
    return g_logSource.load(std::memory_order_relaxed);
}
