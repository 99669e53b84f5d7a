// Feeds arbitrary link bytes to the remote client's receive path: frame
// cutting, escape decoding, the packet check, answer matching against one
// waiting request of every command (sequence numbers 0..26) and the client's
// handlers, including the server's arrived-datagram request.
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "vsock_remote_client.h"
#include "vsock_remote_cmd.h"
#include "vsock_remote_internal.h"
#include "vsock_remote_manage.h"

namespace {

std::array<std::mutex, VSOCK_LOCK_COUNT> g_locks;
const uint8_t* g_data = nullptr;
size_t g_left = 0;
VSOCK_REMOTE_MANAGE g_manager;

int32_t lockFn(uint16_t index, uint16_t take)
{
    if (index >= VSOCK_LOCK_COUNT)
        return VSOCK_ERR_PARAM;
    if (take)
        g_locks[index].lock();
    else
        g_locks[index].unlock();
    return 0;
}

int32_t readFn(int32_t, uint8_t* buffer, uint32_t room, uint32_t* received)
{
    const size_t n = g_left < room ? g_left : room;
    std::memcpy(buffer, g_data, n);
    g_data += n;
    g_left -= n;
    *received = static_cast<uint32_t>(n);
    return 0;
}

int32_t writeFn(int32_t, const uint8_t*, uint32_t count, uint32_t* written)
{
    *written = count;
    return 0;
}

int32_t callback(int32_t, netc_sock_cb_prm*)
{
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bare parser on the input as one decoded packet.
    VSOCK_PARAM_VIEW views[VSOCK_PKT_MAX_PARAMS];
    uint32_t count = 0;
    if (vsock_cmd_parsePacket(data, static_cast<uint32_t>(size), views, &count) == 0) {
        for (uint32_t i = 0; i < count; ++i)
            vsock_cmd_viewInt(&views[i], nullptr);
    }

    vsock_sock_manage* record = nullptr;
    vsock_remoteClientGetSocketManage(&record);
    record->initialized = 0;
    vsock_sockManageInitialize(record);
    // Socket 0: an active UDP socket known to the server as id 0.
    int32_t id = -1;
    vsock_sockManageGetFree(record, &id);
    netc_sock_create req{};
    req.local.family = NETC_FAMILY_IPV4;
    netc_sock_opt opt{NETC_SOCK_OPT_CALLBACK, 0, callback};
    vsock_sock_setConfig(vsock_sockManageGetSocket(record, id), &req, &opt);
    vsock_sock_create(record, id, 0);

    if (!g_manager.initialised.load()) {
        VSOCK_REMOTE_INIT init{};
        init.lock = lockFn;
        init.read = readFn;
        init.write = writeFn;
        init.context = record;
        vsock_remoteClientGetCatTable(0, &init.categories, &init.categoryCount);
        vsock_remoteManageInitialize(&g_manager, &init);
    }
    vsock_remoteManageReinitialize(&g_manager);
    g_manager.seq = 0;
    static uint8_t sink[64];
    for (uint32_t index = 0; index < VSOCK_CMDIDX_COUNT; ++index) {
        VSOCK_CMD_DATA* b = vsock_getTxCmdData(&g_manager, index, nullptr, nullptr);
        auto* args = static_cast<VSOCK_REMOTE_REQ_ARGS*>(vsock_getParamUnion(b));
        args->socketId = 0;
        args->generation = vsock_remoteClientSocketGeneration(0);
        args->u.call.out = sink; // output and receive buffer
        args->u.call.value = sizeof sink; // requested size
        vsock_remoteManageSetTxCmdData(&g_manager, b);
    }
    uint32_t wait = 0, blocked = 0, more = 0;
    vsock_remoteManageProcessTx(&g_manager, 0, &wait, &blocked);

    g_data = data;
    g_left = size;
    for (int pass = 0; pass < 64 && (g_left > 0 || more); ++pass) {
        vsock_remoteManageProcessRx(&g_manager, 1, &more);
        vsock_remoteManageProcessTx(&g_manager, 0, &wait, &blocked);
    }
    return 0;
}
