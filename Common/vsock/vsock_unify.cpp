/*
 * Routes each socket and interface call of this layer to one of two back ends, the host
 * wrapped-socket API or the remote client, through a fixed table that maps a layer socket id to a
 * back-end id in one of two columns. A socket is created on the host first and on the remote back
 * end when that fails. While a creation is in flight, events for back-end ids the table does not
 * know yet are held and replayed in order once the id is stored. Back-end callbacks enter through
 * one trampoline per column, which finds the entry, turns accepted connections into new entries
 * and calls the user's callback with the lock released. All shared state sits in one heap object
 * guarded by a semaphore that vsock_unifyInitModule creates and vsock_unifyEndModule deletes.
 */
#include "vsock_unify.h"

#include <atomic>
#include <bitset>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "klib_devicelog.h"
#include "oswrap.h"
#include "vsock_remote_client.h"
#include "vsock_wrappedSocket.h"

namespace {

// A creating entry has a back-end call in flight and no id stored yet, so it cannot match an
// event. A flushing entry has its id stored while held events are replayed, and events arriving
// for it are still held so that they queue behind the replayed ones.
enum : int32_t { ENTRY_FREE = 0, ENTRY_CREATING = 1, ENTRY_IN_USE = 2, ENTRY_FLUSHING = 3 };
// Selects which of an entry's two ids, hostId or remoteId, a back end's id is compared with; idOf
// does the mapping.
enum Column : int32_t { COLUMN_HOST = 0, COLUMN_REMOTE = 1 };

// Events that arrive for a back-end id the map does not know yet: the socket
// may be one being created (its id is not stored yet), or its held-back
// events are being delivered. They are held per back-end id, for the
// creations that were running when they arrived, and handed on in order once
// a creation stores that id. Events no creation claims are forgotten when
// those creations end.
using Creations = std::bitset<VSOCK_UNIFY_SOCKET_COUNT>;
struct HeldEvents
{
    int32_t column;
    int32_t backId;
    Creations creations; // entries whose creation may turn out to own the id
    // Arrival order: the front is delivered first, and the deque never grows past kHeldMax.
    std::deque<netc_sock_cb_prm> events;
};
// Held events of one back-end id; more are dropped (counted and logged).
constexpr size_t kHeldMax = 256;

// The single instance is g; every field is read and written only with g_lock taken.
struct State
{
    // Indexed by the layer socket id, which is the id users hold and the one passed to their
    // callbacks.
    VSOCK_UNIFY_SOCKET map[VSOCK_UNIFY_SOCKET_COUNT];
    int32_t creatingColumn[VSOCK_UNIFY_SOCKET_COUNT]; // back end being asked while creating
    // Indexed by the layer interface index; resetTables marks every entry as having no back end.
    VSOCK_UNIFY_IF ifs[VSOCK_UNIFY_IF_COUNT];
    // Holds at most one record per column and back-end id, because hold appends a record only when
    // heldFor finds none.
    std::vector<HeldEvents> held;
    uint32_t heldDropped; // events dropped because their holding was full
    // These flags record which back ends a start brought up, so the end stops only those; ready is
    // set only once both have started.
    uint8_t hostStarted;
    uint8_t remoteStarted;
    uint8_t ready;
};

// Guarded by "VSUNIF". Never destroyed: a back end's task may still call a
// trampoline while the program exits.
State& g = *new State();
// Zero means there is no semaphore, and lock and unlock then do nothing. The value is atomic
// because the end swaps it to zero while other threads may still read it.
std::atomic<uint16_t> g_sem{0};
// Serialises creating and deleting the semaphore, so two concurrent starts make only one.
std::mutex g_semCreate;

// "VSUNIF" as a lockable for std::lock_guard and std::unique_lock.
struct UnifySem
{
    // Before the semaphore exists, or after the end deletes it, taking the lock does nothing.
    void lock()
    {
        const uint16_t sem = g_sem.load();
        if (sem != 0)
            oswrap_WaiSem(sem);
    }
    void unlock()
    {
        const uint16_t sem = g_sem.load();
        if (sem != 0)
            oswrap_SigSem(sem);
    }
};
// Guard holds the lock for a whole scope; HeldGuard lets dispatch release it and take it again
// around user callbacks.
UnifySem g_lock;
using Guard = std::lock_guard<UnifySem>;
using HeldGuard = std::unique_lock<UnifySem>;

// Returns VSOCK_ERR_STATE until a start has brought up both back ends, and again after an end.
int32_t checkReady()
{
    Guard guard(g_lock);
    return g.ready != 0 ? VSOCK_OK : VSOCK_ERR_STATE;
}

// Only options that carry a callback flagged by NETC_SOCK_OPT_CALLBACK are accepted, because every
// socket needs a user callback for the trampolines to forward to.
bool validOption(const netc_sock_opt* option)
{
    return option != nullptr && (option->flags & NETC_SOCK_OPT_CALLBACK) != 0 && option->callback != nullptr;
}

// Returns a reference, so callers use it both to read an id and to store one.
int32_t& idOf(VSOCK_UNIFY_SOCKET& e, int32_t column)
{
    return column == COLUMN_HOST ? e.hostId : e.remoteId;
}

// An entry with -1 in both columns counts as not open in route and in vsock_unifySetSockOption.
void freeEntry(VSOCK_UNIFY_SOCKET& e)
{
    e.hostId = -1;
    e.remoteId = -1;
    e.callback = nullptr;
    e.state = ENTRY_FREE;
}

// With the lock: the entries creating a socket in that column.
Creations creatingIn(int32_t column)
{
    // Bit i is set when entry i is creating in that column. For example, with host creations
    // running on entries 3 and 7, bits 3 and 7 are set.
    Creations c;
    for (int32_t i = 0; i < VSOCK_UNIFY_SOCKET_COUNT; ++i)
        if (g.map[i].state == ENTRY_CREATING && g.creatingColumn[i] == column)
            c.set(static_cast<size_t>(i));
    return c;
}

// With the lock: the first entry in use whose id in that column is backId;
// *holding when its events are to be held (being delivered, or possibly a
// socket being created).
int32_t findEntry(int32_t column, int32_t backId, bool* holding)
{
    // Linear scan; creating entries are skipped, because their id is not stored until
    // completeCreation runs.
    for (int32_t i = 0; i < VSOCK_UNIFY_SOCKET_COUNT; ++i) {
        VSOCK_UNIFY_SOCKET& e = g.map[i];
        if ((e.state == ENTRY_IN_USE || e.state == ENTRY_FLUSHING) && idOf(e, column) == backId) {
            *holding = e.state == ENTRY_FLUSHING;
            return i;
        }
    }
    *holding = creatingIn(column).any();
    return -1;
}

// The returned pointer is valid only until g.held is next changed by push_back or swap.
HeldEvents* heldFor(int32_t column, int32_t backId)
{
    for (HeldEvents& h : g.held)
        if (h.column == column && h.backId == backId)
            return &h;
    return nullptr;
}

// With the lock: holds one event; false when it had to be dropped.
bool hold(int32_t column, int32_t backId, const netc_sock_cb_prm& prm)
{
    // push_back on the vector or the deque can throw bad_alloc, and that failure counts as a drop.
    try {
        HeldEvents* h = heldFor(column, backId);
        if (h == nullptr) {
            g.held.push_back(HeldEvents{column, backId, Creations(), {}});
            h = &g.held.back();
        }
        // Claims are merged on every event, so a creation that starts after the first held event
        // can still claim the id.
        h->creations |= creatingIn(column);
        // With 256 events already held, each further event is refused, but the claims above are
        // still updated.
        if (h->events.size() >= kHeldMax)
            return false;
        h->events.push_back(prm);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Returns the lowest free index, so freed ids are reused lowest first.
int32_t firstFree()
{
    for (int32_t i = 0; i < VSOCK_UNIFY_SOCKET_COUNT; ++i)
        if (g.map[i].state == ENTRY_FREE)
            return i;
    return -1;
}

// With the lock held on entry, released before the user callback runs:
// the accept step, then the user callback of entry index.
int32_t dispatchUnlocked(HeldGuard& held, int32_t index, int32_t column, netc_sock_cb_prm* prm)
{
    VSOCK_UNIFY_SOCKET& e = g.map[index];
    // The callback is read under the lock, so a concurrent vsock_unifySetSockOption cannot change
    // it midway through this delivery.
    const netc_sock_callback cb = e.callback;
    if (cb == nullptr) {
        held.unlock();
        return 0;
    }
    // On a successful accept, status carries the back-end id of the new connection. It becomes a
    // new entry in the same column that inherits the listener's callback. For example, host id 12
    // with entry 5 free gives entry 5 hostId 12, and the user sees status 5. With no free entry,
    // the user sees VSOCK_ERR_RESOURCE.
    if (prm->event == NETC_EVENT_ACCEPT && prm->status >= 0) {
        const int32_t n = firstFree();
        if (n < 0) {
            prm->status = VSOCK_ERR_RESOURCE;
        } else {
            freeEntry(g.map[n]);
            idOf(g.map[n], column) = prm->status;
            g.map[n].callback = cb;
            g.map[n].state = ENTRY_IN_USE;
            prm->status = n;
        }
    }
    // The lock is released on every return path, so the user callback can call functions of this
    // layer that take the same lock. completeCreation relies on this and takes the lock again
    // itself.
    held.unlock();
    return cb(index, prm);
}

int32_t trampoline(int32_t column, int32_t backId, netc_sock_cb_prm* prm)
{
    if (prm == nullptr)
        return 0;
    HeldGuard guard(g_lock);
    bool holding = false;
    const int32_t index = findEntry(column, backId, &holding);
    if (holding) {
        const bool held = hold(column, backId, *prm);
        // The counter rises only on drops; the log is written after unlocking.
        const uint32_t dropped = held ? 0 : ++g.heldDropped;
        guard.unlock();
        if (!held) {
            klib_cfg_devicelog_head(__FILE__, __LINE__);
            klib_cfg_devicelog_msg(
                "unify: event %d of back-end socket %d dropped, %d already held (%u dropped)\n",
                static_cast<int>(prm->event), static_cast<int>(backId), static_cast<int>(kHeldMax),
                static_cast<unsigned>(dropped));
        }
        return 0;
    }
    // No entry and no running creation: the event belongs to no socket of this layer and is
    // dropped.
    if (index < 0)
        return 0;
    return dispatchUnlocked(guard, index, column, prm);
}

// Handed to the host back end in place of the user's callback; the user's callback stays in the
// entry.
int32_t hostTrampoline(int32_t id, netc_sock_cb_prm* prm)
{
    return trampoline(COLUMN_HOST, id, prm);
}

int32_t remoteTrampoline(int32_t id, netc_sock_cb_prm* prm)
{
    return trampoline(COLUMN_REMOTE, id, prm);
}

// With the lock: the creation of entry index in that column has ended; held
// events that only it could have claimed are forgotten (they belong to no
// socket of this layer).
void creationEnded(int32_t index, int32_t column)
{
    // Removes this creation's bit from every record of the column. It keeps records that another
    // creation still claims, and all records of the other column. For example, a record for host
    // id 9 claimed only by entry 3 is discarded when entry 3's host creation ends.
    std::vector<HeldEvents> kept;
    for (HeldEvents& h : g.held) {
        if (h.column == column)
            h.creations.reset(static_cast<size_t>(index));
        if (h.column != column || h.creations.any())
            kept.push_back(std::move(h));
    }
    g.held.swap(kept);
}

// Stores the new back-end id and hands on, in order, the events that
// arrived for it before; then the entry is in use.
void completeCreation(int32_t index, int32_t column, int32_t backId)
{
    HeldGuard guard(g_lock);
    // Storing the id and marking the entry flushing under one lock hold means that, from here on,
    // findEntry finds the entry and holds any new event for it.
    idOf(g.map[index], column) = backId;
    g.map[index].state = ENTRY_FLUSHING;
    // Events arriving meanwhile are held for the id (the entry is flushing)
    // and delivered by this loop after the earlier ones.
    for (;;) {
        // The record is looked up afresh on each pass, because hold may grow g.held while the lock
        // is released and move the record.
        HeldEvents* h = heldFor(column, backId);
        if (h == nullptr || h->events.empty())
            break;
        netc_sock_cb_prm prm = h->events.front();
        h->events.pop_front();
        dispatchUnlocked(guard, index, column, &prm);
        // dispatchUnlocked returned with the lock released.
        guard.lock();
    }
    std::vector<HeldEvents> kept;
    for (HeldEvents& h : g.held)
        if (h.column != column || h.backId != backId)
            kept.push_back(std::move(h));
    g.held.swap(kept);
    // The entry goes into use only when the queue is empty with the lock held, so no event can
    // overtake a held one.
    g.map[index].state = ENTRY_IN_USE;
    // Also drops this creation's claims on other ids, which it turned out not to own.
    creationEnded(index, column);
}

// The entry's column and back-end id, or NOT_OPEN (PARAM for a bad id).
int32_t route(int32_t id, int32_t* column, int32_t* backId)
{
    // The id range is checked before locking. Entries written here carry an id in one column only,
    // so the host-first choice below does not have to pick between two ids.
    if (id < 0 || id >= VSOCK_UNIFY_SOCKET_COUNT)
        return VSOCK_ERR_PARAM;
    Guard guard(g_lock);
    const VSOCK_UNIFY_SOCKET& e = g.map[id];
    int32_t rc = VSOCK_OK;
    if ((e.state != ENTRY_IN_USE && e.state != ENTRY_FLUSHING) || (e.hostId < 0 && e.remoteId < 0)) {
        rc = VSOCK_ERR_NOT_OPEN;
    } else if (e.hostId >= 0) {
        *column = COLUMN_HOST;
        *backId = e.hostId;
    } else {
        *column = COLUMN_REMOTE;
        *backId = e.remoteId;
    }
    return rc;
}

// Readiness, then the entry's column and back-end id.
int32_t readyRoute(int32_t id, int32_t* column, int32_t* backId)
{
    const int32_t rc = checkReady();
    return rc != VSOCK_OK ? rc : route(id, column, backId);
}

// host and remote take the back-end id; the back end is called without the lock held.
template <typename Host, typename Remote> int32_t perSocket(int32_t id, Host host, Remote remote)
{
    int32_t column = 0;
    int32_t backId = -1;
    const int32_t rc = readyRoute(id, &column, &backId);
    if (rc != VSOCK_OK)
        return rc;
    return column == COLUMN_HOST ? host(backId) : remote(backId);
}

template <typename Host, typename Remote> int32_t perInterface(int32_t index, Host host, Remote remote)
{
    int32_t rc = checkReady();
    if (rc != VSOCK_OK)
        return rc;
    // The index is checked only after readiness, so a bad index on a stopped layer reports
    // VSOCK_ERR_STATE.
    if (index < 0 || index >= VSOCK_UNIFY_IF_COUNT)
        return VSOCK_ERR_PARAM;
    int32_t backEnd = VSOCK_UNIFY_NONE;
    int32_t backIndex = 0;
    {
        Guard guard(g_lock);
        backEnd = g.ifs[index].backEnd;
        backIndex = g.ifs[index].index;
    }
    if (backEnd == VSOCK_UNIFY_HOST)
        return host(backIndex);
    if (backEnd == VSOCK_UNIFY_REMOTE)
        return remote(backIndex);
    // The interface has no back end assigned.
    return VSOCK_ERR_PARAM;
}

void resetTables()
{
    for (VSOCK_UNIFY_SOCKET& e : g.map)
        freeEntry(e);
    for (VSOCK_UNIFY_IF& i : g.ifs) {
        i.backEnd = VSOCK_UNIFY_NONE;
        // 0xFFFF marks no back-end interface, as in vsock_unifySetInterface.
        i.index = 0xFFFF;
        for (netc_local_addr& u : i.units) {
            u.addr = netc_addr_any;
            u.mask = 0;
        }
    }
    // Held events are discarded, but heldDropped is kept, so the count covers every run since the
    // program started.
    g.held.clear();
}

} // namespace

int32_t vsock_unifyInitModule(void)
{
    {
        // Made at most once, under the mutex; it stays until the end deletes it.
        std::lock_guard<std::mutex> guard(g_semCreate);
        if (g_sem.load() == 0) {
            const T_OSW_SEM_DEF def = {0, 0, 1, "VSUNIF"};
            uint16_t sem = 0;
            if (oswrap_AcreSem(&sem, &def) < 0)
                return VSOCK_ERR_FAIL;
            g_sem.store(sem);
        }
    }
    // A layer that is already running is not restarted.
    if (checkReady() == VSOCK_OK)
        return VSOCK_OK;
    {
        Guard guard(g_lock);
        // The tables are reset before the back ends start, so no stale mapping can receive their
        // first events.
        resetTables();
    }
    // Both back ends are started even when the first fails.
    const bool host = vsock_wrappedSocketInitModule() >= 0;
    const bool remote = vsock_remoteClientInitModule() >= 0;
    Guard guard(g_lock);
    // The flags are only ever raised here, so a back end started by an earlier partial start is
    // still ended by vsock_unifyEndModule.
    g.hostStarted = host ? 1 : g.hostStarted;
    g.remoteStarted = remote ? 1 : g.remoteStarted;
    // With one back end failing, the call reports VSOCK_ERR_FAIL, and a later start calls both
    // back-end starts again.
    if (host && remote)
        g.ready = 1;
    return g.ready != 0 ? VSOCK_OK : VSOCK_ERR_FAIL;
}

int32_t vsock_unifyEndModule(void)
{
    // The end undoes the start: from here on every call is refused, the back
    // ends this layer started are ended, and a later start begins afresh.
    bool host = false;
    bool remote = false;
    {
        Guard guard(g_lock);
        host = g.hostStarted != 0;
        remote = g.remoteStarted != 0;
        // Cleared first, so every call that checks readiness is refused from here on.
        g.ready = 0;
        g.hostStarted = 0;
        g.remoteStarted = 0;
    }
    int32_t rc = VSOCK_OK;
    // Only the host back end's result is returned.
    if (remote)
        vsock_remoteClientEndModule();
    if (host)
        rc = vsock_wrappedSocketEndModule();
    {
        Guard guard(g_lock);
        resetTables();
    }
    // No back end calls a trampoline any more; the next start makes the
    // semaphore anew (the task layer may have been restarted meanwhile).
    std::lock_guard<std::mutex> guard(g_semCreate);
    // After this, taking the lock does nothing until the next start creates a new semaphore.
    const uint16_t sem = g_sem.exchange(0);
    if (sem != 0)
        oswrap_DelSem(sem);
    return rc;
}

uint32_t vsock_unifyHeldEventsDropped(void)
{
    // This count is never reset by this layer.
    Guard guard(g_lock);
    return g.heldDropped;
}

int32_t vsock_unifySetStateCallback(void*)
{
    return VSOCK_OK;
}

int32_t vsock_unifySetInterface(int32_t index, int32_t backEnd, uint16_t backEndIndex)
{
    // Parameters are checked before readiness.
    if (index < 0 || index >= VSOCK_UNIFY_IF_COUNT || backEnd < VSOCK_UNIFY_NONE ||
        backEnd > VSOCK_UNIFY_REMOTE)
        return VSOCK_ERR_PARAM;
    const int32_t rc = checkReady();
    if (rc != VSOCK_OK)
        return rc;
    Guard guard(g_lock);
    g.ifs[index].backEnd = backEnd;
    // With no back end, any given index is replaced by 0xFFFF.
    g.ifs[index].index = backEnd == VSOCK_UNIFY_NONE ? 0xFFFF : backEndIndex;
    return VSOCK_OK;
}

int32_t vsock_unifyCreateSock(const netc_sock_create* request, const netc_sock_opt* option)
{
    if (request == nullptr || request->protocol < NETC_PROTO_UDP ||
        request->protocol > NETC_PROTO_TCP_CLIENT ||
        (request->local.family != NETC_FAMILY_IPV4 && request->local.family != NETC_FAMILY_IPV6) ||
        !validOption(option))
        return VSOCK_ERR_PARAM;
    int32_t rc = checkReady();
    if (rc != VSOCK_OK)
        return rc;

    int32_t index = -1;
    {
        // The entry is claimed in the creating state, with the host column recorded, so events
        // arriving during the host call are held for it.
        Guard guard(g_lock);
        index = firstFree();
        if (index >= 0) {
            freeEntry(g.map[index]);
            g.map[index].state = ENTRY_CREATING;
            g.map[index].callback = option->callback;
            g.creatingColumn[index] = COLUMN_HOST;
        }
    }
    if (index < 0)
        return VSOCK_ERR_RESOURCE;

    // The back end gets a copy whose callback is the trampoline; the caller's option is left
    // unchanged.
    netc_sock_opt copy = *option;
    copy.callback = hostTrampoline;
    rc = vsock_wrappedSocketCreateSock(request, &copy);
    if (rc >= 0) {
        // A non-negative result is the back-end id; the user receives the layer index.
        completeCreation(index, COLUMN_HOST, rc);
        return index;
    }
    {
        Guard guard(g_lock);
        // The column is switched before the host creation is ended, so that the host claims are
        // dropped while remote events can be held for this entry.
        g.creatingColumn[index] = COLUMN_REMOTE;
        creationEnded(index, COLUMN_HOST);
    }
    copy.callback = remoteTrampoline;
    rc = vsock_remoteClientCreateSock(request, &copy);
    if (rc >= 0) {
        completeCreation(index, COLUMN_REMOTE, rc);
        return index;
    }
    // When both back ends fail, the entry is freed and VSOCK_ERR_FAIL replaces the back ends' own
    // codes.
    Guard guard(g_lock);
    freeEntry(g.map[index]);
    creationEnded(index, COLUMN_REMOTE);
    return VSOCK_ERR_FAIL;
}

int32_t vsock_unifyDeleteSock(int32_t id)
{
    int32_t column = 0;
    int32_t backId = -1;
    int32_t rc = readyRoute(id, &column, &backId);
    if (rc != VSOCK_OK)
        return rc;
    rc = column == COLUMN_HOST ? vsock_wrappedSocketDeleteSock(backId) : vsock_remoteClientDeleteSock(backId);
    // A socket the back end still holds (refused or unanswered deletion)
    // stays reachable.
    if (rc >= 0 || rc == VSOCK_ERR_NOT_OPEN) {
        Guard guard(g_lock);
        VSOCK_UNIFY_SOCKET& e = g.map[id];
        // The lock was released during the back-end call. If the entry was freed and reused
        // meanwhile with a different back-end id, the newer socket is left alone.
        if (idOf(e, column) == backId)
            freeEntry(e);
    }
    return rc;
}

int32_t vsock_unifySetSockOption(int32_t id, const netc_sock_opt* option)
{
    if (!validOption(option))
        return VSOCK_ERR_PARAM;
    int32_t rc = checkReady();
    if (rc != VSOCK_OK)
        return rc;
    if (id < 0 || id >= VSOCK_UNIFY_SOCKET_COUNT)
        return VSOCK_ERR_PARAM;
    netc_sock_opt copy = *option;
    int32_t column = 0;
    int32_t backId = -1;
    {
        // The user callback is swapped under the lock. The entry keeps the new callback whatever
        // the back end then returns.
        Guard guard(g_lock);
        VSOCK_UNIFY_SOCKET& e = g.map[id];
        if ((e.state != ENTRY_IN_USE && e.state != ENTRY_FLUSHING) || (e.hostId < 0 && e.remoteId < 0)) {
            rc = VSOCK_ERR_NOT_OPEN;
        } else {
            column = e.hostId >= 0 ? COLUMN_HOST : COLUMN_REMOTE;
            backId = idOf(e, column);
            e.callback = option->callback;
            copy.callback = column == COLUMN_HOST ? hostTrampoline : remoteTrampoline;
        }
    }
    if (rc != VSOCK_OK)
        return rc;
    return column == COLUMN_HOST ? vsock_wrappedSocketSetSockOption(backId, &copy)
                                 : vsock_remoteClientSetSockOption(backId, &copy);
}

int32_t vsock_unifyGetSockOption(int32_t id, netc_sock_opt* option)
{
    if (option == nullptr)
        return VSOCK_ERR_PARAM;
    // The lambdas capture the caller's pointers by value, and the back end writes through them.
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketGetSockOption(b, option); },
        [=](int32_t b) { return vsock_remoteClientGetSockOption(b, option); });
}

int32_t vsock_unifyGetSockStatus(int32_t id, int32_t* status)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketGetSockStatus(b, status); },
        [=](int32_t b) { return vsock_remoteClientGetSockStatus(b, status); });
}

int32_t vsock_unifyAccept(int32_t id, netc_endpoint* peer, int32_t timeoutMs)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketAccept(b, peer, timeoutMs); },
        [=](int32_t b) { return vsock_remoteClientAccept(b, peer, timeoutMs); });
}

int32_t vsock_unifyConnect(int32_t id, const netc_endpoint* peer, int32_t timeoutMs)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketConnect(b, peer, timeoutMs); },
        [=](int32_t b) { return vsock_remoteClientConnect(b, peer, timeoutMs); });
}

int32_t vsock_unifyShutdown(int32_t id, int32_t kind)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketShutdown(b, kind); },
        [=](int32_t b) { return vsock_remoteClientShutdown(b, kind); });
}

int32_t vsock_unifyAbort(int32_t id)
{
    return perSocket(
        id, [](int32_t b) { return vsock_wrappedSocketAbort(b); },
        [](int32_t b) { return vsock_remoteClientAbort(b); });
}

int32_t vsock_unifySendTcp(int32_t id, const void* data, int32_t length, int32_t timeoutMs)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketSendTcp(b, data, length, timeoutMs); },
        [=](int32_t b) { return vsock_remoteClientSendTcp(b, data, length, timeoutMs); });
}

int32_t vsock_unifyRecvTcp(int32_t id, void* buffer, int32_t size, int32_t timeoutMs)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketRecvTcp(b, buffer, size, timeoutMs); },
        [=](int32_t b) { return vsock_remoteClientRecvTcp(b, buffer, size, timeoutMs); });
}

int32_t vsock_unifySendUdp(int32_t id, const void* data, int32_t length, const netc_endpoint* destination,
                           int32_t timeoutMs)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketSendUdp(b, data, length, destination, timeoutMs); },
        [=](int32_t b) { return vsock_remoteClientSendUdp(b, data, length, destination, timeoutMs); });
}

int32_t vsock_unifyRecvUdp(int32_t id, void* buffer, int32_t size, netc_endpoint* source)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketRecvUdp(b, buffer, size, source); },
        [=](int32_t b) { return vsock_remoteClientRecvUdp(b, buffer, size, source); });
}

int32_t vsock_unifyRecvUdpWithBuf(int32_t id, void* first, void* second, void* third)
{
    return perSocket(
        id, [=](int32_t b) { return vsock_wrappedSocketRecvUdpWithBuf(b, first, second, third); },
        [=](int32_t b) { return vsock_remoteClientRecvUdpWithBuf(b, first, second, third); });
}

int32_t vsock_unifyGetLocalAddr(int32_t index, int32_t family, netc_local_addr* records, int32_t count)
{
    return perInterface(
        index, [=](int32_t i) { return vsock_wrappedSocketGetLocalAddr(i, family, records, count); },
        [=](int32_t i) { return vsock_remoteClientGetLocalAddr(i, family, records, count); });
}

int32_t vsock_unifySetLocalAddr(int32_t index, const netc_local_addr* address)
{
    return perInterface(
        index, [=](int32_t i) { return vsock_wrappedSocketSetLocalAddr(i, address); },
        [=](int32_t i) { return vsock_remoteClientSetLocalAddr(i, address); });
}

int32_t vsock_unifyAddMulticastAddr(int32_t index, const netc_addr* group)
{
    return perInterface(
        index, [=](int32_t i) { return vsock_wrappedSocketAddMulticastAddr(i, group); },
        [=](int32_t i) { return vsock_remoteClientAddMulticastAddr(i, group); });
}

int32_t vsock_unifyDelMulticastAddr(int32_t index, const netc_addr* group)
{
    return perInterface(
        index, [=](int32_t i) { return vsock_wrappedSocketDelMulticastAddr(i, group); },
        [=](int32_t i) { return vsock_remoteClientDelMulticastAddr(i, group); });
}

int32_t vsock_unifyGetDnsServAddr(int32_t first, netc_addr* records, int32_t count)
{
    const int32_t rc = checkReady();
    if (rc != VSOCK_OK)
        return rc;
    const int32_t n = vsock_wrappedSocketGetDnsServAddr(first, records, count);
    // The host result counts only as entries taken when it lies between 0 and count. For example,
    // with count 4 and 3 from the host, the remote back end fills records+3 with count 1. A host
    // error leaves taken at 0, so the remote back end fills from the start.
    const int32_t taken = n >= 0 && n <= count ? n : 0;
    const int32_t remote = vsock_remoteClientGetDnsServAddr(
        first, records != nullptr ? records + taken : nullptr, count - taken);
    // A remote error is returned even when the host filled entries.
    if (remote < 0)
        return remote;
    return taken + remote;
}

int32_t vsock_unifySetDnsServAddr(const netc_addr* records, int32_t count)
{
    const int32_t rc = checkReady();
    // DNS servers, and the gateway calls below, go to the host back end only.
    return rc != VSOCK_OK ? rc : vsock_wrappedSocketSetDnsServAddr(records, count);
}

int32_t vsock_unifyGetDefaultGwAddr(int32_t first, netc_addr* address)
{
    const int32_t rc = checkReady();
    return rc != VSOCK_OK ? rc : vsock_wrappedSocketGetDefaultGwAddr(first, address);
}

int32_t vsock_unifySetDefaultGwAddr(const netc_addr* address)
{
    const int32_t rc = checkReady();
    return rc != VSOCK_OK ? rc : vsock_wrappedSocketSetDefaultGwAddr(address);
}

int32_t vsock_unifyRslvHostAddr(int32_t, const char*, netc_addr*, int32_t)
{
    // Only the readiness result is returned.
    return checkReady();
}
