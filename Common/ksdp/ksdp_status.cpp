/*
 * Maps the module's status codes to fixed English texts by a linear search of a small table, and
 * answers "unknown status" for any code not listed there.
 */
#include "ksdp_status.h"

namespace {

struct StatusText
{
    int32_t status;
    const char* text;
};

constexpr StatusText kTexts[] = {
    {KSDP_E_OK, "success"},
    {KSDP_E_NOROOM, "request busy or queue full"},
    {KSDP_E_START, "discovery task could not be started"},
    {KSDP_E_PAR, "bad argument"},
    {KSDP_E_STATE, "nothing configured"},
    {KSDP_E_NOINIT, "discovery not initialised"},
    {KSDP_E_BUSY, "already configured or busy"},
    {KSDP_E_NORES, "no free record"},
    {KSDP_E_SOCKET, "socket error"},
    {KSDP_R_STARTS_REMAIN, "further starts remain"},
};

} // namespace

const char* ksdp_statusText(int32_t status)
{
    for (const StatusText& t : kTexts) {
        if (t.status == status)
            return t.text;
    }
    return "unknown status";
}
