// The discovery module record: state, pools, services, hosts and subscribers.
// One static instance. Guarded by "KSDPMAIN": the entry points hold it for
// their whole run, each pass of the task while it works.
#pragma once

#include "KsdpCallbackDataSet.h"
#include "KsdpComm.h"
#include "KsdpList.h"
#include "KsdpLocalHost.h"
#include "KsdpNetwork.h"
#include "KsdpObserver.h"
#include "KsdpService.h"
#include "ksdp_types.h"

#include <cstdint>

typedef KsdpList<KsdpLocalHost> KsdpHostSet;

constexpr uint8_t KSDP_STATE_NONE = 0;
constexpr uint8_t KSDP_STATE_INITIALISED = 1;
constexpr uint8_t KSDP_STATE_ATTACHED = 2;
constexpr uint8_t KSDP_STATE_CONFIGURING = 3;
constexpr uint8_t KSDP_STATE_CLEARED = 4;
constexpr uint8_t KSDP_STATE_RUNNING = 5;

constexpr uint32_t KSDP_NETWORK_COUNT = 2;
constexpr uint32_t KSDP_SERVICE_COUNT = 4;
// Room for a crowded network: every unit answering discovery holds one record until it expires.
constexpr uint32_t KSDP_HOST_COUNT = 96;
constexpr uint32_t KSDP_OBSERVER_COUNT = 5;
constexpr uint32_t KSDP_COMM_COUNT = 2;
static_assert(KSDP_TX_QUEUE_CAPACITY == KSDP_SERVICE_COUNT + KSDP_HOST_COUNT, "one request of each owner");

struct T_KSDP_MANAGE
{
    uint8_t state;
    uint16_t taskId;
    KSDP_WAKE_FUNC wake;
    KSDP_LOCK_FUNC lockFunc;
    KSDP_LOCK_FUNC unlockFunc;
    uint16_t mainSem;
    uint16_t sockSem;
    uint8_t indexFlag;
    netc_endpoint rxSender;
    uint8_t rxFlags;
    _KSDP_HOST_INFO rxHost;
    KsdpNetwork networks[KSDP_NETWORK_COUNT];
    KsdpList<KsdpNetwork> networksFree, networksUsed;
    int32_t idTable[KSDP_SERVICE_COUNT];
    KsdpService services[KSDP_SERVICE_COUNT];
    KsdpList<KsdpService> servicesFree;
    KsdpLocalHost hosts[KSDP_HOST_COUNT];
    KsdpHostSet hostsFree, hostsActive;
    KsdpObserver observers[KSDP_OBSERVER_COUNT];
    KsdpList<KsdpObserver> observersFree, subscribers;
    KsdpComm comms[KSDP_COMM_COUNT];
    KsdpList<KsdpComm> commsFree, commsUsed;
    KsdpCallbackDataSet callbackSet;
    KsdpCallbackPair callbackPairs[KSDP_COMM_COUNT];

    // Module life (on the task or in ksdp_startup / ksdp_cleanup).
    int32_t initialize(KSDP_LOCK_FUNC lockFn, KSDP_LOCK_FUNC unlockFn, uint16_t mainId, uint16_t sockId);
    void finalize();
    // The task attaches: keeps its id and wake function; state 2.
    int32_t setup(const _T_KSDP_LOCAL_SETUP& local, uint16_t task);

    void lockMain();
    void unlockMain();

    // Configuration (caller holds "KSDPMAIN").
    int32_t setConfigCore(const _T_KSDP_NETWORK_SETUP_PROPERTY& property, int32_t* id);
    int32_t clearConfigCore(int32_t id);
    int32_t subscribeTask(uint16_t task, KSDP_HOST_CALLBACK callback);
    int32_t changeTimeCore(int32_t id, uint32_t interval, uint32_t limit);
    int32_t changeStatusCore(int32_t id, uint32_t status);
    int32_t getStatusCore(int32_t id);
    KsdpService* findService(int32_t id);
    uint32_t aliveHostCount() const;

    // Passes of the task (each takes "KSDPMAIN" itself).
    void runSetup(uint8_t& interval);
    void runInterval(uint8_t& receive, uint8_t& send, uint8_t& notify);
    void runSocketCallback(uint8_t& receive, uint8_t& send);
    int32_t runReceive(uint8_t& more, uint8_t& send, uint8_t& notify);
    int32_t runSend(uint8_t& more);
    void notifyUpdateHostInfo();

    // Socket-layer callback (on "VSOCK").
    static int32_t funcSocketCallback(int32_t sockId, netc_sock_cb_prm* prm);

private:
    void receiveOne(KsdpNetwork& network, uint8_t& send, uint8_t& notify);
    void releaseNetwork(KsdpNetwork* network);
};

T_KSDP_MANAGE& ksdp_manage();
