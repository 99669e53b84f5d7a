/*
 * Holds the single module record and its lifetime and configuration operations. Networks, comms,
 * services, hosts and observers are fixed arrays whose records move between free and used lists
 * built by buildPool. initialize builds those pools and the per-comm callback pairs. setup
 * attaches the task and gives the callback set the locks and the wake function. setConfigCore and
 * clearConfigCore claim and return networks, their comms and their services, while the time and
 * status changes work only in state KSDP_STATE_RUNNING.
 */
#include "T_KSDP_MANAGE.h"

#include "KsdpAddr.h"
#include "ksdp_status.h"

#include <cstring>

namespace {

// Value-initialised, with every id set to -1, so all records read as unused before initialize
// runs.
T_KSDP_MANAGE g_manage = [] {
    T_KSDP_MANAGE m{};
    for (KsdpService& s : m.services)
        s.id = -1;
    for (KsdpComm& c : m.comms)
        c.sockId = -1;
    for (int32_t& id : m.idTable)
        id = -1;
    return m;
}();

// Fails when either list cannot take its capacity. The free list gets every record of the array,
// and the used list starts with room for usedCapacity.
template <typename T, uint32_t N>
bool buildPool(T (&records)[N], KsdpList<T>& available, KsdpList<T>* used, uint32_t usedCapacity)
{
    if (!available.initialize(N) || (used != nullptr && !used->initialize(usedCapacity)))
        return false;
    for (T& r : records)
        available.append(&r);
    return true;
}

} // namespace

T_KSDP_MANAGE& ksdp_manage()
{
    return g_manage;
}

void T_KSDP_MANAGE::lockMain()
{
    // Locking happens only when both functions were given; with either missing, the module runs
    // unlocked.
    if (lockFunc != nullptr && unlockFunc != nullptr)
        lockFunc(mainSem);
}

void T_KSDP_MANAGE::unlockMain()
{
    if (lockFunc != nullptr && unlockFunc != nullptr)
        unlockFunc(mainSem);
}

int32_t T_KSDP_MANAGE::initialize(KSDP_LOCK_FUNC lockFn, KSDP_LOCK_FUNC unlockFn, uint16_t mainId,
                                  uint16_t sockId)
{
    taskId = 0;
    wake = nullptr;
    lockFunc = lockFn;
    unlockFunc = unlockFn;
    mainSem = mainId;
    sockSem = sockId;
    indexFlag = 0;
    std::memset(&rxSender, 0, sizeof(rxSender));
    rxFlags = 0;
    std::memset(&rxHost, 0, sizeof(rxHost));
    for (int32_t& id : idTable)
        id = -1;
    // Each step runs even after an earlier one failed, because the call stands left of "&& ok". A
    // single failure then leads to finalize and KSDP_E_NORES.
    bool ok = buildPool(networks, networksFree, &networksUsed, KSDP_NETWORK_COUNT);
    for (KsdpNetwork& n : networks) {
        std::memset(&n.interfaceAddr, 0, sizeof(n.interfaceAddr));
        n.port = 0;
        n.comm = nullptr;
        ok = n.services.initialize(KSDP_SERVICES_PER_NETWORK) && ok;
    }
    ok = buildPool(services, servicesFree, static_cast<KsdpList<KsdpService>*>(nullptr), 0) && ok;
    for (uint32_t i = 0; i < KSDP_SERVICE_COUNT; ++i) {
        // The zeroing comes after the pool holds pointers to these records, which stay valid. Each
        // service's id is its array index.
        std::memset(&services[i], 0, sizeof(KsdpService));
        services[i].id = static_cast<int32_t>(i);
    }
    ok = buildPool(hosts, hostsFree, &hostsActive, KSDP_HOST_COUNT) && ok;
    for (KsdpLocalHost& h : hosts)
        h.initialize();
    ok = buildPool(observers, observersFree, &subscribers, KSDP_OBSERVER_COUNT) && ok;
    for (KsdpObserver& o : observers)
        o = KsdpObserver{0, nullptr};
    ok = buildPool(comms, commsFree, &commsUsed, KSDP_COMM_COUNT) && ok;
    // For now the set has no lock and no wake function; setup supplies them.
    callbackSet.initialize(nullptr, nullptr, 0, nullptr, callbackPairs, KSDP_COMM_COUNT);
    for (uint16_t i = 0; i < KSDP_COMM_COUNT; ++i) {
        ok = comms[i].initialize(i, KSDP_TX_QUEUE_CAPACITY) && ok;
        comms[i].connectCallbackPair(&callbackPairs[i]);
    }
    if (!ok) {
        finalize();
        return KSDP_E_NORES;
    }
    state = KSDP_STATE_INITIALISED;
    return KSDP_E_OK;
}

void T_KSDP_MANAGE::finalize()
{
    for (KsdpComm& c : comms)
        c.finalize(&callbackSet);
    networksFree.finalize();
    networksUsed.finalize();
    for (KsdpNetwork& n : networks)
        n.services.finalize();
    servicesFree.finalize();
    hostsFree.finalize();
    hostsActive.finalize();
    observersFree.finalize();
    subscribers.finalize();
    commsFree.finalize();
    commsUsed.finalize();
    for (KsdpObserver& o : observers)
        o = KsdpObserver{0, nullptr};
    for (KsdpService& s : services) {
        oswrap_svcStopTimerMs(&s.timer);
        s.finalize();
    }
    callbackSet.initialize(nullptr, nullptr, 0, nullptr, callbackPairs, KSDP_COMM_COUNT);
}

int32_t T_KSDP_MANAGE::setup(const _T_KSDP_LOCAL_SETUP& local, uint16_t task)
{
    // The semaphore word is split: the low 16 bits are the main semaphore and the high 16 bits the
    // socket one, e.g. 0x00020001 gives main 1 and socket 2. If initialization fails, the state
    // stays NONE and the call below returns KSDP_E_BUSY.
    if (state == KSDP_STATE_NONE)
        initialize(local.lock, local.unlock, static_cast<uint16_t>(local.semaphores & 0xFFFF),
                   static_cast<uint16_t>(local.semaphores >> 16));
    if (state != KSDP_STATE_INITIALISED)
        return KSDP_E_BUSY;
    taskId = task;
    wake = local.wake;
    // The set is rebuilt with the lock and wake function, so every comm is connected to its pair
    // again.
    callbackSet.initialize(lockFunc, unlockFunc, sockSem, wake, callbackPairs, KSDP_COMM_COUNT);
    for (uint32_t i = 0; i < KSDP_COMM_COUNT; ++i)
        comms[i].connectCallbackPair(&callbackPairs[i]);
    state = KSDP_STATE_ATTACHED;
    return KSDP_E_OK;
}

KsdpService* T_KSDP_MANAGE::findService(int32_t id)
{
    for (KsdpNetwork* n : networksUsed) {
        if (KsdpService* s = n->searchServiceById(id))
            return s;
    }
    return nullptr;
}

uint32_t T_KSDP_MANAGE::aliveHostCount() const
{
    uint32_t n = 0;
    for (KsdpLocalHost* h : hostsActive)
        n += h->IsEnable() ? 1 : 0;
    return n;
}

int32_t T_KSDP_MANAGE::setConfigCore(const _T_KSDP_NETWORK_SETUP_PROPERTY& p, int32_t* id)
{
    *id = -1;
    // A payload larger than the record, or a zero interface address, is refused before any record
    // is claimed.
    if (p.payloadLength > KSDP_PAYLOAD_MAX || ksdp_addrIsZero(p.interfaceAddr))
        return KSDP_E_PAR;
    // Name and payload are copied from the caller's pointers.
    if ((p.nameLength > 0 && p.name == nullptr) || (p.payloadLength > 0 && p.payload == nullptr))
        return KSDP_E_PAR;
    // Any mode outside the range from answer to both falls back to answer.
    const uint8_t mode = (p.mode >= KSDP_MODE_ANSWER && p.mode <= KSDP_MODE_BOTH) ? p.mode : KSDP_MODE_ANSWER;
    KsdpNetwork* network = nullptr;
    // A network is keyed by interface address and port, so services on the same pair share one
    // socket.
    for (KsdpNetwork* n : networksUsed) {
        if (ksdp_addrEqual(n->interfaceAddr, p.interfaceAddr) && n->port == p.port) {
            network = n;
            break;
        }
    }
    bool newNetwork = false;
    if (network == nullptr) {
        // A new network needs one free comm and one free network record; neither is taken unless
        // both are available.
        if (commsFree.empty() || networksFree.empty())
            return KSDP_E_NORES;
        KsdpComm* comm = commsFree.takeHead();
        network = networksFree.takeHead();
        network->interfaceAddr = p.interfaceAddr;
        network->port = p.port;
        network->comm = comm;
        network->services.clear();
        commsUsed.append(comm);
        networksUsed.append(network);
        newNetwork = true;
    }
    KsdpService* first = nullptr;
    KsdpService* second = nullptr;
    int32_t rc = KSDP_E_OK;
    // A name is refused when two services already hold it, when one holds it in the same mode, or
    // when it is held in both mode. For example, answer "x" followed by search "x" is accepted,
    // and a third "x" is refused. Unnamed services never conflict.
    if (network->searchServiceByName(p.name, p.nameLength, &first, &second) == KSDP_E_OK &&
        (second != nullptr || first->mode == mode || first->mode == KSDP_MODE_BOTH))
        rc = KSDP_E_BUSY;
    else if ((mode & KSDP_MODE_SEARCH) != 0 && p.interval == 0)
        rc = KSDP_E_PAR;
    else if (servicesFree.empty())
        rc = KSDP_E_NORES;
    if (rc != KSDP_E_OK) {
        // A network created by this call is given back, so a failed call leaves no network without
        // services.
        if (newNetwork)
            releaseNetwork(network);
        return rc;
    }
    KsdpService* s = servicesFree.takeHead();
    network->services.append(s);
    _T_KSDP_NETWORK_SETUP_PROPERTY q = p;
    q.mode = mode;
    rc = s->applyProperty(q);
    // When the datagram cannot be built (e.g. KSDP_E_NORES for an oversized one), clearConfigCore
    // undoes the claim, which also releases a network left without services.
    if (rc != KSDP_E_OK) {
        clearConfigCore(s->id);
        return rc;
    }
    *id = s->id;
    return KSDP_E_OK;
}

void T_KSDP_MANAGE::releaseNetwork(KsdpNetwork* network)
{
    KsdpComm* comm = network->comm;
    if (comm != nullptr) {
        commsUsed.remove(comm);
        // The comm is reset before it returns to the free list, so the next network gets a fresh
        // socket state.
        comm->reset(&callbackSet);
        commsFree.append(comm);
    }
    networksUsed.remove(network);
    std::memset(&network->interfaceAddr, 0, sizeof(network->interfaceAddr));
    network->port = 0;
    network->comm = nullptr;
    network->services.clear();
    networksFree.append(network);
}

int32_t T_KSDP_MANAGE::clearConfigCore(int32_t id)
{
    for (KsdpNetwork* n : networksUsed) {
        KsdpService* s = n->searchServiceById(id);
        if (s == nullptr)
            continue;
        n->services.remove(s);
        // A queued query must not stay in the socket's queue once the
        // record is free.
        if (n->comm != nullptr && s->request.state == KSDP_TX_QUEUED &&
            n->comm->tx.queue.head() != &s->request && n->comm->tx.queue.remove(&s->request))
            s->request.state = KSDP_TX_IDLE;
        s->refresh();
        servicesFree.append(s);
        // Removing the last service also releases the network and its socket.
        if (n->services.empty())
            releaseNetwork(n);
        return KSDP_E_OK;
    }
    return KSDP_E_PAR;
}

int32_t T_KSDP_MANAGE::subscribeTask(uint16_t task, KSDP_HOST_CALLBACK callback)
{
    if (state == KSDP_STATE_NONE)
        return KSDP_E_NOINIT;
    // A task may subscribe only once; a second subscription gets KSDP_E_BUSY.
    for (KsdpObserver* o : subscribers) {
        if (o->taskId == task)
            return KSDP_E_BUSY;
    }
    if (observersFree.empty())
        return KSDP_E_NORES;
    KsdpObserver* o = observersFree.takeHead();
    o->taskId = task;
    o->callback = callback;
    subscribers.append(o);
    // The new subscriber hears at once about each host already known.
    for (KsdpLocalHost* h : hostsActive)
        h->initialCallback(callback);
    return KSDP_E_OK;
}

int32_t T_KSDP_MANAGE::changeTimeCore(int32_t id, uint32_t interval, uint32_t limit)
{
    // The interval must be 100 to 268435456 ms, and limit × 1000 must reach it. The product is
    // taken in 64 bits, so a large limit cannot wrap. For example, interval 5000 with limit 4
    // gives 4000 < 5000, so the call is refused. limit is used only in this check.
    if (id < 0 || interval < 100 || interval > 268435456u || static_cast<uint64_t>(limit) * 1000 < interval)
        return KSDP_E_PAR;
    if (state != KSDP_STATE_RUNNING)
        return KSDP_E_NOINIT;
    KsdpService* s = findService(id);
    if (s == nullptr)
        return KSDP_E_PAR;
    // An answer-only service accepts the call and ignores the interval.
    if (s->searches())
        s->interval = interval;
    return KSDP_E_OK;
}

int32_t T_KSDP_MANAGE::changeStatusCore(int32_t id, uint32_t status)
{
    // Only 0 and 1 are taken here, although setStatus accepts up to 15.
    if (id < 0 || status > 1)
        return KSDP_E_PAR;
    if (state != KSDP_STATE_RUNNING)
        return KSDP_E_NOINIT;
    KsdpService* s = findService(id);
    if (s == nullptr)
        return KSDP_E_PAR;
    // A service without a built datagram returns KSDP_E_OK with nothing changed.
    if (s->flagsPlace != 0)
        s->setStatus(static_cast<uint8_t>(status));
    return KSDP_E_OK;
}

int32_t T_KSDP_MANAGE::getStatusCore(int32_t id)
{
    if (id < 0)
        return KSDP_E_PAR;
    if (state != KSDP_STATE_RUNNING)
        return KSDP_E_NOINIT;
    KsdpService* s = findService(id);
    if (s == nullptr || s->flagsPlace == 0)
        return KSDP_E_PAR;
    return s->status;
}
