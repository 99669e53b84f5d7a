// Shared between the entry points and the task of the discovery module.
#pragma once

#include <atomic>
#include <cstdint>

// Set by the task once it has tried to attach: 1 attached, -1 refused; 0 before.
extern std::atomic<int32_t> g_ksdpAttach;
