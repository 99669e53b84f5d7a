// KSDP discovery: entry points over the one module record. Every entry point
// runs on the caller's thread and, except ksdp_startup, ksdp_cleanup and
// ksdp_debugPrintStatus, holds "KSDPMAIN" for its whole run; so no entry point
// may be called from a subscriber callback. Results: ksdp_status.h.
#pragma once

#include "ksdp_status.h"
#include "ksdp_types.h"

#include <cstdint>

typedef int (*KSDP_PRINTF)(const char* format, ...);

// Counts starts. The first creates the semaphores and the task "KSDPSVC" and
// returns once the task has attached (at most about 2 s); KSDP_E_START when
// it could not be created, started or attached, with nothing left running.
// Further calls raise the count and answer KSDP_E_BUSY.
int32_t ksdp_startup();
// KSDP_E_BUSY when not started; KSDP_R_STARTS_REMAIN while starts remain;
// the last ends the task, frees the module and leaves it as at program start:
// configuration and subscribers are gone, and setup, clear and subscribe
// answer KSDP_E_NOINIT until the next start.
int32_t ksdp_cleanup();
int32_t ksdp_setup(const _T_KSDP_NETWORK_SETUP_PROPERTY* properties, uint32_t count);
int32_t ksdp_clear();
int32_t ksdp_subscribe(KSDP_HOST_CALLBACK callback);

int32_t ksdp_changeTime(uint32_t index, uint32_t intervalMs, uint32_t limitS);
int32_t ksdp_changeStatus(uint32_t index, uint32_t status);
int32_t ksdp_getStatus(uint32_t index);
int32_t ksdp_getNumOfHost(uint32_t* count);
int32_t ksdp_getHostInfo(uint32_t index, _KSDP_HOST_INFO* host);
int32_t ksdp_debugPrintHostList(KSDP_PRINTF print);
int32_t ksdp_debugPrintStatus(KSDP_PRINTF print);

int32_t ksdp2_setup(int32_t* id, const _T_KSDP_NETWORK_SETUP_PROPERTY* property);
int32_t ksdp2_clear(int32_t id);
int32_t ksdp2_changeStatus(int32_t id, uint32_t status);
int32_t ksdp2_getStatus(int32_t id);
int32_t ksdp2_changeTime(int32_t id, uint32_t intervalMs, uint32_t limitS);

// Functions of the task "KSDPSVC".
int32_t ksdp_initialize(KSDP_LOCK_FUNC lock, KSDP_LOCK_FUNC unlock, uint16_t mainId, uint16_t sockId);
int32_t ksdp_finalize();
int32_t ksdp_initializeForController(const _T_KSDP_LOCAL_SETUP* local, uint16_t taskId);
int32_t ksdp_manageProcessSetup(uint8_t* interval);
int32_t ksdp_manageProcessInterval(uint8_t* receive, uint8_t* send, uint8_t* notify);
int32_t ksdp_processSocketCallbackForController(uint8_t* receive, uint8_t* send);
int32_t ksdp_manageProcessRx(uint8_t* more, uint8_t* send, uint8_t* notify);
int32_t ksdp_manageProcessTx(uint8_t* more);
int32_t ksdp_notifyUpdateHostInfoForController();
void ksdp_wakeTask(int32_t kind);
int ksdp_taskMain(intptr_t argument);
