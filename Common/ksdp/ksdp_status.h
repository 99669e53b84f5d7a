// Status codes of the discovery module. 0 success, the 0x8000000N codes
// failures, 9 a note (starts remain after ksdp_cleanup).
#pragma once

#include <cstdint>

constexpr int32_t KSDP_E_OK = 0;
constexpr int32_t KSDP_E_NOROOM = static_cast<int32_t>(0x80000000u); // request busy, queue full, no such name
constexpr int32_t KSDP_E_START = static_cast<int32_t>(0x80000001u); // task not started; caller has no id
constexpr int32_t KSDP_E_PAR = static_cast<int32_t>(0x80000002u); // bad argument or unknown id
constexpr int32_t KSDP_E_STATE = static_cast<int32_t>(0x80000003u); // nothing configured to act on
constexpr int32_t KSDP_E_NOINIT = static_cast<int32_t>(0x80000004u); // module not initialised / not running
constexpr int32_t KSDP_E_BUSY = static_cast<int32_t>(0x80000005u); // already there, or busy configuring
constexpr int32_t KSDP_E_NORES = static_cast<int32_t>(0x80000007u); // pool exhausted, datagram too long
constexpr int32_t KSDP_E_SOCKET = static_cast<int32_t>(0x80000008u); // no socket, or the socket must be reset
constexpr int32_t KSDP_R_STARTS_REMAIN = 9; // ksdp_cleanup: further starts remain

// Text of a status code ("unknown status" for codes outside the table).
const char* ksdp_statusText(int32_t status);
