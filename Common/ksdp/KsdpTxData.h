// One send request in a socket's queue. Each service and each host owns one;
// a request is in a queue at most once.
#pragma once

#include "vsock_types.h"

#include <cstdint>

constexpr int32_t KSDP_TX_IDLE = 0;
constexpr int32_t KSDP_TX_QUEUED = 1;

typedef struct KsdpTxData
{
    int32_t state;
    netc_endpoint destination;
    const uint8_t* data; // owned by the service record
    uint32_t length;
} KsdpTxData;
