// Diagnostic hooks through which every layer logs. A log line is two calls:
//   klib_cfg_devicelog_head(__FILE__, __LINE__);
//   klib_cfg_devicelog_msg("format %d", value);
// The head hooks remember the base name of the source file; this build
// discards the text itself. Safe to call from any thread.
#pragma once

#include <cstdint>

int32_t klib_cfg_devicelog_head(const char* sourcePath, int line);
int32_t klib_cfg_devicelog_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t klib_cfg_harderror_head(const char* sourcePath, int line);
int32_t klib_cfg_harderror_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Called where a layer detects a programming error (such as a null output).
int32_t klib_cfg_dbgbrk(const char* sourcePath, int line);

// Base name of the source file last announced by a head hook ("" before any).
const char* klib_cfg_devicelog_source();
