/*
 * Holds the socket-event pairs and the lock and wake functions they share. The socket callback
 * records events in a pair's live counters. The task later moves them to the work copies with
 * copyWorks and reads them through getWork or the pairs. Both sides take the same semaphore
 * through lock and unlock.
 */
#include "KsdpCallbackDataSet.h"

void KsdpCallbackDataSet::initialize(KSDP_LOCK_FUNC lockFn, KSDP_LOCK_FUNC unlockFn, uint16_t sem,
                                     KSDP_WAKE_FUNC wakeFn, KsdpCallbackPair* pairArray, uint32_t pairCount)
{
    lockFunc = lockFn;
    unlockFunc = unlockFn;
    semaphore = sem;
    wake = wakeFn;
    pairs = pairArray;
    // With a null array the count is forced to 0, so getPair, getWork, copyWorks and callback find
    // nothing.
    count = pairArray == nullptr ? 0 : pairCount;
    for (uint32_t i = 0; i < count; ++i)
        pairs[i].initialize(this);
}

void KsdpCallbackDataSet::lock()
{
    // Without a lock function, or with semaphore 0, locking does nothing and the pairs are used
    // unguarded. unlock follows the same rule.
    if (lockFunc != nullptr && semaphore != 0)
        lockFunc(semaphore);
}

void KsdpCallbackDataSet::unlock()
{
    if (unlockFunc != nullptr && semaphore != 0)
        unlockFunc(semaphore);
}

KsdpCallbackPair* KsdpCallbackDataSet::getPair(uint32_t index)
{
    return index < count ? &pairs[index] : nullptr;
}

const KsdpCallbackCounters* KsdpCallbackDataSet::getWork(uint32_t index)
{
    // The returned counters are those of the last copyWorks and stay unchanged until the next
    // copyWorks overwrites them.
    return index < count ? &pairs[index].work : nullptr;
}

void KsdpCallbackDataSet::copyWorks()
{
    // All pairs are copied in a single locked pass, so the task sees one consistent snapshot
    // against the callback.
    lock();
    for (uint32_t i = 0; i < count; ++i)
        pairs[i].copy();
    unlock();
}

void KsdpCallbackDataSet::callback(int32_t sockId, const netc_sock_cb_prm* prm)
{
    if (prm == nullptr)
        return;
    lock();
    bool woke = false;
    // Only the first pair whose live id matches is updated. Pairs holding -1 never match, because
    // checkId requires an id of 0 or more.
    for (uint32_t i = 0; i < count; ++i) {
        if (pairs[i].checkId(sockId)) {
            woke = pairs[i].callback(prm->event, prm->status);
            break;
        }
    }
    // The wake happens while the semaphore is still held. It happens only when the event was a
    // send or receive event.
    if (woke && wake != nullptr)
        wake(KSDP_WAKE_SOCKET);
    unlock();
}
