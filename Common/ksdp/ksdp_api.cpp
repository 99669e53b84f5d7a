// Entry points of the discovery module.
#include "ksdp.h"

#include "T_KSDP_MANAGE.h"
#include "klib_devicelog.h"
#include "ksdp_internal.h"
#include "oswrap.h"
#include "vsock_addrText.h"

#include <atomic>
#include <cstring>

namespace {

// Number of 1 ms sleeps ksdp_startup spends waiting for g_ksdpAttach to leave 0; 2000 steps give
// its bound of about 2 s.
constexpr int32_t kAttachWaitSteps = 2000; // 1 ms each
// endTask calls oswrap_TerTsk at most this many times before it gives up and leaves the task in
// place.
constexpr int kTerminateAttempts = 3; // oswrap_TerTsk waits up to 5000 ms each

// Becomes 1 only when a start has fully succeeded, so a failed start leaves it at 0 and the next
// call tries again from scratch.
int32_t g_startCount = 0; // entry points run on the caller's thread only
// Id of "KSDPSVC" from oswrap_AcreTsk; 0 means there is no task for ksdp_cleanup to end.
uint16_t g_taskId = 0;
// Semaphore ids from oswrap_AcreSem; 0 means not created, which deleteSemaphores relies on.
uint16_t g_mainSem = 0;
uint16_t g_sockSem = 0;

// Passed to the module by ksdp_initialize as its lock and unlock functions, taking the semaphore
// id as their argument.
int32_t lockSem(uint16_t id)
{
    return oswrap_WaiSem(id);
}
int32_t unlockSem(uint16_t id)
{
    return oswrap_SigSem(id);
}

// Holds "KSDPMAIN" for the whole entry point; does nothing while the module
// has no lock functions.
class MainLock
{
public:
    MainLock()
        : m_m(ksdp_manage())
    {
        m_m.lockMain();
    }
    ~MainLock() { m_m.unlockMain(); }
    // Not copyable, so each entry point unlocks the main semaphore exactly once, when its own lock
    // object goes out of scope.
    MainLock(const MainLock&) = delete;
    MainLock& operator=(const MainLock&) = delete;

private:
    T_KSDP_MANAGE& m_m;
};

// Stops at the first oswrap_TerTsk result that is non-negative or has its low three bits clear;
// any other result is logged, and the third such result returns false without deleting the task.
bool endTask(uint16_t id)
{
    for (int i = 0; i < kTerminateAttempts; ++i) {
        const OSW_ER r = oswrap_TerTsk(id);
        if (r >= 0 || (r & 7) == 0)
            break;
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("ksdp failed terminate KSDPSVC\n");
        if (i + 1 == kTerminateAttempts)
            return false;
    }
    oswrap_DelTsk(id);
    return true;
}

// Deletes only the semaphores that were created, then zeroes both ids, so a second call deletes
// nothing.
void deleteSemaphores()
{
    if (g_sockSem != 0)
        oswrap_DelSem(g_sockSem);
    if (g_mainSem != 0)
        oswrap_DelSem(g_mainSem);
    g_sockSem = 0;
    g_mainSem = 0;
}

// Frees the module and returns the record to its program-start state, so
// that until the next start the entry points refuse instead of working on
// freed pools without a lock.
void endModule()
{
    T_KSDP_MANAGE& m = ksdp_manage();
    // The fields are cleared only after finalize. With the lock functions gone, MainLock does
    // nothing, and state NONE makes ksdp_setup and ksdp_clear answer KSDP_E_NOINIT.
    m.finalize();
    m.state = KSDP_STATE_NONE;
    m.taskId = 0;
    m.wake = nullptr;
    m.lockFunc = nullptr;
    m.unlockFunc = nullptr;
    m.mainSem = 0;
    m.sockSem = 0;
    m.indexFlag = 0;
    // -1 marks a slot that the last index-form setup did not fill.
    for (int32_t& id : m.idTable)
        id = -1;
    deleteSemaphores();
}

// Every start failure comes here, so anything that was created is torn down and g_startCount stays
// 0.
int32_t failStart()
{
    endModule();
    return KSDP_E_START;
}

} // namespace

int32_t ksdp_startup()
{
    // Starts after the first only raise the count; their KSDP_E_BUSY answer does not mean the
    // module failed.
    if (g_startCount > 0) {
        ++g_startCount;
        return KSDP_E_BUSY;
    }
    const T_OSW_SEM_DEF mainDef = {0, 0, 1, "KSDPMAIN"};
    const T_OSW_SEM_DEF sockDef = {0, 0, 1, "KSDPVSOCK"};
    // A failed creation forces the id to 0, so deleteSemaphores skips it.
    if (oswrap_AcreSem(&g_mainSem, &mainDef) != OSW_E_OK)
        g_mainSem = 0;
    if (g_mainSem == 0 || oswrap_AcreSem(&g_sockSem, &sockDef) != OSW_E_OK) {
        g_sockSem = 0;
        return failStart();
    }
    // The module gets both lock functions and semaphore ids before the task exists, so the task's
    // attach can already take the main lock.
    if (ksdp_initialize(lockSem, unlockSem, g_mainSem, g_sockSem) != KSDP_E_OK)
        return failStart();
    // Cleared before the task is created, so a value left by an earlier start cannot end the wait
    // below.
    g_ksdpAttach.store(0);
    const T_OSW_TASK_DEF def = {0, 0, ksdp_taskMain, 15, 4096, nullptr, "KSDPSVC"};
    if (oswrap_AcreTsk(&g_taskId, &def) != OSW_E_OK) {
        g_taskId = 0;
        return failStart();
    }
    // A task that was created but never started is deleted directly instead of being terminated.
    if (oswrap_StaTsk(g_taskId, 0) != OSW_E_OK) {
        oswrap_DelTsk(g_taskId);
        g_taskId = 0;
        return failStart();
    }
    // A configuration made before the task has attached would leave the task
    // without work for good, so the start is only complete once it has.
    int32_t steps = 0;
    // The loop ends at the first 1 or -1, or after 2000 sleeps. A -1 (attach refused) and a 0 (no
    // answer in time) both fail the start below.
    while (g_ksdpAttach.load() == 0 && steps++ < kAttachWaitSteps)
        oswrap_WaiTsk(1);
    if (g_ksdpAttach.load() != 1) {
        klib_cfg_devicelog_head(__FILE__, __LINE__);
        klib_cfg_devicelog_msg("ksdp KSDPSVC did not attach\n");
        // g_taskId is cleared only when the task could really be ended.
        if (endTask(g_taskId))
            g_taskId = 0;
        return failStart();
    }
    g_startCount = 1;
    return KSDP_E_OK;
}

int32_t ksdp_cleanup()
{
    if (g_startCount <= 0)
        return KSDP_E_BUSY;
    // For example, after three successful ksdp_startup calls, the first two cleanups answer
    // KSDP_R_STARTS_REMAIN and only the third ends the task.
    if (--g_startCount > 0)
        return KSDP_R_STARTS_REMAIN;
    if (g_taskId != 0) {
        if (!endTask(g_taskId)) {
            // The task still runs over the records: they cannot be freed.
            g_startCount = 1;
            return KSDP_E_BUSY;
        }
        g_taskId = 0;
    }
    endModule();
    return KSDP_E_OK;
}

int32_t ksdp_setup(const _T_KSDP_NETWORK_SETUP_PROPERTY* properties, uint32_t count)
{
    // A count of 0 is accepted; the state then becomes RUNNING with no service configured.
    if (properties == nullptr || count > KSDP_SERVICE_COUNT)
        return KSDP_E_PAR;
    MainLock lock;
    T_KSDP_MANAGE& m = ksdp_manage();
    if (m.state == KSDP_STATE_NONE)
        return KSDP_E_NOINIT;
    if (m.state != KSDP_STATE_INITIALISED && m.state != KSDP_STATE_ATTACHED)
        return KSDP_E_BUSY;
    // indexFlag 1 marks idTable as holding index-form ids, which byIndex requires and byId
    // refuses.
    m.state = KSDP_STATE_CONFIGURING;
    m.indexFlag = 1;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t rc = m.setConfigCore(properties[i], &m.idTable[i]);
        if (rc != KSDP_E_OK) {
            // Rollback: if service 2 fails, the ids of services 0 and 1 are cleared, so a failing
            // setup leaves none of its services behind.
            for (uint32_t j = 0; j < i; ++j) {
                m.clearConfigCore(m.idTable[j]);
                m.idTable[j] = -1;
            }
            m.idTable[i] = -1;
            m.indexFlag = 0;
            m.state = KSDP_STATE_ATTACHED;
            return rc;
        }
    }
    m.state = KSDP_STATE_RUNNING;
    // The wake sets the task's setup bit, so the task's next cycle runs runSetup on the new
    // configuration.
    if (m.wake != nullptr)
        m.wake(KSDP_WAKE_SETUP);
    return KSDP_E_OK;
}

int32_t ksdp_clear()
{
    MainLock lock;
    T_KSDP_MANAGE& m = ksdp_manage();
    if (m.state == KSDP_STATE_NONE)
        return KSDP_E_NOINIT;
    // Clearing needs an index-form setup; with indexFlag 0, from no setup or from the ksdp2 forms,
    // the answer is KSDP_E_STATE.
    if (m.state == KSDP_STATE_ATTACHED || m.state == KSDP_STATE_CLEARED || !m.indexFlag)
        return KSDP_E_STATE;
    int32_t rc = KSDP_E_OK;
    for (int32_t& id : m.idTable) {
        if (id == -1)
            continue;
        // Every used slot is cleared and reset to -1 even after a failure. rc keeps only the last
        // result, and a failure leaves the state unchanged.
        rc = m.clearConfigCore(id);
        id = -1;
    }
    if (rc != KSDP_E_OK)
        return rc;
    m.state = KSDP_STATE_CLEARED;
    if (m.wake != nullptr)
        m.wake(KSDP_WAKE_SETUP);
    return KSDP_E_OK;
}

int32_t ksdp_subscribe(KSDP_HOST_CALLBACK callback)
{
    uint16_t task = 0;
    // The subscriber is registered under the calling task's id, so a caller with no task id is
    // refused before the callback is even checked.
    if (oswrap_GetTskId(&task) < 0)
        return KSDP_E_START;
    if (callback == nullptr)
        return KSDP_E_PAR;
    MainLock lock;
    return ksdp_manage().subscribeTask(task, callback);
}

namespace {

// The index forms: index 0..3 of the last ksdp_setup.
int32_t byIndex(uint32_t index, int32_t* id)
{
    // The id read from the table may be -1 for a slot the last setup left empty. changeTime and
    // getStatus pass it on to the core, while changeStatus refuses it.
    if (index >= KSDP_SERVICE_COUNT)
        return KSDP_E_PAR;
    if (!ksdp_manage().indexFlag)
        return KSDP_E_STATE;
    *id = ksdp_manage().idTable[index];
    return KSDP_E_OK;
}

} // namespace

int32_t ksdp_changeTime(uint32_t index, uint32_t intervalMs, uint32_t limitS)
{
    MainLock lock;
    int32_t id = -1;
    const int32_t rc = byIndex(index, &id);
    return rc != KSDP_E_OK ? rc : ksdp_manage().changeTimeCore(id, intervalMs, limitS);
}

int32_t ksdp_changeStatus(uint32_t index, uint32_t status)
{
    MainLock lock;
    int32_t id = -1;
    const int32_t rc = byIndex(index, &id);
    if (rc != KSDP_E_OK)
        return rc;
    return id == -1 ? KSDP_E_PAR : ksdp_manage().changeStatusCore(id, status);
}

int32_t ksdp_getStatus(uint32_t index)
{
    MainLock lock;
    int32_t id = -1;
    const int32_t rc = byIndex(index, &id);
    return rc != KSDP_E_OK ? rc : ksdp_manage().getStatusCore(id);
}

int32_t ksdp_getNumOfHost(uint32_t* count)
{
    if (count == nullptr)
        return KSDP_E_PAR;
    MainLock lock;
    // Outside RUNNING, the count is still written as 0, so the caller never reads a stale value.
    if (ksdp_manage().state != KSDP_STATE_RUNNING) {
        *count = 0;
        return KSDP_E_NOINIT;
    }
    *count = ksdp_manage().aliveHostCount();
    return KSDP_E_OK;
}

int32_t ksdp_getHostInfo(uint32_t index, _KSDP_HOST_INFO* host)
{
    if (index > 65535 || host == nullptr)
        return KSDP_E_PAR;
    MainLock lock;
    T_KSDP_MANAGE& m = ksdp_manage();
    if (m.state != KSDP_STATE_RUNNING)
        return KSDP_E_NOINIT;
    uint32_t n = 0;
    // index counts only enabled hosts, so index 1 copies the second enabled host in hostsActive.
    for (KsdpLocalHost* h : m.hostsActive) {
        if (!h->IsEnable())
            continue;
        if (n++ == index) {
            *host = h->info;
            return KSDP_E_OK;
        }
    }
    return KSDP_E_PAR;
}

namespace {

// If conversion fails, the text is empty and the printout still goes on.
void addrText(const netc_addr& a, char* text, size_t size)
{
    if (vsock_ntop(&a, text, size) < 0)
        text[0] = '\0';
}

} // namespace

int32_t ksdp_debugPrintHostList(KSDP_PRINTF print)
{
    if (print == nullptr)
        return KSDP_E_PAR;
    MainLock lock;
    // n numbers every host, enabled ones marked (O) and the others (X), so these numbers differ
    // from ksdp_getHostInfo indexes.
    int n = 0;
    for (KsdpLocalHost* h : ksdp_manage().hostsActive) {
        char name[KSDP_NAME_MAX + 1];
        // nameLength is at most 255 and the buffer holds 256 bytes, so the terminator always fits.
        std::memcpy(name, h->info.name, h->info.nameLength);
        name[h->info.nameLength] = '\0';
        char cpu[VSOCK_ADDR_TEXT_MAX + 1];
        char com[VSOCK_ADDR_TEXT_MAX + 1];
        addrText(h->info.address, cpu, sizeof(cpu));
        addrText(h->info.sender, com, sizeof(com));
        print("%2d:", n++);
        print(h->IsEnable() ? "(O) " : "(X) ");
        print("[ SERVICE:%-16s, ", name);
        print("CPU IP:%-20s, ", cpu);
        print("COM IP:%-20s, ", com);
        print("]\n");
    }
    return KSDP_E_OK;
}

int32_t ksdp_debugPrintStatus(KSDP_PRINTF print)
{
    // Unlike the other entry points, this one takes no lock and reads networksUsed as it stands.
    if (print == nullptr)
        return KSDP_E_PAR;
    print("[\n");
    int n = 0;
    for (KsdpNetwork* net : ksdp_manage().networksUsed) {
        char text[VSOCK_ADDR_TEXT_MAX + 1];
        addrText(net->interfaceAddr, text, sizeof(text));
        print("<%2d:", n++);
        print("IP:%s, ", text);
    }
    print("]\n");
    return KSDP_E_OK;
}

int32_t ksdp2_setup(int32_t* id, const _T_KSDP_NETWORK_SETUP_PROPERTY* property)
{
    if (id == nullptr || property == nullptr)
        return KSDP_E_PAR;
    MainLock lock;
    T_KSDP_MANAGE& m = ksdp_manage();
    if (m.state == KSDP_STATE_NONE)
        return KSDP_E_NOINIT;
    // Unlike ksdp_setup, this form is also allowed while RUNNING, so services can be added one at
    // a time, and it needs a wake function.
    if ((m.state != KSDP_STATE_INITIALISED && m.state != KSDP_STATE_ATTACHED &&
         m.state != KSDP_STATE_RUNNING) ||
        m.wake == nullptr)
        return KSDP_E_STATE;
    m.state = KSDP_STATE_CONFIGURING;
    const int32_t rc = m.setConfigCore(*property, id);
    if (rc != KSDP_E_OK) {
        // A failure also drops indexFlag and falls back to ATTACHED.
        m.indexFlag = 0;
        m.state = KSDP_STATE_ATTACHED;
        return rc;
    }
    m.state = KSDP_STATE_RUNNING;
    m.wake(KSDP_WAKE_SETUP);
    return KSDP_E_OK;
}

int32_t ksdp2_clear(int32_t id)
{
    MainLock lock;
    // No state or id check here; clearConfigCore alone judges the id.
    return ksdp_manage().clearConfigCore(id);
}

namespace {

int32_t byId(int32_t id)
{
    if (id < 0)
        return KSDP_E_PAR;
    // The id forms work only while the last configuration was not index-form.
    if (ksdp_manage().indexFlag)
        return KSDP_E_STATE;
    return KSDP_E_OK;
}

} // namespace

int32_t ksdp2_changeStatus(int32_t id, uint32_t status)
{
    MainLock lock;
    const int32_t rc = byId(id);
    return rc != KSDP_E_OK ? rc : ksdp_manage().changeStatusCore(id, status);
}

int32_t ksdp2_getStatus(int32_t id)
{
    MainLock lock;
    const int32_t rc = byId(id);
    return rc != KSDP_E_OK ? rc : ksdp_manage().getStatusCore(id);
}

int32_t ksdp2_changeTime(int32_t id, uint32_t intervalMs, uint32_t limitS)
{
    MainLock lock;
    const int32_t rc = byId(id);
    return rc != KSDP_E_OK ? rc : ksdp_manage().changeTimeCore(id, intervalMs, limitS);
}
