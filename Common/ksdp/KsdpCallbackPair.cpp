/*
 * Keeps one socket's event counters twice: a live copy updated by callback and a work copy that
 * copy refreshes for the task. setSockId binds the live copy to a socket. callback then accepts
 * only send and receive events, and copy hands over what has accumulated since the last copy.
 */
#include "KsdpCallbackPair.h"

#include "vsock_types.h"

void KsdpCallbackPair::initialize(KsdpCallbackDataSet* owner)
{
    set = owner;
    // sockId -1 in both copies keeps checkId false until setSockId gives a real id.
    work = KsdpCallbackCounters{-1, 0, 0, 0, 0};
    live = KsdpCallbackCounters{-1, 0, 0, 0, 0};
}

void KsdpCallbackPair::copy()
{
    // Only events, recvError and recvCount are cleared. sockId and sendResult carry over to the
    // next copy, so the work copy keeps the last send result until a new send overwrites it.
    work = live;
    live.events = 0;
    live.recvError = 0;
    live.recvCount = 0;
}

void KsdpCallbackPair::setSockId(int32_t id)
{
    live = KsdpCallbackCounters{id, 0, 0, 0, 0};
}

bool KsdpCallbackPair::callback(int32_t event, int32_t status)
{
    if (event == NETC_EVENT_UDP_SENT) {
        // Several sends before one copy leave only the last status.
        live.events |= KSDP_EVENT_SENT;
        live.sendResult = status;
        return true;
    }
    if (event == NETC_EVENT_UDP_RECV) {
        live.events |= KSDP_EVENT_RECEIVED;
        // A failed receive stores its status and does not count. Later failures overwrite it,
        // while successes keep adding to recvCount.
        if (status < 0)
            live.recvError = status;
        else
            ++live.recvCount;
        return true;
    }
    // Other event codes leave the counters untouched, and returning false tells the data set not
    // to wake the task.
    return false;
}
