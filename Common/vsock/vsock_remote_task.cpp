// Client task "VSRCMAIN": runs the remote manager's receive and send passes
// when link bytes can be read, when a frame waits to be sent, and every
// 10 ms while anything is pending.
#include <atomic>

#include "vsock_remote_client.h"
#include "vsock_remote_manage.h"

namespace {

std::atomic<bool> g_started{false};
std::atomic<uint16_t> g_taskId{0};
std::atomic<void*> g_stateCallback{nullptr};

int vsock_remoteClientTaskMain(intptr_t)
{
    uint32_t bits = 0;
    OSW_ER rc = oswrap_VtwaiTfl(&bits, VSOCK_REMOTE_TFL_MASK, OSW_TMO_FEVR);
    while (rc != OSW_E_TERMINATE) {
        if (rc < 0)
            bits = 0; // time limit: nothing to read
        uint32_t busy = 0;
        VSOCK_REMOTE_MANAGE* m = nullptr;
        for (int32_t i = 0; vsock_remoteClientGetRemoteManage(i, &m) == VSOCK_OK; ++i) {
            uint32_t more = 0;
            uint32_t waitPending = 0;
            uint32_t writeBlocked = 0;
            vsock_remoteManageProcessRx(m, (bits & VSOCK_REMOTE_TFL_RX_READY) ? 1u : 0u, &more);
            vsock_remoteManageProcessTx(m, 0, &waitPending, &writeBlocked);
            busy |= more | waitPending | writeBlocked;
        }
        bits = 0;
        rc = oswrap_VtwaiTfl(&bits, VSOCK_REMOTE_TFL_MASK, busy ? 10 : OSW_TMO_FEVR);
    }
    // Ended: a later start may run the task again.
    g_taskId.store(0);
    g_started.store(false);
    return oswrap_ExtTsk();
}

const T_OSW_TASK_DEF kTaskDef = {0, 0, vsock_remoteClientTaskMain, 0, 0, nullptr, "VSRCMAIN"};

} // namespace

int32_t vsock_remoteClientTaskStartup(void)
{
    // One task at a time; once it has ended, a new start runs it again.
    if (g_started.exchange(true))
        return VSOCK_ERR_STATE;
    uint16_t id = 0;
    if (oswrap_AcreTsk(&id, &kTaskDef) < 0) {
        g_started.store(false);
        return VSOCK_ERR_FAIL;
    }
    if (oswrap_StaTsk(id, 0) < 0) {
        oswrap_DelTsk(id);
        g_started.store(false);
        return VSOCK_ERR_FAIL;
    }
    g_taskId.store(id);
    return VSOCK_OK;
}

int32_t vsock_remoteClientTaskSetRxReady(void)
{
    return oswrap_VsetTfl(g_taskId.load(), VSOCK_REMOTE_TFL_RX_READY);
}

int32_t vsock_remoteClientTaskSetTxRequest(void)
{
    return oswrap_VsetTfl(g_taskId.load(), VSOCK_REMOTE_TFL_TX_REQUEST);
}

int32_t _module_setStateCallback(void* callback)
{
    g_stateCallback.store(callback);
    return VSOCK_OK;
}

void* _module_getStateCallback(void)
{
    return g_stateCallback.load();
}
