// Stand-alone socket-event counters of one socket, recording events exactly
// as a callback pair does. The module itself uses its pairs; the caller
// provides the locking.
#pragma once

#include "KsdpCallbackPair.h"
#include "vsock_types.h"

#include <cstdint>

struct T_KSDP_VSOCK_CALLBACK_DATA
{
    KsdpCallbackCounters counters;

    void setup(int32_t sockId) { counters = KsdpCallbackCounters{sockId, 0, 0, 0, 0}; }
    void reset() { counters = KsdpCallbackCounters{-1, 0, 0, 0, 0}; }
    // true when the event was recorded (a send finished or a datagram arrived on this socket).
    bool callback(int32_t sockId, const netc_sock_cb_prm* prm)
    {
        if (prm == nullptr || counters.sockId < 0 || sockId != counters.sockId)
            return false;
        KsdpCallbackPair pair{nullptr, counters, counters};
        const bool recorded = pair.callback(prm->event, prm->status);
        counters = pair.live;
        return recorded;
    }
};
