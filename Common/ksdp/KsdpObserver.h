// One subscriber: the task that subscribed and its callback.
#pragma once

#include "ksdp_types.h"

#include <cstdint>

struct KsdpObserver
{
    uint16_t taskId; // 0 in an empty record
    KSDP_HOST_CALLBACK callback;
};
