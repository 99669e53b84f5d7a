// Send state of one socket: the queue and the state machine that sends its
// head request and waits for the socket layer's completion.
#pragma once

#include "KsdpList.h"
#include "KsdpTxData.h"

#include <cstdint>

constexpr int32_t KSDP_TXS_IDLE = 0;
constexpr int32_t KSDP_TXS_SEND = 1;
constexpr int32_t KSDP_TXS_WAIT = 2;
constexpr int32_t KSDP_TXS_DONE = 3;
constexpr uint32_t KSDP_TX_QUEUE_CAPACITY = 100; // 4 services + 96 hosts

struct T_KSDP_LINE_TX_INFO
{
    int32_t state;
    int32_t result;
    KsdpList<KsdpTxData> queue;

    // Runs state changes until the state settles (at most 100). more is 1 when
    // it did not settle. KSDP_E_SOCKET when the socket must be reset.
    int32_t action(int32_t socketId, uint8_t& more);
    // Takes every request out of the queue and sets it idle.
    void dropAll();
};
