// The module's socket-event record: one pair per socket record, guarded by
// "KSDPVSOCK". The socket callback (on "VSOCK") takes only that semaphore;
// the task takes it inside "KSDPMAIN". No socket-layer call is made while it
// is held, since the socket layer calls back with its own lock held.
#pragma once

#include "KsdpCallbackPair.h"
#include "ksdp_types.h"

#include <cstdint>

struct KsdpCallbackDataSet
{
    KSDP_LOCK_FUNC lockFunc;
    KSDP_LOCK_FUNC unlockFunc;
    uint16_t semaphore;
    KSDP_WAKE_FUNC wake;
    KsdpCallbackPair* pairs;
    uint32_t count;

    void initialize(KSDP_LOCK_FUNC lockFn, KSDP_LOCK_FUNC unlockFn, uint16_t sem, KSDP_WAKE_FUNC wakeFn,
                    KsdpCallbackPair* pairArray, uint32_t pairCount);
    void lock();
    void unlock();
    KsdpCallbackPair* getPair(uint32_t index);
    const KsdpCallbackCounters* getWork(uint32_t index);
    // Live counters of every pair into their work copies, under "KSDPVSOCK".
    void copyWorks();
    // Socket callback body: records the event for the pair holding the socket
    // and wakes the task. Other events and unknown sockets change nothing.
    void callback(int32_t sockId, const netc_sock_cb_prm* prm);
};
