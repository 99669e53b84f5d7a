// Records shared by the discovery module and its callers.
#pragma once

#include "vsock_types.h"

#include <cstdint>

constexpr uint32_t KSDP_DATAGRAM_MAX = 1480;
constexpr uint32_t KSDP_NAME_MAX = 255;
constexpr uint32_t KSDP_PAYLOAD_MAX = 1024;
constexpr uint32_t KSDP_FIXED_BYTES = 33; // datagram bytes besides name and payload
constexpr uint32_t KSDP_LENGTH_MIN = 28; // L of a datagram with N = 1, M = 0
constexpr uint32_t KSDP_LENGTH_MAX = 1306; // L with N = 255, M = 1024

constexpr uint8_t KSDP_FLAG_ANSWER = 0x80;
constexpr uint8_t KSDP_KIND_ANSWER = 1;
constexpr uint8_t KSDP_KIND_QUERY = 2;

constexpr uint8_t KSDP_MODE_ANSWER = 1;
constexpr uint8_t KSDP_MODE_SEARCH = 2;
constexpr uint8_t KSDP_MODE_BOTH = 3;

// One received datagram as the module keeps it, in host order.
typedef struct _KSDP_HOST_INFO
{
    uint8_t kind; // 1 answer, 2 query, 0 empty
    uint8_t reserved; // flags bits 4-6
    uint8_t status; // flags bits 0-3
    netc_addr address; // announced service address (scope 0)
    uint8_t mac[6];
    uint8_t nameLength;
    uint8_t name[KSDP_NAME_MAX];
    uint16_t payloadLength;
    uint8_t payload[KSDP_PAYLOAD_MAX];
    netc_addr interfaceAddr; // local interface whose socket received it
    netc_addr sender; // source address of the datagram
    uint8_t magic[4];
    uint8_t rawFlags;
    uint8_t rawFamily;
} _KSDP_HOST_INFO;

// Subscriber: called on "KSDPSVC" with the module lock held; alive 1 found or
// changed, 0 lost. The record is valid only during the call. Must not call any
// ksdp_ entry point.
typedef uint32_t (*KSDP_HOST_CALLBACK)(const _KSDP_HOST_INFO* host, unsigned char alive);

// One service to configure. Name and payload are copied.
typedef struct _T_KSDP_NETWORK_SETUP_PROPERTY
{
    uint8_t mode; // 1 answer, 2 search, 3 both; other values count as 1
    uint8_t mac[6]; // local MAC written into the datagram
    uint8_t addressVersion; // not read
    netc_addr interfaceAddr; // must not be all zero
    netc_addr netmask; // makes the directed broadcast address
    uint16_t port; // bound locally and used as destination port
    netc_addr target; // explicit destination; all zero for the directed broadcast
    uint8_t nameLength;
    const uint8_t* name;
    uint32_t interval; // ms between queries; not 0 in search mode
    uint16_t payloadLength; // at most 1024
    const uint8_t* payload;
} _T_KSDP_NETWORK_SETUP_PROPERTY;

typedef void (*KSDP_WAKE_FUNC)(int32_t kind);
typedef int32_t (*KSDP_LOCK_FUNC)(uint16_t semaphore);

// Given by the task when it attaches.
typedef struct _T_KSDP_LOCAL_SETUP
{
    KSDP_WAKE_FUNC wake;
    KSDP_LOCK_FUNC lock;
    KSDP_LOCK_FUNC unlock;
    uint32_t semaphores; // low 16 bits main, high 16 bits socket; read only before initialisation
} _T_KSDP_LOCAL_SETUP;

// Wake kinds and the task flag bits they set.
constexpr int32_t KSDP_WAKE_NOTIFY = 0;
constexpr int32_t KSDP_WAKE_SETUP = 1;
constexpr int32_t KSDP_WAKE_SOCKET = 2;
constexpr uint32_t KSDP_BIT_INTERVAL = 0x80000000u;
constexpr uint32_t KSDP_BIT_SETUP = 0x40000000u;
constexpr uint32_t KSDP_BIT_NOTIFY = 0x20000000u;
constexpr uint32_t KSDP_BIT_WAKE = 0x10000000u;
constexpr uint32_t KSDP_BIT_SOCKET = 0x08000000u;
constexpr uint32_t KSDP_BIT_RECEIVE = 0x04000000u;
constexpr uint32_t KSDP_BIT_SEND = 0x02000000u;
constexpr uint32_t KSDP_TASK_WAIT_MASK = 0xFE000000u;
