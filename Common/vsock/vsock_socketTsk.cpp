/*
 * Runs one background task that sets up the host socket layer and then repeats a round until asked
 * to stop. Each round builds the poll set from its manager's elements under the manager lock,
 * waits without the lock, and then hands each event to the slot's owning element under the lock.
 * Startup, terminate and the two status queries reach the task only through the atomic flags
 * below.
 */
#include "vsock_socketTsk.h"

#include "vsock_sockManage.h"
#include "vsock_wrap.h"
#include "vsock_wrappedSocket.h"

#include "oswrap.h"

#include <atomic>

namespace {

// g_failed is stored before g_ready on the failure path, so a caller that sees ready can then read
// failed to learn the outcome.
std::atomic<int32_t> g_ready{0};
std::atomic<int32_t> g_failed{0};
std::atomic<int32_t> g_stop{0};
std::atomic<vsock_task_end_callback> g_endCallback{nullptr};

bool any(const vsock_event& ev)
{
    return ev.readable || ev.writable || ev.exceptional;
}

// One round's poll set: every slot whose owner element waits for something.
void buildPollSet(vsock_sock_manage* manager)
{
    int32_t flag = 0;
    vsock_socketApiWrapperResetWaitEvent(&flag);
    for (int32_t slot = 0; slot < VSOCK_WRAP_SLOT_COUNT; ++slot) {
        vsock_sock_manage* owner = nullptr;
        int32_t index = -1;
        vsock_wrapGetOwnerSocketInfo(slot, &owner, &index);
        // Only slots owned by this manager take part.
        if (owner != manager || index < 0)
            continue;
        vsock_event ev{};
        const vsock_sock_elem* e = vsock_sockManageGetSocket(owner, index);
        if (e != nullptr && e->hostSlot == slot && vsock_socketGetWaitEvent(e, &ev) == VSOCK_OK && any(ev))
            vsock_socketApiWrapperAddWaitEvent(slot, &ev);
    }
}

void dispatchEvents(vsock_sock_manage* manager)
{
    for (int32_t slot = 0; slot < VSOCK_WRAP_SLOT_COUNT; ++slot) {
        vsock_event ev{};
        vsock_socketApiWrapperGetEvent(slot, &ev);
        if (!any(ev))
            continue;
        vsock_sock_manage* owner = nullptr;
        int32_t index = -1;
        // Ownership is looked up again after the wait, since a slot may have been released or
        // reassigned meanwhile.
        vsock_wrapGetOwnerSocketInfo(slot, &owner, &index);
        if (owner == manager && index >= 0)
            vsock_socketManageSocketProcessLocked(owner, index, &ev);
    }
}

int socketTask(intptr_t)
{
    vsock_sock_manage* manager = nullptr;
    if (vsock_wrappedSocketGetSocketManage(&manager) != VSOCK_OK || vsock_wrap_startup() != VSOCK_OK) {
        g_failed.store(1);
        g_ready.store(1);
        return oswrap_ExtTsk();
    }
    g_ready.store(1);
    while (g_stop.load() == 0) {
        // The poll set and the element states are read under the manager
        // lock; only the wait itself runs without it. Requests recorded while
        // the task waits wake it through the wake socket.
        vsock_sockManageLock(manager, 0, 1);
        buildPollSet(manager);
        vsock_sockManageLock(manager, 0, 0);
        // A failed wait starts a new round, which checks the stop flag again and rebuilds the poll
        // set.
        if (vsock_socketApiWrapperWaitEvent(-1) != VSOCK_OK)
            continue;
        vsock_sockManageLock(manager, 0, 1);
        dispatchEvents(manager);
        vsock_sockManageLock(manager, 0, 0);
    }
    vsock_task_end_callback callback = g_endCallback.load();
    if (callback != nullptr)
        callback();
    vsock_wrap_cleanup();
    return oswrap_ExtTsk();
}

const T_OSW_TASK_DEF kTaskDef = {0, 0, socketTask, 12, 4096, nullptr, "VSOCK"};

} // namespace

int32_t vsock_socketTsk_startup(void)
{
    // A layer started again after a stop gets a fresh task.
    g_ready.store(0);
    g_failed.store(0);
    g_stop.store(0);
    g_endCallback.store(nullptr);
    uint16_t id = 0;
    if (oswrap_AcreTsk(&id, &kTaskDef) != OSW_E_OK)
        return VSOCK_ERR_FAIL;
    OSW_ER rc = oswrap_StaTsk(id, 0);
    if (rc != OSW_E_OK) {
        // A task that was created but could not be started is deleted.
        oswrap_DelTsk(id);
        return VSOCK_ERR_FAIL;
    }
    return rc;
}

int32_t vsock_socketTsk_IsReady(void)
{
    return g_ready.load();
}

int32_t vsock_socketTsk_Failed(void)
{
    return g_failed.load();
}

int32_t vsock_socketTsk_terminate(vsock_task_end_callback endCallback)
{
    // The callback is stored before the stop flag, so the task sees it once it sees the stop. The
    // wake event ends a wait in progress, and the call returns without waiting for the task to
    // end.
    g_endCallback.store(endCallback);
    g_stop.store(1);
    vsock_socketApiWrapperSetEvent();
    return VSOCK_OK;
}
