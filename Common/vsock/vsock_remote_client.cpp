// Remote client module: start, restart and end of the client, its locks, and
// the request-and-wait pattern shared by the socket operations.
#include "vsock_remote_client.h"

#include <cstring>
#include <mutex>

#include "vsock_remote_cmd.h"
#include "vsock_remote_internal.h"
#include "vsock_remote_manage.h"

namespace {

// Command manager shared by every request; start initializes it, a restart reinitializes it and
// the end clears its initialised flag.
VSOCK_REMOTE_MANAGE g_manager;
// Read and written under the VSRCIF semaphore whenever that semaphore exists.
std::atomic<int32_t> g_state{VSOCK_REMOTE_STOPPED};
std::atomic<uint16_t> g_moduleSem{0}; // "VSRCIF"
std::atomic<uint16_t> g_lockSem[VSOCK_LOCK_COUNT] = {}; // "VSRCINT", index = manager lock index
// Serializes creation and deletion of g_moduleSem.
std::mutex g_moduleSemCreate;
std::mutex g_startLock; // one start, restart or end at a time

// Lock callback given to the command manager: index picks a VSRCINT semaphore, nonzero take waits
// and zero signals; a semaphore not yet made or already deleted gives VSOCK_ERR_PARAM.
int32_t managerLock(uint16_t index, uint16_t take)
{
    if (index >= VSOCK_LOCK_COUNT)
        return VSOCK_ERR_PARAM;
    const uint16_t sem = g_lockSem[index].load();
    if (sem == 0)
        return VSOCK_ERR_PARAM;
    return take ? oswrap_WaiSem(sem) : oswrap_SigSem(sem);
}

// With no module semaphore the state reads as STOPPED, which lets the first start proceed.
int32_t readState()
{
    const uint16_t sem = g_moduleSem.load();
    if (sem == 0)
        return VSOCK_REMOTE_STOPPED;
    oswrap_WaiSem(sem);
    const int32_t state = g_state.load();
    oswrap_SigSem(sem);
    return state;
}

// Writes even when the semaphore is missing, as the end does after deleting it.
void writeState(int32_t state)
{
    const uint16_t sem = g_moduleSem.load();
    if (sem != 0)
        oswrap_WaiSem(sem);
    g_state.store(state);
    if (sem != 0)
        oswrap_SigSem(sem);
}

// Double-checked under g_moduleSemCreate; on failure the negative oswrap code is returned and 0
// stays, so a later start retries.
int32_t createModuleSem()
{
    std::lock_guard<std::mutex> guard(g_moduleSemCreate);
    if (g_moduleSem.load() != 0)
        return VSOCK_OK;
    const T_OSW_SEM_DEF def = {0, 0, 1, "VSRCIF"};
    uint16_t id = 0;
    const OSW_ER rc = oswrap_AcreSem(&id, &def);
    if (rc < 0)
        return rc;
    g_moduleSem.store(id);
    return VSOCK_OK;
}

// The six lock semaphores are made by the first start and kept: a start
// that fails is retried on the same locks, so no semaphore is left behind.
int32_t createLockSems()
{
    const T_OSW_SEM_DEF def = {0, 0, 1, "VSRCINT"};
    for (auto& slot : g_lockSem) {
        if (slot.load() != 0)
            continue;
        uint16_t id = 0;
        const OSW_ER rc = oswrap_AcreSem(&id, &def);
        if (rc < 0)
            return rc;
        slot.store(id);
    }
    return VSOCK_OK;
}

// Command 0 (module start) and its answer.
int32_t sendStart()
{
    VSOCK_REMOTE_WAIT wait;
    // Command 0 with a wait record, so vsock_remoteClientSend waits for the answer.
    VSOCK_CMD_DATA* b = vsock_remoteClientTakeBuffer(0, &wait);
    if (b == nullptr)
        return VSOCK_ERR_RESOURCE;
    return vsock_remoteClientSend(b, &wait);
}

// The module semaphore is made before g_startLock is taken; a start in any state but STOPPED
// returns VSOCK_OK without sending.
int32_t start(const VSOCK_REMOTE_LINK* link)
{
    int32_t rc = createModuleSem();
    if (rc < 0)
        return rc;
    std::lock_guard<std::mutex> guard(g_startLock);
    if (readState() != VSOCK_REMOTE_STOPPED)
        return VSOCK_OK;

    const VSOCK_CATEGORY* table = nullptr;
    uint16_t count = 0;
    vsock_remoteClientGetCatTable(0, &table, &count);
    if ((rc = createLockSems()) < 0 || (rc = vsock_remoteClientSocketLockCreate()) < 0)
        return rc;
    vsock_sock_manage* record = nullptr;
    vsock_remoteClientGetSocketManage(&record);
    // The socket record is emptied on each start, after its socket lock exists.
    vsock_sockManageInitialize(record);

    VSOCK_REMOTE_INIT init = {};
    init.lock = managerLock;
    // vsock_remoteClientInitModule passes no link, so read and write are null then.
    init.read = link != nullptr ? link->read : nullptr;
    init.write = link != nullptr ? link->write : nullptr;
    init.sendNotify = vsock_remoteClientTaskSetTxRequest;
    init.context = record;
    init.categories = table;
    init.categoryCount = count;
    vsock_remoteManageInitialize(&g_manager, &init);

    // Only an answered start makes the module READY; otherwise the state stays STOPPED, and the
    // next start runs again on the locks createLockSems kept.
    rc = sendStart();
    if (rc >= 0)
        writeState(VSOCK_REMOTE_READY);
    return rc;
}

// Polls the done flag, pausing with oswrap_WaiTsk(10) between checks, until it is set or
// VSOCK_REMOTE_WAIT_MS (10000 ms) pass.
void waitDone(VSOCK_REMOTE_WAIT* wait, VSOCK_CMD_DATA* b, int32_t* rc)
{
    T_OSW_TIMER timer;
    oswrap_svcInitTimerMs(&timer);
    oswrap_svcStartOneshotTimerMs(&timer, VSOCK_REMOTE_WAIT_MS);
    // An acquire load, so the result read after done is not read ahead of it.
    while (!wait->done.load(std::memory_order_acquire)) {
        if (oswrap_svcCheckOneshotTimerMs(&timer) == OSW_R_EXPIRED) {
            // On timeout the request is withdrawn, and done is checked once more so an answer that
            // got in first still gives its result.
            vsock_remoteManageWithdrawRequest(&g_manager, b, &wait->done);
            if (wait->done.load(std::memory_order_acquire))
                break; // answered just before the withdrawal
            *rc = VSOCK_ERR_TIMEOUT;
            return;
        }
        oswrap_WaiTsk(10);
    }
    *rc = wait->result;
}

} // namespace

VSOCK_REMOTE_MANAGE* vsock_remoteClientManager(void)
{
    return &g_manager;
}

int32_t vsock_remoteClientCheckReady(void)
{
    return readState() == VSOCK_REMOTE_READY ? VSOCK_OK : VSOCK_ERR_STATE;
}

// index is the command number (0 start, 1 end here); a wait record routes the answer's done flag
// and result into it.
VSOCK_CMD_DATA* vsock_remoteClientTakeBuffer(uint32_t index, VSOCK_REMOTE_WAIT* wait)
{
    return vsock_getTxCmdData(&g_manager, index, wait != nullptr ? &wait->done : nullptr,
                              wait != nullptr ? &wait->result : nullptr);
}

VSOCK_REMOTE_REQ_ARGS* vsock_remoteClientArgs(VSOCK_CMD_DATA* buffer)
{
    return reinterpret_cast<VSOCK_REMOTE_REQ_ARGS*>(vsock_getParamUnion(buffer));
}

// On a failed hand-over the buffer is released here; without a wait record the hand-over status
// returns at once.
int32_t vsock_remoteClientSend(VSOCK_CMD_DATA* buffer, VSOCK_REMOTE_WAIT* wait)
{
    int32_t rc = vsock_remoteManageSetTxCmdData(&g_manager, buffer);
    if (rc < 0) {
        vsock_remoteClientDiscard(buffer);
        return rc;
    }
    if (wait == nullptr)
        return rc;
    return vsock_remoteClientWait(buffer, wait);
}

int32_t vsock_remoteClientWait(VSOCK_CMD_DATA* buffer, VSOCK_REMOTE_WAIT* wait)
{
    int32_t rc = VSOCK_OK;
    waitDone(wait, buffer, &rc);
    return rc;
}

void vsock_remoteClientDiscard(VSOCK_CMD_DATA* buffer)
{
    vsock_remoteManageReleaseTxCmdData(&g_manager, buffer);
}

int32_t vsock_remoteClientInitModule(void)
{
    return start(nullptr);
}

int32_t vsock_remoteClientInitModule2(const VSOCK_REMOTE_LINK* link)
{
    if (link == nullptr)
        return VSOCK_ERR_PARAM;
    return start(link);
}

// Only READY or RESTART_FAILED restart; STOPPED and RESTARTING return VSOCK_OK untouched.
int32_t vsock_remoteClientReinitModule(void)
{
    std::lock_guard<std::mutex> guard(g_startLock);
    const int32_t state = readState();
    if (state != VSOCK_REMOTE_READY && state != VSOCK_REMOTE_RESTART_FAILED)
        return VSOCK_OK;
    // RESTARTING holds while the manager is reset and the start command is sent again.
    writeState(VSOCK_REMOTE_RESTARTING);
    vsock_remoteManageReinitialize(&g_manager);
    const int32_t rc = sendStart();
    // A failed resend leaves RESTART_FAILED: another restart is allowed, but
    // vsock_remoteClientCheckReady fails.
    writeState(rc >= 0 ? VSOCK_REMOTE_READY : VSOCK_REMOTE_RESTART_FAILED);
    return rc;
}

void vsock_remoteClientEndModule(void)
{
    std::lock_guard<std::mutex> guard(g_startLock);
    // Command 1 goes out only when READY, and the teardown below runs whatever it returns.
    if (readState() == VSOCK_REMOTE_READY) {
        VSOCK_REMOTE_WAIT wait;
        VSOCK_CMD_DATA* b = vsock_remoteClientTakeBuffer(1, &wait);
        if (b != nullptr)
            vsock_remoteClientSend(b, &wait);
    }
    // The end undoes the start, a failed one included: the next start empties
    // the socket record and makes its semaphores anew (the task layer may have
    // been restarted meanwhile).
    writeState(VSOCK_REMOTE_STOPPED);
    vsock_sock_manage* record = nullptr;
    vsock_remoteClientGetSocketManage(&record);
    record->initialized = 0;
    g_manager.initialised.store(0); // the next start sets the link and empties the pools
    vsock_remoteClientSocketLockDelete();
    // The VSRCINT semaphores are deleted only here, unlike a failed start that keeps them.
    for (auto& slot : g_lockSem) {
        const uint16_t sem = slot.exchange(0);
        if (sem != 0)
            oswrap_DelSem(sem);
    }
    // The module semaphore goes last; once it is gone readState reports STOPPED from the missing
    // id.
    std::lock_guard<std::mutex> semGuard(g_moduleSemCreate);
    const uint16_t sem = g_moduleSem.exchange(0);
    if (sem != 0)
        oswrap_DelSem(sem);
}

// Accepts the callback without storing it.
int32_t vsock_remoteClientSetStateCallback(void*)
{
    return VSOCK_OK;
}

int32_t vsock_remoteClientGetModuleState(void)
{
    return readState();
}

int32_t vsock_remoteClientGetRemoteManage(int32_t index, VSOCK_REMOTE_MANAGE** manager)
{
    // Only manager index 0 exists.
    if (index != 0 || manager == nullptr)
        return VSOCK_ERR_PARAM;
    *manager = &g_manager;
    return VSOCK_OK;
}
