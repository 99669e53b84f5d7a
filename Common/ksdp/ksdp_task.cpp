// The task "KSDPSVC" and the functions it calls.
#include "ksdp.h"

#include "T_KSDP_MANAGE.h"
#include "ksdp_internal.h"
#include "oswrap.h"

#include <atomic>

namespace {

// Wait period: a wait that times out sets the interval bit, so interval work runs at least every
// 100 ms when no other bit arrives.
constexpr int32_t kPeriodMs = 100;
// 0 before the attach attempt and after the task ends, which makes ksdp_wakeTask drop its wakes.
std::atomic<uint16_t> g_ownTaskId{0};

} // namespace

std::atomic<int32_t> g_ksdpAttach{0};

int32_t ksdp_initialize(KSDP_LOCK_FUNC lock, KSDP_LOCK_FUNC unlock, uint16_t mainId, uint16_t sockId)
{
    return ksdp_manage().initialize(lock, unlock, mainId, sockId);
}

int32_t ksdp_finalize()
{
    ksdp_manage().finalize();
    return KSDP_E_OK;
}

int32_t ksdp_initializeForController(const _T_KSDP_LOCAL_SETUP* local, uint16_t taskId)
{
    if (local == nullptr)
        return KSDP_E_PAR;
    T_KSDP_MANAGE& m = ksdp_manage();
    // Configured under the main lock, because entry points on other threads may run at the same
    // time.
    m.lockMain();
    const int32_t rc = m.setup(*local, taskId);
    m.unlockMain();
    return rc;
}

// These wrappers only check their pointers and forward; the flags they fill tell runCycle which
// steps must follow.
int32_t ksdp_manageProcessSetup(uint8_t* interval)
{
    if (interval == nullptr)
        return KSDP_E_PAR;
    ksdp_manage().runSetup(*interval);
    return KSDP_E_OK;
}

int32_t ksdp_manageProcessInterval(uint8_t* receive, uint8_t* send, uint8_t* notify)
{
    if (receive == nullptr || send == nullptr || notify == nullptr)
        return KSDP_E_PAR;
    ksdp_manage().runInterval(*receive, *send, *notify);
    return KSDP_E_OK;
}

int32_t ksdp_processSocketCallbackForController(uint8_t* receive, uint8_t* send)
{
    if (receive == nullptr || send == nullptr)
        return KSDP_E_PAR;
    ksdp_manage().runSocketCallback(*receive, *send);
    return KSDP_E_OK;
}

int32_t ksdp_manageProcessRx(uint8_t* more, uint8_t* send, uint8_t* notify)
{
    if (more == nullptr || send == nullptr || notify == nullptr)
        return KSDP_E_PAR;
    return ksdp_manage().runReceive(*more, *send, *notify);
}

int32_t ksdp_manageProcessTx(uint8_t* more)
{
    if (more == nullptr)
        return KSDP_E_PAR;
    return ksdp_manage().runSend(*more);
}

int32_t ksdp_notifyUpdateHostInfoForController()
{
    ksdp_manage().notifyUpdateHostInfo();
    return KSDP_E_OK;
}

void ksdp_wakeTask(int32_t kind)
{
    // Unknown kinds set the plain wake bit, which ends the task's wait but starts no step in
    // runCycle.
    uint32_t bit = KSDP_BIT_WAKE;
    switch (kind) {
    case KSDP_WAKE_NOTIFY:
        bit = KSDP_BIT_NOTIFY;
        break;
    case KSDP_WAKE_SETUP:
        bit = KSDP_BIT_SETUP;
        break;
    case KSDP_WAKE_SOCKET:
        bit = KSDP_BIT_SOCKET;
        break;
    default:
        break;
    }
    const uint16_t id = g_ownTaskId.load();
    if (id != 0)
        oswrap_VsetTfl(id, bit);
}

namespace {

int32_t lockSem(uint16_t id)
{
    return oswrap_WaiSem(id);
}
int32_t unlockSem(uint16_t id)
{
    return oswrap_SigSem(id);
}

// One cycle's work in the fixed order; bits added here live only in this cycle.
bool runCycle(uint32_t bits)
{
    // Flags from one step enable later steps in the same cycle: an interval step asking for a send
    // makes the send step run after receive, in this fixed order.
    uint8_t a = 0, b = 0, c = 0;
    if (bits & KSDP_BIT_SETUP) {
        ksdp_manageProcessSetup(&a);
        if (a)
            bits |= KSDP_BIT_INTERVAL;
    }
    if (bits & KSDP_BIT_INTERVAL) {
        a = b = c = 0;
        ksdp_manageProcessInterval(&a, &b, &c);
        bits |= (a ? KSDP_BIT_RECEIVE : 0) | (b ? KSDP_BIT_SEND : 0) | (c ? KSDP_BIT_NOTIFY : 0);
    }
    if (bits & KSDP_BIT_SOCKET) {
        a = b = 0;
        ksdp_processSocketCallbackForController(&a, &b);
        bits |= (a ? KSDP_BIT_RECEIVE : 0) | (b ? KSDP_BIT_SEND : 0);
    }
    bool remaining = false;
    if (bits & KSDP_BIT_RECEIVE) {
        a = b = c = 0;
        ksdp_manageProcessRx(&a, &b, &c);
        // True when the receive or send step reports work left over.
        remaining = a != 0;
        bits |= (b ? KSDP_BIT_SEND : 0) | (c ? KSDP_BIT_NOTIFY : 0);
    }
    if (bits & KSDP_BIT_SEND) {
        a = 0;
        ksdp_manageProcessTx(&a);
        remaining = remaining || a != 0;
    }
    if (bits & KSDP_BIT_NOTIFY)
        ksdp_notifyUpdateHostInfoForController();
    return remaining;
}

} // namespace

int ksdp_taskMain(intptr_t argument)
{
    (void)argument;
    uint16_t self = 0;
    oswrap_GetTskId(&self);
    // Semaphore ids are 0 here because ksdp_initialize has already given them to the module.
    const _T_KSDP_LOCAL_SETUP local = {ksdp_wakeTask, lockSem, unlockSem, 0};
    const int32_t attach = ksdp_initializeForController(&local, self);
    // The own id is stored before attach is published, so wakes work as soon as ksdp_startup
    // returns.
    g_ownTaskId.store(self);
    g_ksdpAttach.store(attach == KSDP_E_OK ? 1 : -1);
    for (;;) {
        uint32_t bits = 0;
        const OSW_ER r = oswrap_VtwaiTfl(&bits, KSDP_TASK_WAIT_MASK, kPeriodMs);
        if (r == OSW_E_TERMINATE)
            break;
        if (r == OSW_E_TMOUT)
            bits |= KSDP_BIT_INTERVAL;
        else if (r < 0) {
            oswrap_WaiTsk(kPeriodMs); // a failing wait must not spin
            bits = KSDP_BIT_INTERVAL;
        }
        // After a refused attach, the task only waits until it is terminated, and ksdp_startup
        // ends it.
        if (attach != KSDP_E_OK)
            continue;
        // When work is left over, the task yields and sets its own receive bit, so the next wait
        // returns at once.
        if (runCycle(bits)) {
            oswrap_WaiTsk(0);
            oswrap_VsetTfl(self, KSDP_BIT_RECEIVE);
        }
    }
    // Cleared before exit, so later wakes are dropped.
    g_ownTaskId.store(0);
    oswrap_ExtTsk();
    return 0;
}
