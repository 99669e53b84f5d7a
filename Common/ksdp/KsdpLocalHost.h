// One discovered host: its last datagram, expiry timer, notify mark and the
// request for its reply (answering services only).
#pragma once

#include "KsdpList.h"
#include "KsdpObserver.h"
#include "KsdpTxData.h"
#include "ksdp_types.h"
#include "oswrap.h"

#include <cstdint>

constexpr uint32_t KSDP_HOST_EXPIRY_MS = 7000;

struct KsdpLocalHost
{
    _KSDP_HOST_INFO info;
    T_OSW_TIMER timer;
    uint8_t mark;
    uint8_t alive;
    KsdpTxData reply;

    void initialize();
    void finalize() { initialize(); }
    bool IsEnable() const { return alive != 0; }
    // A newly found host: record copied, marked, alive, expiry timer started.
    void setHost(const _KSDP_HOST_INFO& received);
    // An alive host whose timer ran out becomes not alive and marked; true then.
    bool runTimeoutProcess();
    // Same host: kind, address, sender, interface, name.
    bool compare(const _KSDP_HOST_INFO& other) const;
    // Folds a new answer in; restarts the expiry timer; answers the mark.
    bool updateHost(const _KSDP_HOST_INFO& received);
    // When marked: every subscriber hears (host, alive), the mark is cleared.
    // true when the host is to be released (not alive).
    bool callback(const KsdpList<KsdpObserver>& subscribers);
    void initialCallback(KSDP_HOST_CALLBACK function) const;
};
